// A site from twelve monthly values, as the command line and the location
// dialog take them.
//
// The input's fields, split at lines "%%", are the twelve irradiation
// values (one text, as typed or pasted: a row or a column), the latitude,
// the longitude and, optionally, the twelve temperatures. They are read as
// the command line reads them, and the site is built. It must either be
// refused with the project's error or hold: each month's mean and
// quantiles finite, not negative and in order, the mean within the
// quantiles' range; every library day finite, not negative, its hours
// summing to its H and no hour's diffuse above its global. Then a year of
// the generator and the site's validation run on it, and what they give
// must be finite.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/errores.h"
#include "solar/ajustesitio.h"
#include "solar/datossitio.h"
#include "solar/seriemedida.h"
#include "solar/sitiomensual.h"

namespace {

bool Finito(double v) { return std::isfinite(v); }

void Comprobar(const albor::DatosSitio& d) {
  using namespace albor;
  bool bien = Finito(d.Autocorrelacion) && std::abs(d.Autocorrelacion) < 1 && !d.Dias.empty();
  for (const ModeloMensualKT& m : d.KTMensual) {
    bien = bien && Finito(m.Media) && m.Media >= 0 && m.Media >= m.Cuantiles.front() - 1e-9 &&
           m.Media <= m.Cuantiles.back() + 1e-9;
    for (std::size_t k = 0; k < m.Cuantiles.size(); ++k) {
      bien = bien && Finito(m.Cuantiles[k]) && m.Cuantiles[k] >= 0 &&
             (k == 0 || m.Cuantiles[k] >= m.Cuantiles[k - 1]);
    }
  }
  for (const DiaDelSitio& dia : d.Dias) {
    bien = bien && dia.Mes >= 1 && dia.Mes <= 12 && Finito(dia.KT) && dia.KT >= 0 &&
           Finito(dia.H) && dia.H >= 0;
    double suma = 0.0;
    for (std::size_t h = 0; h < 24; ++h) {
      bien = bien && std::isfinite(dia.Global[h]) && dia.Global[h] >= 0 &&
             std::isfinite(dia.Difusa[h]) && dia.Difusa[h] >= 0 &&
             dia.Difusa[h] <= dia.Global[h] * (1 + 1e-5) + 1e-3;
      suma += dia.Global[h];
    }
    // The hours are stored as floats: their sum is H to float rounding.
    bien = bien && std::abs(suma - dia.H) <= 1e-4 * dia.H + 1e-2;
  }
  if (!bien) std::abort();
}

std::vector<std::string> Campos(std::string_view texto) {
  constexpr std::string_view Separador = "\n%%\n";
  std::vector<std::string> campos;
  while (campos.size() < 4) {
    const std::size_t corte = texto.find(Separador);
    campos.emplace_back(texto.substr(0, corte));
    if (corte == std::string_view::npos) break;
    texto.remove_prefix(corte + Separador.size());
  }
  return campos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  const auto campos = Campos(std::string_view(reinterpret_cast<const char*>(datos), n));
  if (campos.size() < 3) return 0;
  try {
    const std::array<double, 12> H = ValoresMensualesDeTexto(campos[0], "--mensual");
    const double latitud = CoordenadaDeTexto(campos[1], EjeDeCoordenada::Latitud);
    const double longitud = CoordenadaDeTexto(campos[2], EjeDeCoordenada::Longitud);
    std::optional<std::array<double, 12>> temperaturas;
    if (campos.size() > 3) temperaturas = ValoresMensualesDeTexto(campos[3], "--temperatura");
    const DatosSitio d = DatosDeValoresMensuales(H, latitud, longitud, temperaturas, "fuzz");
    Comprobar(d);
    const DiasSinteticos s = GenerarDiasSinteticos(d, 1, 1);
    for (std::size_t i = 0; i < s.KT.size(); ++i) {
      if (!Finito(s.KT[i]) || !Finito(s.H[i]) || !Finito(s.FraccionDifusa[i])) std::abort();
    }
    const ValidacionDeSitio v = ValidarSitioMensual(d, 2);
    for (const auto* lado : {&v.Medida, &v.Sintetica}) {
      for (const CifrasDeValidacion& c : *lado) {
        if (!Finito(c.HMedia) || !Finito(c.FraccionDifusa) || !Finito(c.KT10) || !Finito(c.KT50) ||
            !Finito(c.KT90) || !Finito(c.Autocorrelacion)) {
          std::abort();
        }
      }
    }
  } catch (const ErrorAlbor&) {
  }
  return 0;
}
