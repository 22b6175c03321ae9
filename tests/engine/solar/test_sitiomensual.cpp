#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "numeric/errores.h"
#include "solar/datossitio.h"
#include "solar/sitiomensual.h"

namespace albor {
namespace {

constexpr double Pi = std::numbers::pi;

double MediaTrapecio(const ModeloMensualKT& m) {
  double s = 0.0;
  for (std::size_t k = 0; k + 1 < m.Cuantiles.size(); ++k) s += m.Cuantiles[k] + m.Cuantiles[k + 1];
  return s / 200.0;
}

// Twelve monthly means at a latitude, each month's mean clearness index given.
std::array<double, 12> ValoresConKT(double latitud, const std::array<double, 12>& kt) {
  std::array<double, 12> h{};
  for (int m = 1; m <= 12; ++m) {
    h[static_cast<std::size_t>(m - 1)] =
        kt[static_cast<std::size_t>(m - 1)] * ExtraterrestreMensual(m, latitud) / 1000.0;
  }
  return h;
}

constexpr std::array<int, 12> DiasDelMes = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The monthly means [kWh/m²/día] of `anios` years drawn through the daily
// generator exactly as a study draws them: the Gaussian state, the month's
// quantile function, the day's extraterrestrial irradiation.
std::array<double, 12> MediasSimuladas(const DatosSitio& datos, int anios, double* retardo1Enero) {
  std::mt19937_64 azar(11);
  std::normal_distribution<double> normal;
  std::array<double, 12> suma{};
  double x = 0.0;
  double s = 0, s2 = 0, cruzada = 0, anterior = 0;
  int n = 0;
  for (int a = 0; a < anios; ++a) {
    int dia = 1;
    for (int m = 0; m < 12; ++m) {
      const auto& modelo = datos.KTMensual[static_cast<std::size_t>(m)];
      for (int d = 0; d < DiasDelMes[static_cast<std::size_t>(m)]; ++d, ++dia) {
        x = SiguienteEstadoKT(datos.Autocorrelacion, x, normal(azar));
        const double kt = KTDesdeGaussiano(modelo, x);
        suma[static_cast<std::size_t>(m)] += kt * ExtraterrestreDiaria(dia, datos.Latitud);
        if (m == 0) {
          // Lag-1 within January, deviations from the month's mean.
          const double dev = kt - modelo.Media;
          if (d > 0) cruzada += dev * anterior;
          s += dev;
          s2 += dev * dev;
          ++n;
          anterior = dev;
        }
      }
    }
  }
  if (retardo1Enero) *retardo1Enero = cruzada / (n - anios) / (s2 / n - (s / n) * (s / n));
  for (std::size_t m = 0; m < 12; ++m) suma[m] /= anios * DiasDelMes[m] * 1000.0;
  return suma;
}

// Whether the month's mean comes out as given, for mean clearness indices
// across the range real climates have: exactly in the quantile function's
// mean, and within sampling error through the generator over 1000 years
// (about 0.4 % one standard deviation at K̄ = 0.25).
TEST(SitioMensual, MediaDelMesReproducidaDe0_2A0_75) {
  std::array<double, 12> kts{};
  for (std::size_t m = 0; m < 12; ++m) kts[m] = 0.2 + 0.05 * static_cast<double>(m);
  kts[11] = 0.75;  // 0.20, 0.25, …, 0.70, 0.75
  for (const double k : kts) {
    SCOPED_TRACE(k);
    const ModeloMensualKT m = ModeloKTHollandsHuget(k);
    EXPECT_NEAR(MediaTrapecio(m), k, 1e-12);
    EXPECT_GE(m.Cuantiles.front(), 0.0);
    EXPECT_LT(m.Cuantiles.back(), 0.9);
    for (std::size_t i = 1; i < m.Cuantiles.size(); ++i) {
      EXPECT_GE(m.Cuantiles[i], m.Cuantiles[i - 1]);
    }
  }
  for (const double latitud : {-34.9, 45.0}) {
    SCOPED_TRACE(latitud);
    const auto h = ValoresConKT(latitud, kts);
    const DatosSitio datos = DatosDeValoresMensuales(h, latitud, 10.0, std::nullopt, "prueba");
    double retardo1 = 0.0;
    const auto simuladas = MediasSimuladas(datos, 1000, &retardo1);
    for (std::size_t m = 0; m < 12; ++m) {
      SCOPED_TRACE(m);
      EXPECT_NEAR(
          datos.KTMensual[m].Media * ExtraterrestreMensual(static_cast<int>(m) + 1, latitud),
          h[m] * 1000.0, 1e-9 * h[m] * 1000.0);
      EXPECT_NEAR(simuladas[m] / h[m], 1.0, 0.01);
      // The library's days span the month's distribution: their indices
      // average its mean to the midpoint rule's accuracy.
      double s = 0.0;
      int n = 0;
      for (const auto& d : datos.Dias) {
        if (d.Mes == static_cast<int>(m) + 1) {
          s += d.KT;
          ++n;
        }
      }
      EXPECT_EQ(n, DiasDelMes[m]);
      EXPECT_NEAR(s / n, kts[m], 0.01);
    }
    // The validation's given side is the values given, to the digit.
    const ValidacionDeSitio v = ValidarSitioMensual(datos, 2);
    for (std::size_t m = 0; m < 12; ++m) {
      EXPECT_NEAR(v.Medida[m].HMedia, h[m], 1e-12);
      EXPECT_DOUBLE_EQ(v.Medida[m].Autocorrelacion, Retardo1DeKTPublicado);
    }
    // January's lag-1 of the daily index, deviations from its mean.
    EXPECT_NEAR(retardo1, Retardo1DeKTPublicado, 0.03);
  }
}

// At λ = 0 the density is the triangle (k_m − k) on [k_min, k_m], whose
// quantile function is k_min + (k_m − k_min)(1 − √(1 − p)) with mean
// k_min + (k_m − k_min)/3: solve the K̄ that gives it (k_min = 0.3 K̄) and
// compare every quantile with the closed form.
TEST(SitioMensual, HollandsHugetTriangularEnLambdaCero) {
  const auto km = [](double k) { return 0.6313 + 0.267 * k - 11.9 * std::pow(k - 0.75, 8); };
  double k = 0.2;
  for (int i = 0; i < 200; ++i) k = 0.3 * k + (km(k) - 0.3 * k) / 3.0;
  const ModeloMensualKT m = ModeloKTHollandsHuget(k);
  for (int j = 0; j < ModeloMensualKT::NCuantiles; ++j) {
    const double p = j / 100.0;
    EXPECT_NEAR(m.Cuantiles[static_cast<std::size_t>(j)],
                0.3 * k + (km(k) - 0.3 * k) * (1.0 - std::sqrt(1.0 - p)), 2e-3)
        << p;
  }
  // A high mean sits close to k_m(K̄); a low one spreads down to its floor,
  // 0.3 K̄, and no further: no dark month's days fall to 0.
  EXPECT_NEAR(ModeloKTHollandsHuget(0.75).Cuantiles[50], 0.77, 0.03);
  for (const double media : {0.2, 0.35}) {
    const ModeloMensualKT bajo = ModeloKTHollandsHuget(media);
    EXPECT_NEAR(bajo.Cuantiles[0], 0.3 * media, 1e-12) << media;
    EXPECT_GT(bajo.Cuantiles[10], 0.3 * media + 0.01) << media;
  }
}

// Below K̄ ≈ 0.06 Hollands and Huget's k_m would fall under the mean itself:
// the darkest twilight months still get an increasing quantile function
// between the floor and k_m(0.1) = 0.279 whose mean is the month's.
TEST(SitioMensual, MesesMuyOscuros) {
  for (const double media : {0.01, 0.03, 0.05, 0.08, 0.1}) {
    SCOPED_TRACE(media);
    const ModeloMensualKT m = ModeloKTHollandsHuget(media);
    EXPECT_NEAR(MediaTrapecio(m), media, 1e-9);
    EXPECT_NEAR(m.Cuantiles.front(), 0.3 * media, 1e-12);
    EXPECT_LE(m.Cuantiles.back(), 0.2795);
    for (std::size_t k = 0; k + 1 < m.Cuantiles.size(); ++k) {
      ASSERT_LE(m.Cuantiles[k], m.Cuantiles[k + 1]) << k;
    }
  }
}

TEST(SitioMensual, CoeficienteGaussianoDeLaAutocorrelacion) {
  // A uniform margin: the correlation of Φ(X1) and Φ(X2) is Spearman's rho
  // of the Gaussian pair, (6/π)·asin(φ/2): 0.384565 at φ = 0.4.
  ModeloMensualKT uniforme;
  for (int k = 0; k < ModeloMensualKT::NCuantiles; ++k) {
    uniforme.Cuantiles[static_cast<std::size_t>(k)] = k / 100.0;
  }
  EXPECT_NEAR(Retardo1DeKT(uniforme, 0.4), 6.0 / Pi * std::asin(0.2), 2e-4);
  // Each inverts the other; a skewed month needs a larger φ than its lag-1.
  for (const double k : {0.25, 0.5, 0.72}) {
    const ModeloMensualKT m = ModeloKTHollandsHuget(k);
    const double phi = CoeficienteGaussianoParaRetardo1(m, 0.29);
    EXPECT_NEAR(Retardo1DeKT(m, phi), 0.29, 1e-9) << k;
    EXPECT_GT(phi, 0.29) << k;
    EXPECT_LT(phi, 0.35) << k;
  }
  try {
    CoeficienteGaussianoParaRetardo1(uniforme, 1.0);
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), "Autocorrelación de retardo 1 1 fuera de [0, 1)");
  }
}

