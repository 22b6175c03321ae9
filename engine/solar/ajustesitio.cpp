#include "solar/ajustesitio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "numeric/errores.h"
#include "solar/posicionsolar.h"
#include "stochastic/fddp.h"

namespace albor {

namespace {

constexpr int DiasPorMes365[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::int64_t DiaDeFecha(int anio, int mes, int dia) {
  using namespace std::chrono;
  return sys_days{year{anio} / month{static_cast<unsigned>(mes)} / day{static_cast<unsigned>(dia)}}
      .time_since_epoch()
      .count();
}

int DiaDelAnio(int anio, int mes, int dia) {
  return static_cast<int>(DiaDeFecha(anio, mes, dia) - DiaDeFecha(anio, 1, 1)) + 1;
}

std::string TextoFecha(int anio, int mes, int dia) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", anio, mes, dia);
  return texto;
}

// An hour's irradiance [W/m²] for the resampling, by its index in the
// series. Hours beyond the series' ends or not filled only touch a solar
// day's edges (around solar midnight): a typical year wraps around its
// ends; otherwise the same clock hour of the next or previous day stands in,
// and with none of them, darkness.
class TIrradianciaHoraria {
 public:
  TIrradianciaHoraria(const SerieMedida& serie, bool difusa) : serie_(serie), difusa_(difusa) {}

  double En(std::int64_t i) const {
    const auto n = static_cast<std::int64_t>(serie_.Horas.size());
    if (const double v = Valor(i); std::isfinite(v)) return v;
    if (serie_.AnioTipico && n > 0) {
      if (const double v = Valor(((i % n) + n) % n); std::isfinite(v)) return v;
    }
    if (const double v = Valor(i + 24); std::isfinite(v)) return v;
    if (const double v = Valor(i - 24); std::isfinite(v)) return v;
    return 0.0;
  }

 private:
  double Valor(std::int64_t i) const {
    if (i < 0 || i >= static_cast<std::int64_t>(serie_.Horas.size())) return SinDato;
    const HoraMedida& h = serie_.Horas[static_cast<std::size_t>(i)];
    if (h.Origen == OrigenDeHora::Faltante) return SinDato;
    return difusa_ ? h.Dhi : h.Ghi;
  }

