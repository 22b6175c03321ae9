#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "../kernel/ayudas.h"
#include "components/bateria.h"
#include "components/demht.h"
#include "comun/errores.h"
#include "numeric/errores.h"

namespace albor {
namespace {

using pruebas::ActorQueAnota;
using pruebas::NucleoEnCorrida;

// The scenario's bank: 150 Ah, 25 ºC nominal, 0.001 per ºC, 20 A charge, 30 A
// discharge, 12 V, depth 0.3, efficiency 0.92; life points (0.3, 1200) and
// (0.5, 200).
struct Parametros {
  double capacidad = 150, temperaturaNominal = 25, coefTemperatura = 0.001, iMaxCarga = 20,
         iMaxDescarga = 30, tension = 12, profundidadPermitida = 0.3, rendimientoCarga = 0.92,
         profundidad1 = 0.3, profundidad2 = 0.5, ciclos1 = 1200, ciclos2 = 200;
};

std::unique_ptr<TBateria01> Bateria01(Nucleo& n, const Parametros& p) {
  return std::make_unique<TBateria01>(n, "Batería", p.capacidad, p.temperaturaNominal,
                                      p.coefTemperatura, p.iMaxCarga, p.iMaxDescarga, p.tension,
                                      p.profundidadPermitida, p.rendimientoCarga);
}

std::unique_ptr<TBateriaHD> BateriaHD(Nucleo& n, const Parametros& p) {
  return std::make_unique<TBateriaHD>(n, "Batería", p.capacidad, p.temperaturaNominal,
                                      p.coefTemperatura, p.iMaxCarga, p.iMaxDescarga, p.tension,
                                      p.profundidadPermitida, p.rendimientoCarga, p.profundidad1,
                                      p.profundidad2, p.ciclos1, p.ciclos2);
}

// The bank of the worked example: 100 Ah, 12 V, depth 0.5, efficiency 0.8,
// 0.01 per ºC from 25 ºC (factor 0.9 at 15 ºC), limits of 1000 Wh per step.
Parametros Ejemplo() {
  Parametros p;
  p.capacidad = 100;
  p.coefTemperatura = 0.01;
  p.profundidadPermitida = 0.5;
  p.rendimientoCarga = 0.8;
  p.iMaxCarga = p.iMaxDescarga = 1000.0 / 12.0;
  return p;
}

class Bateria : public ::testing::Test {
 protected:
  void SetUp() override { n->SegundosPorPaso = 3600.0; }
  void Hora() {
    n->AvanzarHora();
    n->DespachoHorario();
  }
  std::unique_ptr<Nucleo> n = NucleoEnCorrida();
};

TEST_F(Bateria, ValoresDelEscenarioPorOmision) {
  auto b = Bateria01(*n, Parametros{});
  b->PrepararSimulacion();
  EXPECT_DOUBLE_EQ(b->FactorTemperatura(), 0.99);
  EXPECT_DOUBLE_EQ(b->cargaMinima, 105.0);
  EXPECT_DOUBLE_EQ(b->maxEnergiaCarga, 240.0);
  EXPECT_DOUBLE_EQ(b->maxEnergiaDescarga, 360.0);
  EXPECT_EQ(b->carga, 150.0);
  // Full: a zero demand is still posted; the offer is min(0.99 × 45 × 12,
  // 360) Wh = 360 Wh.
  TFicha f;
  EXPECT_TRUE(b->Demandar(f));
  EXPECT_EQ(f.cantidad, 0.0);
  EXPECT_EQ(f.nivel, 3);
  EXPECT_EQ(f.actor, b.get());
  EXPECT_TRUE(b->Ofertar(f));
  EXPECT_DOUBLE_EQ(f.cantidad, 1296000.0);
  EXPECT_EQ(f.nivel, 7);
  EXPECT_EQ(b->temperatura, 15.0);
  // 100 classes over [0, 0.3 × 150] Ah.
  EXPECT_EQ(b->ocurrencias().NPDiv(), 100);
  EXPECT_EQ(b->ocurrencias().x1(), 0.0);
  EXPECT_DOUBLE_EQ(b->ocurrencias().dx(), 45.0);
}

TEST_F(Bateria, OtraTemperaturaAmbienteCambiaElFactor) {
  const Parametros p;
  TBateria01 b(*n, "Batería", p.capacidad, p.temperaturaNominal, p.coefTemperatura, p.iMaxCarga,
               p.iMaxDescarga, p.tension, p.profundidadPermitida, p.rendimientoCarga, 35.0);
  TFicha f;
  b.Ofertar(f);
  EXPECT_DOUBLE_EQ(b.FactorTemperatura(), 1.01);
}

TEST_F(Bateria, EjemploDeCienAmperesHora) {
  auto b = Bateria01(*n, Ejemplo());
  b->PrepararSimulacion();
  b->carga = 70.0;
  TFicha f;
  ASSERT_TRUE(b->Ofertar(f));
  EXPECT_DOUBLE_EQ(b->FactorTemperatura(), 0.9);
  EXPECT_NEAR(f.cantidad, 777600.0, 1e-6);  // 0.9 × 20 Ah × 12 V = 216 Wh
  ASSERT_TRUE(b->Demandar(f));
  EXPECT_NEAR(f.cantidad, 1458000.0, 1e-6);  // 0.9 × 30 Ah × 12 V / 0.8 = 405 Wh
  // 405 Wh × 0.8 / 0.9 / 12 V = +30 Ah.
  TFicha servida(1458000.0, 3, b.get());
  b->DemandaAtendida(servida);
  EXPECT_NEAR(b->carga, 100.0, 1e-12);
  EXPECT_EQ(b->TotalDemandaAtendida(3), 1458000.0);
  // 216 Wh / 0.9 / 12 V = −20 Ah from 70.
  b->carga = 70.0;
  TFicha vendida(777600.0, 7, b.get());
  b->OfertaDespachada(vendida);
  EXPECT_NEAR(b->carga, 50.0, 1e-12);
  EXPECT_EQ(b->ultOfertaDespachada, 777600.0);
}

TEST_F(Bateria, EnElPisoNoOfertaYElLimiteRecortaLaDemanda) {
  auto b = Bateria01(*n, Parametros{});
  b->PrepararSimulacion();
  b->carga = b->cargaMinima;
  TFicha f;
  f.cantidad = 99.0;
  EXPECT_FALSE(b->Ofertar(f));
  EXPECT_EQ(f.cantidad, 0.0);
  EXPECT_EQ(f.actor, b.get());
  // Below the floor the offer would be negative: still none.
  b->carga = b->cargaMinima - 1.0;
  EXPECT_FALSE(b->Ofertar(f));
  // 0.99 × 45 Ah × 12 V / 0.92 ≈ 581 Wh missing, cut at 240 Wh.
  b->carga = b->cargaMinima;
  ASSERT_TRUE(b->Demandar(f));
  EXPECT_DOUBLE_EQ(f.cantidad, 240.0 * 3600.0);
  b->DemandaAtendida(f);
  EXPECT_NEAR(b->carga, 105.0 + 240.0 * 0.92 / 0.99 / 12.0, 1e-12);
  ASSERT_TRUE(b->Demandar(f));
  EXPECT_DOUBLE_EQ(f.cantidad, 240.0 * 3600.0);  // still short: it asks again
}

// The bank with its real neighbours in the clearing: a panel-like offer at
// level 1 and the load at level 8. The battery moves its charge on the
// reports of its own two tokens, whatever else the hour reports around them.
struct CasoDeHora {
  const char* pregunta;
  double panel;       // [J] offered at level 1; negative: no panel
  double carga;       // [W] of the load during the hour
  double cargaFinal;  // [Ah]
  double atendidaNivel3, despachadaNivel7, noAtendidaCarga;  // [J]
};

void PrintTo(const CasoDeHora& c, std::ostream* os) { *os << c.pregunta; }

class HoraDeBateria : public Bateria, public ::testing::WithParamInterface<CasoDeHora> {};

TEST_P(HoraDeBateria, LaCargaSigueALosInformes) {
  const CasoDeHora& c = GetParam();
  std::vector<std::string> informes;
  // Created in the study's order, so the registry walks the battery first.
  ActorQueAnota panel(*n, "panel", informes);
  if (c.panel >= 0) panel.FijarOferta(c.panel, 1);
  std::array<double, 24> curva;
  curva.fill(c.carga);
  const std::array<double, 12> factores{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  TDemHT demanda(*n, "Demanda", curva, factores, 0.001, 8);
  auto b = Bateria01(*n, Ejemplo());
  b->PrepararSimulacion();
  b->carga = 70.0;
  Hora();
  EXPECT_NEAR(b->carga, c.cargaFinal, 1e-9);
  EXPECT_NEAR(b->TotalDemandaAtendida(3), c.atendidaNivel3, 1e-6);
  EXPECT_NEAR(b->TotalOfertaDespachada(7), c.despachadaNivel7, 1e-6);
  EXPECT_NEAR(demanda.TotalDemandaNoAtendida(8), c.noAtendidaCarga, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, HoraDeBateria,
    ::testing::Values(
        // The load takes 100 kJ; the 1 458 000 J left fill the bank (+30 Ah)
        // and its offer finds no taker.
        CasoDeHora{"el excedente del panel la llena", 1558000.0, 100000.0 / 3600.0, 100.0,
                   1458000.0, 0.0, 0.0},
        // Only half the charge demand is left over: +15 Ah.
        CasoDeHora{"el excedente la carga en parte", 829000.0, 100000.0 / 3600.0, 85.0, 729000.0,
                   0.0, 0.0},
        // No panel: the load of 216 Wh takes the whole offer (−20 Ah).
        CasoDeHora{"sin panel la carga vacía la oferta", -1.0, 216.0, 50.0, 0.0, 777600.0, 0.0},
        // The panel gives 100 kJ of a 300 kJ load; the bank gives the
        // other 200 kJ, 200000 / 3600 / 0.9 / 12 Ah, and charges nothing.
        CasoDeHora{"panel y batería comparten la carga", 100000.0, 300000.0 / 3600.0,
                   70.0 - 200000.0 / 3600.0 / 0.9 / 12.0, 0.0, 200000.0, 0.0},
        // A load larger than panel and bank: the bank sells its whole offer
        // and the rest goes unserved.
        CasoDeHora{"carga mayor que panel y batería", 100000.0, 1000000.0 / 3600.0, 50.0, 0.0,
                   777600.0, 1000000.0 - 100000.0 - 777600.0}));

TEST_F(Bateria, OscilacionDiariaDeCuarentaAmperesHora) {
  auto b = Bateria01(*n, Ejemplo());  // 100 classes of 0.5 Ah over [0, 50]
  b->carga = 100.0;
  TFicha f;
  for (double c : {100.0, 80.0, 60.0, 90.0}) {
    b->carga = c;
    b->Demandar(f);
  }
  EXPECT_EQ(b->cargaMinDia, 60.0);
  EXPECT_EQ(b->cargaMaxDia, 100.0);
  b->CadaDia();
  EXPECT_EQ(b->ocurrencias().Total(), 1u);
  EXPECT_EQ(b->ocurrencias().Conteo(81), 1u);  // [40, 40.5)
  EXPECT_EQ(b->cargaMinDia, 90.0);
  EXPECT_EQ(b->cargaMaxDia, 90.0);
}

TEST_F(Bateria, LaOscilacionSeRegistraAlCambiarElDiaDelReloj) {
  auto b = Bateria01(*n, Ejemplo());
  b->PrepararSimulacion();
  Hora();  // 1992-01-01 0:00: the day change records the swing of no hour
  EXPECT_EQ(b->ocurrencias().Total(), 1u);
  EXPECT_EQ(b->ocurrencias().Conteo(1), 1u);
  // The rest of the day at 70 Ah.
  b->carga = 70.0;
  for (int h = 1; h < 24; ++h) Hora();
  EXPECT_EQ(b->ocurrencias().Total(), 1u);
  Hora();  // 1992-01-02 0:00
  EXPECT_EQ(b->ocurrencias().Total(), 2u);
  EXPECT_EQ(b->ocurrencias().Conteo(61), 1u);  // 30 Ah: [30, 30.5)
}

// Each refused parameter, with its message.
struct CasoInvalido {
  const char* mensaje;
  void (*cambiar)(Parametros&);
};

void PrintTo(const CasoInvalido& c, std::ostream* os) { *os << c.mensaje; }

class ParametroInvalido01 : public Bateria, public ::testing::WithParamInterface<CasoInvalido> {};

TEST_P(ParametroInvalido01, SeRechazaAlCrearla) {
  Parametros p;
  GetParam().cambiar(p);
  try {
    Bateria01(*n, p);
    ADD_FAILURE() << "se creó";
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), GetParam().mensaje);
    EXPECT_EQ(e.Clase(), ClaseDeError::General);
  }
  EXPECT_EQ(n->ListaDeActores->NElementos(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ParametroInvalido01,
    ::testing::Values(
        CasoInvalido{"TBateria01: la capacidad debe ser mayor que 0 (valor: 0)",
                     [](Parametros& p) { p.capacidad = 0; }},
        CasoInvalido{"TBateria01: la tensión debe ser mayor que 0 (valor: -12)",
                     [](Parametros& p) { p.tension = -12; }},
        CasoInvalido{"TBateria01: el rendimiento de carga debe ser mayor que 0 (valor: 0)",
                     [](Parametros& p) { p.rendimientoCarga = 0; }},
        CasoInvalido{"TBateria01: el rendimiento de carga debe ser mayor que 0 (valor: NaN)",
                     [](Parametros& p) { p.rendimientoCarga = std::nan(""); }},
        // 1 + 0.1 × (15 − 25) = 0
        CasoInvalido{"TBateria01: el factor de temperatura debe ser mayor que 0 (valor: 0)",
                     [](Parametros& p) { p.coefTemperatura = 0.1; }},
        CasoInvalido{"TBateria01: la profundidad de descarga permitida debe estar entre 0 y 1 "
                     "(valor: 1.5)",
                     [](Parametros& p) { p.profundidadPermitida = 1.5; }},
        CasoInvalido{"TBateria01: la profundidad de descarga permitida debe estar entre 0 y 1 "
                     "(valor: -0.1)",
                     [](Parametros& p) { p.profundidadPermitida = -0.1; }},
        // The first fault in the order of checks is the one named.
        CasoInvalido{"TBateria01: la capacidad debe ser mayor que 0 (valor: -1)",
                     [](Parametros& p) {
                       p.capacidad = -1;
                       p.tension = 0;
                     }}));

class ParametroInvalidoHD : public Bateria, public ::testing::WithParamInterface<CasoInvalido> {};

TEST_P(ParametroInvalidoHD, SeRechazaAlCrearla) {
  Parametros p;
  GetParam().cambiar(p);
  try {
    BateriaHD(*n, p);
    ADD_FAILURE() << "se creó";
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), GetParam().mensaje);
    EXPECT_EQ(e.Clase(), ClaseDeError::General);
  }
  EXPECT_EQ(n->ListaDeActores->NElementos(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ParametroInvalidoHD,
    ::testing::Values(
        CasoInvalido{"TBateriaHD.Create ...> xx1, debe ser menor que xx2",
                     [](Parametros& p) { p.profundidad1 = p.profundidad2 = 0.5; }},
        CasoInvalido{"TBateriaHD.Create ...> xx1, debe ser menor que xx2",
                     [](Parametros& p) { p.profundidad1 = 0.6; }},
        CasoInvalido{"TBateriaHD.Create ...> xy1, debe ser mayor que xy2",
                     [](Parametros& p) { p.ciclos2 = 1201; }},
        // Both points wrong: the depths are checked first.
        CasoInvalido{"TBateriaHD.Create ...> xx1, debe ser menor que xx2",
                     [](Parametros& p) {
                       p.profundidad1 = 0.9;
                       p.ciclos2 = 5000;
                     }},
        // The bank's own parameters come before the curve.
        CasoInvalido{"TBateriaHD: la capacidad debe ser mayor que 0 (valor: 0)",
                     [](Parametros& p) {
                       p.capacidad = 0;
                       p.profundidad1 = 0.9;
                     }},
        CasoInvalido{"TBateriaHD: el número de ciclos 2 de la curva de vida debe ser mayor que 0 "
                     "(valor: 0)",
                     [](Parametros& p) { p.ciclos2 = 0; }},
        CasoInvalido{"TBateriaHD: el número de ciclos 1 de la curva de vida debe ser mayor que 0 "
                     "(valor: -3)",
                     [](Parametros& p) { p.ciclos1 = p.ciclos2 = -3; }},
        CasoInvalido{"TBateriaHD: la profundidad 2 de la curva de vida debe estar entre 0 y 1 "
                     "(valor: 1.2)",
                     [](Parametros& p) { p.profundidad2 = 1.2; }},
        CasoInvalido{"TBateriaHD: la profundidad 1 de la curva de vida debe estar entre 0 y 1 "
                     "(valor: -0.2)",
                     [](Parametros& p) { p.profundidad1 = -0.2; }}));

TEST_F(Bateria, CurvaDeVidaPorDosPuntos) {
  struct Caso {
    double p1, p2, c1, c2, B, A;
  };
  // B = ln(c1 / c2) / (p2 − p1), A = c1 · exp(B · p1).
  for (const Caso& c :
       {Caso{0.2, 0.8, 3000, 600, 2.6824, 5129.93}, Caso{0.3, 0.5, 1200, 200, 8.9588, 17636.3}}) {
    Parametros p;
    p.profundidad1 = c.p1;
    p.profundidad2 = c.p2;
    p.ciclos1 = c.c1;
    p.ciclos2 = c.c2;
    auto b = BateriaHD(*n, p);
    EXPECT_NEAR(b->B, c.B, 5e-5);
    EXPECT_NEAR(b->A, c.A, 0.05);
    EXPECT_NEAR(b->A * std::exp(-b->B * c.p1), c.c1, 1e-9);
    EXPECT_NEAR(b->A * std::exp(-b->B * c.p2), c.c2, 1e-9);
  }
  // Equal counts: a flat curve.
  Parametros p;
  p.ciclos2 = p.ciclos1;
  auto plana = BateriaHD(*n, p);
  EXPECT_EQ(plana->B, 0.0);
  EXPECT_EQ(plana->A, 1200.0);
}

TEST_F(Bateria, DesgastePorHora) {
  Parametros p;
  p.profundidad1 = 0.2;
  p.profundidad2 = 0.8;
  p.ciclos1 = 3000;
  p.ciclos2 = 600;
  p.capacidad = 100;
  auto b = BateriaHD(*n, p);
  // Full: depth 0 lies on the line below profundidad1, W = 0.
  for (int k = 0; k < 5; ++k) b->CadaHora();
  EXPECT_EQ(b->desgaste, 0.0);
  EXPECT_EQ(b->horas, 5);
  // Full → depth 0.8 → full in two hours adds exp(0.8 B) = A / 600.
  b->carga = 20.0;
  b->CadaHora();
  b->carga = 100.0;
  b->CadaHora();
  EXPECT_NEAR(b->desgaste, b->A / 600.0, 1e-9);
  EXPECT_NEAR(b->desgaste, 8.55, 0.005);
  // Below profundidad1 the wear follows the line: half of its value at 0.2.
  EXPECT_NEAR(b->FuncionDesgaste(90.0), 0.5 * 0.5 * std::exp(b->B * 0.2), 1e-12);
  EXPECT_EQ(b->horas, 7);
  // After a reset a partly discharged bank adds its whole W at once.
  b->carga = 50.0;
  b->CadaHora();
  b->ReiniciarDesgaste();
  EXPECT_EQ(b->horas, 0);
  EXPECT_EQ(b->desgaste, 0.0);
  b->CadaHora();
  EXPECT_NEAR(b->desgaste, 0.5 * std::exp(b->B * 0.5), 1e-12);
  EXPECT_EQ(b->horas, 1);
}

TEST_F(Bateria, ElContadorDeHorasNoDaLaVuelta) {
  auto b = BateriaHD(*n, Parametros{});
  b->horas = std::numeric_limits<int32_t>::max();
  try {
    b->CadaHora();
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::Desborde);
  }
  EXPECT_EQ(b->horas, std::numeric_limits<int32_t>::max());
}

// The life a wear rate gives: horas / desgaste × A / 365 / 24 years in that
// order, unrounded. A flat curve makes A = 1200 cycles exactly.
TEST_F(Bateria, VidaEstimadaPorElRitmoDeDesgaste) {
  Parametros p;
  p.ciclos2 = p.ciclos1;
  auto b = BateriaHD(*n, p);
  ASSERT_EQ(b->A, 1200.0);
  b->horas = 1000;
  b->desgaste = 333.3;
  // 1000 / 333.3 = 3.0003000300030003; × 1200 / 365 / 24 in doubles.
  EXPECT_EQ(b->VidaEstimada(), 0.41100000411);
  b->horas = 8760;
  b->desgaste = 1200;  // a year's wear that uses up the budget: one year
  EXPECT_EQ(b->VidaEstimada(), 1.0);
  // Without wear there is no rate to extrapolate.
  b->ReiniciarDesgaste();
  EXPECT_ERROR_ALBOR("TBateriaHD.VidaEstimada: sin desgaste no hay vida que estimar",
                     b->VidaEstimada());
}

// Cycle wear and float ageing spend one life together (Miner's rule): the
// life is 1 / (1 / cycle life + 1 / calendar life). A flat curve makes A =
// 1200 cycles; each case sets a year's hours (8760) and a wear.
TEST_F(Bateria, VidaDeCalendarioSeSumaPorMiner) {
  Parametros p;
  p.ciclos2 = p.ciclos1;
  auto b = BateriaHD(*n, p);
  struct Caso {
    double horas, desgaste, calendario, vida;
    bool agotada;
  };
  const Caso casos[] = {
      // Cycle life 10 years (120 cycles a year), calendar life 10: 5 years.
      {8760, 120, 10, 5.0, false},
      // Cycle life 20, calendar 5: 1 / (0.05 + 0.2) = 4.
      {8760, 60, 5, 4.0, false},
      // Never cycled: the calendar life alone.
      {8760, 0, 12, 12.0, false},
      // Half the cycle budget and half the calendar life spent in 5 years:
      // one whole life, used up; 5 years.
      {5 * 8760, 600, 10, 5.0, true},
      // Without a calendar life: today's model, 1200 / 120 years, not used up.
      {8760, 120, 0, 10.0, false},
  };
  for (const Caso& c : casos) {
    b->FijarVidaCalendario(c.calendario);
    b->horas = static_cast<int32_t>(c.horas);
    b->desgaste = c.desgaste;
    EXPECT_NEAR(b->VidaEstimada(), c.vida, 1e-12 * c.vida) << c.desgaste << " " << c.calendario;
    EXPECT_EQ(b->Agotada(), c.agotada) << c.desgaste << " " << c.calendario;
  }
  // With no calendar life the test of a used-up bank is the budget's own.
  b->FijarVidaCalendario(0);
  b->desgaste = 1200;
  EXPECT_TRUE(b->Agotada());
  b->desgaste = std::nextafter(1200.0, 0.0);
  EXPECT_FALSE(b->Agotada());
  // No hours and no wear: nothing to estimate, with or without a calendar
  // life; a negative calendar life is refused.
  b->FijarVidaCalendario(8);
  b->ReiniciarDesgaste();
  EXPECT_FALSE(b->HayDesgaste());
  EXPECT_ERROR_ALBOR("TBateriaHD.VidaEstimada: sin desgaste no hay vida que estimar",
                     b->VidaEstimada());
  EXPECT_ERROR_ALBOR("TBateriaHD: la vida de calendario no puede ser negativa (valor: -1)",
                     b->FijarVidaCalendario(-1));
  EXPECT_EQ(b->VidaCalendario(), 8.0);
}

TEST_F(Bateria, ConProfundidad1CeroLaPrimeraHoraSumaUnMedio) {
  Parametros p;
  p.profundidad1 = 0.0;
  auto b = BateriaHD(*n, p);
  b->CadaHora();
  EXPECT_DOUBLE_EQ(b->desgaste, 0.5);
  // A rounding above full charge stays finite.
  b->carga = std::nextafter(b->capacidad, 1e9);
  b->CadaHora();
  EXPECT_TRUE(std::isfinite(b->desgaste));
  EXPECT_NEAR(b->desgaste, 0.5, 1e-12);
}

TEST_F(Bateria, CicloDiarioDeLosValoresPorOmision) {
  // Full → depth 0.3 → full every day: A / 1200 ≈ 14.697 a day, so the
  // budget A lasts 1200 days ≈ 3.29 years.
  auto b = BateriaHD(*n, Parametros{});
  b->CadaHora();
  b->carga = 105.0;
  b->CadaHora();
  b->carga = 150.0;
  b->CadaHora();
  EXPECT_NEAR(b->desgaste, b->A / 1200.0, 1e-9);
  EXPECT_NEAR(b->desgaste, 14.697, 0.001);
}

TEST_F(Bateria, EnUnaCorridaElDesgasteSigueALaCarga) {
  // No panel, a load of 500 W: the bank is drained hour by hour to its
  // floor, and the wear climbs monotonically with the depth, so the sum of
  // the hourly changes telescopes to W at the floor. The wear of an hour is
  // taken before its clearing, so the last hour's drain shows one hour
  // later.
  std::array<double, 24> curva;
  curva.fill(500.0);
  const std::array<double, 12> factores{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  TDemHT demanda(*n, "Demanda", curva, factores, 0.001, 8);
  auto b = BateriaHD(*n, Parametros{});
  b->PrepararSimulacion();
  for (int h = 0; h < 24; ++h) Hora();
  EXPECT_NEAR(b->carga, b->cargaMinima, 1e-9);
  EXPECT_EQ(b->horas, 24);
  EXPECT_NEAR(b->desgaste, b->FuncionDesgaste(b->cargaMinima), 1e-9);
  EXPECT_GT(demanda.TotalDemandaNoAtendida(8), 0.0);
}

TEST_F(Bateria, ConsumoAnualDeVida) {
  Parametros p;
  p.capacidad = 100;
  p.profundidadPermitida = 0.5;  // classes of 0.5 Ah over [0, 50]
  auto b = BateriaHD(*n, p);
  // One day of 30 Ah and three of 10 Ah: classes 61 and 21, midpoints
  // 30.25 and 10.25 Ah. Each class adds its fraction × 0.2 / (cycles at
  // its depth) × 365, the cycles taken from A · exp(−B · d).
  b->ocurrencias().Registrar(30.0);
  for (int k = 0; k < 3; ++k) b->ocurrencias().Registrar(10.0);
  auto ciclos = [&](double d) { return b->A * std::exp(-b->B * d); };
  const double esperado = 0.25 * 0.2 / ciclos(0.3025) * 365.0 + 0.75 * 0.2 / ciclos(0.1025) * 365.0;
  EXPECT_NEAR(b->ConsumoAnualDeVida(), esperado, 1e-12 * esperado);
}

}  // namespace
}  // namespace albor
