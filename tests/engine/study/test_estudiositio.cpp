#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "comun/sitio_de_prueba.h"
#include "solar/ajustesitio.h"
#include "solar/posicionsolar.h"
#include "study/estudio.h"

namespace albor {
namespace {

class Anotador : public TObservadorEstudio {
 public:
  void Resultados(const TResultadoEstudio& r) override { resultado = r; }
  void Series(const TSeriesEstudio& s) override { series = s; }
  void Error(const ErrorAlbor& e) override { errores.push_back(e.what()); }
  TResultadoEstudio resultado;
  TSeriesEstudio series;
  std::vector<std::string> errores;
};

TSeriesEstudio Correr(TEntornoAlbor& entorno, Escenario e, Anotador& a) {
  TOpcionesEstudio opciones;
  opciones.ArchivosDeResultados = false;
  EjecutarEstudio(entorno, e, std::filesystem::temp_directory_path(), a, opciones);
  return a.series;
}

// The plane's irradiation of a day worked out apart, by summing the sun's
// position minute by minute: beam × cos θ / cos θz, the isotropic sky and
// the ground, each hour's cosines averaged over its sunlit minutes.
double PlanoDeReferencia(const DiaDelSitio& d, double latitud, double beta) {
  constexpr double Pi = std::numbers::pi;
  const double delta = TerminosSolaresDelDia(DiaDelAnio(d.Anio, d.Mes, d.Dia)).Declinacion;
  const double phi = latitud * Pi / 180;
  const double phiPlano = latitud >= 0 ? phi - beta : phi + beta;
  double total = 0;
  for (std::size_t h = 0; h < 24; ++h) {
    double cenit = 0, plano = 0;
    for (int m = 0; m < 120; ++m) {
      const double w = ((static_cast<double>(h) - 12) + (m + 0.5) / 120) * Pi / 12;
      const double cz =
          std::cos(phi) * std::cos(delta) * std::cos(w) + std::sin(phi) * std::sin(delta);
      if (cz <= 0) continue;
      cenit += cz;
      plano += std::max(0.0, std::cos(phiPlano) * std::cos(delta) * std::cos(w) +
                                 std::sin(phiPlano) * std::sin(delta));
    }
    const double g = d.Global[h], dif = d.Difusa[h];
    const double rb = cenit > 0 ? plano / cenit : 0;
    total += (g - dif) * rb + dif * (1 + std::cos(beta)) / 2 + g * 0.25 * (1 - std::cos(beta)) / 2;
  }
  return total;
}

// The measured years replayed give back each measured day's plane
// irradiation, year after year in calendar order, in both hemispheres.
TEST(EstudioSitio, AniosMedidosDevuelvenLosDiasMedidos) {
  for (const double latitud : {-33.0, 52.0}) {
    const DatosSitio sitio = pruebas::SitioDePrueba(latitud);
    TEntornoAlbor entorno(sitio);
    Escenario e;
    e.SolMedido = true;
    e.UnAnguloPorMes = 0;
    e.Angulo = std::abs(latitud);
    e.FijarAniosASimular(6);  // 5 full years: the two measured ones twice and more
    Anotador a;
    const TSeriesEstudio s = Correr(entorno, e, a);
    ASSERT_TRUE(a.errores.empty()) << a.errores.front();
    ASSERT_GE(s.Diario.size(), 5u * 365);
    const TCalendarioMedido calendario(sitio);
    double maximo = 0;
    for (const TDiaSolar& d : s.Diario) {
      const DiaDelSitio& medido = sitio.Dias[calendario.Dia(d.Anio - 1, d.Mes, d.Dia)];
      ASSERT_EQ(medido.Anio, sitio.Anios[static_cast<std::size_t>((d.Anio - 1) % 2)]);
      const double referencia =
          PlanoDeReferencia(medido, latitud, e.Angulo * std::numbers::pi / 180) / 1000;
      EXPECT_NEAR(d.EnPlano, referencia, 0.002 * referencia + 1e-6)
          << latitud << " " << d.Anio << "-" << d.Mes << "-" << d.Dia;
      EXPECT_NEAR(d.Horizontal, medido.H / 1000, 1e-4);
      maximo = std::max(maximo, std::abs(d.EnPlano - referencia) / std::max(referencia, 1e-3));
    }
    EXPECT_LT(maximo, 0.002);
    // The first full year replays 2019, the second 2020 and its 29 February.
    EXPECT_EQ(s.Diario.front().Mes, 1);
    EXPECT_EQ(s.Diario.front().Dia, 1);
  }
}

// The synthetic sun at the site: each month's clearness index follows the
// month's distribution (here uniform on 0.2..0.7, mean 0.45), the days'
// irradiation adds up over the plane, and two runs draw the same years.
TEST(EstudioSitio, SolSinteticoDelSitio) {
  TEntornoAlbor entorno(pruebas::SitioDePrueba(-33.0));
  Escenario e;
  e.FijarAniosASimular(31);
  Anotador a;
  const TSeriesEstudio s = Correr(entorno, e, a);
  ASSERT_TRUE(a.errores.empty()) << a.errores.front();
  ASSERT_EQ(s.Diario.size() / 365, 30u);
  std::array<double, 12> kt{};
  std::array<int, 12> n{};
  for (const TDiaSolar& d : s.Diario) {
    kt[static_cast<std::size_t>(d.Mes - 1)] += d.KT;
    ++n[static_cast<std::size_t>(d.Mes - 1)];
    EXPECT_GE(d.KT, 0.2 - 1e-12);
    EXPECT_LE(d.KT, 0.7 + 1e-12);
  }
  for (std::size_t m = 0; m < 12; ++m) EXPECT_NEAR(kt[m] / n[m], 0.45, 0.02) << m + 1;
  // Summer's mean day on the horizontal at 33° S is about twice winter's.
  EXPECT_GT(s.BalanceMensual[0].IrradiacionHorizontal,
            1.8 * s.BalanceMensual[5].IrradiacionHorizontal);
  // A tilted plane facing north gains in winter.
  EXPECT_GT(s.BalanceMensual[5].IrradiacionEnPlano, s.BalanceMensual[5].IrradiacionHorizontal);
  EXPECT_FALSE(a.resultado.UbicacionFueraDeGrilla);

  Anotador otra;
  const TSeriesEstudio repetida = Correr(entorno, e, otra);
  EXPECT_EQ(repetida.Diario.back().EnPlano, s.Diario.back().EnPlano);
  EXPECT_EQ(otra.resultado, a.resultado);
}

// Four years of hourly irradiance measured at 65° N, made up: each day's
// clearness follows a Gaussian autoregression mapped to a skewed
// distribution, each hour's clearness drops at a low sun, and the diffuse is
// Erbs's share for the day's clearness, so clear days keep some beam at the
// day's edges, where a tilted plane's beam ratio is largest; UTC hour
// starts, as a reader hands them on.
LecturaDeArchivo SerieNorteña() {
  constexpr double Latitud = 65.0, Longitud = 10.0;
  LecturaDeArchivo l;
  l.Nombre = "norte.csv";
  l.Latitud = Latitud;
  l.Longitud = Longitud;
  l.ZonaHoraria = 1.0;
  l.TieneDhi = true;
  // From 2019-01-01 00:00 local standard time to the end of 2022, a leap
  // year among them.
  const std::int64_t desde = 17897 * SegundosPorDia - SegundosPorHora;
  double z = 0.0;
  std::uint32_t semilla = 12345;
  const auto uniforme = [&semilla] {
    semilla = semilla * 1664525u + 1013904223u;
    return (semilla + 0.5) / 4294967296.0;
  };
  for (int dia = 0; dia < 1461; ++dia) {
    // Box-Muller: one normal draw a day.
    const double e =
        std::sqrt(-2 * std::log(uniforme())) * std::cos(2 * std::numbers::pi * uniforme());
    z = 0.5 * z + std::sqrt(1 - 0.25) * e;
    const double p = 0.5 * std::erfc(-z / std::numbers::sqrt2);
    const double k = 0.12 + 0.62 * std::pow(p, 0.7);
    for (int h = 0; h < 24; ++h) {
      RegistroLeido r;
      r.Inicio = desde + (dia * 24 + h) * SegundosPorHora;
      const double g0 = ExtraterrestreHorizontalMedia(r.Inicio, SegundosPorHora, Latitud, Longitud);
      const double c = g0 / ExtraterrestreNormal(r.Inicio + SegundosPorHora / 2);
      const double kt = k * c / (c + 0.01);
      r.Ghi = kt * g0;
      r.Dhi = r.Ghi * FraccionDifusaErbs(k);
      r.Linea = dia * 24 + h + 2;
      l.Registros.push_back(r);
    }
  }
  return l;
}

// A site imported from a multi-year hourly series meets, in a 100-year study
// with the panels facing the equator at the latitude's tilt, the bounds
// set against the series: each month's mean daily horizontal irradiation
// within 3 % (0.05 kWh/m² in the dark months), the year's within 2 %; the
// daily clearness index's 10/50/90 % quantiles within 0.04 each month and
// its lag-1 autocorrelation within 0.08; the plane's monthly irradiation
// within 5 % (0.10) of the measured days' own, worked out apart, and the
// year's within 3 %; the measured years replayed within 3 % (0.08) and 2 %.
TEST(EstudioSitio, ExactitudFrenteALaSerie) {
  const DatosSitio sitio = DatosDeSerie(ArmarSerie({SerieNorteña()}, OpcionesDeSerie{}));
  ASSERT_EQ(sitio.Dias.size(), 1461u);
  const double beta = sitio.Latitud * std::numbers::pi / 180;
  TEntornoAlbor entorno(sitio);
  Escenario e;
  e.UnAnguloPorMes = 0;
  e.Angulo = sitio.Latitud;
  e.FijarAniosASimular(101);
  Anotador sintetico;
  const TSeriesEstudio s = Correr(entorno, e, sintetico);
  ASSERT_TRUE(sintetico.errores.empty()) << sintetico.errores.front();
  ASSERT_EQ(s.Diario.size() / 365, 100u);
  e.SolMedido = true;
  e.FijarAniosASimular(5);  // the four measured years, each once
  Anotador medido;
  const TSeriesEstudio m = Correr(entorno, e, medido);
  ASSERT_TRUE(medido.errores.empty()) << medido.errores.front();

  struct Mes {
    double h = 0, plano = 0;
    int dias = 0;
    std::vector<double> kt;
  };
  std::array<Mes, 12> serie{}, sint{}, med{};
  for (const DiaDelSitio& d : sitio.Dias) {
    Mes& x = serie[static_cast<std::size_t>(d.Mes - 1)];
    x.h += d.H / 1000;
    x.plano += PlanoDeReferencia(d, sitio.Latitud, beta) / 1000;
    x.kt.push_back(d.KT);
    ++x.dias;
  }
  std::vector<double> kt;
  std::vector<int> meses;
  for (const auto& [dias, mes] : {std::pair{&s.Diario, &sint}, std::pair{&m.Diario, &med}}) {
    for (const TDiaSolar& d : *dias) {
      if (d.Mes == 2 && d.Dia == 29) continue;
      Mes& x = (*mes)[static_cast<std::size_t>(d.Mes - 1)];
      x.h += d.Horizontal;
      x.plano += d.EnPlano;
      x.kt.push_back(d.KT);
      ++x.dias;
      if (mes == &sint) {
        kt.push_back(d.KT);
        meses.push_back(d.Mes);
      }
    }
  }
  const auto dentro = [](double x, double ref, double relativo, double absoluto) {
    return std::abs(x - ref) <= std::max(relativo * ref, ref < 1.0 ? absoluto : 0.0);
  };
  const auto cuantil = [](std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const double t = p * static_cast<double>(v.size() - 1);
    const auto j = static_cast<std::size_t>(t);
    return j + 1 < v.size() ? v[j] + (t - static_cast<double>(j)) * (v[j + 1] - v[j]) : v[j];
  };
  std::array<double, 3> anual{}, anualSerie{};
  for (std::size_t k = 0; k < 12; ++k) {
    const double h = serie[k].h / serie[k].dias, p = serie[k].plano / serie[k].dias;
    const double hs = sint[k].h / sint[k].dias, ps = sint[k].plano / sint[k].dias;
    const double pm = med[k].plano / med[k].dias;
    EXPECT_TRUE(dentro(hs, h, 0.03, 0.05)) << "mes " << k + 1 << ": H " << hs << " / " << h;
    EXPECT_TRUE(dentro(ps, p, 0.05, 0.10)) << "mes " << k + 1 << ": plano " << ps << " / " << p;
    EXPECT_TRUE(dentro(pm, p, 0.03, 0.08)) << "mes " << k + 1 << ": medido " << pm << " / " << p;
    for (const double q : {0.1, 0.5, 0.9}) {
      EXPECT_NEAR(cuantil(sint[k].kt, q), cuantil(serie[k].kt, q), 0.04)
          << "mes " << k + 1 << ", cuantil " << q;
    }
    anualSerie[0] += h * serie[k].dias;
    anualSerie[1] += p * serie[k].dias;
    anual[0] += hs * serie[k].dias;
    anual[1] += ps * serie[k].dias;
    anual[2] += pm * serie[k].dias;
  }
  EXPECT_NEAR(anual[0] / anualSerie[0], 1.0, 0.02);
  EXPECT_NEAR(anual[1] / anualSerie[1], 1.0, 0.03);
  EXPECT_NEAR(anual[2] / anualSerie[1], 1.0, 0.02);
  EXPECT_NEAR(AutocorrelacionDeKT(kt, meses), AutocorrelacionDeKT(sitio.Dias), 0.08);
  // The made-up days persist: the figure is not zero on both sides.
  EXPECT_GT(AutocorrelacionDeKT(sitio.Dias), 0.2);
}

// The measured years need measured days.
TEST(EstudioSitio, AniosMedidosSinSerieSeRechazan) {
  TEntornoAlbor mensual(pruebas::SitioDePrueba(-33.0, false));
  Escenario e;
  e.SolMedido = true;
  Anotador a;
  Correr(mensual, e, a);
  ASSERT_EQ(a.errores.size(), 1u);
  EXPECT_NE(a.errores[0].find("valores mensuales"), std::string::npos) << a.errores[0];

  TEntornoAlbor uruguay(ALBOR_DATOS, std::filesystem::temp_directory_path());
  Anotador b;
  Correr(uruguay, e, b);
  ASSERT_EQ(b.errores.size(), 1u);
  EXPECT_EQ(b.errores[0], MensajeSinAniosMedidos);
}

}  // namespace
}  // namespace albor
