// How well a site made from only twelve monthly means reproduces a measured
// series: reads the series, takes its twelve monthly means of daily global
// irradiation, builds the site from them (DatosDeValoresMensuales), draws
// synthetic years through the same generator a study uses, and prints per
// month the series against the model: mean daily irradiation, diffuse share,
// the 10/50/90 % quantiles of the daily clearness index, and the lag-1
// autocorrelation of the daily clearness index (deviations from the month's
// mean, pairs of consecutive days).
//
//   medir-sitio-mensual ARCHIVO... [--anios N] [--dias SALIDA.csv]
//
// --dias writes the series' usable days (month, clearness index, whether
// the day before is the previous row) for studying the distributions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numeric/errores.h"
#include "solar/datossitio.h"
#include "solar/lectoresclima.h"
#include "solar/sitiomensual.h"

namespace {

using namespace albor;

constexpr std::array<int, 12> DiasDelMes = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int DiaDelAnio(int mes, int dia) {
  int n = dia;
  for (int m = 1; m < mes; ++m) n += DiasDelMes[static_cast<std::size_t>(m - 1)];
  return std::min(n, 365);  // 31 December of a leap year as the 365th
}

struct Dia {
  int Mes = 0;
  double KT = 0, H = 0, Hd = 0;  // [-], [Wh/m²], [Wh/m²]
  bool SigueAlAnterior = false;  // the previous entry is the day before
};

double Cuantil(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const double t = p * static_cast<double>(v.size() - 1);
  const auto k = static_cast<std::size_t>(t);
  if (k + 1 >= v.size()) return v.back();
  return v[k] + (t - static_cast<double>(k)) * (v[k + 1] - v[k]);
}

struct Cifras {
  std::array<double, 12> H{}, Difusa{}, K10{}, K50{}, K90{}, Retardo1{};
  double HAnual = 0;
  double Retardo1Anual = 0;  // all months' pairs pooled
};

Cifras Medir(const std::vector<Dia>& dias) {
  Cifras c;
  std::array<double, 12> media{}, sumaH{}, sumaHd{};
  std::array<int, 12> n{};
  std::array<std::vector<double>, 12> kts;
  for (const Dia& d : dias) {
    const auto m = static_cast<std::size_t>(d.Mes - 1);
    sumaH[m] += d.H;
    sumaHd[m] += d.Hd;
    ++n[m];
    kts[m].push_back(d.KT);
  }
  for (std::size_t m = 0; m < 12; ++m) {
    media[m] = 0;
    for (double k : kts[m]) media[m] += k;
    media[m] /= std::max<std::size_t>(1, kts[m].size());
    c.H[m] = sumaH[m] / std::max(1, n[m]) / 1000.0;
    c.Difusa[m] = sumaH[m] > 0 ? sumaHd[m] / sumaH[m] : 0.0;
    c.K10[m] = Cuantil(kts[m], 0.1);
    c.K50[m] = Cuantil(kts[m], 0.5);
    c.K90[m] = Cuantil(kts[m], 0.9);
    c.HAnual += c.H[m] * DiasDelMes[m] / 365.0;
  }
  std::array<double, 12> cruzada{}, a2{}, b2{};
  for (std::size_t i = 1; i < dias.size(); ++i) {
    if (!dias[i].SigueAlAnterior || dias[i].Mes != dias[i - 1].Mes) continue;
    const auto m = static_cast<std::size_t>(dias[i].Mes - 1);
    const double a = dias[i - 1].KT - media[m];
    const double b = dias[i].KT - media[m];
    cruzada[m] += a * b;
    a2[m] += a * a;
    b2[m] += b * b;
  }
  double sc = 0, sa = 0, sb = 0;
  for (std::size_t m = 0; m < 12; ++m) {
    c.Retardo1[m] = a2[m] > 0 && b2[m] > 0 ? cruzada[m] / std::sqrt(a2[m] * b2[m]) : 0.0;
    sc += cruzada[m];
    sa += a2[m];
    sb += b2[m];
  }
  c.Retardo1Anual = sa > 0 && sb > 0 ? sc / std::sqrt(sa * sb) : 0.0;
  return c;
}

int Ejecutar(int argc, char** argv) {
  std::vector<std::string> rutas;
  int anios = 100;
  std::string volcado;  // where to write the series' days (mes,kt), if asked
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--anios" && i + 1 < argc) {
      anios = std::atoi(argv[++i]);
    } else if (a == "--dias" && i + 1 < argc) {
      volcado = argv[++i];
    } else {
      rutas.push_back(a);
    }
  }
  if (rutas.empty()) {
    std::fprintf(stderr, "uso: medir-sitio-mensual ARCHIVO... [--anios N] [--dias SALIDA.csv]\n");
    return 2;
  }
  const SerieMedida serie = LeerSerieMedida(rutas, OpcionesDeLectura{});
  const double latitud = serie.Sitio.Latitud;

  // The series' days: H and Hd summed over the day's hours [W/m² × 1 h].
  std::vector<Dia> medidos;
  int anteriorN = -10, anteriorAnio = -1;
  for (const DiaDeSerie& d : serie.Dias) {
    if (!d.Utilizable) continue;
    if (d.Mes == 2 && d.Dia == 29) continue;
    Dia x;
    x.Mes = d.Mes;
    for (std::size_t h = d.PrimeraHora; h < d.PrimeraHora + d.NumeroDeHoras; ++h) {
      x.H += serie.Horas[h].Ghi;
      x.Hd += serie.Horas[h].Dhi;
    }
    const int n = DiaDelAnio(d.Mes, d.Dia);
    const double h0 = ExtraterrestreDiaria(n, latitud);
    x.KT = h0 > 0 ? x.H / h0 : 0.0;
    x.SigueAlAnterior = (d.Anio == anteriorAnio && n == anteriorN + 1);
    anteriorN = n;
    anteriorAnio = d.Anio;
    medidos.push_back(x);
  }
  const Cifras serieC = Medir(medidos);
  if (!volcado.empty()) {
    if (std::FILE* f = std::fopen(volcado.c_str(), "w")) {
      std::fprintf(f, "mes,kt,sigue\n");
      for (const Dia& d : medidos) std::fprintf(f, "%d,%.5f,%d\n", d.Mes, d.KT, d.SigueAlAnterior);
      std::fclose(f);
    }
  }

  // The site from the series' twelve means alone.
  const DatosSitio datos =
      DatosDeValoresMensuales(serieC.H, latitud, serie.Sitio.Longitud, std::nullopt, "medida");
  const TIndiceDeDias indice(datos);
  std::mt19937_64 azar(24);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> uniforme;
  std::vector<Dia> sinteticos;
  double x = normal(azar);
  for (int a = 0; a < anios; ++a) {
    int n = 1;
    for (int m = 1; m <= 12; ++m) {
      for (int d = 0; d < DiasDelMes[static_cast<std::size_t>(m - 1)]; ++d, ++n) {
        x = SiguienteEstadoKT(datos.Autocorrelacion, x, normal(azar));
        Dia s;
        s.Mes = m;
        s.KT = KTDesdeGaussiano(datos.KTMensual[static_cast<std::size_t>(m - 1)], x);
        s.H = s.KT * ExtraterrestreDiaria(n, latitud);
        // The diffuse share of the library day a study would pick.
        const DiaDelSitio& perfil = datos.Dias[indice.Elegir(m, s.KT, uniforme(azar))];
        double g = 0, dd = 0;
        for (std::size_t h = 0; h < 24; ++h) {
          g += perfil.Global[h];
          dd += perfil.Difusa[h];
        }
        s.Hd = g > 0 ? s.H * dd / g : 0.0;
        s.SigueAlAnterior = !sinteticos.empty();
        sinteticos.push_back(s);
      }
    }
  }
  const Cifras mod = Medir(sinteticos);

  std::printf("%s  lat %.2f  lon %.2f  %zu días medidos, %d años sintéticos, Phi %.3f\n",
              rutas.front().c_str(), latitud, serie.Sitio.Longitud, medidos.size(), anios,
              datos.Autocorrelacion);
  std::printf(
      "mes  H serie  H modelo  dif%%   | Kd serie modelo | K10 s  m    | K50 s  m    | "
      "K90 s  m    | r1 serie modelo\n");
  for (std::size_t m = 0; m < 12; ++m) {
    std::printf(
        "%3zu  %6.3f  %6.3f  %+6.2f | %5.3f %5.3f | %5.3f %5.3f | %5.3f %5.3f | "
        "%5.3f %5.3f | %6.3f %6.3f\n",
        m + 1, serieC.H[m], mod.H[m], 100.0 * (mod.H[m] / serieC.H[m] - 1.0), serieC.Difusa[m],
        mod.Difusa[m], serieC.K10[m], mod.K10[m], serieC.K50[m], mod.K50[m], serieC.K90[m],
        mod.K90[m], serieC.Retardo1[m], mod.Retardo1[m]);
  }
  std::printf("año  %6.3f  %6.3f  %+6.2f | retardo 1 de todos los meses: serie %.3f, modelo %.3f\n",
              serieC.HAnual, mod.HAnual, 100.0 * (mod.HAnual / serieC.HAnual - 1.0),
              serieC.Retardo1Anual, mod.Retardo1Anual);
  double peorK = 0, peorR = 0, peorH = 0;
  int mesesKDentro = 0;  // months whose three quantiles are all within ±0.06
  for (std::size_t m = 0; m < 12; ++m) {
    const double k =
        std::max({std::abs(mod.K10[m] - serieC.K10[m]), std::abs(mod.K50[m] - serieC.K50[m]),
                  std::abs(mod.K90[m] - serieC.K90[m])});
    peorK = std::max(peorK, k);
    mesesKDentro += k <= 0.06;
    peorR = std::max(peorR, std::abs(mod.Retardo1[m] - serieC.Retardo1[m]));
    peorH = std::max(peorH, std::abs(mod.H[m] / serieC.H[m] - 1.0));
  }
  std::printf(
      "peor mes: H %.2f %%, cuantil de KT %.3f (%d de 12 meses dentro de ±0.06), "
      "retardo 1 %.3f\n",
      100 * peorH, peorK, mesesKDentro, peorR);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Ejecutar(argc, argv);
  } catch (const albor::ErrorAlbor& e) {
    std::fprintf(stderr, "medir-sitio-mensual: %s\n", e.what());
    return 1;
  }
}
