// The .xlsx reader, and the load import's reading of cells from what it read.
#include <cstddef>
#include <cstdint>

#include "comun.h"
#include "numeric/errores.h"
#include "spreadsheet/cargaexcel.h"
#include "spreadsheet/libro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  const auto ruta = fuzz::Escribir("libro.xlsx", datos, n);
  try {
    const LibroDeCalculo libro = LeerLibroXlsx(ruta);
    for (const auto& hoja : libro.hojas) {
      for (const auto& [posicion, valor] : hoja.celdas) {
        TextoDeCelda(valor);
        try {
          NumeroDeCelda(valor, "B3");
        } catch (const ErrorAlbor&) {
        }
      }
      for (const auto& tramo : hoja.anchos.Tramos()) hoja.anchos.De(tramo.ultima);
    }
  } catch (const ErrorAlbor&) {
  }
  return 0;
}
