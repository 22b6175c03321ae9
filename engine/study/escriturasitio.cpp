// Writing a site folder. The text of its files is the solar layer's
// (carpetasitio.h); it is written here, through the checked writer of the
// result files, which lives in this layer.
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "numeric/errores.h"
#include "solar/carpetasitio.h"
#include "solar/datossitio.h"
#include "study/archivosresultado.h"

namespace albor {

void EscribirDatosSitio(const DatosSitio& datos, const std::filesystem::path& carpeta) {
  std::error_code ec;
  std::filesystem::create_directories(carpeta, ec);
  if (ec) {
    throw ErrorAlbor("No se puede crear la carpeta «" + carpeta.string() +
                         "»: " + TextoDeErrorDelSistema(ec.value()),
                     ClaseDeError::EntradaSalida);
  }
  // The library first: the description marks the folder as a site folder,
  // so it goes last, when everything it names is in place.
  EscribirArchivoCompleto(carpeta / ArchivoDeDias, TextoDeDiasCsv(datos));
  EscribirArchivoCompleto(carpeta / ArchivoDelSitio, TextoDeSitioJson(datos));
}

}  // namespace albor