// The published correlations at the setting of Duffie and Beckman's worked
// example (Madison, 43° N, January's mean day: δ = −20.9°, the hour 10–11,
// ω = −22.5°). Expected values computed by hand from the papers' formulas:
// ωs = 69.14°, a = 0.4887, b = 0.5852, r_d = 0.1472, r_t = 0.1516.
TEST(SitioMensual, CorrelacionesDePerfil) {
  const double ws = std::acos(-std::tan(43.0 * Pi / 180) * std::tan(-20.9 * Pi / 180));
  EXPECT_NEAR(ws * 180 / Pi, 69.14, 0.01);
  EXPECT_NEAR(FraccionHorariaDifusaLJ(-22.5 * Pi / 180, ws), 0.1472, 5e-4);
  EXPECT_NEAR(FraccionHorariaGlobalCPR(-22.5 * Pi / 180, ws), 0.1516, 5e-4);
  EXPECT_EQ(FraccionHorariaGlobalCPR(80 * Pi / 180, ws), 0.0);  // after sunset
  // Over the day r_d integrates to 1 (it is the extraterrestrial shape) and
  // r_t nearly so (the paper's fit, a few per cent).
  double sd = 0, st = 0;
  constexpr int N = 20000;
  for (int i = 0; i < N; ++i) {
    const double w = -ws + 2 * ws * (i + 0.5) / N;
    const double horas = 2 * ws / N / (Pi / 12);
    sd += FraccionHorariaDifusaLJ(w, ws) * horas;
    st += FraccionHorariaGlobalCPR(w, ws) * horas;
  }
  EXPECT_NEAR(sd, 1.0, 1e-6);
  EXPECT_NEAR(st, 1.0, 0.03);
  // Erbs et al.'s daily diffuse fraction, both seasons, by hand at K = 0.5:
  // 1 − 0.2727·0.5 + 2.4495·0.25 − 11.9514·0.125 + 9.3879·0.0625 = 0.56884
  // and 1 + 0.2832·0.5 − 2.5557·0.25 + 0.8448·0.125 = 0.60828.
  EXPECT_NEAR(FraccionDifusaDiariaErbs(0.5, 70 * Pi / 180), 0.56884, 1e-5);
  EXPECT_NEAR(FraccionDifusaDiariaErbs(0.5, 100 * Pi / 180), 0.60828, 1e-5);
  EXPECT_DOUBLE_EQ(FraccionDifusaDiariaErbs(0.8, 70 * Pi / 180), 0.143);
  EXPECT_DOUBLE_EQ(FraccionDifusaDiariaErbs(0.8, 100 * Pi / 180), 0.175);
  EXPECT_LE(FraccionDifusaDiariaErbs(0.02, 100 * Pi / 180), 1.0);
}

