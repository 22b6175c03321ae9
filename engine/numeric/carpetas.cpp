#include "numeric/carpetas.h"

#include <system_error>

#include "numeric/errores.h"

// The installed data folder relative to the installed programs, as the build
// computed it from the install layout ("../share/albor" by default).
#ifndef ALBOR_DATOS_INSTALADOS
#define ALBOR_DATOS_INSTALADOS "../share/albor"
#endif

namespace albor {

namespace fs = std::filesystem;

std::string DirectorioDelPrograma() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw ErrorDeEntradaSalida(ec.value());
  return exe.parent_path().string();
}

fs::path CarpetaDeDatos(const fs::path& carpetaDelPrograma) {
  // adatos marks the folder: the solar module cannot start without it.
  const auto tieneDatos = [](const fs::path& carpeta) {
    std::error_code ec;
    return fs::is_regular_file(carpeta / "adatos", ec);
  };
  if (tieneDatos(carpetaDelPrograma)) return carpetaDelPrograma;
  const fs::path instalada = (carpetaDelPrograma / ALBOR_DATOS_INSTALADOS).lexically_normal();
  if (tieneDatos(instalada)) return instalada;
  return carpetaDelPrograma;
}

std::string CarpetaDeDatos() { return CarpetaDeDatos(fs::path(DirectorioDelPrograma())).string(); }

}  // namespace albor
