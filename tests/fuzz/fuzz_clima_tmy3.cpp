// The TMY3 weather reader and the series built from it.
#include <cstddef>
#include <cstdint>

#include "clima_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  return albor::fuzz::LeerClima(datos, n, albor::FormatoClima::Tmy3);
}