// Each synthetic day: its hours sum to its H and to Erbs's diffuse, no hour's
// diffuse exceeds its global nor its global the hour's extraterrestrial, the
// night is dark, the hours of sunrise and sunset hold only their part.
TEST(SitioMensual, PerfilDelDiaSintetico) {
  struct Caso {
    double latitud;
    int dia;
    double kt;
    int primeraHora, ultimaHora;  // the solar hours with sun, from ωs by hand
  };
  // 34.9° S on 21 June: ωs = acos(tan 34.9° · tan 23.44°) = 72.3°, 4.82 h:
  // sun from 7.18 to 16.82. 45° N on 21 June: ωs = 115.8°, 7.72 h: from 4.28
  // to 19.72. 70° N on 30 January (δ = −17.9°): ωs = 27.5°, 1.83 h: from
  // 10.17 to 13.83.
  const Caso casos[] = {{-34.9, 172, 0.45, 7, 16},
                        {-34.9, 172, 0.15, 7, 16},
                        {45.0, 172, 0.7, 4, 19},
                        {45.0, 172, 0.3, 4, 19},
                        {70.0, 30, 0.4, 10, 13}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.latitud) + " " + std::to_string(c.kt));
    const double h0 = ExtraterrestreDiaria(c.dia, c.latitud);
    const double H = c.kt * h0;
    const PerfilDelDia p = PerfilHorarioSintetico(c.dia, c.latitud, H, c.kt, 5);
    double sg = 0, sd = 0;
    for (int h = 0; h < 24; ++h) {
      const auto i = static_cast<std::size_t>(h);
      sg += p.Global[i];
      sd += p.Difusa[i];
      EXPECT_LE(p.Difusa[i], p.Global[i]) << h;
      EXPECT_GE(p.Difusa[i], 0.0) << h;
      if (h < c.primeraHora || h > c.ultimaHora) {
        EXPECT_EQ(p.Global[i], 0.0) << h;
      } else {
        EXPECT_GT(p.Global[i], 0.0) << h;
        EXPECT_LE(p.Global[i], h0 * 0.25) << h;  // no hour near a quarter of the day's H0
      }
    }
    EXPECT_NEAR(sg, H, 1e-9 * H);
    const double ws = std::acos(
        std::clamp(-std::tan(c.latitud * Pi / 180) *
                       std::tan(23.45 * Pi / 180 * std::sin(2 * Pi * (284 + c.dia) / 365.0)),
                   -1.0, 1.0));
    EXPECT_NEAR(sd, H * FactorDeLaDifusaDeErbs * FraccionDifusaDiariaErbs(c.kt, ws), 0.01 * H);
    // The hours of sunrise and sunset hold less than their neighbours.
    const auto primera = static_cast<std::size_t>(c.primeraHora);
    const auto ultima = static_cast<std::size_t>(c.ultimaHora);
    if (c.ultimaHora - c.primeraHora > 4) {
      EXPECT_LT(p.Global[primera], p.Global[primera + 2]);
      EXPECT_LT(p.Global[ultima], p.Global[ultima - 2]);
    }
  }
  // The same seed, the same day; another seed, another day.
  const auto a = PerfilHorarioSintetico(100, 30.0, 4000.0, 0.5, 1);
  const auto b = PerfilHorarioSintetico(100, 30.0, 4000.0, 0.5, 1);
  const auto c = PerfilHorarioSintetico(100, 30.0, 4000.0, 0.5, 2);
  EXPECT_EQ(a.Global, b.Global);
  EXPECT_NE(a.Global, c.Global);
}

