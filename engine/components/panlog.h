// The panels' hourly log: one record per simulated day with the energy the
// array produced in each hour.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "kernel/calendario.h"

namespace albor {

// Writes the log in Windows-1252 with CR LF line ends. A run appends 24
// values a day, 876 000 in a hundred years: one system call per value, or
// even per day, costs a good part of the study's own time. Values are
// formatted into a buffer that goes to the operating system right after the
// first value of a day's record once PlazoDeVaciado has passed since the
// last write or VolumenDeVaciado bytes have gathered, so a reader of the
// file is never more than a fraction of a second behind the run. The buffer
// also goes out at the first record of every year: a run ends at a year
// change, whose record ends at its first hour, so a run that ends normally
// leaves nothing in the buffer for the destructor, which could not report a
// failure.
class TArchivoPanlog {
 public:
  static constexpr std::chrono::milliseconds PlazoDeVaciado{100};
  static constexpr std::size_t VolumenDeVaciado = 64 * 1024;  // [bytes]

  // Creates (or empties) the file and writes its two header lines, the
  // second without its line end. Failing to create or write it raises an
  // input/output error naming the file.
  explicit TArchivoPanlog(std::filesystem::path ruta);
  TArchivoPanlog(const TArchivoPanlog&) = delete;
  TArchivoPanlog& operator=(const TArchivoPanlog&) = delete;
  // Hands over what is left and closes; a failure here goes unreported (a
  // destructor cannot raise it), which is why the buffer is emptied at the
  // first record of every year.
  ~TArchivoPanlog();

  // Opens the record of the day the clock stands at: a line end, the date
  // and time, a tab and the day of the year.
  void AbrirRegistro(const TReloj& reloj);
  // A tab and the hour's energy [J], fixed, width 12, one decimal, "." as
  // decimal point whatever the locale.
  void AgregarValor(double energia);
  // Hands the buffer to the operating system now.
  void Vaciar();
  // Vaciar, then closes the file; a failure to close is an error too.
  void Cerrar();

  const std::filesystem::path& ruta() const noexcept { return ruta_; }

 private:
  [[noreturn]] void Fallo(int numeroDeError) const;
  void Escribir(const char* datos, std::size_t n);
  // Room for n more characters at buffer_[usados_].
  char* Reservar(std::size_t n) {
    if (capacidad_ - usados_ < n) [[unlikely]]
      Crecer(n);
    return buffer_.get() + usados_;
  }
  void Crecer(std::size_t n);
  void Agregar(const char* texto, std::size_t n);

  std::filesystem::path ruta_;
  int descriptor_ = -1;
  // The text not yet handed to the system is buffer_[0, usados_).
  std::unique_ptr<char[]> buffer_;
  std::size_t usados_ = 0;
  std::size_t capacidad_ = 0;
  int valoresDelRegistro_ = 0;
  bool vaciarTrasElPrimerValor_ = false;
  std::chrono::steady_clock::time_point ultimoVaciado_;
};

// Writes x as printf's "%.1f" does in the C locale (the binary value rounded
// to one decimal, an exact tie to even, "-" on negative values and -0) and
// returns the number of characters; `texto` must hold 400.
std::size_t FormatearConUnDecimal(double x, char* texto);

}  // namespace albor
