/*
 * Turns failures into the texts users read. An ErrorAlbor keeps a class beside its message;
 * NombreDeClase maps that class to the name shown in reports, and Informe joins the two.
 * ErrorDeEntradaSalida gives a capitalised message that stands alone, while TextoDeErrorDelSistema
 * gives a lower-case fragment meant to follow a colon; both group errno codes alike, except that
 * EROFS and EISDIR read differently in the fragment. TextoDeFallo is the last stop for an
 * exception nobody caught, and it picks its text by the exception's dynamic type.
 */
#include "numeric/errores.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

namespace albor {

ErrorAlbor::ErrorAlbor(const std::string& mensaje, ClaseDeError clase)
    : std::runtime_error(mensaje), clase_(clase) {}

const char* NombreDeClase(ClaseDeError clase) noexcept {
  switch (clase) {
    case ClaseDeError::General: return "Exception";
    case ClaseDeError::Rango: return "ERangeError";
    case ClaseDeError::EntradaSalida: return "EInOutError";
    case ClaseDeError::Conversion: return "EConvertError";
    case ClaseDeError::DivisionPorCero: return "EZeroDivide";
    case ClaseDeError::OperacionInvalida: return "EInvalidOp";
    case ClaseDeError::Desborde: return "EIntOverflow";
    case ClaseDeError::ConversionDeTipo: return "EInvalidCast";
  }
  // Reached only by a value outside the listed enumerators, such as an integer cast to
  // ClaseDeError.
  return "Exception";
}

const char* ErrorAlbor::NombreDeClase() const noexcept { return albor::NombreDeClase(clase_); }

std::string ErrorAlbor::Informe() const { return std::string(NombreDeClase()) + ": " + what(); }

ErrorAlbor ErrorDeEntradaSalida(int numeroDeError) {
  // Left null for any errno not listed, so the message falls back to the number: 5 gives "Error de
  // entrada/salida 5".
  const char* texto = nullptr;
  switch (numeroDeError) {
    case ENOENT: texto = "Archivo no encontrado"; break;
    case ENOTDIR: texto = "Ruta no encontrada"; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: texto = "Acceso denegado"; break;
    case EMFILE:
    case ENFILE: texto = "Demasiados archivos abiertos"; break;
    case ENAMETOOLONG:
    case EINVAL: texto = "Nombre de archivo no válido"; break;
    case ENOSPC:
    case EDQUOT: texto = "Disco lleno"; break;
    // A file-size limit (ulimit -f): reported, not a death by SIGXFSZ, as
    // long as the program ignores that signal.
    case EFBIG: texto = "Archivo demasiado grande"; break;
    case ELOOP: texto = "Demasiados niveles de enlaces simbólicos"; break;
    default: break;
  }
  return ErrorAlbor(
      texto != nullptr ? texto : "Error de entrada/salida " + std::to_string(numeroDeError),
      ClaseDeError::EntradaSalida);
}

std::string TextoDeErrorDelSistema(int numeroDeError) {
  switch (numeroDeError) {
    case ENOENT: return "no existe";
    case ENOTDIR: return "una parte de la ruta no es una carpeta";
    case EACCES:
    case EPERM: return "acceso denegado";
    case EROFS: return "el sistema de archivos es de solo lectura";
    case EISDIR: return "es una carpeta";
    case ETXTBSY:
    case EBUSY: return "el archivo está en uso";
    case EMFILE:
    case ENFILE: return "demasiados archivos abiertos";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case EINVAL: return "nombre de archivo no válido";
    case ENOSPC:
    case EDQUOT: return "disco lleno";
    case EFBIG: return "archivo demasiado grande";
    case ELOOP: return "demasiados niveles de enlaces simbólicos";
    default: return "error de entrada/salida " + std::to_string(numeroDeError);
  }
}

std::string TextoDeFallo(const std::exception& fallo) {
  // The message is returned as it is, without the class name that Informe would add.
  if (dynamic_cast<const ErrorAlbor*>(&fallo) != nullptr) return fallo.what();
  if (const auto* e = dynamic_cast<const std::filesystem::filesystem_error*>(&fallo)) {
    // Only the failing call knows its paths; a lost working folder has none.
    std::string texto = "No se pudo usar ";
    // With both paths set and ENOENT, the text reads "No se pudo usar '/tmp/a' y '/tmp/b': no
    // existe".
    if (e->path1().empty()) {
      texto.append("la carpeta de trabajo");
    } else {
      texto.append("'").append(e->path1().string()).append("'");
    }
    if (!e->path2().empty()) texto.append(" y '").append(e->path2().string()).append("'");
    // The code's value is read as an errno, so an unlisted value reads "error de entrada/salida
    // <n>".
    return texto.append(": ").append(TextoDeErrorDelSistema(e->code().value()));
  }
  // The library's own text for a failed allocation is replaced with a Spanish one.
  if (dynamic_cast<const std::bad_alloc*>(&fallo) != nullptr) {
    return "Memoria insuficiente para terminar la operación";
  }
  // Any other exception keeps its own what() text behind a prefix, so some detail still reaches
  // the user.
  return std::string("Error inesperado: ") + fallo.what();
}

}  // namespace albor
