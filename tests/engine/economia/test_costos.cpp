#include "economia/costos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "numeric/errores.h"

namespace albor {
namespace {

constexpr double Centavo = 0.005;

// 100 $/panel, 200 $/kWh, 500 $ fixed, 50 $/año, N = 20, i = 8 %; 4 panels
// and a 100 Ah 12 V bank: 1.2 kWh, 240 $; C0 = 400 + 240 + 500 = 1140 $.
// Over 20 years at 8 %: 1.08^-20 = 0.2145482074, the annuity factor
// (1 - 0.2145482074) / 0.08 = 9.8181474074 años, so O&M is worth
// 50 × 9.8181474074 = 490.9073704 $, and CRF = 0.08 / (1 - 0.2145482074)
// = 0.1018522088.
TPrecios Precios() {
  TPrecios p;
  p.PrecioPanel = 100;
  p.PrecioBateriaKWh = 200;
  p.CostoFijo = 500;
  p.CostoAnual = 50;
  return p;
}

TSistemaACostear Sistema(std::optional<double> vida) {
  TSistemaACostear s;
  s.NPaneles = 4;
  s.Capacidad = 100;
  s.Tension = 12;
  s.AniosVidaBateria = vida;
  s.EnergiaServidaMedia = 1000;
  return s;
}

// The discounted cash flow adds up to the life-cycle cost, and the nominal
// one to what is paid: C0 + N × yearly + replacements - salvage.
void ExpectFlujoCoherente(const TCostos& c, double anual, double n) {
  ASSERT_EQ(c.Flujo.size(), static_cast<std::size_t>(n) + 1);
  double nominal = 0, descontado = 0;
  for (std::size_t y = 0; y < c.Flujo.size(); ++y) {
    EXPECT_EQ(c.Flujo[y].Anio, static_cast<int32_t>(y));
    nominal += c.Flujo[y].Monto.Nominal;
    descontado += c.Flujo[y].Monto.Descontado;
  }
  double reemplazos = 0;
  for (const TReemplazo& r : c.Reemplazos) reemplazos += r.Costo.Nominal;
  EXPECT_NEAR(descontado, c.CostoCicloDeVida, 1e-9 * c.CostoCicloDeVida);
  EXPECT_NEAR(nominal, c.CostoInicial + anual * n + reemplazos - c.Salvamento.Nominal, 1e-9);
}

TEST(Costos, SinReemplazoElBancoSobranteSeAcredita) {
  // L = 25 > N: no replacement; at N the bank has 25 - 20 = 5 of its 25
  // years left: 240 × 5 / 25 = 48 $, worth 48 × 0.2145482074 = 10.2983140 $.
  // NPC = 1140 + 490.9073704 - 10.2983140 = 1620.6090564 $;
  // LCOE = 1620.6090564 × 0.1018522088 / 1000 = 0.1650626 $/kWh.
  const TCostos c = CalcularCostos(Precios(), Sistema(25.0));
  EXPECT_NEAR(c.CostoInicial, 1140, Centavo);
  EXPECT_TRUE(c.Reemplazos.empty());
  EXPECT_NEAR(c.Salvamento.Nominal, 48, Centavo);
  EXPECT_NEAR(c.Salvamento.Descontado, 10.30, Centavo);
  EXPECT_NEAR(c.CostoOperacion.Descontado, 490.91, Centavo);
  EXPECT_NEAR(c.CostoCicloDeVida, 1620.61, Centavo);
  EXPECT_NEAR(c.CostoDeLaEnergia, 0.1650626, 1e-7);
  EXPECT_NEAR(c.Flujo[20].Monto.Nominal, 50 - 48, 1e-9);
  ExpectFlujoCoherente(c, 50, 20);
}

TEST(Costos, ReemplazosEnAniosFraccionarios) {
  // L = 7.5: banks bought at 7.5 and 15 (22.5 is past N = 20):
  // 240 × 1.08^-7.5 = 240 × 0.5614638946 = 134.7513347 $ and
  // 240 × 1.08^-15 = 240 × 0.3152417050 = 75.6580092 $. The bank bought at
  // 15 has 15 + 7.5 - 20 = 2.5 years left: 240 × 2.5 / 7.5 = 80 $, worth
  // 80 × 0.2145482074 = 17.1638566 $.
  // NPC = 1140 + 490.9073704 + 134.7513347 + 75.6580092 - 17.1638566
  //     = 1824.1528577 $; LCOE = 1824.1528577 × 0.1018522088 / 1000.
  const TCostos c = CalcularCostos(Precios(), Sistema(7.5));
  ASSERT_EQ(c.Reemplazos.size(), 2u);
  EXPECT_EQ(c.Reemplazos[0].Anio, 7.5);
  EXPECT_EQ(c.Reemplazos[1].Anio, 15);
  EXPECT_NEAR(c.Reemplazos[0].Costo.Nominal, 240, Centavo);
  EXPECT_NEAR(c.Reemplazos[0].Costo.Descontado, 134.75, Centavo);
  EXPECT_NEAR(c.Reemplazos[1].Costo.Descontado, 75.66, Centavo);
  EXPECT_NEAR(c.Salvamento.Nominal, 80, Centavo);
  EXPECT_NEAR(c.Salvamento.Descontado, 17.16, Centavo);
  EXPECT_NEAR(c.CostoCicloDeVida, 1824.15, Centavo);
  EXPECT_NEAR(c.CostoDeLaEnergia, 0.1857940, 1e-7);
  // The replacement at 7.5 is paid within year 8, the one at 15 in year 15.
  EXPECT_NEAR(c.Flujo[8].Monto.Nominal, 50 + 240, 1e-9);
  EXPECT_NEAR(c.Flujo[15].Monto.Nominal, 50 + 240, 1e-9);
  EXPECT_NEAR(c.Flujo[7].Monto.Nominal, 50, 1e-9);
  ExpectFlujoCoherente(c, 50, 20);
}

TEST(Costos, UnBancoQueSeAgotaJustoAlFinalNiSeReemplazaNiSeAcredita) {
  // L = 10, N = 20: one replacement at 10 (240 × 1.08^-10 = 111.1664371 $);
  // the bank bought then wears out exactly at N, with nothing left.
  // NPC = 1140 + 490.9073704 + 111.1664371 = 1742.0738075 $.
  const TCostos c = CalcularCostos(Precios(), Sistema(10.0));
  ASSERT_EQ(c.Reemplazos.size(), 1u);
  EXPECT_NEAR(c.Reemplazos[0].Costo.Descontado, 111.17, Centavo);
  EXPECT_EQ(c.Salvamento.Nominal, 0);
  EXPECT_NEAR(c.CostoCicloDeVida, 1742.07, Centavo);
  ExpectFlujoCoherente(c, 50, 20);
}

TEST(Costos, SinDescuentoTodoSeSumaNominal) {
  // i = 0, L = 7.5: NPC = 1140 + 20 × 50 + 2 × 240 - 80 = 2540 $, CRF = 1/20,
  // LCOE = 2540 / 20 / 1000 = 0.127 $/kWh.
  TPrecios p = Precios();
  p.TasaDeDescuento = 0;
  const TCostos c = CalcularCostos(p, Sistema(7.5));
  EXPECT_NEAR(c.CostoCicloDeVida, 2540, Centavo);
  EXPECT_DOUBLE_EQ(c.FactorDeRecuperacion, 0.05);
  EXPECT_NEAR(c.CostoDeLaEnergia, 0.127, 1e-12);
  ExpectFlujoCoherente(c, 50, 20);
  // A rate a hair above 0 gives the same figures, not digits lost to
  // cancellation.
  p.TasaDeDescuento = 1e-13;
  const TCostos casi = CalcularCostos(p, Sistema(7.5));
  EXPECT_NEAR(casi.FactorDeRecuperacion, 0.05, 1e-12);
  EXPECT_NEAR(casi.CostoCicloDeVida, 2540, 1e-9);
}

TEST(Costos, EnergiaNoServidaSinDesgaste) {
  // 2 panels at 150 $, nothing else but 30 kWh/año unserved at 2 $/kWh:
  // 60 $/año over N = 10 at 5 %: 1.05^-10 = 0.6139132535, annuity factor
  // 7.7217349292 años, 463.3040958 $; no wear, so no replacement and no
  // salvage however long the project. NPC = 300 + 463.3040958 = 763.30 $;
  // CRF = 0.05 / (1 - 0.6139132535) = 0.1295045750;
  // LCOE = 763.3040958 × 0.1295045750 / 500 = 0.1977027 $/kWh.
  TPrecios p;
  p.PrecioPanel = 150;
  p.PrecioBateriaKWh = 300;  // dearer than the panels, but never bought again
  p.VidaDelProyecto = 10;
  p.TasaDeDescuento = 5;
  p.CostoEnergiaNoServida = 2;
  TSistemaACostear s;
  s.NPaneles = 2;
  s.Tension = 24;
  s.EnergiaNoServidaMedia = 30;
  s.EnergiaServidaMedia = 500;
  const TCostos c = CalcularCostos(p, s);
  EXPECT_NEAR(c.CostoInicial, 300, Centavo);
  EXPECT_TRUE(c.Reemplazos.empty());
  EXPECT_EQ(c.Salvamento.Nominal, 0);
  EXPECT_NEAR(c.CostoOperacion.Nominal, 600, Centavo);
  EXPECT_NEAR(c.CostoCicloDeVida, 763.30, Centavo);
  EXPECT_NEAR(c.CostoDeLaEnergia, 0.1977027, 1e-7);
  ExpectFlujoCoherente(c, 60, 10);
}

TEST(Costos, SinEnergiaServidaLaEnergiaCuestaInfinito) {
  TSistemaACostear s = Sistema(std::nullopt);
  s.EnergiaServidaMedia = 0;
  const TCostos c = CalcularCostos(Precios(), s);
  EXPECT_GT(c.CostoCicloDeVida, 0);
  EXPECT_TRUE(std::isinf(c.CostoDeLaEnergia) && c.CostoDeLaEnergia > 0);
}

// Is the bound known before the study never above the life-cycle cost,
// whatever the battery's life, the rate and the unserved energy, and equal
// to it for a bank that outlives the project by far?
TEST(Costos, LaCotaInferiorNoSuperaAlCosto) {
  for (const double tasa : {8.0, 0.0, -30.0, 40.0}) {
    for (const std::optional<double> vida :
         {std::optional<double>(), std::optional(0.7), std::optional(7.5), std::optional(10.0),
          std::optional(19.9), std::optional(25.0)}) {
      for (const double noServida : {0.0, 40.0}) {
        TPrecios p = Precios();
        p.TasaDeDescuento = tasa;
        p.CostoEnergiaNoServida = 3;
        TSistemaACostear s = Sistema(vida);
        s.EnergiaNoServidaMedia = noServida;
        const double cota = CotaInferiorDelCosto(p, s);
        const double npc = CalcularCostos(p, s).CostoCicloDeVida;
        EXPECT_LE(cota, npc + 1e-9 * std::abs(npc)) << tasa << " " << vida.value_or(-1);
      }
    }
    TPrecios p = Precios();
    p.TasaDeDescuento = tasa;
    const TSistemaACostear s = Sistema(1e12);
    const double npc = CalcularCostos(p, s).CostoCicloDeVida;
    EXPECT_NEAR(CotaInferiorDelCosto(p, s), npc, 1e-9 * (1 + std::abs(npc))) << tasa;
  }
}

// Which field is refused, and with which words.
TEST(Costos, RechazaPreciosYDatosFueraDeRango) {
  struct Caso {
    std::function<void(TPrecios&, TSistemaACostear&)> cambiar;
    std::string mensaje;
  };
  const std::vector<Caso> casos = {
      {[](TPrecios& p, TSistemaACostear&) { p.PrecioPanel = -3; },
       "El precio por panel no puede ser negativo: -3"},
      {[](TPrecios& p, TSistemaACostear&) { p.PrecioPanel = NAN; },
       "El precio por panel debe ser un número finito: NaN"},
      {[](TPrecios& p, TSistemaACostear&) { p.PrecioBateriaKWh = INFINITY; },
       "El precio de la batería por kWh debe ser un número finito: infinito"},
      {[](TPrecios& p, TSistemaACostear&) { p.CostoFijo = -0.5; },
       "El costo fijo no puede ser negativo: -0.5"},
      {[](TPrecios& p, TSistemaACostear&) { p.CostoAnual = -1; },
       "El costo anual no puede ser negativo: -1"},
      {[](TPrecios& p, TSistemaACostear&) { p.CostoEnergiaNoServida = -INFINITY; },
       "El costo de la energía no servida debe ser un número finito: -infinito"},
      {[](TPrecios& p, TSistemaACostear&) { p.VidaDelProyecto = 0; },
       "La vida del proyecto debe ser un número entero de años entre 1 y 1000: 0"},
      {[](TPrecios& p, TSistemaACostear&) { p.VidaDelProyecto = 12.5; },
       "La vida del proyecto debe ser un número entero de años entre 1 y 1000: 12.5"},
      {[](TPrecios& p, TSistemaACostear&) { p.VidaDelProyecto = NAN; },
       "La vida del proyecto debe ser un número entero de años entre 1 y 1000: NaN"},
      {[](TPrecios& p, TSistemaACostear&) { p.VidaDelProyecto = 1001; },
       "La vida del proyecto debe ser un número entero de años entre 1 y 1000: 1001"},
      {[](TPrecios& p, TSistemaACostear&) { p.TasaDeDescuento = -100; },
       "La tasa de descuento debe ser mayor que -100 %: -100"},
      {[](TPrecios& p, TSistemaACostear&) { p.TasaDeDescuento = NAN; },
       "La tasa de descuento debe ser un número finito: NaN"},
      {[](TPrecios&, TSistemaACostear& s) { s.NPaneles = -1; },
       "El número de paneles no puede ser negativo: -1"},
      {[](TPrecios&, TSistemaACostear& s) { s.Capacidad = -100; },
       "La capacidad de la batería no puede ser negativa: -100"},
      {[](TPrecios&, TSistemaACostear& s) { s.Tension = 0; },
       "La tensión de la batería debe ser mayor que 0: 0"},
      {[](TPrecios&, TSistemaACostear& s) { s.Tension = NAN; },
       "La tensión de la batería debe ser un número finito: NaN"},
      {[](TPrecios&, TSistemaACostear& s) { s.AniosVidaBateria = 0.0; },
       "La vida de la batería debe ser mayor que 0: 0"},
      {[](TPrecios&, TSistemaACostear& s) { s.AniosVidaBateria = INFINITY; },
       "La vida de la batería debe ser un número finito: infinito"},
      {[](TPrecios&, TSistemaACostear& s) { s.AniosVidaBateria = 1e-4; },
       "La vida de la batería es demasiado corta para la vida del proyecto (más de 100000 "
       "reemplazos): 1e-04"},
      {[](TPrecios&, TSistemaACostear& s) { s.EnergiaNoServidaMedia = -2; },
       "La energía no servida no puede ser negativa: -2"},
      {[](TPrecios&, TSistemaACostear& s) { s.EnergiaServidaMedia = NAN; },
       "La energía servida debe ser un número finito: NaN"},
  };
  for (const Caso& caso : casos) {
    TPrecios p = Precios();
    TSistemaACostear s = Sistema(7.5);
    caso.cambiar(p, s);
    try {
      CalcularCostos(p, s);
      ADD_FAILURE() << "aceptado: " << caso.mensaje;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(std::string(e.what()), caso.mensaje);
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
    }
  }
  // The edges themselves are accepted: free things, a one-year project, a
  // rate just above -100 %, a bank with no capacity.
  TPrecios p;
  p.VidaDelProyecto = 1;
  p.TasaDeDescuento = -99.9;
  TSistemaACostear s = Sistema(0.5);
  s.Capacidad = 0;
  EXPECT_NO_THROW(RevisarPrecios(p));
  EXPECT_EQ(CalcularCostos(p, s).CostoCicloDeVida, 0);
}

}  // namespace
}  // namespace albor
