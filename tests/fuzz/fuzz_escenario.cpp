// The scenario file reader, and the writer on whatever it read.
#include <cstddef>
#include <cstdint>

#include "escenario_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  auto escenario = fuzz::LeerEscenario(datos, n);
  if (!escenario) return 0;
  // Every value read must be written back and read again.
  const auto copia = fuzz::Carpeta() / "copia.esc";
  TransferirEscenario(*escenario, copia, TModoArchivo::Escritura);
  Escenario releido;
  TransferirEscenario(releido, copia, TModoArchivo::Lectura);
  return 0;
}
