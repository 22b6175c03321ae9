// The charge controller and the inverter between the array, the bank and
// the load.
#include <gtest/gtest.h>

#include <array>

#include "../kernel/ayudas.h"
#include "components/demht.h"
#include "components/inversor.h"
#include "components/regulador.h"
#include "comun/errores.h"
#include "numeric/errores.h"

namespace albor {
namespace {

using pruebas::NucleoEnCorrida;

// What reaches the bank of the array's energy, by controller and voltages:
// PWM drags the array to the charging voltage, MPPT keeps its maximum-power
// point and loses its own conversion.
TEST(Regulador, FactorPorTipoYTensiones) {
  struct Caso {
    TTipoRegulador tipo;
    double mppt, carga, vmp, factor;  // [p.u.], [V], [V], [p.u.]
  };
  const Caso casos[] = {
      {TTipoRegulador::Ninguno, 0.97, 14.4, 17.5, 1.0},
      {TTipoRegulador::MPPT, 0.97, 14.4, 17.5, 0.97},
      {TTipoRegulador::MPPT, 0.95, 14.4, 0, 0.95},           // MPPT needs no Vmp
      {TTipoRegulador::PWM, 0.97, 14.4, 18.0, 0.8},          // 12 V lead-acid, 36-cell panel
      {TTipoRegulador::PWM, 0.97, 28.8, 36.0, 0.8},          // 24 V, two in series
      {TTipoRegulador::PWM, 0.97, 14.2, 30.5, 14.2 / 30.5},  // a 60-cell panel wasted
      {TTipoRegulador::PWM, 0.97, 14.4, 14.4, 1.0},
      {TTipoRegulador::PWM, 0.97, 14.6, 14.0, 1.0},  // above Vmp: no gain credited
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(FactorDelRegulador(c.tipo, c.mppt, c.carga, c.vmp), c.factor)
        << static_cast<int>(c.tipo) << " " << c.carga << " " << c.vmp;
  }
  EXPECT_ERROR_ALBOR(
      "Con regulador PWM hacen falta la tensión de carga y la tensión de máxima potencia de los "
      "paneles, mayores que 0",
      FactorDelRegulador(TTipoRegulador::PWM, 0.97, 14.4, 0));
}

// 1000 W, 10 W at no load, 94 % at 500 W, 92 % at 1000 W. The fit, by hand:
// l50 = 0.5 (1/0.94 − 1), l100 = 1/0.92 − 1, k2 = 2 l100 + 2 p0 − 4 l50 =
// 0.066253469, k1 = l100 − p0 − k2 = 0.010703053.
TParametrosInversor Inversor1000() {
  TParametrosInversor p;
  p.PotenciaNominal = 1000;
  p.ConsumoVacio = 10;
  p.Rendimiento50 = 0.94;
  p.Rendimiento100 = 0.92;
  return p;
}

TEST(Inversor, RendimientoAPotenciaParcial) {
  const TInversor inversor(Inversor1000());
  EXPECT_NEAR(inversor.p0, 0.01, 1e-15);
  EXPECT_NEAR(inversor.k1, 0.010703052728954707, 1e-12);
  EXPECT_NEAR(inversor.k2, 0.06625346901017568, 1e-12);
  // The three points it was fitted through, and one between.
  EXPECT_NEAR(inversor.PotenciaDeEntrada(0), 10.0, 1e-12);
  EXPECT_NEAR(inversor.Rendimiento(500), 0.94, 1e-12);
  EXPECT_NEAR(inversor.Rendimiento(1000), 0.92, 1e-12);
  // At 100 W: 1000 (0.01 + 0.1 k1 + 0.01 k2) = 11.7328 W lost, 89.5 %:
  // the part-load drop a single rated efficiency would hide.
  EXPECT_NEAR(inversor.PotenciaDeEntrada(100), 111.732839962997227, 1e-9);
  EXPECT_NEAR(inversor.Rendimiento(100), 0.8949920187575755, 1e-12);
}

TEST(Inversor, ConsumoEnEsperaSoloEncendido) {
  TParametrosInversor p = Inversor1000();
  EXPECT_EQ(TInversor(p).PotenciaDeEntrada(0), 10.0);
  p.SiempreEncendido = false;
  EXPECT_EQ(TInversor(p).PotenciaDeEntrada(0), 0.0);
  // With load, on either way: the no-load draw is part of the loss.
  EXPECT_NEAR(TInversor(p).PotenciaDeEntrada(100), 111.732839962997227, 1e-9);
}

TEST(Inversor, ParametrosRechazados) {
  struct Caso {
    double potencia, vacio, r50, r100;
    const char* mensaje;
  };
  const Caso casos[] = {
      {0, 10, 0.94, 0.92, "Inversor: la potencia nominal debe ser mayor que 0 (valor: 0)"},
      {1000, 1000, 0.94, 0.92,
       "Inversor: el consumo en vacío debe estar entre 0 y la potencia nominal (valor: 1000)"},
      {1000, -1, 0.94, 0.92,
       "Inversor: el consumo en vacío debe estar entre 0 y la potencia nominal (valor: -1)"},
      {1000, 10, 0, 0.92,
       "Inversor: el rendimiento al 50 % debe ser mayor que 0 y no pasar de 1 (valor: 0)"},
      {1000, 10, 0.94, 1.1,
       "Inversor: el rendimiento al 100 % debe ser mayor que 0 y no pasar de 1 (valor: 1.1)"},
  };
  for (const Caso& c : casos) {
    TParametrosInversor p;
    p.PotenciaNominal = c.potencia;
    p.ConsumoVacio = c.vacio;
    p.Rendimiento50 = c.r50;
    p.Rendimiento100 = c.r100;
    EXPECT_ERROR_ALBOR(c.mensaje, TInversor{p});
  }
}

// The load through the inverter: 100 W every hour but hour 3 (none), half of
// it in AC. The AC half draws 50 + 10.7008 W (x = 0.05), the DC half 50 W;
// hour 3 draws the 10 W no-load consumption only while the inverter stays
// on.
TEST(Inversor, LaDemandaCuentaLoQueTomaElInversor) {
  auto n = NucleoEnCorrida();
  n->SegundosPorPaso = 3600.0;
  std::array<double, 24> curva;
  curva.fill(100.0);
  curva[3] = 0;
  std::array<double, 12> factores;
  factores.fill(1.0);
  for (const bool encendido : {true, false}) {
    TDemHT d(*n, "Demanda", curva, factores, 0.001, 8);
    TParametrosInversor p = Inversor1000();
    p.SiempreEncendido = encendido;
    d.ConInversor(TInversor(p), 0.5);
    TFicha f;
    n->reloj.Hora = 0;
    d.Demandar(f);
    EXPECT_NEAR(f.cantidad, (50 + 50 + 10.700786308973175) * 3600, 1e-6);
    n->reloj.Hora = 3;
    d.Demandar(f);
    EXPECT_NEAR(f.cantidad, encendido ? 36000.0 : 0.0, 1e-9);
    // The average day: 23 loaded hours and hour 3 [J].
    double dia = 0;
    d.EnergiaDiaMedio(dia);
    EXPECT_NEAR(dia, (23 * 110.700786308973175 + (encendido ? 10 : 0)) * 3600, 1e-4);
  }
}

// Each clock hour its own AC share, as an appliance table gives it: 100 W
// in every hour, all AC at hour 0 (x = 0.1: 11.7328 W of loss), all DC at
// hour 1 (no inverter loss but its no-load draw), half and half after.
TEST(Inversor, UnaParteEnAlternaPorHora) {
  auto n = NucleoEnCorrida();
  n->SegundosPorPaso = 3600.0;
  std::array<double, 24> curva;
  curva.fill(100.0);
  std::array<double, 12> factores;
  factores.fill(1.0);
  std::array<double, 24> fracciones;
  fracciones.fill(0.5);
  fracciones[0] = 1;
  fracciones[1] = 0;
  TDemHT d(*n, "Demanda", curva, factores, 0.001, 8);
  d.ConInversor(TInversor(Inversor1000()), fracciones);
  const double esperadas[] = {100 + 11.732839962997228, 100 + 10, 50 + 50 + 10.700786308973175};
  for (int h = 0; h < 3; ++h) {
    TFicha f;
    n->reloj.Hora = h;
    d.Demandar(f);
    EXPECT_NEAR(f.cantidad, esperadas[h] * 3600, 1e-6) << h;
  }
  fracciones[5] = 1.5;
  EXPECT_ERROR_ALBOR("TDemHT: la parte de la carga en alterna debe estar entre 0 y 1 (valor: 1.5)",
                     d.ConInversor(TInversor(Inversor1000()), fracciones));
}

}  // namespace
}  // namespace albor
