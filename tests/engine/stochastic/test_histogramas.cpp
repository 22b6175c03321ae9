#include "stochastic/histogramas.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "comun/errores.h"
#include "kernel/nucleo.h"
#include "kernel/seres.h"
#include "numeric/errores.h"

namespace albor {
namespace {

// Where a sample lands in 100 classes of 0.2 over [0, 20]: truncation toward
// zero sends −0.1 (−0.5 classes) to class 1, −0.3 (−1.5 classes) to class 0.
TEST(THistograma, Colocacion) {
  struct Caso {
    double x;
    int32_t clase;
  };
  const Caso casos[] = {{0, 1},
                        {19.99, 100},
                        {20, 101},
                        {-0.1, 1},
                        {-0.3, 0},
                        {0.2, 2},
                        {1e300, 101},
                        {-1e300, 0},
                        {std::numeric_limits<double>::infinity(), 101},
                        {-std::numeric_limits<double>::infinity(), 0}};
  for (const auto& c : casos) {
    THistograma h(100, 0, 20);
    h.Registrar(c.x);
    EXPECT_EQ(h.Conteo(c.clase), 1) << c.x;
    EXPECT_EQ(h.Probabilidad(c.clase), 1.0) << c.x;
    EXPECT_EQ(h.NTotal(), 1);
  }
}

TEST(THistograma, Vacio) {
  const THistograma h(100, 0, 20);
  for (int32_t k = 0; k <= 101; ++k) EXPECT_EQ(h.Probabilidad(k), 0.01) << k;
  // Σ 0.01 × (k − ½) × 0.2 for k = 0..101 = 0.002 × (5151 − 51).
  EXPECT_NEAR(h.ValorEsperado(), 10.2, 1e-12);
  EXPECT_NEAR(h.ProbabilidadAcumulada(101), 1.02, 1e-12);
}

TEST(THistograma, UnoDosTres) {
  THistograma h(10, 0, 10);
  for (const double x : {1.0, 2.0, 3.0}) h.Registrar(x);
  EXPECT_NEAR(h.ValorEsperado(), 2.5, 1e-12);  // midpoints 1.5, 2.5, 3.5
  EXPECT_NEAR(h.Cuantil(0.5), 2.5, 1e-12);
  EXPECT_NEAR(h.Cuantil(1), 4.0, 1e-12);
  EXPECT_NEAR(h.ProbabilidadAcumulada(3), 2.0 / 3, 1e-15);
}

// All samples in class k: Cuantil(p) = xMin + (k − 1 + p)·anchoClase.
TEST(THistograma, TodoEnUnaClase) {
  THistograma h(8, -2, 2);
  for (int i = 0; i < 7; ++i) h.Registrar(0.7);  // class 6, [0.5, 1)
  for (const double p : {0.1, 0.5, 0.9, 1.0}) {
    EXPECT_NEAR(h.Cuantil(p), -2 + (5 + p) * 0.5, 1e-12) << p;
  }
}

// Class 0 spans positions −1 to 0 and class N + 1 positions N to N + 1.
TEST(THistograma, ClasesDeLosExtremos) {
  THistograma h(4, 0, 4);
  h.Registrar(-5);
  h.Registrar(9);
  EXPECT_NEAR(h.PosicionDelCuantil(0.25), -0.5, 1e-12);
  EXPECT_NEAR(h.Cuantil(0.25), -0.5, 1e-12);
  EXPECT_NEAR(h.PosicionDelCuantil(0.75), 4.5, 1e-12);
  EXPECT_NEAR(h.ValorEsperado(), (-0.5 + 4.5) / 2, 1e-12);
}

// Ten fractions of 0.1 add up to 0.9999999999999999: the search for p = 1
// runs into the empty class N + 1, where there is nothing to interpolate.
TEST(THistograma, CuantilUnoConFraccionesQueNoSumanUno) {
  THistograma h(10, 0, 10);
  for (int i = 0; i < 10; ++i) h.Registrar(i + 0.5);
  EXPECT_LT(h.ProbabilidadAcumulada(11), 1.0);
  EXPECT_NEAR(h.Cuantil(0.9), 9.0, 1e-12);
  try {
    h.Cuantil(1);
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::DivisionPorCero);
  }
}

TEST(THistograma, Rechazos) {
  struct Caso {
    int32_t n;
    double xMin, xMax;
    std::string mensaje;
  };
  const std::string malN = "THistograma.Create: NClases fuera de rango 1..9999: ";
  const std::string malRango = "THistograma.Create: xMax debe ser mayor que xMin";
  const Caso casos[] = {{0, 0, 1, malN + "0"},
                        {-3, 0, 1, malN + "-3"},
                        {10000, 0, 1, malN + "10000"},
                        {10, 1, 1, malRango},
                        {10, 2, 1, malRango},
                        {10, 0, std::numeric_limits<double>::infinity(), malRango},
                        {10, std::numeric_limits<double>::quiet_NaN(), 1, malRango}};
  for (const auto& c : casos) {
    try {
      THistograma h(c.n, c.xMin, c.xMax);
      ADD_FAILURE() << c.mensaje;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
      EXPECT_EQ(std::string(e.what()), c.mensaje);
    }
  }
  EXPECT_NO_THROW(THistograma(9999, 0, 1));

  THistograma h(10, 0, 10);
  EXPECT_ERROR_ALBOR("THistograma.Probabilidad: clase 12 fuera de rango 0..11", h.Probabilidad(12));
  EXPECT_ERROR_ALBOR("THistograma.Probabilidad: clase -1 fuera de rango 0..11", h.Probabilidad(-1));
  EXPECT_ERROR_ALBOR("THistograma.PosicionDelCuantil: p fuera de rango (0, 1]",
                     h.PosicionDelCuantil(0));
  EXPECT_ERROR_ALBOR("THistograma.PosicionDelCuantil: p fuera de rango (0, 1]",
                     h.PosicionDelCuantil(1.5));
  try {
    h.Registrar(std::numeric_limits<double>::quiet_NaN());
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::OperacionInvalida);
  }
  EXPECT_EQ(h.NTotal(), 0);
}

