// The sizing search over real studies against the whole grid: on a table of
// scenarios unlike each other (loads only at night, tiny and huge banks,
// monthly tilts, both sun models, different allowances, prices), the search
// chooses the case the grid does, running fewer studies.
#include "study/dimensionadoestudio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "numeric/errores.h"
#include "study/barrido.h"

namespace albor {
namespace {

using TCaso = std::pair<double, double>;  // NPaneles, Capacidad

struct TEscenarioDePrueba {
  const char* nombre;
  std::function<void(Escenario&)> preparar;
  TVariableBarrido paneles{"NPaneles", 1, 5, 1};
  TVariableBarrido capacidades{"Capacidad", 50, 300, 50};
  TObjetivoDimensionado objetivo = TObjetivoDimensionado::Tamano;
};

void SoloDeNoche(Escenario& e) {
  for (int h = 0; h < 24; ++h) e.CurvaDeCarga[h] = (h >= 19 || h <= 5) ? 12 : 0;
}

void ConPrecios(Escenario& e) {
  e.PrecioPanel = 150;
  e.PrecioBateriaKWh = 180;
  e.CostoFijo = 400;
  e.CostoAnual = 25;
}

const TEscenarioDePrueba kEscenarios[] = {
    {"PorOmisionCEGH", [](Escenario&) {}},
    {"PorOmisionAnillo", [](Escenario& e) { e.UsarModeloCEGH = false; }},
    {"NocheCEGH", SoloDeNoche},
    {"NocheAnillo",
     [](Escenario& e) {
       SoloDeNoche(e);
       e.UsarModeloCEGH = false;
     }},
    {"BateriasMinimas", [](Escenario&) {}, {"NPaneles", 1, 6, 1}, {"Capacidad", 1, 6, 1}},
    {"BateriasEnormes", [](Escenario&) {}, {"NPaneles", 1, 4, 1}, {"Capacidad", 1000, 6000, 1000}},
    {"AngulosMensualesCEGH",
     [](Escenario& e) {
       e.UnAnguloPorMes = 1;
       for (int m = 1; m <= 12; ++m) e.AngulosMensuales[m] = 20 + 4 * m;
     }},
    {"AngulosMensualesAnillo",
     [](Escenario& e) {
       e.UnAnguloPorMes = 1;
       e.UsarModeloCEGH = false;
       for (int m = 1; m <= 12; ++m) e.AngulosMensuales[m] = 70 - 4 * m;
     }},
    {"SinDeficitPermitido",
     [](Escenario& e) { e.DiasDeDeficitPermitidos = 0; },
     {"NPaneles", 1, 8, 1},
     {"Capacidad", 100, 800, 100}},
    {"TreintaDiasPermitidos", [](Escenario& e) { e.DiasDeDeficitPermitidos = 30; }},
    {"CienDiasAnillo",
     [](Escenario& e) {
       e.DiasDeDeficitPermitidos = 100;
       e.UsarModeloCEGH = false;
     }},
    {"CargaPesadaNingunoCumple",
     [](Escenario& e) {
       for (int h = 0; h < 24; ++h) e.CurvaDeCarga[h] *= 8;
     },
     {"NPaneles", 1, 3, 1}},
    {"CargaMinimaTodosCumplen",
     [](Escenario& e) {
       for (int h = 0; h < 24; ++h) e.CurvaDeCarga[h] *= 0.05;
     }},
    {"PanelHorizontal", [](Escenario& e) { e.Angulo = 0; }},
    {"Banco24V",
     [](Escenario& e) { e.Tension = 24; },
     {"NPaneles", 1, 5, 1},
     {"Capacidad", 25, 150, 25}},
    {"FueraDeLaGrilla",
     [](Escenario& e) {
       e.Latitud = 40;
       e.Longitud = 60;
     }},
    {"CostoCEGH",
     ConPrecios,
     {"NPaneles", 1, 5, 1},
     {"Capacidad", 50, 300, 50},
     TObjetivoDimensionado::Costo},
    {"CostoAnilloConEnergiaNoServida",
     [](Escenario& e) {
       ConPrecios(e);
       e.UsarModeloCEGH = false;
       e.CostoEnergiaNoServida = 5;
     },
     {"NPaneles", 1, 5, 1},
     {"Capacidad", 50, 300, 50},
     TObjetivoDimensionado::Costo},
    {"CostoBateriaCara",
     [](Escenario& e) {
       ConPrecios(e);
       e.PrecioBateriaKWh = 900;
     },
     {"NPaneles", 1, 6, 1},
     {"Capacidad", 50, 300, 50},
     TObjetivoDimensionado::Costo},
    {"CostoNocheTasaCero",
     [](Escenario& e) {
       SoloDeNoche(e);
       ConPrecios(e);
       e.TasaDeDescuento = 0;
       e.VidaDelProyecto = 30;
     },
     {"NPaneles", 1, 5, 1},
     {"Capacidad", 50, 300, 50},
     TObjetivoDimensionado::Costo},
    {"CostoBateriasEnormesAngulosMensuales",
     [](Escenario& e) {
       ConPrecios(e);
       e.UnAnguloPorMes = 1;
       for (int m = 1; m <= 12; ++m) e.AngulosMensuales[m] = m % 2 == 0 ? 30 : 60;
     },
     {"NPaneles", 1, 4, 1},
     {"Capacidad", 500, 3000, 500},
     TObjetivoDimensionado::Costo},
    {"CostoSinDeficitPermitido",
     [](Escenario& e) {
       ConPrecios(e);
       e.DiasDeDeficitPermitidos = 0;
     },
     {"NPaneles", 1, 8, 1},
     {"Capacidad", 100, 800, 100},
     TObjetivoDimensionado::Costo},
};

class DimensionadoEstudio : public ::testing::TestWithParam<TEscenarioDePrueba> {};

// The grid's answer: among the cases that meet the criterion, the cheapest
// (by life-cycle cost, the smaller on a tie) or the smallest.
std::optional<TCaso> RespuestaDeLaGrilla(const TPlanBarrido& plan, const TResultadoBarrido& b,
                                         TObjetivoDimensionado objetivo) {
  std::optional<std::size_t> mejor;
  for (std::size_t i = 0; i < plan.Casos(); ++i) {
    if (!b.Tabla.Cumple[i]) continue;
    if (!mejor) {
      mejor = i;
    } else if (objetivo == TObjetivoDimensionado::Costo) {
      // Cases come smallest first (panels outermost), so a tie keeps the first.
      if (*b.Resultados[i].CostoCicloDeVida < *b.Resultados[*mejor].CostoCicloDeVida) mejor = i;
    }
  }
  if (objetivo == TObjetivoDimensionado::Tamano) mejor = b.Tabla.Elegido;
  if (!mejor) return std::nullopt;
  return TCaso{plan.ValoresDelCaso(*mejor)[0], plan.ValoresDelCaso(*mejor)[1]};
}

TEST_P(DimensionadoEstudio, EligeLoQueLaGrillaCompleta) {
  const TEscenarioDePrueba& p = GetParam();
  Escenario e;
  e.FijarAniosASimular(10);
  p.preparar(e);

  TOpcionesDimensionadoEstudio opciones;
  opciones.CarpetaDatos = ALBOR_DATOS;
  opciones.Hilos = 2;
  opciones.Objetivo = p.objetivo;
  const TDimensionadoEstudio d = EjecutarDimensionado(e, p.paneles, p.capacidades, opciones);
  ASSERT_FALSE(d.Busqueda.Cancelado);
  ASSERT_EQ(d.Resultados.size(), d.Busqueda.Evaluaciones());

  const TPlanBarrido plan(e, {p.paneles, p.capacidades});
  TOpcionesBarrido grilla;
  grilla.CarpetaDatos = ALBOR_DATOS;
  grilla.Hilos = 2;
  const TResultadoBarrido b = EjecutarBarrido(plan, grilla);
  ASSERT_FALSE(b.Tabla.HayFallidos());

  std::optional<TCaso> elegido;
  if (d.Busqueda.Elegido) {
    const TCasoDimensionado& c = d.Busqueda.Evaluados[*d.Busqueda.Elegido].Caso;
    elegido = TCaso{c.NPaneles, c.Capacidad};
  }
  EXPECT_EQ(elegido, RespuestaDeLaGrilla(plan, b, p.objetivo));

  // Each case the search ran is the grid's case, to the bit: the same random
  // streams whatever the batch or the thread.
  const std::size_t columnas = ValoresDeVariable(p.capacidades).size();
  for (std::size_t k = 0; k < d.Busqueda.Evaluaciones(); ++k) {
    const TCasoDimensionado& c = d.Busqueda.Evaluados[k].Caso;
    EXPECT_EQ(d.Resultados[k], b.Resultados[c.IndicePaneles * columnas + c.IndiceCapacidad])
        << c.NPaneles << " × " << c.Capacidad;
  }
  // The search never runs a case twice, and for the size without the
  // fallback runs less than the grid (for the cost, a loose lower bound may
  // leave it every case to run).
  EXPECT_LE(d.Busqueda.Evaluaciones(), plan.Casos());
  if (!d.Busqueda.GrillaCompleta && p.objetivo == TObjetivoDimensionado::Tamano) {
    EXPECT_LT(d.Busqueda.Evaluaciones(), plan.Casos());
  }
  // dimensionado.csv's rows: one per study run, the sweep's columns.
  const TTablaBarrido tabla = d.Tabla();
  EXPECT_EQ(tabla.Filas, d.Busqueda.Evaluaciones());
  EXPECT_EQ(tabla.Columnas.size(), b.Tabla.Columnas.size());
}

INSTANTIATE_TEST_SUITE_P(Escenarios, DimensionadoEstudio, ::testing::ValuesIn(kEscenarios),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The cost objective needs prices; a raised stop flag ends the search
// cancelled, with no case chosen.
TEST(DimensionadoEstudioCasos, SinPreciosYCancelado) {
  TOpcionesDimensionadoEstudio opciones;
  opciones.CarpetaDatos = ALBOR_DATOS;
  opciones.Hilos = 2;
  opciones.Objetivo = TObjetivoDimensionado::Costo;
  Escenario e;
  e.FijarAniosASimular(5);
  const TVariableBarrido paneles{"NPaneles", 1, 3, 1};
  const TVariableBarrido capacidades{"Capacidad", 50, 150, 50};
  try {
    EjecutarDimensionado(e, paneles, capacidades, opciones);
    ADD_FAILURE() << "sin precios no hay objetivo costo";
  } catch (const ErrorAlbor& error) {
    EXPECT_EQ(std::string(error.what()),
              "El objetivo costo necesita precios: dé PrecioPanel, PrecioBateriaKWh u otro "
              "precio distinto de 0 (o use el objetivo tamano)");
  }

  std::atomic<bool> parada{false};
  opciones.Objetivo = TObjetivoDimensionado::Tamano;
  opciones.Parada = &parada;
  // Raised once the first case is done: the search stops before the next batch.
  opciones.Progreso = [&parada](std::size_t) { parada.store(true); };
  const TDimensionadoEstudio d = EjecutarDimensionado(e, paneles, capacidades, opciones);
  EXPECT_TRUE(d.Busqueda.Cancelado);
  EXPECT_FALSE(d.Busqueda.Elegido);
  EXPECT_LT(d.Busqueda.Evaluaciones(), 9u);
}

}  // namespace
}  // namespace albor
