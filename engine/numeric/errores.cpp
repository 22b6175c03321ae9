#include "numeric/errores.h"

#include <cerrno>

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
    default: break;
  }
  return ErrorAlbor(texto != nullptr ? texto : "Error de entrada/salida " + std::to_string(numeroDeError),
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
    default: return "error de entrada/salida " + std::to_string(numeroDeError);
  }
}

}  // namespace albor
