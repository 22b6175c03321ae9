#include "numeric/errores.h"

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

}  // namespace albor
