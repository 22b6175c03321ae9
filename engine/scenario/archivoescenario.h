// The scenario file ".esc": one value per line, 69 lines ending in CR LF, in a
// fixed order with no names, header or version. One walk of the fields serves
// reading and writing, so the two can never disagree about the order.
//
// Reals are written in the 23-character form of FormatoE, integers as plain
// decimal digits, booleans as 1 or 0. Reading is free-form: blanks and empty
// lines before a value are passed over, text after it on its line is ignored,
// and every value past the end of the file reads as 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scenario/escenario.h"

namespace albor {

enum class TModoArchivo : int { Lectura = 0, Escritura = 1 };

// One open scenario file and its direction. The file is closed when the
// object goes, whatever happened; in write mode call Cerrar to learn of a
// write error that the buffering held back.
class TArchivoEscenario {
 public:
  // Opens NombreArchivo for reading, or creates or truncates it for writing.
  // A file that cannot be opened raises ErrorDeEntradaSalida ("File not
  // found", "Access denied"...).
  TArchivoEscenario(const std::filesystem::path& NombreArchivo, TModoArchivo modo);

  TModoArchivo ModoArchivo() const noexcept { return modoArchivo_; }

  // Read mode: takes one value and skips the rest of its line; text that is
  // not a number raises "Invalid numeric input" and leaves `valor` as it was.
  // Write mode: writes the value and ends the line with CR LF.
  void TransferirReal(double& valor);
  void TransferirEntero(int32_t& valor);
  // Read mode: true for any nonzero integer. Write mode: 1 or 0.
  void TransferirBooleano(bool& valor);

  // Flushes and closes the file, raising the error of a failed write.
  void Cerrar();

 private:
  struct TCerrarArchivo {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
  };

  int LeerCaracter();
  std::optional<std::string> LeerFicha(std::size_t largoMaximo);
  void SaltarRestoDeLinea();
  void EscribirLinea(std::string_view texto);

  std::unique_ptr<std::FILE, TCerrarArchivo> archivo_;
  TModoArchivo modoArchivo_;
  bool finDeArchivo_ = false;
};

// Reads (TModoArchivo::Lectura) or writes (TModoArchivo::Escritura) the 69
// values of `escenario` in the file's order. A read that fails part-way
// leaves the values before the failing line already taken. The last value,
// UsarModeloCEGH, reads as true when reading it fails in any way.
void TransferirEscenario(Escenario& escenario, const std::filesystem::path& NombreArchivo,
                         TModoArchivo modo);

}  // namespace albor
