// The study as the main window sees it: something that runs one scenario
// and reports to the engine's study observer, which the window implements.
// Tests replace the runner with one of their own.
#pragma once

#include <filesystem>
#include <optional>

#include "scenario/escenario.h"
#include "study/estudio.h"

namespace albor {

class EjecutorDeEstudio {
 public:
  virtual ~EjecutorDeEstudio() = default;
  // Runs one study of `escenario` from its fixed seeds to its final report,
  // with its result files in `carpeta`, catching its own errors and
  // reporting them through `observador`.
  virtual TFinDeEstudio Ejecutar(const Escenario& escenario, const std::filesystem::path& carpeta,
                                 TObservadorEstudio& observador,
                                 const TOpcionesEstudio& opciones) = 0;
  // The site data folder the studies read, which a sweep's workers read
  // too; nothing when the runner has none (no sweep is offered then).
  virtual std::optional<std::filesystem::path> CarpetaDeDatos() const { return std::nullopt; }
  // The studies from now on read the site folder `carpeta` (an imported
  // site) instead of the runner's own data; none goes back to those.
  virtual void UsarCarpetaDeSitio(const std::optional<std::filesystem::path>& carpeta) {
    (void)carpeta;
  }
  // Which sun model and which site data a study of `escenario` runs on;
  // nothing when the runner cannot say.
  virtual std::optional<TOrigenDelSol> OrigenDelSol(const Escenario& escenario) const {
    (void)escenario;
    return std::nullopt;
  }
};

}  // namespace albor
