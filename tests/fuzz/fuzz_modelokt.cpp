// The CEGH model file ModeloKT.txt, and the deformer mappings on what it read.
#include <cstddef>
#include <cstdint>

#include "comun.h"
#include "numeric/errores.h"
#include "solar/uDTSintetizador.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  const auto ruta = fuzz::Escribir("ModeloKT.txt", datos, n);
  try {
    const TDTSintetizador modelo(ruta.string());
    for (const auto& serie : modelo.Deformadores) {
      for (const auto& D : serie) {
        for (const double x : {-4.0, -1.0, 0.0, 0.5, 4.0}) {
          const double v = ValorDesdeGaussiano(D, x);
          GaussianoDesdeValor(D, v);
        }
      }
    }
  } catch (const ErrorAlbor&) {
  }
  return 0;
}