// --- Evaluator ------------------------------------------------------------

// A Nucleo as during a run: dispatchers and an empty registry.
struct Corrida {
  Corrida() {
    nucleo.CrearDespachadores();
    nucleo.ReiniciarReloj();
    nucleo.ListaDeActores = std::make_unique<TListaRef<TActor>>();
  }
  Nucleo nucleo;
};

class EvaluadorConActores : public ::testing::Test {
 protected:
  void SetUp() override {
    a = std::make_unique<TActor>(corrida.nucleo, "A");
    b = std::make_unique<TActor>(corrida.nucleo, "B");
    Informar(*a, 5, 8, true);
    Informar(*a, 2, 3, true);
    Informar(*a, 7, 1, false);
    Informar(*a, 1, 4, false);
    Informar(*a, 100, 5, false);
    Informar(*b, 10, 8, true);
  }
  void TearDown() override {
    b.reset();
    a.reset();
  }
  static void Informar(TActor& actor, double cantidad, int nivel, bool deficit) {
    TFicha f(cantidad, static_cast<uint8_t>(nivel), &actor);
    if (deficit) {
      actor.DemandaNoAtendida(f);
    } else {
      actor.OfertaNoDespachada(f);
    }
  }

  Corrida corrida;
  std::unique_ptr<TActor> a, b;
};

// Sums over every actor and the level range, of one kind of total only.
TEST_F(EvaluadorConActores, Suma) {
  struct Caso {
    int32_t desde, hasta;
    bool deficit;
    double suma;
  };
  const Caso casos[] = {{8, 8, true, 15}, {1, 4, false, 8}, {1, 10, true, 17}, {1, 10, false, 108},
                        {9, 8, true, 0},  {4, 1, false, 0}, {9, 10, true, 0}};
  for (const auto& c : casos) {
    const TEvaluador e(corrida.nucleo, c.desde, c.hasta, c.deficit, 20, 10);
    EXPECT_EQ(e.Evaluar(), c.suma) << c.desde << ".." << c.hasta << " " << c.deficit;
  }
}

TEST_F(EvaluadorConActores, RegistrarYNivelesFueraDeRango) {
  TEvaluador e(corrida.nucleo, 8, 8, true, 20, 10);
  EXPECT_EQ(e.histograma().xMin(), 0.0);
  EXPECT_EQ(e.histograma().xMax(), 20.0);
  e.Registrar();  // 15 in classes of 2 → class 8
  EXPECT_EQ(e.histograma().Conteo(8), 1);
  EXPECT_EQ(e.histograma().NTotal(), 1);

  const TEvaluador malo(corrida.nucleo, 0, 1, false, 20, 10);
  try {
    malo.Evaluar();
    ADD_FAILURE();
  } catch (const ErrorAlbor& error) {
    EXPECT_EQ(error.Clase(), ClaseDeError::Rango);
  }
}

TEST(TEvaluador, SinActoresOFueraDeUnaCorrida) {
  Nucleo fuera;  // no registry
  const TEvaluador e(fuera, 1, 10, true, 20, 10);
  EXPECT_EQ(e.Evaluar(), 0.0);
  Corrida corrida;
  const TEvaluador vacio(corrida.nucleo, 1, 10, false, 20, 10);
  EXPECT_EQ(vacio.Evaluar(), 0.0);
}

}  // namespace
}  // namespace albor
