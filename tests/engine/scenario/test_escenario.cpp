#include "scenario/escenario.h"

#include <gtest/gtest.h>

#include "numeric/errores.h"

namespace albor {
namespace {

TEST(Escenario, ValoresPorDefecto) {
  const Escenario e;
  EXPECT_EQ(e.Latitud, 31.7);
  EXPECT_EQ(e.Longitud, 56.0);
  const double curva[24] = {0,  0,  0,  0, 0, 0,  0,  0, 3, 3, 9, 13,
                            73, 13, 13, 0, 0, 10, 19, 9, 0, 0, 0, 0};
  for (int h = 0; h <= 23; ++h) EXPECT_EQ(e.CurvaDeCarga[h], curva[h]) << h;
  const double factores[12] = {1.2, 1.2, 1.2, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.2, 1.2, 1.2};
  for (int m = 0; m <= 11; ++m) EXPECT_EQ(e.FactoresEstacionales[m], factores[m]) << m;
  EXPECT_EQ(e.Capacidad, 150.0);
  EXPECT_EQ(e.CoeficienteTermico, 0.001);
  EXPECT_EQ(e.TemperaturaNominal, 25.0);
  EXPECT_EQ(e.ImaxDescarga, 30.0);
  EXPECT_EQ(e.ImaxRecarga, 20.0);
  EXPECT_EQ(e.Tension, 12.0);
  EXPECT_EQ(e.ProfundidadPermitida, 0.3);
  EXPECT_EQ(e.RendimientoCarga, 0.92);
  EXPECT_EQ(e.VidaUtil_Profundidad1, 0.3);
  EXPECT_EQ(e.VidaUtil_Ciclos1, 1200.0);
  EXPECT_EQ(e.VidaUtil_Profundidad2, 0.5);
  EXPECT_EQ(e.VidaUtil_Ciclos2, 200.0);
  EXPECT_EQ(e.NPaneles, 1);
  EXPECT_EQ(e.PotenciaPicoPorPanel, 48.0);
  EXPECT_EQ(e.Angulo, 50.0);
  EXPECT_EQ(e.UnAnguloPorMes, 0);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(e.AngulosMensuales[i], 50.0) << i;
  EXPECT_EQ(e.AniosASimular(), 100);
  EXPECT_EQ(e.DiasDeDeficitPermitidos, 10);
  EXPECT_TRUE(e.UsarModeloCEGH);
}

// Every field changed, then the defaults twice: both results are the fresh
// defaults, and the monthly tilts come from the default angle, not from the
// angle the scenario held before.
TEST(Escenario, NuevoDosVecesDaLoMismo) {
  Escenario e;
  e.Latitud = -3;
  e.CurvaDeCarga[0] = 7;
  e.FactoresEstacionales[11] = 0;
  e.Capacidad = 1;
  e.NPaneles = 9;
  e.Angulo = 20;
  e.UnAnguloPorMes = 5;
  e.AngulosMensuales[3] = 10;
  e.FijarAniosASimular(3);
  e.DiasDeDeficitPermitidos = 0;
  e.UsarModeloCEGH = false;
  e.Cliente = "Juan Pérez";
  e.Lugar = "Rivera";
  e.Nuevo();
  const Escenario primero = e;
  e.Nuevo();
  EXPECT_EQ(e, primero);
  EXPECT_EQ(e, Escenario());
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(e.AngulosMensuales[i], 50.0) << i;
}

TEST(Escenario, ValoresDerivadosConLosValoresPorDefecto) {
  const Escenario e;
  // 3+3+9+13+73+13+13+10+19+9 = 165; 165 × (6 × 1.2 + 6 × 1.0) / 12 = 181.5.
  EXPECT_DOUBLE_EQ(e.EnergiaDiaria(), 165.0);
  EXPECT_DOUBLE_EQ(e.EnergiaDiariaPorPares(), 165.0);
  for (int m = 0; m <= 11; ++m) {
    EXPECT_DOUBLE_EQ(e.EnergiaMediaDiariaDelMes(m), (m <= 2 || m >= 9) ? 198.0 : 165.0) << m;
  }
  EXPECT_DOUBLE_EQ(e.ConsumoMedioDiario(), 181.5);
  EXPECT_EQ(e.AnguloMensualMinimo(), 50.0);
  EXPECT_EQ(e.AnguloMensualMaximo(), 50.0);
}

TEST(Escenario, FactoresNulosAnulanLaEnergiaMensualPeroNoLaDiaria) {
  Escenario e;
  e.FactoresEstacionales.fill(0.0);
  EXPECT_DOUBLE_EQ(e.EnergiaDiaria(), 165.0);
  EXPECT_EQ(e.EnergiaMediaDiariaDelMes(5), 0.0);
  EXPECT_EQ(e.ConsumoMedioDiario(), 0.0);
}

TEST(Escenario, AngulosMensualesExtremos) {
  Escenario e;
  const double angulos[12] = {40, 35, 30, 20, 15, 10, 12, 25, 30, 45, 55, 60};
  for (int i = 1; i <= 12; ++i) e.AngulosMensuales[i] = angulos[i - 1];
  EXPECT_EQ(e.AnguloMensualMinimo(), 10.0);
  EXPECT_EQ(e.AnguloMensualMaximo(), 60.0);
  // January and December are both ends of the table.
  e.AngulosMensuales[1] = -5;
  e.AngulosMensuales[12] = 90;
  EXPECT_EQ(e.AnguloMensualMinimo(), -5.0);
  EXPECT_EQ(e.AnguloMensualMaximo(), 90.0);
}

TEST(Escenario, IndicesFueraDeLasTablasSonErroresDeRango) {
  Escenario e;
  const auto esRango = [](auto&& acceder) {
    try {
      acceder();
    } catch (const ErrorAlbor& error) {
      return error.Clase() == ClaseDeError::Rango;
    }
    return false;
  };
  EXPECT_TRUE(esRango([&] { e.CurvaDeCarga[24] = 1; }));
  EXPECT_TRUE(esRango([&] { (void)e.FactoresEstacionales[-1]; }));
  EXPECT_TRUE(esRango([&] { (void)e.AngulosMensuales[0]; }));
  EXPECT_TRUE(esRango([&] { (void)e.AngulosMensuales[13]; }));
  EXPECT_TRUE(esRango([&] { (void)e.EnergiaMediaDiariaDelMes(12); }));
  EXPECT_NO_THROW((void)e.AngulosMensuales[12]);
}

}  // namespace
}  // namespace albor