// Both hemispheres and a high latitude whose December has no sun at all and
// whose January has a few hours: the site is built, every value is finite,
// the dark month's days are dark, and the day picker works on it.
TEST(SitioMensual, HemisferiosYLatitudAlta) {
  // Atlas-like values: Montevideo-like, its mirror in the north, and 70° N.
  const std::array<double, 12> sur = {6.9, 6.0, 4.9, 3.6, 2.6, 2.1, 2.3, 3.0, 4.1, 5.3, 6.5, 7.0};
  const std::array<double, 12> norte = {2.1, 2.3, 3.0, 4.1, 5.3, 6.5, 7.0, 6.9, 6.0, 4.9, 3.6, 2.6};
  const std::array<double, 12> alta = {0.01, 0.4, 1.5, 3.3, 4.6,  5.2,
                                       4.6,  3.0, 1.6, 0.6, 0.08, 0.0};
  struct Caso {
    std::array<double, 12> h;
    double latitud;
  };
  for (const Caso& c : {Caso{sur, -34.9}, Caso{norte, 34.9}, Caso{alta, 70.0}}) {
    SCOPED_TRACE(c.latitud);
    const DatosSitio d = DatosDeValoresMensuales(c.h, c.latitud, -56.0, std::nullopt, "x");
    EXPECT_EQ(d.Origen, OrigenDelSitio::ValoresMensuales);
    if (c.latitud < 66) {
      EXPECT_EQ(d.Dias.size(), 365u);
    }
    EXPECT_GT(d.Autocorrelacion, 0.29);
    EXPECT_LT(d.Autocorrelacion, 0.35);
    for (const auto& dia : d.Dias) {
      double s = 0;
      for (std::size_t h = 0; h < 24; ++h) {
        ASSERT_TRUE(std::isfinite(dia.Global[h]));
        ASSERT_LE(dia.Difusa[h], dia.Global[h]);
        s += dia.Global[h];
      }
      ASSERT_NEAR(s, dia.H, 1e-4 * dia.H + 1e-3);
    }
    const TIndiceDeDias indice(d);
    EXPECT_LT(indice.Elegir(6, 0.5, 0.3), d.Dias.size());
  }
  const DatosSitio d = DatosDeValoresMensuales(alta, 70.0, 19.0, std::nullopt, "Tromsø");
  // December: dark all month, its distribution all zeros; its 31 days dark
  // too. January keeps only its days with sun (from the 22nd: by hand,
  // tan 70° · tan δ < 1 needs δ > −20.0°), each with its irradiation.
  EXPECT_EQ(d.KTMensual[11].Cuantiles.back(), 0.0);
  int diciembre = 0, enero = 0;
  for (const auto& dia : d.Dias) {
    if (dia.Mes == 12) {
      ++diciembre;
      EXPECT_EQ(dia.H, 0.0);
    }
    if (dia.Mes == 1) {
      ++enero;
      EXPECT_GT(dia.H, 0.0);
    }
  }
  EXPECT_EQ(diciembre, 31);
  EXPECT_NEAR(enero, 10, 2);
  // January: the sun returns late in the month, and the month's mean comes
  // out as given.
  const double simuladas = MediasSimuladas(d, 200, nullptr)[0];
  EXPECT_NEAR(simuladas, 0.01, 0.01 * 0.02);
  // A month almost without sun (mean extraterrestrial 0.021 kWh/m²/día,
  // under 0.1) accepts a mean whose clearness index no sunny month could
  // have, 0.9 here: every day that index.
  auto brillante = alta;
  brillante[0] = 0.9 * ExtraterrestreMensual(1, 70.0) / 1000.0;
  const DatosSitio b = DatosDeValoresMensuales(brillante, 70.0, 19.0, std::nullopt, "x");
  EXPECT_NEAR(b.KTMensual[0].Cuantiles.front(), 0.9, 1e-12);
  EXPECT_NEAR(b.KTMensual[0].Cuantiles.back(), 0.9, 1e-12);
}

