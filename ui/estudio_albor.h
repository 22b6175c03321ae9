// The study driver of the engine behind the main window's "Ejecutar".
#pragma once

#include <memory>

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
    return carpetaDelSitio_ ? *carpetaDelSitio_ : entorno_.CarpetaDatos();
  }
  void UsarCarpetaDeSitio(const std::optional<std::filesystem::path>& carpeta) override;
  std::optional<TOrigenDelSol> OrigenDelSol(const Escenario& escenario) const override;

 private:
  TEntornoAlbor& entorno_;
  // The imported site's start-up state, made at its first run and kept
  // while the site stays the same.
  std::optional<std::filesystem::path> carpetaDelSitio_;
  std::unique_ptr<TEntornoAlbor> entornoDelSitio_;
};

}  // namespace albor
