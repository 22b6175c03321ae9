#include <gtest/gtest.h>

#include <array>
#include <span>

#include "../kernel/ayudas.h"
#include "components/demht.h"
#include "comun/errores.h"
#include "numeric/errores.h"
#include "scenario/escenario.h"

namespace albor {
namespace {

using pruebas::ActorQueAnota;
using pruebas::NucleoEnCorrida;

std::array<double, 24> Curva(double w) {
  std::array<double, 24> c;
  c.fill(w);
  return c;
}
std::array<double, 12> Factores(double f) {
  std::array<double, 12> c;
  c.fill(f);
  return c;
}

class Demanda : public ::testing::Test {
 protected:
  void SetUp() override { n->SegundosPorPaso = 3600.0; }
  // Moves the clock one step and runs the clearing, as the hourly
  // dispatcher's task does.
  void Hora() {
    n->AvanzarHora();
    n->DespachoHorario();
  }
  std::unique_ptr<Nucleo> n = NucleoEnCorrida();
};

TEST_F(Demanda, CienVatiosCadaHoraSonTrescientosSesentaKilojoules) {
  TDemHT d(*n, "Demanda", Curva(100.0), Factores(1.0), 0.001, 8);
  for (double e : d.EnergiaHoraria) EXPECT_DOUBLE_EQ(e, 360000.0);
  TFicha f;
  EXPECT_TRUE(d.Demandar(f));
  EXPECT_DOUBLE_EQ(f.cantidad, 360000.0);
  EXPECT_EQ(f.nivel, 8);
  EXPECT_EQ(f.actor, &d);
  // 24 × 360 000 J; it adds to what the accumulator held.
  double acumulado = 5.0;
  d.EnergiaDiaMedio(acumulado);
  EXPECT_DOUBLE_EQ(acumulado, 5.0 + 8640000.0);
}

TEST_F(Demanda, CurvaDelEscenarioPorOmision) {
  const Escenario e;
  const std::span<const double, 24> curva(e.CurvaDeCarga.begin(), 24);
  const std::span<const double, 12> factores(e.FactoresEstacionales.begin(), 12);
  TDemHT d(*n, "Demanda", curva, factores, 0.001, 8);
  EXPECT_DOUBLE_EQ(SumaDeLaCurva(curva), 165.0);
  // 165 W·h a day × 3600 × the mean factor (6 × 1.2 + 6 × 1.0) / 12 = 1.1.
  double acumulado = 0.0;
  d.EnergiaDiaMedio(acumulado);
  EXPECT_NEAR(acumulado, 653400.0, 1e-6);
  // Hour 12 of January: 73 W × 3600 s × 1.2.
  while (!(n->reloj.Mes == 0 && n->reloj.Hora == 12)) n->AvanzarHora();
  TFicha f;
  ASSERT_TRUE(d.Demandar(f));
  EXPECT_NEAR(f.cantidad, 315360.0, 1e-9);
}

TEST_F(Demanda, EnergiaDiaMedioSumaTerminoATerminoMesesPorFuera) {
  // Values whose sum depends on the order of the terms in the last bits.
  std::array<double, 24> c;
  std::array<double, 12> fm;
  for (int h = 0; h < 24; ++h) c[static_cast<std::size_t>(h)] = 0.1 * (h + 1) + 1e-3 / (h + 3);
  for (int m = 0; m < 12; ++m) fm[static_cast<std::size_t>(m)] = 0.7 + 0.05 * m + 1e-7 * m * m;
  TDemHT d(*n, "Demanda", c, fm, 0.001, 8);
  double s = 0.0;
  for (int m = 0; m < 12; ++m)
    for (int h = 0; h < 24; ++h)
      s += d.EnergiaHoraria[static_cast<std::size_t>(h)] * fm[static_cast<std::size_t>(m)] * 30.0;
  double acumulado = 0.0;
  d.EnergiaDiaMedio(acumulado);
  EXPECT_EQ(acumulado, s / 360.0);
}

TEST_F(Demanda, SinOfertasQuedaSinAtenderYUnaHoraNocturnaPujaCero) {
  std::vector<std::string> informes;
  std::array<double, 24> c{};
  c[1] = 50.0;  // only hour 1 of the day draws power
  TDemHT d(*n, "Demanda", c, Factores(1.0), 0.001, 8);
  Hora();  // 1992-01-01 0:00
  ASSERT_EQ(n->Demandas(8).NElementos(), 1);
  EXPECT_EQ(n->Demandas(8)[0].cantidad, 0.0);
  Hora();  // 1:00
  EXPECT_DOUBLE_EQ(d.ultDemandaNoAtendida, 180000.0);
  EXPECT_DOUBLE_EQ(d.TotalDemandaNoAtendida(8), 180000.0);
  EXPECT_EQ(d.TotalDemandaAtendida(8), 0.0);
}

TEST_F(Demanda, ServidaPorUnaOfertaDeNivelInferior) {
  std::vector<std::string> informes;
  TDemHT d(*n, "Demanda", Curva(1.0), Factores(1.0), 0.001, 8);
  ActorQueAnota panel(*n, "panel", informes);
  panel.FijarOferta(5000.0, 1);
  Hora();
  EXPECT_DOUBLE_EQ(d.TotalDemandaAtendida(8), 3600.0);
  EXPECT_EQ(d.TotalDemandaNoAtendida(8), 0.0);
  EXPECT_EQ(informes, (std::vector<std::string>{"panel OfertaNoDespachada 1400",
                                                "panel OfertaDespachada 3600"}));
}

TEST_F(Demanda, ElFactorDelMesCambiaEnLaPrimeraHoraDelMes) {
  std::array<double, 12> fm = Factores(1.0);
  fm[1] = 2.0;  // February
  TDemHT d(*n, "Demanda", Curva(10.0), fm, 0.001, 8);
  // To 1992-01-31 23:00: 31 days × 24 steps from 1991-12-31 23:00.
  for (int k = 0; k < 31 * 24; ++k) n->AvanzarHora();
  TFicha f;
  d.Demandar(f);
  EXPECT_DOUBLE_EQ(f.cantidad, 36000.0);
  n->AvanzarHora();
  ASSERT_EQ(n->reloj.Mes, 1);
  ASSERT_EQ(n->reloj.Hora, 0);
  d.Demandar(f);
  EXPECT_DOUBLE_EQ(f.cantidad, 72000.0);
}

TEST_F(Demanda, NivelFueraDeRangoFallaEnLaPrimeraHora) {
  for (int32_t nivel : {0, 11, 264}) {
    TDemHT d(*n, "Demanda", Curva(1.0), Factores(1.0), 0.001, nivel);
    TFicha f;
    try {
      d.Demandar(f);
      ADD_FAILURE() << "nivel " << nivel;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango) << nivel;
    }
  }
}

TEST_F(Demanda, SinPasoFijadoNoSeCrea) {
  n->SegundosPorPaso = -1.0;
  EXPECT_ERROR_ALBOR("TDemHT: SegundosPorPaso debe fijarse antes de crear la demanda",
                     TDemHT(*n, "Demanda", Curva(1.0), Factores(1.0), 0.001, 8));
  EXPECT_EQ(n->ListaDeActores->NElementos(), 0);
}

}  // namespace
}  // namespace albor
