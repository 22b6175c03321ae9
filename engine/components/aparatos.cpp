#include "components/aparatos.h"

#include <algorithm>
#include <cmath>

#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {

namespace {

void Rechazar(const TAparato& a, const std::string& problema) {
  throw ErrorAlbor("Aparato «" + a.Nombre + "»: " + problema, ClaseDeError::Rango);
}

}  // namespace

TCurvaDeAparatos CurvaDeAparatos(const std::vector<TAparato>& aparatos) {
  TCurvaDeAparatos c;
  std::array<double, 24> pico{};
  std::array<double, 24> picoCA{};
  for (const TAparato& a : aparatos) {
    if (!(a.Potencia >= 0) || !std::isfinite(a.Potencia)) {
      Rechazar(a, "la potencia no puede ser negativa (valor: " + TextoDeValor(a.Potencia) + ")");
    }
    if (a.Cantidad < 0) {
      Rechazar(a, "la cantidad no puede ser negativa (valor: " + std::to_string(a.Cantidad) + ")");
    }
    const auto horas = static_cast<int>(std::count(a.Horas.begin(), a.Horas.end(), true));
    if (!(a.HorasDeUso >= 0 && a.HorasDeUso <= horas)) {
      Rechazar(a, "las horas de uso deben estar entre 0 y las " + std::to_string(horas) +
                      " horas del día en que funciona (valor: " + TextoDeValor(a.HorasDeUso) + ")");
    }
    if (horas == 0) continue;
    const double total = a.Potencia * a.Cantidad;  // [W]
    const double porHora = total * a.HorasDeUso / horas;
    for (std::size_t h = 0; h < 24; ++h) {
      if (!a.Horas[h]) continue;
      c.Curva[h] += porHora;
      pico[h] += total;
      if (a.CA) {
        c.CurvaCA[h] += porHora;
        picoCA[h] += total;
      }
    }
    c.EnergiaDiaria += total * a.HorasDeUso;
  }
  c.PotenciaPico = *std::max_element(pico.begin(), pico.end());
  c.PotenciaPicoCA = *std::max_element(picoCA.begin(), picoCA.end());
  return c;
}

}  // namespace albor
