#include "ui/estudio_albor.h"

#include "numeric/errores.h"

namespace albor {

TFinDeEstudio TEjecutorAlbor::Ejecutar(const Escenario& escenario,
                                       const std::filesystem::path& carpeta,
                                       TObservadorEstudio& observador,
                                       const TOpcionesEstudio& opciones) {
  // EjecutarEstudio reseeds both generators with 31 first, so every run of a
  // scenario gives the same results.
  if (!carpetaDelSitio_) return EjecutarEstudio(entorno_, escenario, carpeta, observador, opciones);
  if (!entornoDelSitio_) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*carpetaDelSitio_, ec)) {
      throw ErrorAlbor("No está la carpeta de datos del sitio «" + carpetaDelSitio_->string() +
                           "»: impórtelo de nuevo o elija otros datos en "
                           "\"Ubicación geográfica\"",
                       ClaseDeError::EntradaSalida);
    }
    entornoDelSitio_ = std::make_unique<TEntornoAlbor>(*carpetaDelSitio_);
  }
  return EjecutarEstudio(*entornoDelSitio_, escenario, carpeta, observador, opciones);
}

void TEjecutorAlbor::UsarCarpetaDeSitio(const std::optional<std::filesystem::path>& carpeta) {
  if (carpeta == carpetaDelSitio_) return;
  carpetaDelSitio_ = carpeta;
  entornoDelSitio_.reset();
}

std::optional<TOrigenDelSol> TEjecutorAlbor::OrigenDelSol(const Escenario& escenario) const {
  // The imported site's state exists from its first run on; before that
  // its data have not been read.
  if (!carpetaDelSitio_) return albor::OrigenDelSol(entorno_, escenario);
  if (!entornoDelSitio_) return std::nullopt;
  return albor::OrigenDelSol(*entornoDelSitio_, escenario);
}

}  // namespace albor
