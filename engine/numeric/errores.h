// The one exception type of Albor.
//
// Every failure of the engine is an ErrorAlbor carrying the exact text the
// user sees. The error's class says what kind of fault it stands for; the run
// command reports it as "<class name>: <message>", so the class names keep the
// names users of the program have always read in those reports.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace albor {

enum class ClaseDeError {
  General,            // "Exception": a failure the program raises on purpose
  Rango,              // "ERangeError": an index or value outside its range
  EntradaSalida,      // "EInOutError": a file that cannot be opened, read or written
  Conversion,         // "EConvertError": text that is not a number
  DivisionPorCero,    // "EZeroDivide"
  OperacionInvalida,  // "EInvalidOp": a floating-point result that is not a number
  Desborde,           // "EIntOverflow": an integer that would wrap around
  ConversionDeTipo,   // "EInvalidCast": an object of the wrong class
};

class ErrorAlbor : public std::runtime_error {
 public:
  explicit ErrorAlbor(const std::string& mensaje, ClaseDeError clase = ClaseDeError::General);

  ClaseDeError Clase() const noexcept { return clase_; }
  // Class-like name shown before the message: "ERangeError", "EInOutError"...
  const char* NombreDeClase() const noexcept;
  // "<class name>: <message>", the form in which a run reports its error.
  std::string Informe() const;

 private:
  ClaseDeError clase_;
};

const char* NombreDeClase(ClaseDeError clase) noexcept;

// The EntradaSalida error of a failed file operation whose errno is
// `numeroDeError`, with the text users read for it: "Archivo no encontrado",
// "Ruta no encontrada", "Acceso denegado", "Demasiados archivos abiertos",
// "Nombre de archivo no válido", "Disco lleno", "Archivo demasiado grande"
// (EFBIG: beyond the file-size limit), or "Error de entrada/salida <n>" for
// the rest.
ErrorAlbor ErrorDeEntradaSalida(int numeroDeError);

// What a failed file operation's errno means, in Spanish and in lower case,
// to follow a colon: "no existe", "acceso denegado", "disco lleno"...
std::string TextoDeErrorDelSistema(int numeroDeError);

// The text of a failure that reached a program's entry point uncaught, for
// its user: an ErrorAlbor's message, without its class name; for a file-system error the paths it
// involves ("la carpeta de trabajo" when it names none, as when the working
// folder has been removed) and the system's reason; and a plain Spanish text
// for a failed allocation or any other exception.
std::string TextoDeFallo(const std::exception& fallo);

}  // namespace albor
