// The study driver of the engine behind the main window's "Ejecutar".
#pragma once

#include "ui/ejecutor.h"

namespace albor {

// Runs each study in `entorno` (the start-up state: generators, solar module
// and data files) with its result files in the folder it is given.
class TEjecutorAlbor : public EjecutorDeEstudio {
 public:
  explicit TEjecutorAlbor(TEntornoAlbor& entorno) : entorno_(entorno) {}

  TFinDeEstudio Ejecutar(const Escenario& escenario, const std::filesystem::path& carpeta,
                         TObservadorEstudio& observador, const TOpcionesEstudio& opciones) override;
  std::optional<std::filesystem::path> CarpetaDeDatos() const override {
    return entorno_.CarpetaDatos();
  }

 private:
  TEntornoAlbor& entorno_;
};

}  // namespace albor
