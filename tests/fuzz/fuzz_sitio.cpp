// The site folder's reader: sitio.json and dias.csv, and the site's models
// put to work on what it reads.
//
// The input is both files: the bytes up to the first line "%%" are
// sitio.json, the rest dias.csv. The folder must either be refused with
// the project's error or hold values in range: coordinates on the globe, a
// time zone, a stationary autocorrelation, each month's quantiles finite,
// not negative and in order, its mean finite and not negative, every day's
// date possible and its figures finite and not negative. Then a year of
// the fitted generator and the replay's calendar run on it, and what they
// give must be finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "comun.h"
#include "numeric/errores.h"
#include "solar/ajustesitio.h"
#include "solar/datossitio.h"
#include "solar/fuentesitio.h"

namespace {

bool Finito(double v) { return std::isfinite(v); }

void Comprobar(const albor::DatosSitio& d) {
  using namespace albor;
  bool bien = Finito(d.Latitud) && d.Latitud >= -90 && d.Latitud <= 90 && Finito(d.Longitud) &&
              d.Longitud >= -180 && d.Longitud <= 180 && Finito(d.ZonaHoraria) &&
              std::abs(d.ZonaHoraria) <= 14 && Finito(d.Autocorrelacion) &&
              std::abs(d.Autocorrelacion) < 1 && !d.Dias.empty();
  for (const ModeloMensualKT& m : d.KTMensual) {
    bien = bien && Finito(m.Media) && m.Media >= 0;
    for (std::size_t k = 0; k < m.Cuantiles.size(); ++k) {
      bien = bien && Finito(m.Cuantiles[k]) && m.Cuantiles[k] >= 0 &&
             (k == 0 || m.Cuantiles[k] >= m.Cuantiles[k - 1]);
    }
  }
  for (const DiaDelSitio& dia : d.Dias) {
    bien = bien && dia.Mes >= 1 && dia.Mes <= 12 && dia.Dia >= 1 && dia.Dia <= 31 &&
           dia.Anio >= 0 && Finito(dia.KT) && dia.KT >= 0 && Finito(dia.H) && dia.H >= 0;
    for (std::size_t h = 0; h < 24; ++h) {
      bien = bien && std::isfinite(dia.Global[h]) && dia.Global[h] >= 0 &&
             std::isfinite(dia.Difusa[h]) && dia.Difusa[h] >= 0;
    }
  }
  if (!bien) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  const std::string_view texto(reinterpret_cast<const char*>(datos), n);
  constexpr std::string_view Separador = "\n%%\n";
  const std::size_t corte = texto.find(Separador);
  const std::string_view sitio = texto.substr(0, corte);
  const std::string_view dias =
      corte == std::string_view::npos ? std::string_view{} : texto.substr(corte + Separador.size());
  fuzz::Escribir(ArchivoDelSitio, reinterpret_cast<const std::uint8_t*>(sitio.data()),
                 sitio.size());
  fuzz::Escribir("dias.csv", reinterpret_cast<const std::uint8_t*>(dias.data()), dias.size());
  try {
    const DatosSitio d = LeerDatosSitio(fuzz::Carpeta());
    Comprobar(d);
    // A year of the generator: its indices and days must be numbers.
    const DiasSinteticos s = GenerarDiasSinteticos(d, 1, 1);
    for (std::size_t i = 0; i < s.KT.size(); ++i) {
      if (!Finito(s.KT[i]) || !Finito(s.H[i]) || !Finito(s.FraccionDifusa[i])) std::abort();
    }
    if (d.Origen == OrigenDelSitio::SerieMedida) {
      const TCalendarioMedido calendario(d);
      for (int mes = 1; mes <= 12; ++mes) {
        if (calendario.Dia(0, mes, 15) >= d.Dias.size()) std::abort();
      }
    }
  } catch (const ErrorAlbor&) {
  }
  return 0;
}