// From pole to pole, with dark months, months of midnight sun (every hour
// lit) and months the sun barely reaches: the site is built and each day's
// hours hold its irradiation.
TEST(SitioMensual, DePoloAPolo) {
  for (const double latitud : {-89.5, -80.0, -66.6, -23.44, 0.0, 23.44, 66.6, 75.0, 89.5}) {
    for (const double kt : {0.3, 0.7}) {
      SCOPED_TRACE(std::to_string(latitud) + " " + std::to_string(kt));
      std::array<double, 12> h{};
      for (int m = 1; m <= 12; ++m) {
        const double h0 = ExtraterrestreMensual(m, latitud);
        h[static_cast<std::size_t>(m - 1)] = h0 < ExtraterrestreDeMesSinSol ? 0.0 : kt * h0 / 1000;
      }
      const DatosSitio d = DatosDeValoresMensuales(h, latitud, 0.0, std::nullopt, "x");
      double total = 0.0;
      for (const auto& dia : d.Dias) {
        double s = 0;
        for (std::size_t i = 0; i < 24; ++i) {
          ASSERT_TRUE(std::isfinite(dia.Global[i]) && dia.Global[i] >= 0.0f);
          ASSERT_LE(dia.Difusa[i], dia.Global[i]);
          s += dia.Global[i];
        }
        ASSERT_NEAR(s, dia.H, 1e-4 * dia.H + 1e-3);
        total += dia.H;
      }
      double esperado = 0.0;
      for (std::size_t m = 0; m < 12; ++m) esperado += h[m] * 1000.0 * DiasDelMes[m];
      // The library spans each month's distribution: its year comes near the
      // given one (the exact means are the generator's, tested above).
      EXPECT_NEAR(total, esperado, 0.01 * esperado);
    }
  }
}

