// The scenario file reader, and the writer on whatever it read.
#include <cstddef>
#include <cstdint>

#include "comun.h"
#include "numeric/errores.h"
#include "scenario/archivoescenario.h"
#include "scenario/escenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  const auto ruta = fuzz::Escribir("escenario.esc", datos, n);
  Escenario escenario;
  try {
    TransferirEscenario(escenario, ruta, TModoArchivo::Lectura);
  } catch (const ErrorAlbor&) {
    return 0;
  }
  // Every value read must be written back and read again.
  const auto copia = fuzz::Carpeta() / "copia.esc";
  TransferirEscenario(escenario, copia, TModoArchivo::Escritura);
  Escenario releido;
  TransferirEscenario(releido, copia, TModoArchivo::Lectura);
  return 0;
}
