// The scenario a fuzz input describes, when the reader accepts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "comun.h"
#include "numeric/errores.h"
#include "scenario/archivoescenario.h"
#include "scenario/escenario.h"

namespace albor::fuzz {

inline std::optional<Escenario> LeerEscenario(const std::uint8_t* datos, std::size_t n) {
  const auto ruta = Escribir("escenario.esc", datos, n);
  Escenario escenario;
  try {
    TransferirEscenario(escenario, ruta, TModoArchivo::Lectura);
  } catch (const ErrorAlbor&) {
    return std::nullopt;
  }
  return escenario;
}

}  // namespace albor::fuzz
