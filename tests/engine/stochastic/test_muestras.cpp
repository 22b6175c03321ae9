#include "stochastic/muestras.h"

#include <gtest/gtest.h>

#include <vector>

#include "comun/errores.h"
#include "numeric/errores.h"

namespace albor {
namespace {

// The quantile interpolates between order statistics: h = (n − 1)·p.
TEST(Muestras, CuantilesYMedia) {
  struct Caso {
    const char* pregunta;
    std::vector<double> x;
    double p;
    double esperado;
  };
  const Caso casos[] = {
      {"one sample is every quantile", {7.5}, 0.9, 7.5},
      {"one sample, p = 0", {7.5}, 0.0, 7.5},
      // n = 2: h = 0.9, 0.1 of the way back from the larger.
      {"two samples, p = 0.9", {10, 0}, 0.9, 9.0},
      {"two samples, p = 0.1", {10, 0}, 0.1, 1.0},
      // n = 4, sorted 1 2 4 8: h = 2.7 → 4 + 0.7·4 = 6.8; h = 0.3 → 1.3.
      {"four samples, p = 0.9", {8, 1, 4, 2}, 0.9, 6.8},
      {"four samples, p = 0.1", {8, 1, 4, 2}, 0.1, 1.3},
      {"four samples, p = 1 takes the largest", {8, 1, 4, 2}, 1.0, 8.0},
      {"four samples, p = 0 takes the smallest", {8, 1, 4, 2}, 0.0, 1.0},
      // Ties: 3 3 3 5: h = 2.7 → 3 + 0.7·2 = 4.4; h = 1.5 → 3.
      {"ties, p = 0.9", {3, 5, 3, 3}, 0.9, 4.4},
      {"ties, p = 0.5", {3, 5, 3, 3}, 0.5, 3.0},
  };
  for (const auto& c : casos) {
    EXPECT_NEAR(CuantilDeMuestras(c.x, c.p), c.esperado, 1e-12) << c.pregunta;
  }
  // The mean adds the samples in their order: 0.1 + 0.2 + 0.3 in doubles is
  // 0.6000000000000001, divided by 3.
  const std::vector<double> x = {0.1, 0.2, 0.3};
  EXPECT_EQ(MediaDeMuestras(x), (0.1 + 0.2 + 0.3) / 3);
  EXPECT_NE(MediaDeMuestras(x), (0.3 + 0.2 + 0.1) / 3);
}

TEST(Muestras, SinMuestrasOConPFueraDeRango) {
  EXPECT_ERROR_ALBOR("MediaDeMuestras: no hay muestras", MediaDeMuestras({}));
  EXPECT_ERROR_ALBOR("CuantilDeMuestras: no hay muestras", CuantilDeMuestras({}, 0.5));
  const std::vector<double> x = {1, 2};
  EXPECT_ERROR_ALBOR("CuantilDeMuestras: p fuera de rango 0..1", CuantilDeMuestras(x, 1.5));
  EXPECT_ERROR_ALBOR("CuantilDeMuestras: p fuera de rango 0..1", CuantilDeMuestras(x, -0.1));
}

}  // namespace
}  // namespace albor