// Bad input refused with the field, the month and the value named.
TEST(SitioMensual, EntradaRechazada) {
  const std::array<double, 12> buenos = {6.9, 6.0, 4.9, 3.6, 2.6, 2.1,
                                         2.3, 3.0, 4.1, 5.3, 6.5, 7.0};
  struct CasoTexto {
    const char* texto;
    const char* mensaje;
  };
  const CasoTexto textos[] = {
      {"6.9,6.0,4.9,3.6,2.6,2.1,2.3,3.0,4.1,5.3,6.5",
       "--mensual: se esperaban 12 valores mensuales (enero a diciembre) y hay 11"},
      {"6.9,6.0,4.9,3.6,2.6,2.1,2.3,3.0,4.1,5.3,6.5,7.0,1",
       "--mensual: se esperaban 12 valores mensuales (enero a diciembre) y hay 13"},
      {"6.9,6.0,cinco,3.6,2.6,2.1,2.3,3.0,4.1,5.3,6.5,7.0",
       "--mensual, marzo: \"cinco\" no es un número"},
      {"6.9,6.0,4.9,3.6,2.6,2.1,2.3,3.0,4.1,5.3,6.5,7.0x",
       "--mensual, diciembre: \"7.0x\" no es un número"},
  };
  for (const auto& c : textos) {
    try {
      ValoresMensualesDeTexto(c.texto, "--mensual");
      ADD_FAILURE() << c.texto;
    } catch (const ErrorAlbor& e) {
      EXPECT_STREQ(e.what(), c.mensaje);
    }
  }
  // A column pasted from a spreadsheet reads like the list.
  EXPECT_EQ(
      ValoresMensualesDeTexto("6.9\n6.0\n4.9\n3.6\n2.6\n2.1\n2.3\n3.0\n4.1\n5.3\n6.5\n7.0\n", "x"),
      buenos);

  struct Caso {
    int mes;  // 1..12, the month changed; 0 for the coordinates' cases
    double valor;
    double latitud;
    std::optional<std::array<double, 12>> temperaturas;
    const char* mensaje;
  };
  std::array<double, 12> calor{};
  calor.fill(20.0);
  calor[6] = 75.0;
  const Caso casos[] = {
      {4, -1.5, -34.9, std::nullopt,
       "Irradiación de abril: -1.5 kWh/m²/día; debe ser mayor que 0 (0 sólo en un mes sin sol)"},
      {6, 0.0, -34.9, std::nullopt,
       "Irradiación de junio: 0 kWh/m²/día; debe ser mayor que 0 (0 sólo en un mes sin sol)"},
      // January at 34.9° S: H̄0 = 12.02 kWh/m²/día (by hand on the 17th, δ =
      // −20.9°, E0 = 1.032: 12.01).
      {1, 14.0, -34.9, std::nullopt,
       "Irradiación de enero: 14 kWh/m²/día no es posible: supera la irradiación extraterrestre "
       "del mes a esa latitud, 12.02 kWh/m²/día"},
      {1, 10.0, -34.9, std::nullopt,
       "Irradiación de enero: 10 kWh/m²/día da un índice de claridad medio de 0.83, mayor que "
       "0.80, el de los cielos más despejados"},
      {2, std::nan(""), -34.9, std::nullopt, "Irradiación de febrero: NaN no es un valor finito"},
      {0, 0.0, 95.0, std::nullopt, "Latitud 95° fuera de −90..90"},
      {0, 0.0, -34.9, calor, "Temperatura de julio: 75 °C fuera de −90..60"},
  };
  for (const Caso& c : casos) {
    auto h = buenos;
    if (c.mes > 0) h[static_cast<std::size_t>(c.mes - 1)] = c.valor;
    try {
      DatosDeValoresMensuales(h, c.latitud, -56.0, c.temperaturas, "x");
      ADD_FAILURE() << c.mensaje;
    } catch (const ErrorAlbor& e) {
      EXPECT_STREQ(e.what(), c.mensaje);
    }
  }
}

}  // namespace
}  // namespace albor
