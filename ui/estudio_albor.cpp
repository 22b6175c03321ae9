#include "ui/estudio_albor.h"

#include <filesystem>

namespace albor {

TFinDeEstudio TEjecutorAlbor::Ejecutar(const Escenario& escenario, TObservadorEstudio& observador,
                                       const TOpcionesEstudio& opciones) {
  // EjecutarEstudio reseeds both generators with 31 first, so every run of a
  // scenario gives the same results.
  return EjecutarEstudio(entorno_, escenario, std::filesystem::current_path(), observador,
                         opciones);
}

}  // namespace albor
