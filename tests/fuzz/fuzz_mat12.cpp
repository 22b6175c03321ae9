// The monthly grids mat12.dat and the site factors computed from them.
#include <cstddef>
#include <cstdint>

#include "comun.h"
#include "numeric/errores.h"
#include "solar/fuentesruido.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  fuzz::Escribir("mat12.dat", datos, n);
  FactoresSitio factores;
  factores.FijarDirectorios(fuzz::Carpeta().string(), fuzz::Carpeta().string());
  try {
    factores.CalcularFactoresMensuales(57.75, 34.25, 56.0, 31.7);
    for (int m = 1; m <= 12; ++m) factores.FactorMensual(m);
  } catch (const ErrorAlbor&) {
  }
  return 0;
}
