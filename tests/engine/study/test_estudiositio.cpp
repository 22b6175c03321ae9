#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "comun/sitio_de_prueba.h"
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
