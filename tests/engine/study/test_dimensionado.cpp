#include "study/dimensionado.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "numeric/errores.h"

namespace albor {
namespace {

// A synthetic scenario on index cells: its verdict, deficit and cost.
using TOraculo = std::function<TEvaluacionCaso(std::size_t i, std::size_t j)>;

struct Caso {
  std::string nombre;
  std::size_t filas, columnas;
  TOraculo oraculo;
  bool monotono;          // verdicts and costs never get worse with a larger case
  bool completa = false;  // the search must see the violation and scan the grid
};

// The staircase with row i meeting the criterion from column borde[i] on.
TOraculo Escalera(std::vector<std::size_t> borde, std::function<double(double, double)> costo) {
  return [borde, costo](std::size_t i, std::size_t j) {
    TEvaluacionCaso e;
    e.Cumple = j >= borde[i];
    e.DeficitP90 = e.Cumple ? 0 : double(borde[i] - j);
    if (costo) e.Costo = costo(double(i), double(j));
    return e;
  };
}

// An oracle with some cells' verdicts flipped.
TOraculo ConHuecos(TOraculo base, std::set<std::pair<std::size_t, std::size_t>> huecos) {
  return [base, huecos](std::size_t i, std::size_t j) {
    TEvaluacionCaso e = base(i, j);
    if (huecos.count({i, j})) e.Cumple = !e.Cumple;
    return e;
  };
}

std::vector<std::size_t> Constante(std::size_t n, std::size_t v) {
  return std::vector<std::size_t>(n, v);
}

// A random non-increasing edge over n rows of m columns.
std::vector<std::size_t> BordeAlAzar(unsigned semilla, std::size_t n, std::size_t m) {
  std::mt19937 g(semilla);
  std::vector<std::size_t> b(n);
  std::size_t v = m;
  for (std::size_t i = 0; i < n; ++i) {
    if (g() % 3 == 0) v -= std::min<std::size_t>(v, g() % 6);
    b[i] = v;
  }
  return b;
}

std::vector<double> Eje(std::size_t n, double desde, double paso) {
  std::vector<double> v;
  for (std::size_t k = 0; k < n; ++k) v.push_back(desde + paso * double(k));
  return v;
}

// The grid's answer by brute force: the cheapest case that meets the
// criterion, the fewest panels then the smallest capacity on a tie (or
// without costs).
std::optional<std::pair<std::size_t, std::size_t>> Fuerza(const Caso& c) {
  std::optional<std::pair<std::size_t, std::size_t>> mejor;
  double costoMejor = 0;
  for (std::size_t i = 0; i < c.filas; ++i) {
    for (std::size_t j = 0; j < c.columnas; ++j) {
      const TEvaluacionCaso e = c.oraculo(i, j);
      if (!e.Cumple) continue;
      const double costo = e.Costo.value_or(0);
      if (!mejor || costo < costoMejor) {
        mejor = {i, j};
        costoMejor = costo;
      }
    }
  }
  return mejor;
}

struct Corrida {
  TResultadoDimensionado r;
  std::optional<std::pair<std::size_t, std::size_t>> elegido;
};

// Runs the search, failing on a case evaluated twice, a batch above the
// limit, or a case whose values are not its indices'.
Corrida Buscar(const Caso& c, std::size_t lote,
               std::function<double(std::size_t, std::size_t)> cota = nullptr) {
  const std::vector<double> paneles = Eje(c.filas, 2, 2);
  const std::vector<double> capacidades = Eje(c.columnas, 50, 25);
  std::set<std::pair<std::size_t, std::size_t>> vistos;
  const auto evaluar = [&](const std::vector<TCasoDimensionado>& casos) {
    EXPECT_LE(casos.size(), lote) << c.nombre;
    std::vector<TEvaluacionCaso> salida;
    for (const TCasoDimensionado& k : casos) {
      EXPECT_TRUE(vistos.insert({k.IndicePaneles, k.IndiceCapacidad}).second)
          << c.nombre << ": evaluado dos veces " << k.IndicePaneles << "," << k.IndiceCapacidad;
      EXPECT_EQ(k.NPaneles, paneles.at(k.IndicePaneles));
      EXPECT_EQ(k.Capacidad, capacidades.at(k.IndiceCapacidad));
      salida.push_back(c.oraculo(k.IndicePaneles, k.IndiceCapacidad));
    }
    return salida;
  };
  TOpcionesDimensionado opciones;
  opciones.Lote = lote;
  if (cota) {
    opciones.CotaInferior = [&](const TCasoDimensionado& k) {
      return cota(k.IndicePaneles, k.IndiceCapacidad);
    };
  }
  Corrida corrida{BuscarDimensionado(paneles, capacidades, evaluar, opciones), std::nullopt};
  EXPECT_EQ(corrida.r.Evaluaciones(), vistos.size());
  if (corrida.r.Elegido) {
    const TCasoDimensionado& k = corrida.r.Evaluados.at(*corrida.r.Elegido).Caso;
    corrida.elegido = {k.IndicePaneles, k.IndiceCapacidad};
  }
  return corrida;
}

std::vector<Caso> Casos() {
  const auto porTamano = std::function<double(double, double)>();
  // Costs that grow with both: cheap panels, dear batteries, and the reverse.
  const auto panelesBaratos = [](double i, double j) { return 10 * i + 100 * j + 5; };
  const auto bateriasBaratas = [](double i, double j) { return 100 * i + 10 * j; };
  // Equal steps cost the same: every corner of a diagonal edge ties, and the
  // fewest panels must win.
  const auto empate = [](double i, double j) { return i + j; };
  // Only the corners count: a flat cost in panels with a jump in capacity.
  const auto escalon = [](double i, double j) { return 0.5 * i + (j >= 6 ? 1000 : 0); };
  const std::size_t n = 20;
  std::vector<Caso> casos = {
      {"diagonal por tamano", n, n, Escalera(BordeAlAzar(0, 0, 0), porTamano), true},
      {"diagonal", n, n, nullptr, true},
      {"vacia", n, n, Escalera(Constante(n, n), panelesBaratos), true},
      {"vacia por tamano", n, n, Escalera(Constante(n, n), porTamano), true},
      {"llena", n, n, Escalera(Constante(n, 0), bateriasBaratas), true},
      {"llena por tamano", n, n, Escalera(Constante(n, 0), porTamano), true},
      {"borde fijo en la columna 10", n, n, Escalera(Constante(n, 10), panelesBaratos), true},
      {"solo la esquina mayor", n, n, nullptr, true},
      {"salto a mitad de filas", n, n, nullptr, true},
      {"empates en la diagonal", n, n, nullptr, true},
      {"costo con escalon en capacidad", n, n, nullptr, true},
      {"una fila", 1, n, Escalera({7}, panelesBaratos), true},
      {"una columna", n, 1, Escalera(BordeAlAzar(0, 0, 0), porTamano), true},
      {"un caso que cumple", 1, 1, Escalera({0}, panelesBaratos), true},
      {"un caso que no cumple", 1, 1, Escalera({1}, porTamano), true},
  };
  // Filled in here, where the edges need the grid's size.
  std::vector<std::size_t> diagonal(n), esquina = Constante(n, n), salto(n), columna(n);
  for (std::size_t i = 0; i < n; ++i) {
    diagonal[i] = n - i;
    salto[i] = i < 10 ? n : 0;
    columna[i] = i < 13 ? 1 : 0;
  }
  esquina[n - 1] = n - 1;
  casos[0].oraculo = Escalera(diagonal, porTamano);
  casos[1].oraculo = Escalera(diagonal, bateriasBaratas);
  casos[7].oraculo = Escalera(esquina, panelesBaratos);
  casos[8].oraculo = Escalera(salto, bateriasBaratas);
  casos[9].oraculo = Escalera(diagonal, empate);
  casos[10].oraculo = Escalera(BordeAlAzar(7, n, n), escalon);
  casos[12].oraculo = Escalera(columna, porTamano);
  // Random staircases under each objective.
  for (unsigned semilla = 1; semilla <= 8; ++semilla) {
    const auto borde = BordeAlAzar(semilla, n, n);
    casos.push_back({"al azar " + std::to_string(semilla), n, n,
                     Escalera(borde, semilla % 3 == 0   ? porTamano
                                     : semilla % 3 == 1 ? std::function(panelesBaratos)
                                                        : std::function(bateriasBaratas)),
                     true});
  }
  // A scenario whose deficit curve has a smooth, hyperbola-like edge: the
  // panels and the bank trade against each other.
  casos.push_back({"hiperbola", n, n,
                   [](std::size_t i, std::size_t j) {
                     TEvaluacionCaso e;
                     e.DeficitP90 = 400.0 / double((i + 1) * (j + 1));
                     e.Cumple = e.DeficitP90 <= 5;
                     e.Costo = 30.0 * double(i) + 17.0 * double(j);
                     return e;
                   },
                   true});

  // Not monotone. A feasible hole on the answer's row, where the search
  // lands on it; a cheap feasible hole far from the edge, found only because
  // the answer's upper neighbour fails and so gives the scenario away; a row
  // that fails entirely amid rows that meet the criterion with a smaller
  // bank; a rebate that makes large systems cheaper than small ones.
  casos.push_back({"hueco que cumple junto al borde", n, n,
                   ConHuecos(Escalera(diagonal, porTamano), {{1, 18}}), false});
  casos.push_back({"huecos delatados por un vecino", n, n,
                   ConHuecos(Escalera(diagonal, porTamano), {{2, 19}, {0, 4}}), false, true});
  casos.push_back({"fila que no cumple", n, n,
                   [](std::size_t i, std::size_t j) {
                     TEvaluacionCaso e;
                     e.Cumple = i != 1 && j >= (i == 0 ? 12u : 8u);
                     e.Costo = 10 * double(i) + 100 * double(j);
                     return e;
                   },
                   false});
  casos.push_back(
      {"descuento por volumen", n, n,
       Escalera(diagonal, [](double i, double j) { return i + j - (i >= 17 ? 100 : 0); }), false,
       true});
  return casos;
}

// The question: does the search give the whole grid's answer, one case at a
// time and in batches, and does it evaluate at most a quarter of a monotone
// 20 × 20 grid when run one case at a time?
TEST(Dimensionado, DaLaRespuestaDeLaGrillaCompleta) {
  const std::vector<Caso> casos = Casos();
  ASSERT_GE(casos.size(), 20u);
  for (const Caso& c : casos) {
    const auto esperado = Fuerza(c);
    for (const std::size_t lote : {std::size_t{1}, std::size_t{3}}) {
      const Corrida corrida = Buscar(c, lote);
      EXPECT_EQ(corrida.elegido, esperado) << c.nombre << ", lote " << lote;
      EXPECT_FALSE(corrida.r.Cancelado);
      EXPECT_EQ(corrida.r.GrillaCompleta, c.completa) << c.nombre;
      if (c.completa) {
        EXPECT_EQ(corrida.r.Evaluaciones(), c.filas * c.columnas) << c.nombre;
      }
      if (c.monotono && lote == 1 && c.filas == 20 && c.columnas == 20) {
        EXPECT_LE(corrida.r.Evaluaciones(), 100u) << c.nombre;
      }
    }
  }
}

// A life-cycle cost need not grow with the system: a larger bank is
// replaced less often, more panels leave less energy unserved. Given a lower
// bound that does not need the study (here the part of the cost that grows),
// does the search still give the grid's answer without scanning it, also
// when that answer lies on no corner of the staircase?
TEST(Dimensionado, ConCotaInferiorElCostoPuedeBajarConElSistema) {
  const std::size_t n = 20;
  const std::vector<std::pair<std::string, std::function<double(double, double)>>> partes = {
      {"reemplazos", [](double, double j) { return 900 / (1 + j); }},
      {"energia no servida", [](double i, double) { return 2000 / (1 + i * i); }},
      {"ambos", [](double i, double j) { return 300 / (1 + j) + 700 / (1 + i); }},
  };
  const auto crece = [](double i, double j) { return 25 * i + 40 * j; };
  std::size_t fueraDeLasEsquinas = 0;
  for (const auto& [nombre, parte] : partes) {
    for (unsigned semilla = 11; semilla <= 16; ++semilla) {
      const std::vector<std::size_t> borde = BordeAlAzar(semilla, n, n);
      const Caso c{nombre + " " + std::to_string(semilla), n, n,
                   Escalera(borde, [&](double i, double j) { return crece(i, j) + parte(i, j); }),
                   true};
      const auto esperado = Fuerza(c);
      if (esperado) {
        const auto [i, j] = *esperado;
        if (j != borde[i] || (i > 0 && borde[i - 1] == j)) ++fueraDeLasEsquinas;
      }
      for (const std::size_t lote : {std::size_t{1}, std::size_t{4}}) {
        const Corrida corrida = Buscar(
            c, lote, [&](std::size_t i, std::size_t j) { return crece(double(i), double(j)); });
        EXPECT_EQ(corrida.elegido, esperado) << c.nombre << ", lote " << lote;
        EXPECT_FALSE(corrida.r.GrillaCompleta) << c.nombre;
        EXPECT_LT(corrida.r.Evaluaciones(), n * n) << c.nombre;
      }
    }
  }
  EXPECT_GT(fueraDeLasEsquinas, 0u) << "ningún caso pone a prueba la cota";
}

TEST(Dimensionado, CanceladaDevuelveLoEvaluadoSinElegir) {
  std::atomic<bool> cancelar = false;
  std::size_t llamadas = 0;
  const auto evaluar = [&](const std::vector<TCasoDimensionado>& casos) {
    if (++llamadas == 3) cancelar = true;
    EXPECT_LE(llamadas, 3u) << "evaluado tras cancelar";
    return std::vector<TEvaluacionCaso>(casos.size(), TEvaluacionCaso{true, 0, std::nullopt});
  };
  TOpcionesDimensionado opciones;
  opciones.Cancelar = &cancelar;
  const TResultadoDimensionado r =
      BuscarDimensionado(Eje(20, 1, 1), Eje(20, 100, 50), evaluar, opciones);
  EXPECT_TRUE(r.Cancelado);
  EXPECT_FALSE(r.Elegido);
  EXPECT_EQ(r.Evaluaciones(), 3u);
  EXPECT_EQ(llamadas, 3u);
}

TEST(Dimensionado, GrillaVaciaNoEvaluaNada) {
  const auto evaluar = [](const std::vector<TCasoDimensionado>&) {
    ADD_FAILURE() << "evaluado";
    return std::vector<TEvaluacionCaso>();
  };
  const TResultadoDimensionado r = BuscarDimensionado({}, Eje(5, 1, 1), evaluar);
  EXPECT_EQ(r.Evaluaciones(), 0u);
  EXPECT_FALSE(r.Elegido);
}

TEST(Dimensionado, RechazaEjesYEvaluacionesIncoherentes) {
  const auto uno = [](const std::vector<TCasoDimensionado>&) {
    return std::vector<TEvaluacionCaso>(1);
  };
  std::size_t llamadas = 0;
  const auto mezclado = [&](const std::vector<TCasoDimensionado>& casos) {
    std::vector<TEvaluacionCaso> e(casos.size());
    for (TEvaluacionCaso& x : e) {
      if (llamadas % 2 == 0) x.Costo = 1;
    }
    ++llamadas;
    return e;
  };
  const auto costoNaN = [](const std::vector<TCasoDimensionado>& casos) {
    return std::vector<TEvaluacionCaso>(casos.size(), TEvaluacionCaso{true, 0, NAN});
  };
  struct Rechazo {
    std::vector<double> paneles, capacidades;
    std::size_t lote;
    TEvaluadorDeCasos evaluar;
    std::string mensaje;
  };
  const std::vector<Rechazo> rechazos = {
      {{1, 1}, {10}, 1, uno, "BuscarDimensionado: valores de NPaneles no finitos o no crecientes"},
      {{1},
       {10, NAN},
       1,
       uno,
       "BuscarDimensionado: valores de Capacidad no finitos o no crecientes"},
      {{1}, {10}, 1, nullptr, "BuscarDimensionado: sin evaluador"},
      {{1, 2, 3}, {10, 20, 30}, 2, uno, "BuscarDimensionado: 1 evaluaciones para 2 casos"},
      {{1, 2, 3},
       {10, 20, 30},
       1,
       mezclado,
       "BuscarDimensionado: costo presente en unos casos y ausente en otros"},
      {{1}, {10}, 1, costoNaN, "BuscarDimensionado: costo no finito"},
  };
  for (const Rechazo& r : rechazos) {
    TOpcionesDimensionado opciones;
    opciones.Lote = r.lote;
    try {
      BuscarDimensionado(r.paneles, r.capacidades, r.evaluar, opciones);
      ADD_FAILURE() << "aceptado: " << r.mensaje;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(std::string(e.what()), r.mensaje);
    }
  }
}

}  // namespace
}  // namespace albor
