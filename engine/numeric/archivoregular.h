// Opening a file that comes from outside the program (a scenario, a site data
// file, the model file) so that no such file can hang it: only a regular file
// is read. A FIFO would block the open or the first read for ever, a device
// such as /dev/zero never ends, and a folder opens but reads as nonsense.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "numeric/errores.h"

namespace albor {

// What a file of mode `modo` (st_mode) is when it is not a regular file, to
// follow its name: "es una carpeta", "es una tubería (FIFO)", "es un
// dispositivo", "es un socket"; empty for a regular file.
std::string ClaseDeArchivoNoRegular(mode_t modo);

// What the file at `ruta` is when it exists and is not a regular file (as
// ClaseDeArchivoNoRegular, following links); empty otherwise.
std::string ClaseDeArchivoNoRegular(const std::filesystem::path& ruta);

// A regular file open for reading. The path is looked at before the open and
// the open file again after it, and the open itself does not wait (a FIFO
// put in its place meanwhile is refused, not waited on). Nothing here
// throws: a file that cannot be opened or read leaves its cause.
class TArchivoRegular {
 public:
  explicit TArchivoRegular(const std::filesystem::path& ruta);
  TArchivoRegular(const TArchivoRegular&) = delete;
  TArchivoRegular& operator=(const TArchivoRegular&) = delete;
  ~TArchivoRegular();

  bool Abierto() const noexcept { return descriptor_ >= 0; }
  const std::filesystem::path& Ruta() const noexcept { return ruta_; }
  // The errno of the failure, 0 when the path is not a regular file.
  int NumeroDeError() const noexcept { return numeroDeError_; }
  // Why the file cannot be opened or read, in Spanish to follow a colon:
  // the system's reason ("no existe", "demasiados archivos abiertos") or
  // what the path is instead ("es una tubería (FIFO)").
  const std::string& Causa() const noexcept { return causa_; }
  // "No se puede leer el archivo «<ruta>»: <cause>", an EntradaSalida error.
  ErrorAlbor Error() const;

  // Bytes of the open file when it was opened.
  std::size_t Tamanio() const noexcept { return tamanio_; }

  // Appends to `destino` what follows the current position, up to the end
  // or `maximo` bytes; false, with the cause, when a read fails.
  bool Leer(std::string& destino, std::size_t maximo);
  // Reads `n` bytes at `desplazamiento`; false, with the cause, when a read
  // fails or the file ends first (then NumeroDeError is 0 and the cause
  // "termina antes de lo esperado").
  bool LeerEn(void* destino, std::size_t n, std::size_t desplazamiento);

  // The descriptor, still owned by this object; -1 when not open.
  int Descriptor() const noexcept { return descriptor_; }
  // Hands the descriptor over: the caller closes it.
  int Soltar() noexcept;

 private:
  void Fallar(int numeroDeError);

  std::filesystem::path ruta_;
  int descriptor_ = -1;
  int numeroDeError_ = 0;
  std::size_t tamanio_ = 0;
  std::string causa_;
};

}  // namespace albor