  const SerieMedida& serie_;
  bool difusa_;
};

// The energy [Wh/m²] of the clock hours between the moments a and b [s UTC],
// each hour's irradiance constant within it.
double Energia(const TIrradianciaHoraria& irradiancia, std::int64_t origen, double a, double b) {
  const double hora = static_cast<double>(SegundosPorHora);
  double energia = 0.0;
  const auto primera =
      static_cast<std::int64_t>(std::floor((a - static_cast<double>(origen)) / hora));
  for (std::int64_t i = primera; static_cast<double>(origen) + static_cast<double>(i) * hora < b;
       ++i) {
    const double desde = std::max(a, static_cast<double>(origen) + static_cast<double>(i) * hora);
    const double hasta =
        std::min(b, static_cast<double>(origen) + static_cast<double>(i + 1) * hora);
    if (hasta > desde) energia += irradiancia.En(i) * (hasta - desde) / hora;
  }
  return energia;
}

// The deviations of each day's KT from its month's mean (months 1..12).
std::vector<double> Desviaciones(const std::vector<double>& kt, const std::vector<int>& mes) {
  std::array<double, 12> suma{};
  std::array<int, 12> cuenta{};
  for (std::size_t i = 0; i < kt.size(); ++i) {
    suma[static_cast<std::size_t>(mes[i] - 1)] += kt[i];
    ++cuenta[static_cast<std::size_t>(mes[i] - 1)];
  }
  std::vector<double> d(kt.size());
  for (std::size_t i = 0; i < kt.size(); ++i) {
    const auto m = static_cast<std::size_t>(mes[i] - 1);
    d[i] = kt[i] - suma[m] / cuenta[m];
  }
  return d;
}

// Σ a·b / √(Σ a² · Σ b²) over the pairs (d[i], d[i + 1]) with seguido[i].
template <class Seguido>
double CorrelacionDePares(const std::vector<double>& d, Seguido seguido) {
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (std::size_t i = 0; i + 1 < d.size(); ++i) {
    if (!seguido(i)) continue;
    ab += d[i] * d[i + 1];
    aa += d[i] * d[i];
    bb += d[i + 1] * d[i + 1];
  }
  return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// Whether library day i + 1 is the calendar day after day i.
bool Consecutivos(const DiaDelSitio& a, const DiaDelSitio& b) {
  return DiaDeFecha(b.Anio, b.Mes, b.Dia) - DiaDeFecha(a.Anio, a.Mes, a.Dia) == 1;
}

// The quantile function at p = 0, 0.01, …, 1 of the sorted values, linear
// between order statistics (the sample's p-quantile at rank p·(n − 1)).
std::array<double, ModeloMensualKT::NCuantiles> Cuantiles(const std::vector<double>& ordenados) {
  std::array<double, ModeloMensualKT::NCuantiles> q{};
  const std::size_t n = ordenados.size();
  for (int k = 0; k < ModeloMensualKT::NCuantiles; ++k) {
    const double t = static_cast<double>(n - 1) * k / (ModeloMensualKT::NCuantiles - 1);
    const auto j = std::min(static_cast<std::size_t>(t), n - 1);
    const double f = t - static_cast<double>(j);
    q[static_cast<std::size_t>(k)] =
        j + 1 < n ? ordenados[j] + f * (ordenados[j + 1] - ordenados[j]) : ordenados[j];
  }
  return q;
}

double CuantilDe(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const double t = p * static_cast<double>(v.size() - 1);
  const auto j = std::min(static_cast<std::size_t>(t), v.size() - 1);
  const double f = t - static_cast<double>(j);
  return j + 1 < v.size() ? v[j] + f * (v[j + 1] - v[j]) : v[j];
}

// The normal draws of `dias` synthetic days, repeatable from the seed.
std::vector<double> SorteosNormales(std::size_t dias, std::int32_t semilla) {
  Tf_ddpMadreUniformeRand3 madre(semilla);
  Tf_ddp_GaussianaNormal normal(madre, 0);
  std::vector<double> eps(dias);
  for (double& e : eps) e = normal.ValorAlAzar();
  return eps;
}

// The daily KT of synthetic 365-day years driven by the draws `eps`.
std::vector<double> KTSinteticos(const DatosSitio& datos, double phi,
                                 const std::vector<double>& eps, const std::vector<int>& mes) {
  std::vector<double> kt(eps.size());
  // The first state is a stationary draw itself.
  double x = eps.empty() ? 0.0 : eps[0];
  for (std::size_t i = 0; i < eps.size(); ++i) {
    if (i > 0) x = SiguienteEstadoKT(phi, x, eps[i]);
    kt[i] = KTDesdeGaussiano(datos.KTMensual[static_cast<std::size_t>(mes[i] - 1)], x);
  }
  return kt;
}

std::vector<int> MesesSinteticos(int anios) {
  std::vector<int> mes;
  mes.reserve(static_cast<std::size_t>(anios) * 365);
  for (int a = 0; a < anios; ++a) {
    for (int m = 1; m <= 12; ++m) mes.insert(mes.end(), DiasPorMes365[m - 1], m);
  }
  return mes;
}

// Years of the generator run that fits Phi: enough for its autocorrelation
// to be known within about ±0.01.
constexpr int AniosDelAjuste = 60;
constexpr std::int32_t SemillaDelAjuste = 17;

// The Phi whose generated KT has the measured lag-1 autocorrelation `meta`,
// by bisection from the normal scores' own correlation: the quantile
// mapping lowers the correlation a little, so the coefficient that matches
// is the Gaussian's one nudged up (or down). The same draws at every trial
// make the figure a smooth, increasing function of Phi.
double AjustarPhi(const DatosSitio& datos, double meta, double inicial) {
  const std::vector<int> mes = MesesSinteticos(AniosDelAjuste);
  const std::vector<double> eps = SorteosNormales(mes.size(), SemillaDelAjuste);
  const auto figura = [&](double phi) {
    return AutocorrelacionDeKT(KTSinteticos(datos, phi, eps, mes), mes);
  };
  constexpr double PhiMinimo = -0.9, PhiMaximo = 0.97;
  double bajo = PhiMinimo, alto = PhiMaximo;
  // A bracket around the initial estimate first, which is usually close.
  const double paso = 0.05;
  const double a = std::clamp(inicial - paso, PhiMinimo, PhiMaximo);
  const double b = std::clamp(inicial + paso, PhiMinimo, PhiMaximo);
  if (figura(a) <= meta && figura(b) >= meta) {
    bajo = a;
    alto = b;
  } else {
    if (figura(PhiMinimo) >= meta) return PhiMinimo;
    if (figura(PhiMaximo) <= meta) return PhiMaximo;
  }
  for (int k = 0; k < 30 && alto - bajo > 1e-4; ++k) {
    const double medio = 0.5 * (bajo + alto);
    (figura(medio) < meta ? bajo : alto) = medio;
  }
  return 0.5 * (bajo + alto);
}

}  // namespace

double AutocorrelacionDeKT(const std::vector<DiaDelSitio>& dias) {
  std::vector<double> kt(dias.size());
  std::vector<int> mes(dias.size());
  for (std::size_t i = 0; i < dias.size(); ++i) {
    kt[i] = dias[i].KT;
    mes[i] = dias[i].Mes;
  }
  const std::vector<double> d = Desviaciones(kt, mes);
  return CorrelacionDePares(d, [&](std::size_t i) { return Consecutivos(dias[i], dias[i + 1]); });
}

double AutocorrelacionDeKT(const std::vector<double>& kt, const std::vector<int>& mes) {
  const std::vector<double> d = Desviaciones(kt, mes);
  return CorrelacionDePares(d, [](std::size_t) { return true; });
}

DatosSitio DatosDeSerie(const SerieMedida& serie) {
  DatosSitio datos;
  const SitioDeSerie& sitio = serie.Sitio;
  datos.Nombre = sitio.Nombre;
  datos.Latitud = sitio.Latitud;
  datos.Longitud = sitio.Longitud;
  datos.Elevacion = sitio.Elevacion;
  // The days were grouped in this zone: the file's, or the longitude's
  // nearest whole hour.
  datos.ZonaHoraria =
      std::isfinite(sitio.ZonaHoraria) ? sitio.ZonaHoraria : std::round(sitio.Longitud / 15.0);
  datos.Origen = OrigenDelSitio::SerieMedida;
  datos.Archivos = sitio.Archivos;
  datos.AnioTipico = serie.AnioTipico;

  const TIrradianciaHoraria global(serie, false), difusa(serie, true);
  const std::int64_t origen = serie.Horas.empty() ? 0 : serie.Horas.front().Inicio;
  for (const DiaDeSerie& d : serie.Dias) {
    if (datos.Anios.empty() || datos.Anios.back() != d.Anio) datos.Anios.push_back(d.Anio);
    if (!d.Utilizable) {
      datos.DiasDescartados.push_back(TextoFecha(d.Anio, d.Mes, d.Dia) + ": " + d.Motivo);
      continue;
    }
    // Solar time = UTC + longitude/15 h + E: the solar day starts at this
    // UTC moment, E taken at the day's solar noon.
    const std::int64_t medianoche = DiaDeFecha(d.Anio, d.Mes, d.Dia) * SegundosPorDia;
    const double desfase = datos.Longitud / 15.0 * SegundosPorHora;
    const double e = TerminosSolaresEn(medianoche + SegundosPorDia / 2 -
                                       static_cast<std::int64_t>(std::llround(desfase)))
                         .EcuacionDelTiempo;
    const double inicio = static_cast<double>(medianoche) - desfase - e * 60.0;
    DiaDelSitio dia;
    dia.Anio = d.Anio;
    dia.Mes = d.Mes;
    dia.Dia = d.Dia;
    double h = 0.0;
    for (int k = 0; k < 24; ++k) {
      const double a = inicio + k * static_cast<double>(SegundosPorHora);
      const double b = a + static_cast<double>(SegundosPorHora);
      const double g = Energia(global, origen, a, b);
      const double dif = std::min(g, Energia(difusa, origen, a, b));
      dia.Global[static_cast<std::size_t>(k)] = static_cast<float>(g);
      dia.Difusa[static_cast<std::size_t>(k)] = static_cast<float>(dif);
      // The day's total from the stored hours, so the library's day adds
      // up to its H exactly.
      h += static_cast<double>(dia.Global[static_cast<std::size_t>(k)]);
    }
    dia.H = h;
    const double h0 = ExtraterrestreDiaria(DiaDelAnio(d.Anio, d.Mes, d.Dia), datos.Latitud);
    // In the polar night there is nothing to be clear of.
    dia.KT = h0 > 0.0 ? h / h0 : 0.0;
    datos.Dias.push_back(dia);
  }
  std::sort(datos.Anios.begin(), datos.Anios.end());
  datos.Anios.erase(std::unique(datos.Anios.begin(), datos.Anios.end()), datos.Anios.end());
  if (datos.Dias.empty()) {
    throw ErrorAlbor("la serie no tiene ningún día utilizable", ClaseDeError::Rango);
  }

  // Each month's distribution, and each day's normal score within it.
  std::array<std::vector<std::pair<double, std::size_t>>, 12> porMes;
  for (std::size_t i = 0; i < datos.Dias.size(); ++i) {
    porMes[static_cast<std::size_t>(datos.Dias[i].Mes - 1)].push_back({datos.Dias[i].KT, i});
  }
  std::vector<double> puntaje(datos.Dias.size(), 0.0);
  for (std::size_t m = 0; m < 12; ++m) {
    auto& dias = porMes[m];
    if (dias.empty()) continue;
    std::sort(dias.begin(), dias.end());
    std::vector<double> kt(dias.size());
    double suma = 0.0;
    for (std::size_t r = 0; r < dias.size(); ++r) {
      kt[r] = dias[r].first;
      suma += kt[r];
      puntaje[dias[r].second] =
          PhiInversa((static_cast<double>(r) + 0.5) / static_cast<double>(dias.size()));
    }
    datos.KTMensual[m].Cuantiles = Cuantiles(kt);
    datos.KTMensual[m].Media = suma / static_cast<double>(dias.size());
  }
  // A month the series does not reach borrows the nearest month's model.
  for (int m = 0; m < 12; ++m) {
    if (!porMes[static_cast<std::size_t>(m)].empty()) continue;
    for (int d = 1; d <= 6; ++d) {
      const auto antes = static_cast<std::size_t>((m - d + 12) % 12);
      const auto despues = static_cast<std::size_t>((m + d) % 12);
      const std::size_t fuente = !porMes[antes].empty() ? antes : despues;
      if (!porMes[fuente].empty()) {
        datos.KTMensual[static_cast<std::size_t>(m)] = datos.KTMensual[fuente];
        break;
      }
    }
  }

  const double inicial = CorrelacionDePares(
      puntaje, [&](std::size_t i) { return Consecutivos(datos.Dias[i], datos.Dias[i + 1]); });
  datos.Autocorrelacion = AjustarPhi(datos, AutocorrelacionDeKT(datos.Dias), inicial);
  return datos;
}

DiasSinteticos GenerarDiasSinteticos(const DatosSitio& datos, int anios, std::int32_t semilla) {
  DiasSinteticos s;
  s.Mes = MesesSinteticos(anios);
  const std::vector<double> eps = SorteosNormales(2 * s.Mes.size(), semilla);
  // The first half of the draws drives the clearness index, the second
  // half picks the library days.
  const std::vector<double> estados(eps.begin(),
                                    eps.begin() + static_cast<std::ptrdiff_t>(s.Mes.size()));
  s.KT = KTSinteticos(datos, datos.Autocorrelacion, estados, s.Mes);
  const TIndiceDeDias indice(datos);
  s.H.resize(s.Mes.size());
  s.FraccionDifusa.resize(s.Mes.size());
  for (std::size_t i = 0; i < s.Mes.size(); ++i) {
    const int n = static_cast<int>(i % 365) + 1;
    s.H[i] = s.KT[i] * ExtraterrestreDiaria(n, datos.Latitud);
    const double u = 0.5 * std::erfc(-eps[s.Mes.size() + i] / std::sqrt(2.0));
    const DiaDelSitio& dia = datos.Dias[indice.Elegir(s.Mes[i], s.KT[i], u)];
    double g = 0.0, d = 0.0;
    for (std::size_t h = 0; h < 24; ++h) {
      g += dia.Global[h];
      d += dia.Difusa[h];
    }
    s.FraccionDifusa[i] = g > 0.0 ? d / g : 1.0;
  }
  return s;
}

namespace {

struct Acumulado {
  std::vector<double> KT;
  double SumaH = 0.0, SumaG = 0.0, SumaD = 0.0;
  int Dias = 0;
};

CifrasDeValidacion Cifras(const Acumulado& a) {
  CifrasDeValidacion c;
  if (a.Dias == 0) return c;
  c.HMedia = a.SumaH / a.Dias / 1000.0;
  c.FraccionDifusa = a.SumaG > 0.0 ? a.SumaD / a.SumaG : 0.0;
  c.KT10 = CuantilDe(a.KT, 0.10);
  c.KT50 = CuantilDe(a.KT, 0.50);
  c.KT90 = CuantilDe(a.KT, 0.90);
  return c;
}

// The year's mean daily irradiation [kWh/m²/día]: each month weighted by
// its days.
double MediaAnual(const std::array<CifrasDeValidacion, 13>& c) {
  double suma = 0.0;
  for (std::size_t m = 0; m < 12; ++m) suma += c[m].HMedia * DiasPorMes365[m];
  return suma / 365.0;
}

}  // namespace

ValidacionDeSitio ValidarSitio(const DatosSitio& datos, int anios) {
  ValidacionDeSitio v;
  {
    std::array<Acumulado, 13> a;
    std::vector<double> ktTodos;
    for (const DiaDelSitio& dia : datos.Dias) {
      double d = 0.0;
      for (const float x : dia.Difusa) d += x;
      for (Acumulado* x : {&a[static_cast<std::size_t>(dia.Mes - 1)], &a[12]}) {
        x->KT.push_back(dia.KT);
        x->SumaH += dia.H;
        x->SumaG += dia.H;
        x->SumaD += d;
        ++x->Dias;
      }
    }
    for (std::size_t m = 0; m < 13; ++m) v.Medida[m] = Cifras(a[m]);
    // The autocorrelation of a month: its pairs' deviations from the
    // month's mean, the second day in the same month.
    std::vector<double> kt(datos.Dias.size());
    std::vector<int> mes(datos.Dias.size());
    for (std::size_t i = 0; i < datos.Dias.size(); ++i) {
      kt[i] = datos.Dias[i].KT;
      mes[i] = datos.Dias[i].Mes;
    }
    const std::vector<double> dev = Desviaciones(kt, mes);
    for (int m = 1; m <= 12; ++m) {
      v.Medida[static_cast<std::size_t>(m - 1)].Autocorrelacion =
          CorrelacionDePares(dev, [&](std::size_t i) {
            return datos.Dias[i].Mes == m && datos.Dias[i + 1].Mes == m &&
                   Consecutivos(datos.Dias[i], datos.Dias[i + 1]);
          });
    }
    v.Medida[12].Autocorrelacion = AutocorrelacionDeKT(datos.Dias);
    v.Medida[12].HMedia = MediaAnual(v.Medida);
  }
  {
    const DiasSinteticos s = GenerarDiasSinteticos(datos, anios, SemillaDeValidacion);
    std::array<Acumulado, 13> a;
    for (std::size_t i = 0; i < s.Mes.size(); ++i) {
      for (Acumulado* x : {&a[static_cast<std::size_t>(s.Mes[i] - 1)], &a[12]}) {
        x->KT.push_back(s.KT[i]);
        x->SumaH += s.H[i];
        x->SumaG += s.H[i];
        x->SumaD += s.H[i] * s.FraccionDifusa[i];
        ++x->Dias;
      }
    }
    for (std::size_t m = 0; m < 13; ++m) v.Sintetica[m] = Cifras(a[m]);
    const std::vector<double> dev = Desviaciones(s.KT, s.Mes);
    for (int m = 1; m <= 12; ++m) {
      v.Sintetica[static_cast<std::size_t>(m - 1)].Autocorrelacion = CorrelacionDePares(
          dev, [&](std::size_t i) { return s.Mes[i] == m && s.Mes[i + 1] == m; });
    }
    v.Sintetica[12].Autocorrelacion = AutocorrelacionDeKT(s.KT, s.Mes);
    v.Sintetica[12].HMedia = MediaAnual(v.Sintetica);
  }
  return v;
}

std::string TextoValidacionCsv(const ValidacionDeSitio& v) {
  std::string t =
      "mes,H medida [kWh/m²/día],H sintética [kWh/m²/día],fracción difusa medida,"
      "fracción difusa sintética,KT 10 % medido,KT 10 % sintético,KT 50 % medido,"
      "KT 50 % sintético,KT 90 % medido,KT 90 % sintético,autocorrelación medida,"
      "autocorrelación sintética\n";
  for (std::size_t m = 0; m < 13; ++m) {
    const CifrasDeValidacion& a = v.Medida[m];
    const CifrasDeValidacion& b = v.Sintetica[m];
    char linea[256];
    std::snprintf(linea, sizeof linea,
                  "%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f\n", a.HMedia,
                  b.HMedia, a.FraccionDifusa, b.FraccionDifusa, a.KT10, b.KT10, a.KT50, b.KT50,
                  a.KT90, b.KT90, a.Autocorrelacion, b.Autocorrelacion);
    t += (m < 12 ? std::to_string(m + 1) : std::string("año")) + "," + linea;
  }
  return t;
}

}  // namespace albor
