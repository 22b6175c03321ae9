/*
 * Finds where the running program and its data lie, names the provisional files written beside
 * their final ones, and checks folders and files before a run uses them. DirectorioDelPrograma
 * feeds CarpetaDeDatos, which probes for the adatos file first beside the program and then in the
 * installed folder. RutaProvisional and RutaVisible undo each other through one suffix built from
 * the process id. The checks rely on stat and access and, on failure, throw through NoSePuedeUsar
 * so that every message has one form.
 */
#include "numeric/carpetas.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  // A failed read of the link becomes an EntradaSalida error whose text comes from the errno in
  // the error code.
  if (ec) throw ErrorDeEntradaSalida(ec.value());
  return exe.parent_path().string();
}

fs::path CarpetaDeDatos(const fs::path& carpetaDelPrograma) {
  // adatos marks the folder: the solar module cannot start without it.
  const auto tieneDatos = [](const fs::path& carpeta) {
    std::error_code ec;
    // The error_code overload turns an unreadable or missing folder into "no data here" instead of
    // an exception.
    return fs::is_regular_file(carpeta / "adatos", ec);
  };
  if (tieneDatos(carpetaDelPrograma)) return carpetaDelPrograma;
  // Normalised as text only, without touching the disk: "/opt/bin" joined with "../share/albor"
  // gives "/opt/share/albor".
  const fs::path instalada = (carpetaDelPrograma / ALBOR_DATOS_INSTALADOS).lexically_normal();
  if (tieneDatos(instalada)) return instalada;
  return carpetaDelPrograma;
}

namespace {

// The pid keeps two processes that write the same final file from sharing a provisional name, so
// RutaVisible only recognises names made by this same process.
std::string SufijoProvisional() { return ".parcial-" + std::to_string(::getpid()); }

[[noreturn]] void NoSePuedeUsar(const fs::path& ruta, const std::string& que,
                                const std::string& razon) {
  throw ErrorAlbor(que + " '" + ruta.string() + "' no se puede usar: " + razon,
                   ClaseDeError::EntradaSalida);
}

}  // namespace

fs::path RutaProvisional(const fs::path& definitivo) {
  return definitivo.string() + SufijoProvisional();
}

fs::path RutaVisible(const fs::path& ruta) {
  const std::string texto = ruta.string();
  const std::string sufijo = SufijoProvisional();
  // The size test keeps a path that is nothing but the suffix, so the result is never empty; in
  // process 123, "serie.csv.parcial-123" gives "serie.csv".
  if (texto.size() > sufijo.size() && texto.ends_with(sufijo)) {
    return texto.substr(0, texto.size() - sufijo.size());
  }
  return ruta;
}

void VerificarCarpeta(const fs::path& carpeta, const std::string& que) {
  struct stat datos {};
  if (::stat(carpeta.c_str(), &datos) != 0)
    NoSePuedeUsar(carpeta, que, TextoDeErrorDelSistema(errno));
  if (!S_ISDIR(datos.st_mode)) NoSePuedeUsar(carpeta, que, "no es una carpeta");
}

void VerificarCarpetaEscribible(const fs::path& carpeta, const std::string& que) {
  VerificarCarpeta(carpeta, que);
  // Creating a file takes both the right to write and to enter.
  if (::access(carpeta.c_str(), W_OK | X_OK) != 0) {
    NoSePuedeUsar(carpeta, que, TextoDeErrorDelSistema(errno));
  }
}

void VerificarArchivoEscribible(const fs::path& archivo, const std::string& que) {
  struct stat datos {};
  if (::stat(archivo.c_str(), &datos) != 0) {
    if (errno == ENOENT) return;  // created by the run
    NoSePuedeUsar(archivo, que, TextoDeErrorDelSistema(errno));
  }
  // A folder is reported with the EISDIR text, "es una carpeta".
  if (S_ISDIR(datos.st_mode)) NoSePuedeUsar(archivo, que, TextoDeErrorDelSistema(EISDIR));
  if (!S_ISREG(datos.st_mode)) NoSePuedeUsar(archivo, que, "no es un archivo común");
  if (::access(archivo.c_str(), W_OK) != 0) {
    NoSePuedeUsar(archivo, que, TextoDeErrorDelSistema(errno));
  }
}

std::string CarpetaDeDatos() { return CarpetaDeDatos(fs::path(DirectorioDelPrograma())).string(); }

}  // namespace albor
