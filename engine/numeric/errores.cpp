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
  return "Exception";
}

const char* ErrorAlbor::NombreDeClase() const noexcept { return albor::NombreDeClase(clase_); }

std::string ErrorAlbor::Informe() const { return std::string(NombreDeClase()) + ": " + what(); }

ErrorAlbor ErrorDeEntradaSalida(int numeroDeError) {
  const char* texto = nullptr;
  switch (numeroDeError) {
    case ENOENT: texto = "File not found"; break;
    case ENOTDIR: texto = "Path not found"; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: texto = "Access denied"; break;
    case EMFILE:
    case ENFILE: texto = "Too many open files"; break;
    case ENAMETOOLONG:
    case EINVAL: texto = "Invalid filename"; break;
    case ENOSPC:
    case EDQUOT: texto = "Disk full"; break;
    // A file-size limit (ulimit -f): reported, not a death by SIGXFSZ, as
    // long as the program ignores that signal.
    case EFBIG: texto = "archivo demasiado grande"; break;
    default: break;
  }
  return ErrorAlbor(texto != nullptr ? texto : "I/O error " + std::to_string(numeroDeError),
                    ClaseDeError::EntradaSalida);
}

namespace {

// The reason of a failed system call, in Spanish for the usual ones.
std::string Razon(int numeroDeError) {
  switch (numeroDeError) {
    case ENOENT: return "no existe";
    case ENOTDIR: return "no es una carpeta";
    case EACCES:
    case EPERM: return "permiso denegado";
    case ENOSPC:
    case EDQUOT: return "disco lleno";
    case EFBIG: return "archivo demasiado grande";
    case ENAMETOOLONG: return "nombre demasiado largo";
    default: return std::strerror(numeroDeError);
  }
}

}  // namespace

std::string TextoDeFallo(const std::exception& fallo) {
  if (const auto* e = dynamic_cast<const ErrorAlbor*>(&fallo)) return e->Informe();
  if (const auto* e = dynamic_cast<const std::filesystem::filesystem_error*>(&fallo)) {
    // Only the failing call knows its paths; a lost working folder has none.
    std::string texto = "No se pudo usar ";
    if (e->path1().empty()) {
      texto.append("la carpeta de trabajo");
    } else {
      texto.append("'").append(e->path1().string()).append("'");
    }
    if (!e->path2().empty()) texto.append(" y '").append(e->path2().string()).append("'");
    return texto.append(": ").append(Razon(e->code().value()));
  }
  if (dynamic_cast<const std::bad_alloc*>(&fallo) != nullptr) {
    return "Memoria insuficiente para terminar la operación";
  }
  return std::string("Error inesperado: ") + fallo.what();
}

}  // namespace albor
