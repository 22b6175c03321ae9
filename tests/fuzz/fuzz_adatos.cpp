// The day-profile file adatos, read by the solar module, and the days drawn
// from it.
//
// A usable adatos holds some 1200 records of 232 bytes, too large a seed for
// mutation to reach its depths; so the first byte of the input chooses:
// 0, the rest is the whole file; 1, the rest overwrites the site's own file
// at the offset its next four bytes give; 2, the site's file cut at that
// offset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "comun.h"
#include "numeric/errores.h"
#include "solar/IT4.h"
#include "stochastic/fddp.h"

namespace {

const std::vector<std::uint8_t>& AdatosDelSitio() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream archivo(ALBOR_DIR_DATOS "/adatos", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(archivo), {});
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  if (n < 1) return 0;
  std::vector<std::uint8_t> archivo;
  if (datos[0] == 0 || n < 5) {
    archivo.assign(datos + 1, datos + n);
  } else {
    archivo = AdatosDelSitio();
    std::uint32_t desplazamiento = 0;
    std::memcpy(&desplazamiento, datos + 1, 4);
    const std::size_t desde = archivo.empty() ? 0 : desplazamiento % archivo.size();
    if (datos[0] % 2 == 1) {
      const std::size_t cuantos = std::min(n - 5, archivo.size() - desde);
      std::copy(datos + 5, datos + 5 + cuantos,
                archivo.begin() + static_cast<std::ptrdiff_t>(desde));
    } else {
      archivo.resize(desde);
    }
  }
  fuzz::Escribir("adatos", archivo.data(), archivo.size());
  ContextoAleatorio azar;
  IT4 it4(azar);
  try {
    const std::string carpeta = fuzz::Carpeta().string();
    it4.IT_Init(carpeta, carpeta);
    for (const int dia : {1, 45, 120, 200, 290, 366}) {
      for (const char* modelo : {"Liu-Jordan", "HDKR", "Perez"}) {
        it4.IrradiacionEnPlano(dia, modelo, 0.6, 450.0);
      }
    }
  } catch (const ErrorAlbor&) {
  }
  return 0;
}
