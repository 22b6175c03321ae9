// Noise sources over rn01.dat, the 6-byte reals and grid of mat12.dat, and
// the monthly site factors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "accesorios.h"
#include "comun/errores.h"
#include "comun/hijos.h"
#include "numeric/errores.h"
#include "solar/fuentesruido.h"
#include "stochastic/fddp.h"

namespace albor {
namespace {

using pruebas::CarpetaTemporal;

TEST(Real48, Valores) {
  const std::array<unsigned char, 6> uno{129, 0, 0, 0, 0, 0};
  const std::array<unsigned char, 6> dos{130, 0, 0, 0, 0, 0};
  const std::array<unsigned char, 6> cero{0, 0xFF, 0x12, 0x34, 0x56, 0xFF};
  const std::array<unsigned char, 6> menosTresMedios{129, 0, 0, 0, 0, 0xC0};  // top fraction bit
  const std::array<unsigned char, 6> minimaFraccion{129, 1, 0, 0, 0, 0};
  EXPECT_EQ(Real48ADoble(uno.data()), 1.0);
  EXPECT_EQ(Real48ADoble(dos.data()), 2.0);
  EXPECT_EQ(Real48ADoble(cero.data()), 0.0);
  EXPECT_EQ(Real48ADoble(menosTresMedios.data()), -1.5);
  EXPECT_EQ(Real48ADoble(minimaFraccion.data()), 1.0 + std::ldexp(1.0, -39));
  EXPECT_NEAR(Real48ADoble(pruebas::Real48(6.79).data()), 6.79, std::ldexp(1.0, -37));
}

// Nearest node, ties upward, clamped to 1..21.
TEST(Grilla, Indices) {
  for (const auto& [x, i] : {std::pair{31.7, 8},
                             {31.875, 9},
                             {29.0, 1},
                             {40.0, 21},
                             {34.25, 18},
                             {30.0, 1},
                             {35.0, 21}}) {
    EXPECT_EQ(IndiceLatitud(x), i) << x;
  }
  for (const auto& [x, j] : {std::pair{56.0, 11}, {57.75, 18}, {53.5, 1}, {50.0, 1}, {60.0, 21}}) {
    EXPECT_EQ(IndiceLongitud(x), j) << x;
  }
  EXPECT_ERROR_ALBOR("IndiceLatitud: latitud no numérica", IndiceLatitud(std::nan("")));
}

class PruebaFactores : public ::testing::Test {
 protected:
  void SetUp() override { factores.FijarDirectorios(datos.ruta(), trabajo.ruta()); }
  CarpetaTemporal datos;
  CarpetaTemporal trabajo;
  FactoresSitio factores;
};

// Cell value m + i / 100 + j / 10000 identifies month and node.
double Celda(int m, int i, int j) { return m + i / 100.0 + j / 10000.0; }

TEST_F(PruebaFactores, CocienteSitioSobreReferencia) {
  pruebas::EscribirMat12(datos / "mat12.dat", Celda);
  factores.CalcularFactoresMensuales(57.75, 34.25, 56.0, 31.7);
  for (int m = 1; m <= 12; ++m) {
    // Site node (8, 11), reference node (18, 18); 6-byte reals hold 40 bits.
    EXPECT_NEAR(factores.FactorMensual(m), Celda(m, 8, 11) / Celda(m, 18, 18), 1e-11) << m;
  }
  factores.CalcularFactoresMensuales(57.75, 34.25, 57.75, 34.25);
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(factores.FactorMensual(m), 1.0);
  EXPECT_ERROR_ALBOR("FactorMensual: mes fuera de 1..12", factores.FactorMensual(0));
  EXPECT_ERROR_ALBOR("FactorMensual: mes fuera de 1..12", factores.FactorMensual(13));
}

TEST_F(PruebaFactores, Mat12EnElDirectorioDeTrabajo) {
  pruebas::EscribirMat12(trabajo / "Mat12.dat",
                         [](int m, int i, int) { return i == 18 ? 2.0 : m; });
  factores.CalcularFactoresMensuales(57.75, 34.25, 56.0, 31.7);
  EXPECT_EQ(factores.FactorMensual(5), 2.5);
}

TEST_F(PruebaFactores, Errores) {
  try {
    factores.CalcularFactoresMensuales(57.75, 34.25, 56.0, 31.7);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), "ERROR:  No encuentro MAT12.DAT");
  }
  // A zero reference cell would divide by zero.
  pruebas::EscribirMat12(datos / "mat12.dat", [](int m, int i, int j) {
    return m == 4 && i == 18 && j == 18 ? 0.0 : 1.0;
  });
  try {
    factores.CalcularFactoresMensuales(57.75, 34.25, 56.0, 31.7);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::DivisionPorCero);
    EXPECT_STREQ(e.what(),
                 "mat12.dat: la celda de referencia (18, 18) del mes 4 vale 0; el factor del sitio "
                 "sería una división por cero");
  }
  // Eleven months only: the twelfth record lies past the end.
  pruebas::EscribirMat12(datos / "mat12.dat", Celda, 11);
  factores.FactoresMensuales.fill(7);
  try {
    factores.CalcularFactoresMensuales(57.75, 34.25, 56.0, 31.7);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::EntradaSalida);
    EXPECT_EQ(std::string(e.what()),
              "El archivo '" + (datos / "mat12.dat") + "' termina antes del registro del mes 12");
  }
  EXPECT_EQ(factores.FactorMensual(1), 7);  // a failed computation leaves the factors alone
}

