#include "ui/estudio_albor.h"

namespace albor {

TFinDeEstudio TEjecutorAlbor::Ejecutar(const Escenario& escenario,
                                       const std::filesystem::path& carpeta,
                                       TObservadorEstudio& observador,
                                       const TOpcionesEstudio& opciones) {
  // EjecutarEstudio reseeds both generators with 31 first, so every run of a
  // scenario gives the same results.
  return EjecutarEstudio(entorno_, escenario, carpeta, observador, opciones);
}

}  // namespace albor
