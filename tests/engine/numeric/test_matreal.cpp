/*
 * Tests for the real vector and matrix helpers: machine epsilon and the near-zero test built on
 * it, swapping, and element access in TVectR and TMatR. A TVectR of size n accepts indices 0..n,
 * but element 0 is left out of sums, zeroing and printing. A TMatR has rows 1..n, each holding a
 * TVectR, so a bad column is reported by that vector's own range check.
 */
#include "numeric/matreal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "comun/errores.h"
#include "numeric/errores.h"

namespace albor {
namespace {

TEST(Epsilon, EsDosALaMenosCincuentaYDos) {
  // Compared exactly: CalcularEpsilon must produce this very double, not a close one.
  EXPECT_EQ(EpsilonMaquina, 2.220446049250313e-16);
  EXPECT_EQ(CalcularEpsilon(), EpsilonMaquina);
}

TEST(Epsilon, EsCasiCero) {
  struct Caso {
    double x;
    bool esperado;
  };
  // Below epsilon in magnitude counts as zero; a NaN does too.
  const Caso casos[] = {{1e-16, true},   {-1e-16, true}, {3e-16, false},
                        {-3e-16, false}, {0.0, true},    {std::nan(""), true}};
  for (const auto& c : casos) EXPECT_EQ(EsCasiCero(c.x), c.esperado) << c.x;
}

TEST(Intercambiar, CambiaLosDosValores) {
  double a = 1.5, b = -2.0;
  Intercambiar(a, b);
  EXPECT_EQ(a, -2.0);
  EXPECT_EQ(b, 1.5);
}

TEST(TVectR, SumaDeCuadradosYPonerACero) {
  TVectR v(3);
  EXPECT_EQ(v.SumaDeCuadrados(), 0.0);
  v.FijarValor(1, 1);
  v.FijarValor(2, 2);
  v.FijarValor(3, 2);
  v.FijarValor(0, 7);  // element 0 is outside every operation of the class
  // 1² + 2² + 2² = 9; the 7 stored in element 0 adds nothing.
  EXPECT_EQ(v.SumaDeCuadrados(), 9.0);
  v.PonerACero();
  EXPECT_EQ(v.SumaDeCuadrados(), 0.0);
  EXPECT_EQ(v.Valor(0), 7.0);
}

TEST(TVectR, IndiceFueraDeRangoEsErrorDeRango) {
  TVectR v(3);
  // -1 and 4 lie just outside 0..3, the range a vector of size 3 reports.
  for (int i : {-1, 4}) {
    try {
      v.Valor(i);
      FAIL() << i;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
      // Informe puts the error class's name before the same text that what() gives.
      EXPECT_EQ(e.Informe(),
                "ERangeError: TVectR: índice " + std::to_string(i) + " fuera de rango 0..3");
    }
    EXPECT_ERROR_ALBOR("TVectR: índice " + std::to_string(i) + " fuera de rango 0..3",
                       v.FijarValor(i, 1.0));
  }
}

TEST(TVectR, PrintEscribeCuatroLineas) {
  TVectR v(2);
  v.FijarValor(1, 1.5);
  v.FijarValor(2, -2);
  std::ostringstream salida;
  v.print(salida);
  // Only elements 1 and 2 are printed, each with four decimals, between a start line and an end
  // line.
  EXPECT_EQ(salida.str(),
            " TVectR.print.inicio\n"
            " N:      1 :       1.5000\n"
            " N:      2 :      -2.0000\n"
            " TVectR.print.fin\n");
}

TEST(TMatR, FijarValorCambiaSoloEseElemento) {
  TMatR m(2, 3);
  EXPECT_EQ(m.Valor(2, 3), 0.0);
  m.FijarValor(1, 1, 5);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(m.Valor(i, j), (i == 1 && j == 1) ? 5.0 : 0.0);
  m.PonerACero();
  EXPECT_EQ(m.Valor(1, 1), 0.0);
}

TEST(TMatR, FilaOColumnaFueraDeRango) {
  TMatR m(2, 3);
  EXPECT_ERROR_ALBOR("TMatR: fila 0 fuera de rango 1..2", m.Valor(0, 1));  // row 0 holds no vector
  EXPECT_ERROR_ALBOR("TMatR: fila 3 fuera de rango 1..2", m.Valor(3, 1));
  // Column 4 passes the row check and then fails in row 1's TVectR, so the message names TVectR.
  EXPECT_ERROR_ALBOR("TVectR: índice 4 fuera de rango 0..3", m.Valor(1, 4));
  EXPECT_ERROR_ALBOR("TMatR: fila -1 fuera de rango 1..2", m.FijarValor(-1, 1, 0.0));
}

}  // namespace
}  // namespace albor
