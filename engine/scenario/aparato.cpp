#include "scenario/aparato.h"

#include <algorithm>
#include <cmath>

#include "numeric/formatos.h"

namespace albor {

std::optional<std::string> RevisarAparato(const TAparato& a) {
  if (!(a.Potencia >= 0) || !std::isfinite(a.Potencia)) {
    return "la potencia no puede ser negativa (valor: " + TextoDeValor(a.Potencia) + ")";
  }
  if (a.Cantidad < 0) {
    return "la cantidad no puede ser negativa (valor: " + std::to_string(a.Cantidad) + ")";
  }
  const auto horas = static_cast<int>(std::count(a.Horas.begin(), a.Horas.end(), true));
  if (!(a.HorasDeUso >= 0 && a.HorasDeUso <= horas)) {
    return "las horas de uso deben estar entre 0 y las " + std::to_string(horas) +
           " horas del día en que funciona (valor: " + TextoDeValor(a.HorasDeUso) + ")";
  }
  return std::nullopt;
}

}  // namespace albor
