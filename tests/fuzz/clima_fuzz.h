// What the fuzz targets of the weather readers share: one file of the given
// format read from the bytes and, when it reads, built into a checked series.
// The plain CSV has no site in it, so the site and zone come as options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "numeric/errores.h"
#include "solar/lectoresclima.h"

namespace albor::fuzz {

inline int LeerClima(const std::uint8_t* datos, std::size_t n, FormatoClima formato) {
  OpcionesDeLectura opciones;
  opciones.Formato = formato;
  if (formato == FormatoClima::Csv) {
    opciones.Latitud = -34.9;
    opciones.Longitud = -56.2;
    opciones.ZonaHoraria = -3.0;
  }
  try {
    std::vector<LecturaDeArchivo> lecturas;
    lecturas.push_back(LeerArchivoClima(std::string_view(reinterpret_cast<const char*>(datos), n),
                                        "fuzz", opciones));
    ArmarSerie(std::move(lecturas), opciones);
  } catch (const ErrorAlbor&) {
  }
  return 0;
}

}  // namespace albor::fuzz
