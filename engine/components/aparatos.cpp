#include "components/aparatos.h"

#include <algorithm>

#include "numeric/errores.h"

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
    if (const auto problema = RevisarAparato(a)) Rechazar(a, *problema);
    const auto horas = static_cast<int>(std::count(a.Horas.begin(), a.Horas.end(), true));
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
