// The noise series rn01.dat and a few runs drawn from it.
#include <cstddef>
#include <cstdint>

#include "comun.h"
#include "numeric/errores.h"
#include "solar/fuentesruido.h"
#include "stochastic/fddp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  fuzz::Escribir("rn01.dat", datos, n);
  ContextoAleatorio azar;
  try {
    TFDREAV ruido(azar, fuzz::Carpeta().string(), 3);
    for (int i = 0; i < 30; ++i) ruido.Muestrear();
  } catch (const ErrorAlbor&) {
  }
  return 0;
}