// A series of one sample always gives code · step + base.
TEST(Ruido, UnaMuestra) {
  CarpetaTemporal datos;
  pruebas::EscribirRn01(datos.ruta(), -1.0L, 0.0078125L, 1, {100});
  ContextoAleatorio azar;
  TFDREAV ruido(azar, datos.ruta(), 3);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ruido.Muestrear(), -1.0 + 100 * 0.0078125);
}

// code · step + base is formed in 80-bit precision and rounded once: with
// base = 1 + 2⁻⁵³ (a tie in doubles) and step 2⁻⁶² the sum lies just above
// the tie and rounds up; a base rounded to a double first would give 1.
TEST(Ruido, PrecisionExtendida) {
  CarpetaTemporal datos;
  pruebas::EscribirRn01(datos.ruta(), 1.0L + std::ldexp(1.0L, -53), std::ldexp(1.0L, -62), 1, {1});
  ContextoAleatorio azar;
  TFDREAV ruido(azar, datos.ruta(), 3);
  EXPECT_EQ(ruido.Muestrear(), 1.0 + std::ldexp(1.0, -52));
}

// Runs of three start at SorteoEntero(N) + 1 and continue around the ring:
// from N − 1 they give samples N − 1, N, 1.
TEST(Ruido, TiradaQueDaLaVuelta) {
  CarpetaTemporal datos;
  constexpr int32_t N = 5;
  pruebas::EscribirRn01(datos.ruta(), 0.0L, 1.0L, N, {1, 2, 3, 4, 5});
  ContextoAleatorio azar;
  // The first seed whose first draw starts the run at N − 1.
  for (uint32_t s = 1;; ++s) {
    ContextoAleatorio prueba;
    prueba.SemillaEntera = s;
    if (SorteoEntero(prueba, N) + 1 == N - 1) {
      azar.SemillaEntera = s;
      break;
    }
  }
  TFDREAV ruido(azar, datos.ruta(), 3);
  EXPECT_EQ(ruido.Muestrear(), 4);
  EXPECT_EQ(ruido.Muestrear(), 5);
  EXPECT_EQ(ruido.Muestrear(), 1);
  ContextoAleatorio espejo;
  espejo.SemillaEntera = azar.SemillaEntera;
  const int32_t inicio = SorteoEntero(espejo, N) + 1;  // the next run
  EXPECT_EQ(ruido.Muestrear(), inicio);
  EXPECT_EQ(azar.SemillaEntera, espejo.SemillaEntera);
}

TEST(Ruido, BaseMuestrearEsSorteoReal) {
  ContextoAleatorio azar, espejo;
  azar.SemillaEntera = espejo.SemillaEntera = 31;
  TFuenteDeRuido ruido(azar);
  EXPECT_EQ(ruido.Muestrear(), SorteoReal(espejo));
  EXPECT_EQ(ruido.Muestrear(), SorteoReal(espejo));
}

TEST(Ruido, ArchivosDefectuosos) {
  struct Caso {
    const char* que;
    std::function<void(const std::string&)> escribir;
    std::string mensaje;
  };
  const std::vector<Caso> casos{
      {"falta", [](const std::string&) {}, "No puedo encontrar el archivo rn01.dat"},
      {"más corto que lo que anuncia",
       [](const std::string& d) {
         pruebas::EscribirRn01(d, 0, 1, 10, {1, 2, 3, 4, 5});
       },
       "El archivo rn01.dat anuncia 10 muestras y trae 5"},
      {"cabecera incompleta",
       [](const std::string& d) {
         pruebas::EscribirBytes(d + "/rn01.dat", std::vector<unsigned char>(20));
       },
       "El archivo rn01.dat tiene 20 bytes, menos que su cabecera de 24"},
      {"ninguna muestra", [](const std::string& d) { pruebas::EscribirRn01(d, 0, 1, 0, {}); },
       "El archivo rn01.dat anuncia 0 muestras; deben ser de 1 a 10000"},
      {"más de 10000",
       [](const std::string& d) {
         pruebas::EscribirRn01(d, 0, 1, 10001, std::vector<unsigned char>(10001));
       },
       "El archivo rn01.dat anuncia 10001 muestras; deben ser de 1 a 10000"},
  };
  for (const auto& c : casos) {
    CarpetaTemporal datos;
    c.escribir(datos.ruta());
    ContextoAleatorio azar;
    try {
      TFDREAV ruido(azar, datos.ruta(), 3);
      ADD_FAILURE() << c.que;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(std::string(e.what()), c.mensaje) << c.que;
    }
  }
}

// Only the header and at most 10000 codes are read: a 4 GB rn01.dat (sparse,
// its codes all 0) builds the source in a child limited to 512 MB.
TEST(Ruido, ArchivoEnormeNoSeLeeEntero) {
  constexpr std::size_t limite = 512u << 20;
  CarpetaTemporal datos;
  pruebas::EscribirRn01(datos.ruta(), 2.5L, 1, 10, std::vector<unsigned char>(10));
  std::filesystem::resize_file(datos / "rn01.dat", 4ull << 30);
  const auto destino = pruebas::EnHijoConMemoriaLimitada(
      [&] {
        ContextoAleatorio azar;
        TFDREAV ruido(azar, datos.ruta(), 3);
        return ruido.Muestrear() == 2.5 ? 0 : 1;
      },
      limite);
  EXPECT_TRUE(destino.salio && destino.estado == 0) << destino.estado << " " << destino.senal;
  EXPECT_LT(destino.picoKiB, static_cast<long>(limite / 1024));
}

}  // namespace
}  // namespace albor
