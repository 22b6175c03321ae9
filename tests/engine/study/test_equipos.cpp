#include "study/equipos.h"

#include <gtest/gtest.h>

#include "numeric/errores.h"

namespace albor {
namespace {

TAparato Aparato(const char* nombre, double potencia, int cantidad, double horasDeUso, int desde,
                 int hasta, bool ca) {
  TAparato a;
  a.Nombre = nombre;
  a.Potencia = potencia;
  a.Cantidad = cantidad;
  a.HorasDeUso = horasDeUso;
  for (int h = desde; h <= hasta; ++h) a.Horas[static_cast<std::size_t>(h)] = true;
  a.CA = ca;
  return a;
}

// The controller's current from the array's estimated short-circuit current:
// with Vmp given it is used as is, without it the array is wired for the
// bank (17.6 V per 12 V). Worked by hand: 1.08 × Wp / Vmp, then × 1.25.
TEST(Equipos, CorrienteDelRegulador) {
  struct TCaso {
    const char* pregunta;
    int32_t paneles;
    double wp, tension, vmp;
    double esperadaVmp, esperadaIsc;
    bool estimada;
  };
  const TCaso casos[] = {
      {"24 V bank, Vmp not given: 35.2 V", 4, 250, 24, 0, 35.2, 1.08 * 1000 / 35.2, true},
      {"12 V bank, Vmp not given: 17.6 V", 2, 100, 12, 0, 17.6, 1.08 * 200 / 17.6, true},
      {"Vmp given overrides the bank's", 4, 250, 24, 60, 60, 18.0, false},
      {"no panels: no current", 0, 250, 24, 0, 35.2, 0, true},
      {"a bank of 0 V and no Vmp: nothing to estimate from", 4, 250, 0, 0, 0, 0, true},
  };
  for (const TCaso& c : casos) {
    Escenario e;
    e.NPaneles = c.paneles;
    e.PotenciaPicoPorPanel = c.wp;
    e.Tension = c.tension;
    e.TensionMaximaPotencia = c.vmp;
    const TEquiposDelSistema q = EquiposDelSistema(e, {});
    EXPECT_DOUBLE_EQ(q.PotenciaPico, c.paneles * c.wp) << c.pregunta;
    EXPECT_NEAR(q.TensionMaximaPotencia, c.esperadaVmp, 1e-12) << c.pregunta;
    EXPECT_EQ(q.TensionEstimada, c.estimada) << c.pregunta;
    EXPECT_NEAR(q.CorrienteCortocircuito, c.esperadaIsc, 1e-12) << c.pregunta;
    EXPECT_NEAR(q.CorrienteMinimaRegulador, 1.25 * c.esperadaIsc, 1e-12) << c.pregunta;
  }
}

// The AC peak from the 24-hour curve: its largest hour (400 W) × the largest
// seasonal factor (1.5) × the AC share (0.5) = 300 W, so the inverter needs
// 375 W; 375 W reaches it and 374 W does not.
TEST(Equipos, InversorDesdeLaCurva) {
  Escenario e;
  e.CurvaDeCarga.fill(100);
  e.CurvaDeCarga[19] = 400;
  e.FactoresEstacionales.fill(1);
  e.FactoresEstacionales[6] = 1.5;
  e.FraccionCA = 0.5;
  e.PotenciaInversor = 375;
  TEquiposDelSistema q = EquiposDelSistema(e, {});
  EXPECT_FALSE(q.PicoDeAparatos);
  EXPECT_DOUBLE_EQ(q.PicoCA, 300);
  EXPECT_DOUBLE_EQ(q.PotenciaMinimaInversor, 375);
  EXPECT_TRUE(q.InversorAlcanza);
  e.PotenciaInversor = 374;
  EXPECT_FALSE(EquiposDelSistema(e, {}).InversorAlcanza);

  // All in DC: no AC peak, and no inverter is enough.
  e.FraccionCA = 0;
  e.PotenciaInversor = 0;
  q = EquiposDelSistema(e, {});
  EXPECT_EQ(q.PicoCA, 0);
  EXPECT_EQ(q.PotenciaMinimaInversor, 0);
  EXPECT_TRUE(q.InversorAlcanza);
}

// With appliances the peak is the table's, whatever the curve says: the
// fridge (150 W, all day) and two TVs (2 × 100 W, 19–22 h) may run together,
// 350 W; the DC lamps do not pass through the inverter. 1.25 × 350 = 437.5 W.
// A faulty appliance is refused as the table refuses it.
TEST(Equipos, InversorDesdeLosAparatos) {
  Escenario e;
  e.CurvaDeCarga.fill(5000);
  e.FraccionCA = 1;
  e.PotenciaInversor = 400;
  const std::vector<TAparato> aparatos{Aparato("Heladera", 150, 1, 10, 0, 23, true),
                                       Aparato("Televisor", 100, 2, 3, 19, 22, true),
                                       Aparato("Lámparas", 10, 5, 4, 18, 23, false)};
  const TEquiposDelSistema q = EquiposDelSistema(e, aparatos);
  EXPECT_TRUE(q.PicoDeAparatos);
  EXPECT_DOUBLE_EQ(q.PicoCA, 350);
  EXPECT_DOUBLE_EQ(q.PotenciaMinimaInversor, 437.5);
  EXPECT_FALSE(q.InversorAlcanza);

  const std::vector<TAparato> malo{Aparato("Bomba", -1, 1, 1, 8, 9, true)};
  EXPECT_THROW(EquiposDelSistema(e, malo), ErrorAlbor);
}

}  // namespace
}  // namespace albor
