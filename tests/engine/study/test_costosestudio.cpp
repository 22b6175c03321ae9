// The costs of a study: the served energy in the record, the three cost
// figures at the scenario's prices, and the outputs that show them only when
// the scenario gives some price.
#include "study/costosestudio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "study/barrido.h"
#include "study/cifrasresultado.h"
#include "study/estudio.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

class Captura : public TObservadorEstudio {
 public:
  void Resultados(const TResultadoEstudio& r) override { resultado = r; }
  void Error(const ErrorAlbor& e) override { error = e.what(); }
  TResultadoEstudio resultado;
  std::string error;
};

class CostosDelEstudio : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta_ = fs::temp_directory_path() / ("albor-costosestudio-" + std::to_string(::getpid()));
    fs::create_directories(carpeta_);
  }
  void TearDown() override { fs::remove_all(carpeta_); }

  TResultadoEstudio Estudiar(const Escenario& e) const {
    TEntornoAlbor entorno(ALBOR_DATOS, carpeta_);
    Captura c;
    TOpcionesEstudio opciones;
    opciones.ArchivosDeResultados = false;
    EXPECT_EQ(EjecutarEstudio(entorno, e, carpeta_, c, opciones), TFinDeEstudio::Completo)
        << c.error;
    return c.resultado;
  }

  static Escenario Chico() {
    Escenario e;
    e.FijarAniosASimular(12);
    e.NPaneles = 3;
    e.Capacidad = 150;
    e.Tension = 12;
    return e;
  }

  fs::path carpeta_;
};

// The served and unserved energy make up the load's: their split is the
// unserved share the record already tells. Without prices there are no costs;
// prices change no figure of the study, only add the costs.
TEST_F(CostosDelEstudio, EnergiaServidaYCostosDelRegistro) {
  const Escenario sinPrecios = Chico();
  const TResultadoEstudio r = Estudiar(sinPrecios);
  ASSERT_GT(r.EnergiaNoServidaMedia, 0);
  ASSERT_GT(r.EnergiaServidaMedia, 0);
  EXPECT_NEAR(100 * r.EnergiaNoServidaMedia / (r.EnergiaServidaMedia + r.EnergiaNoServidaMedia),
              r.PorcentajeNoServido, 1e-9);
  EXPECT_FALSE(ConCostos(r));
  EXPECT_FALSE(r.CostoCicloDeVida);
  EXPECT_FALSE(r.CostoDeLaEnergia);

  Escenario conPrecios = sinPrecios;
  conPrecios.PrecioPanel = 100;
  conPrecios.PrecioBateriaKWh = 200;
  conPrecios.CostoFijo = 50;
  conPrecios.CostoAnual = 10;
  conPrecios.TasaDeDescuento = 0;
  conPrecios.VidaDelProyecto = 10;
  const TResultadoEstudio c = Estudiar(conPrecios);
  TResultadoEstudio sinCostos = c;
  sinCostos.CostoInicial.reset();
  sinCostos.CostoCicloDeVida.reset();
  sinCostos.CostoDeLaEnergia.reset();
  EXPECT_EQ(sinCostos, r);

  // 3 × 100 + 200 × 150 Ah × 12 V / 1000 + 50.
  ASSERT_TRUE(c.CostoInicial);
  EXPECT_DOUBLE_EQ(*c.CostoInicial, 710);
  // At i = 0 over 10 years: C0, 10 × 10 of running costs, and the bank's
  // replacements less its salvage as the record's battery life gives them.
  ASSERT_TRUE(c.AniosVidaBateria);
  const double l = *c.AniosVidaBateria;
  const double banco = 360;
  double bancos = 0, instalado = 0;
  for (int k = 1; k * l < 10; ++k) bancos += banco, instalado = k * l;
  const double salvamento = banco * (instalado + l - 10) / l;
  EXPECT_NEAR(*c.CostoCicloDeVida, 710 + 100 + bancos - salvamento, 1e-9);
  EXPECT_NEAR(*c.CostoDeLaEnergia, *c.CostoCicloDeVida / 10 / c.EnergiaServidaMedia, 1e-12);
}

// A sweep without prices keeps its columns; with them it gains the four
// under the names outside checks read; a cost of the energy that is
// infinite (nothing served) is written "inf".
TEST_F(CostosDelEstudio, ColumnasDelBarrido) {
  Escenario e = Chico();
  e.FijarAniosASimular(3);
  const auto cabeceras = [](const TTablaBarrido& t) {
    std::string s;
    for (std::size_t c = 0; c < t.Columnas.size(); ++c) s += t.Cabecera(c) + ",";
    return s;
  };
  const TPlanBarrido sin(e, {{"NPaneles", 2, 3, 1}});
  TOpcionesBarrido opciones;
  opciones.CarpetaDatos = ALBOR_DATOS;
  opciones.Hilos = 2;
  const std::string columnasSin = cabeceras(EjecutarBarrido(sin, opciones).Tabla);
  EXPECT_EQ(columnasSin.find("Costo"), std::string::npos) << columnasSin;
  EXPECT_EQ(columnasSin.find("EnergiaServidaMedia"), std::string::npos) << columnasSin;

  e.PrecioPanel = 100;
  const TPlanBarrido con(e, {{"NPaneles", 0, 1, 1}});
  const TResultadoBarrido b = EjecutarBarrido(con, opciones);
  ASSERT_EQ(b.Tabla.Filas, 2u);
  EXPECT_EQ(cabeceras(b.Tabla), columnasSin.substr(columnasSin.find(',')).insert(0, "NPaneles") +
                                    "EnergiaServidaMedia [kWh/año],CostoInicial [$],"
                                    "CostoCicloDeVida [$],CostoDeLaEnergia [$/kWh],");
  const std::string csv = TextoCsvBarrido(b.Tabla);
  EXPECT_NE(csv.find(",100,100,"), std::string::npos) << csv;
  // A system that serves nothing: no amount of money buys a kWh.
  const TCifraResultado& lcoe = *BuscarCifra("CostoDeLaEnergia");
  EXPECT_EQ(TextoCsvDeCifra(lcoe, INFINITY), "inf");
  TResultadoEstudio nada;
  nada.CostoInicial = 1;
  nada.CostoDeLaEnergia = INFINITY;
  EXPECT_EQ(ResultadoDeNumeros(NumerosDelResultado(nada)), nada);
}

}  // namespace
}  // namespace albor
