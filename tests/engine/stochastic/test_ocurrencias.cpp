#include "stochastic/ocurrencias.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "comun/errores.h"
#include "numeric/errores.h"

namespace albor {
namespace {

std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> lineas;
  std::istringstream entrada(texto);
  for (std::string linea; std::getline(entrada, linea);) lineas.push_back(linea);
  return lineas;
}

TEST(TOcurrencias, Colocacion) {
  TOcurrencias o(100, 0, 50);
  EXPECT_EQ(o.ddx(), 0.5);
  o.Registrar(0);      // class 1
  o.Registrar(49.99);  // class 100
  o.Registrar(50);     // at the upper end: Mayores
  o.Registrar(-0.01);  // Menores
  EXPECT_EQ(o.Conteo(1), 1u);
  EXPECT_EQ(o.Conteo(100), 1u);
  EXPECT_EQ(o.Mayores(), 1u);
  EXPECT_EQ(o.Menores(), 1u);
  EXPECT_EQ(o.Total(), 4u);
  EXPECT_EQ(o.Probabilidad(0), 0.25);
  EXPECT_EQ(o.Probabilidad(1), 0.25);
  EXPECT_EQ(o.Probabilidad(50), 0.0);
  EXPECT_EQ(o.Probabilidad(100), 0.25);
  EXPECT_EQ(o.Probabilidad(101), 0.25);
}

TEST(TOcurrencias, LimpiarDejaTodoACero) {
  TOcurrencias o(10, 0, 1);
  for (const double x : {-1.0, 0.05, 0.55, 0.95, 3.0}) o.Registrar(x);
  o.Limpiar();
  EXPECT_EQ(o.Total(), 0u);
  EXPECT_EQ(o.Mayores(), 0u);
  EXPECT_EQ(o.Menores(), 0u);
  for (int32_t k = 1; k <= 10; ++k) EXPECT_EQ(o.Conteo(k), 0u) << k;
}

TEST(TOcurrencias, RangosEIndices) {
  for (const int32_t n : {0, -1, 10001}) {
    try {
      TOcurrencias o(n, 0, 1);
      ADD_FAILURE() << n;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
      EXPECT_EQ(std::string(e.what()),
                "TOcurrencias.Create: N fuera de rango 1..10000: " + std::to_string(n));
    }
  }
  EXPECT_NO_THROW(TOcurrencias(10000, 0, 1));
  TOcurrencias o(3, 0, 3);
  EXPECT_ERROR_ALBOR("TOcurrencias.Probabilidad: no hay valores registrados",
                     o.Probabilidad(1));  // nothing counted yet
  o.Registrar(1);
  for (const int32_t k : {-1, 5}) {
    try {
      o.Probabilidad(k);
      ADD_FAILURE() << k;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
    }
  }
  EXPECT_ERROR_ALBOR("TOcurrencias.Registrar: valor no numérico (NaN)",
                     o.Registrar(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(o.Total(), 1u);
}

// An empty range has no class width, yet values still sort by the bounds.
TEST(TOcurrencias, RangoVacio) {
  TOcurrencias o(4, 2, 2);
  o.Registrar(1);
  o.Registrar(2);
  o.Registrar(9);
  EXPECT_EQ(o.Menores(), 1u);
  EXPECT_EQ(o.Mayores(), 2u);
}

TEST(TOcurrencias, TablaEscrita) {
  TOcurrencias o(4, 0, 2);
  for (const double x : {-1.0, 0.1, 0.7, 0.8, 5.0}) o.Registrar(x);
  std::ostringstream comas, tabs;
  o.EscribirComas(comas);
  o.EscribirTabs(tabs);
  // Midpoints x1 + (k − ½)·ddx for k = 0..5 with ddx = 0.5.
  const std::vector<std::string> esperadas = {
      "    -0.25000,     0.20000", "     0.25000,     0.20000", "     0.75000,     0.40000",
      "     1.25000,     0.00000", "     1.75000,     0.00000", "     2.25000,     0.20000"};
  EXPECT_EQ(Lineas(comas.str()), esperadas);
  std::vector<std::string> conTabs = esperadas;
  for (auto& l : conTabs) l[12] = '\t';
  EXPECT_EQ(Lineas(tabs.str()), conTabs);
}

TEST(TOcurrencias, TablaDeNMasDosLineas) {
  TOcurrencias o(100, 0, 50);
  o.Registrar(10);
  std::ostringstream comas;
  o.EscribirComas(comas);
  const auto lineas = Lineas(comas.str());
  ASSERT_EQ(lineas.size(), 102u);
  EXPECT_EQ(lineas.front(), "    -0.25000,     0.00000");
  EXPECT_EQ(lineas.back(), "    50.25000,     0.00000");
  EXPECT_EQ(lineas[21], "    10.25000,     1.00000");
}

TEST(TOcurrencias, Print) {
  TOcurrencias o(2, 0, 31.7);
  o.Registrar(1);
  o.Registrar(20);
  o.Registrar(40);
  o.Registrar(-3);
  std::ostringstream salida;
  o.print(salida);
  const std::vector<std::string> esperadas = {"TOcurrencias.print...............",
                                              " Mayores: 1",
                                              " Menores: 1",
                                              " Total: 4",
                                              " x1:  0.00000000000000E+0000",
                                              " dx:  3.17000000000000E+0001",
                                              " ddx:  1.58500000000000E+0001",
                                              " NPDiv: 2",
                                              "-----",
                                              "      7.9250,  0.250000",
                                              "     23.7750,  0.250000",
                                              "......."};
  EXPECT_EQ(Lineas(salida.str()), esperadas);
  // The stream's own format is left as it was.
  salida.str("");
  salida << 0.5;
  EXPECT_EQ(salida.str(), "0.5");
}

TEST(TOcurrencias, PrintDeRealesNegativosYPequenos) {
  TOcurrencias o(1, -0.001, 0.0);
  o.Registrar(-0.0005);
  std::ostringstream salida;
  o.print(salida);
  const auto lineas = Lineas(salida.str());
  ASSERT_GE(lineas.size(), 7u);
  EXPECT_EQ(lineas[4], " x1: -1.00000000000000E-0003");
  EXPECT_EQ(lineas[5], " dx:  1.00000000000000E-0003");
}

}  // namespace
}  // namespace albor
