#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/errores.h"
#include "solar/datossitio.h"
#include "solar/fuentesitio.h"
#include "solar/transposicionsitio.h"

#include "comun/sitio_de_prueba.h"

namespace albor {
namespace {

constexpr double Grado = std::numbers::pi / 180;

double SumaDelDia(TTransposicionSitio& t, int n) {
  double suma = 0;
  for (int h = 0; h < 24; ++h) suma += t.Extraterrestre(n, h);
  return suma;
}

int HorasDeSol(TTransposicionSitio& t, int n) {
  int horas = 0;
  for (int h = 0; h < 24; ++h) horas += t.Extraterrestre(n, h) > 0;
  return horas;
}

TEST(TransposicionSitio, LasHorasSumanElDiaExtraterrestre) {
  for (const double latitud : {-34.9, 0.0, 36.1, 52.3, 64.8, 70.0}) {
    TTransposicionSitio t(latitud);
    for (const int n : {1, 80, 172, 266, 355, 366}) {
      EXPECT_NEAR(SumaDelDia(t, n), ExtraterrestreDiaria(n, latitud), 1e-9 * 12000)
          << latitud << " " << n;
    }
  }
}

TEST(TransposicionSitio, RazonDirectaConocida) {
  // Duffie & Beckman's worked examples: 40° N, 16 February (n = 47), the
  // hour 9..10 solar time, a plane tilted 30° towards the south: Rb = 1.61
  // (from the hour's middle; the integrals give 1.60); 43° N, 15 April
  // (n = 105), the hour 10..11: 3.79 MJ/m² outside the atmosphere.
  TTransposicionSitio t(40.0);
  t.FijarPlano(30 * Grado);
  EXPECT_NEAR(t.RazonDirecta(47, 9), 1.60, 0.015);
  TTransposicionSitio otra(43.0);
  EXPECT_NEAR(otra.Extraterrestre(105, 10) * 3600, 3.79e6, 0.01 * 3.79e6);
  // A horizontal plane sees the beam as it is.
  t.FijarPlano(0);
  EXPECT_NEAR(t.RazonDirecta(47, 9), 1.0, 1e-12);
  // The isotropic sky and the ground: with no beam the plane gets the
  // diffuse times (1 + cos β)/2 plus the global times ρ (1 − cos β)/2.
  t.FijarPlano(60 * Grado);
  EXPECT_NEAR(t.HoraEnPlano(47, 9, 200, 200), 200 * 0.75 + 200 * 0.25 * 0.25, 1e-9);
}

TEST(TransposicionSitio, HemisferiosEnEspejo) {
  // 40° S half a year later is 40° N's mirror, to the small asymmetry of
  // the sun's distance and the declination's series.
  TTransposicionSitio norte(40.0), sur(-40.0);
  norte.FijarPlano(40 * Grado);
  sur.FijarPlano(40 * Grado);
  for (int h = 0; h < 24; ++h) {
    const double rbNorte = norte.RazonDirecta(15, h);
    const double rbSur = sur.RazonDirecta(197, h);
    EXPECT_NEAR(rbNorte, rbSur, 0.03 * std::max(1.0, rbNorte)) << h;
    // The morning mirrors the afternoon.
    EXPECT_NEAR(norte.RazonDirecta(15, h), norte.RazonDirecta(15, 23 - h), 1e-9) << h;
  }
  // Facing the equator in winter gains on both sides.
  EXPECT_GT(norte.RazonDirecta(15, 11), 1.5);
  EXPECT_GT(sur.RazonDirecta(197, 11), 1.5);
}

TEST(TransposicionSitio, DiaLargoYNochePolar) {
  TTransposicionSitio fairbanks(60.0);
  // 60° N at the June solstice: the sun up about 18.8 h, 20 hours touched.
  EXPECT_GE(HorasDeSol(fairbanks, 172), 18);
  TTransposicionSitio polar(75.0);
  polar.FijarPlano(75 * Grado);
  EXPECT_EQ(HorasDeSol(polar, 355), 0);
  EXPECT_EQ(SumaDelDia(polar, 355), 0.0);
  TTransposicionSitio::Horas g{}, d{}, p{};
  EXPECT_EQ(polar.DiaEnPlano(355, g, d, p), 0.0);
  // The polar day: every hour lit.
  EXPECT_EQ(HorasDeSol(polar, 172), 24);
}

TEST(TransposicionSitio, PlanoDeFrenteAlSolDeMediodia) {
  // A plane tilted at the latitude at the equinox faces the noon sun: its
  // noon hours' beam ratio is 1/cos θz of the hour's middle, near 1/cos φ.
  TTransposicionSitio t(-45.0);
  t.FijarPlano(45 * Grado);
  EXPECT_NEAR(t.RazonDirecta(80, 11), 1 / std::cos(45 * Grado), 0.02);
  // The sun behind a vertical plane: beyond the sunrise-sunset of the plane
  // the ratio is 0 in summer's early hours.
  t.FijarPlano(90 * Grado);
  EXPECT_EQ(t.RazonDirecta(1, 5), 0.0);
}

// A library day laid on a date whose sun is up longer or shorter: all its
// energy lands on the simulated day's sunlit hours, every one of them gets
// light (the edge hours, where a tilted plane's beam ratio is largest at a
// low sun), no hour's diffuse exceeds its global, and on its own date the
// day is given back as it is.
TEST(FuenteSitio, PerfilEnUnDiaDeOtroLargo) {
  constexpr double Latitud = 64.8;
  const DatosSitio s = pruebas::SitioDePrueba(Latitud);
  TTransposicionSitio t(Latitud);
  const auto dia = [&s](int mes, int d) -> const DiaDelSitio& {
    return *std::find_if(s.Dias.begin(), s.Dias.end(),
                         [&](const DiaDelSitio& x) { return x.Mes == mes && x.Dia == d; });
  };
  struct Caso {
    int mes, dia, n;  // the library day and the simulated day of the year
  };
  for (const Caso c : {Caso{11, 15, 355}, Caso{12, 21, 319}, Caso{3, 1, 80}, Caso{6, 1, 172}}) {
    const DiaDelSitio& modelo = dia(c.mes, c.dia);
    const int nModelo = DiaDelAnio(modelo.Anio, modelo.Mes, modelo.Dia);
    TTransposicionSitio::Horas g{}, d{};
    HorasEnOtroDia(modelo, t.SemiArcoDiurno(nModelo), t.SemiArcoDiurno(c.n), g, d);
    double suma = 0;
    for (std::size_t h = 0; h < 24; ++h) {
      const bool sol = t.Extraterrestre(c.n, static_cast<int>(h)) > 0;
      EXPECT_EQ(g[h] > 0, sol) << c.n << " " << h;
      EXPECT_LE(d[h], g[h] * (1 + 1e-12)) << c.n << " " << h;
      suma += g[h];
    }
    EXPECT_NEAR(suma, modelo.H, 1e-6 * modelo.H) << c.n;

    HorasEnOtroDia(modelo, t.SemiArcoDiurno(nModelo), t.SemiArcoDiurno(nModelo), g, d);
    for (std::size_t h = 0; h < 24; ++h) {
      EXPECT_NEAR(g[h], modelo.Global[h], 1e-9 * modelo.H) << h;
      EXPECT_NEAR(d[h], modelo.Difusa[h], 1e-9 * modelo.H) << h;
    }
  }
}

TEST(CalendarioMedido, RecorreLosAniosYCubreLosHuecos) {
  const DatosSitio s = pruebas::SitioDePrueba(40.0);
  const TCalendarioMedido c(s);
  ASSERT_EQ(c.NumeroDeAnios(), 2);
  const auto fecha = [&s](std::size_t i) {
    const DiaDelSitio& d = s.Dias[i];
    return std::to_string(d.Anio) + "-" + std::to_string(d.Mes) + "-" + std::to_string(d.Dia);
  };
  EXPECT_EQ(fecha(c.Dia(0, 1, 1)), "2019-1-1");
  EXPECT_EQ(fecha(c.Dia(1, 7, 15)), "2020-7-15");
  EXPECT_EQ(fecha(c.Dia(2, 12, 31)), "2019-12-31");  // year 3 walks back to the first
  // The day left out takes the nearest one of its month, the earlier on a tie.
  EXPECT_EQ(fecha(c.Dia(0, 3, 10)), "2019-3-9");
  // A simulated 29 February on a measured common year replays the 28th.
  EXPECT_EQ(fecha(c.Dia(0, 2, 29)), "2019-2-28");
  EXPECT_EQ(fecha(c.Dia(1, 2, 29)), "2020-2-29");

  const DatosSitio mensual = pruebas::SitioDePrueba(40.0, false);
  try {
    TCalendarioMedido otro(mensual);
    FAIL() << "a folder made from monthly values has no measured years";
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(),
                 "Los datos del sitio se hicieron con valores mensuales y no tienen días medidos: "
                 "el modelo «Años medidos» necesita un sitio importado de una serie medida");
  }
}

}  // namespace
}  // namespace albor
