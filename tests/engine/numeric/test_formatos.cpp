#include "numeric/formatos.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <new>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>

#include "comun/errores.h"
#include "numeric/carpetas.h"
#include "numeric/duraciones.h"
#include "numeric/errores.h"
#include "numeric/textos.h"

namespace albor {
namespace {

// Halfway cases are chosen so that their double is exactly halfway (0.125,
// 2.5, 1000000000000005) or just below it (0.15 is 0.1499999999999999944...,
// 1.005 is 1.00499999999999989...): rounding must follow the exact binary
// value and go away from zero only on a true tie.

// Valid UTF-8 passes byte for byte; each byte that is not part of a
// well-formed sequence becomes U+FFFD, so what follows it is kept.
TEST(TextoUtf8Valido, TablaDeCasos) {
  const std::string r = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> casos[] = {
      {"", ""},
      {"/tmp/año/€/😀", "/tmp/año/€/😀"},
      {"/tmp/a\xF1o", "/tmp/a" + r + "o"},       // Latin-1 ñ
      {"\xC3", r},                               // cut at the end
      {"\xC3(", r + "("},                        // a lead without its continuation
      {"\x80x", r + "x"},                        // a lone continuation
      {"\xC0\xAF", r + r},                       // overlong "/"
      {"\xE0\x80\xAF", r + r + r},               // overlong, three bytes
      {"\xED\xA0\x80", r + r + r},               // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},       // beyond U+10FFFF
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF itself
      {"\xFF\xFE", r + r},
  };
  for (const auto& [entrada, esperado] : casos) {
    EXPECT_EQ(TextoUtf8Valido(entrada), esperado) << entrada;
  }
}

TEST(FormatoE, TablaDeCasos) {
  struct Caso {
    double x;
    const char* esperado;
  };
  const Caso casos[] = {
      {0.0, " 0.00000000000000E+0000"},
      {-0.0, " 0.00000000000000E+0000"},
      {31.7, " 3.17000000000000E+0001"},
      {0.001, " 1.00000000000000E-0003"},
      {-0.25, "-2.50000000000000E-0001"},
      {1.5, " 1.50000000000000E+0000"},
      {1.0 / 3.0, " 3.33333333333333E-0001"},
      {2.0 / 3.0, " 6.66666666666667E-0001"},
      // 16 digits ending in 5, exact in binary: the tie goes away from zero
      // (printf would give ...000E+15, to even).
      {1000000000000005.0, " 1.00000000000001E+0015"},
      {-1000000000000005.0, "-1.00000000000001E+0015"},
      // The largest double below 1 carries into the exponent.
      {0.99999999999999989, " 1.00000000000000E+0000"},
      {1e308, " 1.00000000000000E+0308"},
      {-1.7976931348623157e308, "-1.79769313486232E+0308"},
      // The smallest subnormal, 4.9406564584124654e-324.
      {5e-324, " 4.94065645841247E-0324"},
      {1.2e-3, " 1.20000000000000E-0003"},
  };
  for (const auto& c : casos) {
    const std::string texto = FormatoE(c.x);
    EXPECT_EQ(texto, c.esperado) << c.x;
    EXPECT_EQ(texto.size(), 23u) << c.x;
  }
}

TEST(FormatoW, TablaDeCasos) {
  struct Caso {
    double x;
    int w, d;
    const char* esperado;
  };
  const Caso casos[] = {
      {3.25, 6, 2, "  3.25"},
      {123456.7, 6, 2, "123456.70"},  // longer than w: never cut
      {-1.5, 6, 1, "  -1.5"},
      {0.125, 6, 2, "  0.13"},    // exact tie, away from zero
      {-0.125, 7, 2, "  -0.13"},  // and symmetric for negatives
      {2.5, 3, 0, "  3"},
      {3.5, 0, 0, "4"},
      {0.15, 0, 1, "0.1"},       // just below the tie in binary
      {1.005, 0, 2, "1.00"},     // likewise
      {-0.004, 6, 2, "  0.00"},  // a rounded negative zero has no sign
      {-0.0, 0, 1, "0.0"},
      {-0.4, 0, 0, "0"},
      {999.9996, 8, 3, "1000.000"},  // the carry adds a digit
      {1e20, 0, 0, "100000000000000000000"},
      {1e-5, 0, 3, "0.000"},
      {198.0, 12, 2, "      198.00"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormatoW(c.x, c.w, c.d), c.esperado) << c.x << " " << c.w << " " << c.d;
  }
}

TEST(FormatoF, RedondeaADecimalesYSoloPasaAExponenteConMasDePDigitosEnteros) {
  struct Caso {
    double x;
    int p, d;
    const char* esperado;
  };
  const Caso casos[] = {
      {181.5, 6, 1, "181.5"},
      {10.2, 6, 1, "10.2"},
      {198.0, 12, 2, "198.00"},
      {0.125, 6, 2, "0.13"},
      {-0.04, 6, 1, "0.0"},
      {0.000123, 6, 1, "0.0"},  // decimals, not significant digits, decide
      {123456.7, 6, 1, "123456.7"},
      {-123456.74, 6, 1, "-123456.7"},
      {1234567.0, 6, 1, "1.23457E+06"},
      {-1234567.0, 6, 1, "-1.23457E+06"},
      {999999.96, 6, 1, "1E+06"},  // rounds up to seven digits before the point
      {1.5e13, 12, 2, "1.5E+13"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormatoF(c.x, c.p, c.d), c.esperado) << c.x << " " << c.p << " " << c.d;
  }
}

TEST(FormatoFijo, PrecisionODecimalesLoQueDejeMenosDigitos) {
  struct Caso {
    double x;
    int precision, decimales;
    const char* esperado;
  };
  const Caso casos[] = {
      {181.5, 6, 2, "181.50"},
      {0.001, 6, 5, "0.00100"},
      {1200.0, 6, 0, "1200"},
      {31.7, 5, 1, "31.7"},
      {54.0, 5, 2, "54.00"},
      {-31.7, 9, 5, "-31.70000"},
      {56.0, 5, 1, "56.0"},
      // Six significant digits keep fewer than two decimals would; zeros fill.
      {12345.678, 6, 2, "12345.70"},
      {0.1234567, 6, 8, "0.12345700"},
      {0.125, 6, 2, "0.13"},
      {0.125, 2, 5, "0.13000"},
      {2.5, 6, 0, "3"},
      {-2.5, 6, 0, "-3"},
      {-0.001, 6, 2, "0.00"},
      {0.0, 6, 2, "0.00"},
      {99.96, 6, 1, "100.0"},
      // More than `precision` digits before the point: exponent notation.
      {1234567.0, 6, 2, "1.23457E+06"},
      {999999.7, 6, 0, "1E+06"},
      {1e7, 6, 1, "1E+07"},
      {-2.5e12, 6, 2, "-2.5E+12"},
      {1.5e-7, 6, 2, "0.00"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormatoFijo(c.x, c.precision, c.decimales), c.esperado)
        << c.x << " " << c.precision << " " << c.decimales;
  }
}

TEST(Formatos, NoEscribenNiNaNNiInfinitos) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const auto esOperacionInvalida = [](auto&& formatear) {
    try {
      formatear();
    } catch (const ErrorAlbor& e) {
      return e.Clase() == ClaseDeError::OperacionInvalida;
    }
    return false;
  };
  EXPECT_TRUE(esOperacionInvalida([&] { FormatoE(nan); }));
  EXPECT_TRUE(esOperacionInvalida([&] { FormatoW(inf, 6, 2); }));
  EXPECT_TRUE(esOperacionInvalida([&] { FormatoF(-inf, 6, 1); }));
  EXPECT_TRUE(esOperacionInvalida([&] { FormatoFijo(nan, 6, 2); }));
}

TEST(Formatos, CifrasFueraDeRangoSonErrores) {
  EXPECT_ERROR_ALBOR("Formato de número: precisión 0 o decimales 2 fuera de rango",
                     FormatoFijo(1.0, 0, 2));
  EXPECT_ERROR_ALBOR("Formato de número: precisión 6 o decimales -1 fuera de rango",
                     FormatoF(1.0, 6, -1));
  EXPECT_ERROR_ALBOR("Formato de número: precisión 1 o decimales -1 fuera de rango",
                     FormatoW(1.0, 6, -1));
}

// A global C++ locale with a decimal comma must not leak into the texts.
TEST(Formatos, ElPuntoDecimalNoDependeDeLaLocalidad) {
  struct Coma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  const std::locale anterior = std::locale::global(std::locale(std::locale::classic(), new Coma));
  const std::string w = FormatoW(3.25, 6, 2);
  const std::string e = FormatoE(31.7);
  const std::string f = FormatoFijo(181.5, 6, 2);
  std::locale::global(anterior);
  EXPECT_EQ(w, "  3.25");
  EXPECT_EQ(e, " 3.17000000000000E+0001");
  EXPECT_EQ(f, "181.50");
}

std::tm Momento(int anio, int mes, int dia, int h, int m, int s) {
  std::tm t{};
  t.tm_year = anio - 1900;
  t.tm_mon = mes - 1;
  t.tm_mday = dia;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  t.tm_wday = 3;
  t.tm_isdst = 0;
  return t;
}

TEST(TextoFechaHora, BarraComoSeparadorYHoraSoloSiNoEsMedianoche) {
  struct Caso {
    const char* fecha;
    const char* hora;
    std::tm momento;
    const char* esperado;
  };
  const Caso casos[] = {
      {"%d/%m/%Y", "%H:%M:%S", Momento(2026, 12, 16, 8, 5, 9), "16/12/2026 08:05:09"},
      {"%d.%m.%Y", "%H:%M:%S", Momento(2026, 12, 16, 8, 5, 9), "16/12/2026 08:05:09"},
      {"%Y-%m-%d", "%H:%M:%S", Momento(2026, 12, 16, 23, 59, 59), "2026/12/16 23:59:59"},
      {"%F", "%T", Momento(2026, 1, 2, 14, 0, 0), "2026/01/02 14:00:00"},
      {"%D", "%I:%M:%S %p", Momento(2026, 1, 2, 14, 0, 0), "01/02/26 02:00:00 PM"},
      // Only the time's fields decide; midnight leaves the blank out too.
      {"%d/%m/%Y", "%H:%M:%S", Momento(2026, 12, 16, 0, 0, 0), "16/12/2026"},
      {"%d/%m/%Y", "%H:%M:%S", Momento(2026, 12, 16, 0, 0, 1), "16/12/2026 00:00:01"},
      // The date separator only: the blank of a long date format stays.
      {"%d. %m. %Y", "%H.%M.%S", Momento(2026, 3, 4, 5, 6, 7), "04/ 03/ 2026 05.06.07"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoFechaHora(c.momento, {c.fecha, c.hora, "C"}), c.esperado) << c.fecha;
  }
}

TEST(TextoFechaHora, FormatosDelEntorno) {
  const char* previo = std::getenv("LC_ALL");
  const std::string guardado = previo != nullptr ? previo : "";
  setenv("LC_ALL", "C", 1);
  const TFormatosDeFechaHora f = FormatosRegionales();
  const std::string ahora = TextoFechaHoraActual();
  if (previo != nullptr) {
    setenv("LC_ALL", guardado.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  EXPECT_EQ(f.FechaCorta, "%m/%d/%y");
  EXPECT_EQ(f.HoraLarga, "%H:%M:%S");
  EXPECT_TRUE(std::regex_match(ahora, std::regex(R"(\d\d/\d\d/\d\d( \d\d:\d\d:\d\d)?)"))) << ahora;
}

TEST(ErrorDeEntradaSalida, TextosPorCodigo) {
  EXPECT_STREQ(ErrorDeEntradaSalida(ENOENT).what(), "Archivo no encontrado");
  EXPECT_STREQ(ErrorDeEntradaSalida(EACCES).what(), "Acceso denegado");
  EXPECT_STREQ(ErrorDeEntradaSalida(ENOSPC).what(), "Disco lleno");
  EXPECT_STREQ(ErrorDeEntradaSalida(EIO).what(),
               ("Error de entrada/salida " + std::to_string(EIO)).c_str());
  EXPECT_EQ(ErrorDeEntradaSalida(ENOENT).Clase(), ClaseDeError::EntradaSalida);
  EXPECT_STREQ(ErrorDeEntradaSalida(EFBIG).what(), "Archivo demasiado grande");
}

TEST(TextoDeFallo, CadaClaseDeExcepcion) {
  namespace fs = std::filesystem;
  const std::error_code noExiste(ENOENT, std::generic_category());
  EXPECT_EQ(TextoDeFallo(ErrorAlbor("x", ClaseDeError::Rango)), "x");
  EXPECT_EQ(TextoDeFallo(fs::filesystem_error("current_path", noExiste)),
            "No se pudo usar la carpeta de trabajo: no existe");
  EXPECT_EQ(TextoDeFallo(fs::filesystem_error("copy", fs::path("/a/b"), fs::path("/c"), noExiste)),
            "No se pudo usar '/a/b' y '/c': no existe");
  EXPECT_EQ(TextoDeFallo(std::bad_alloc()), "Memoria insuficiente para terminar la operación");
  EXPECT_EQ(TextoDeFallo(std::out_of_range("vector")), "Error inesperado: vector");
}

// Whole seconds rounded up, then minutes, then hours; a value that is not a
// wait (negative, not a number, endless) gives a text all the same.
TEST(TextoDeDuracion, SegundosMinutosYHoras) {
  const std::pair<double, const char*> casos[] = {
      {0, "0 s"},
      {12.2, "13 s"},
      {185, "3 min 5 s"},
      {7800, "2 h 10 min"},
      {-4, "0 s"},
      {std::numeric_limits<double>::quiet_NaN(), "0 s"},
      {std::numeric_limits<double>::infinity(), "277777 h 46 min"},
  };
  for (const auto& [segundos, texto] : casos)
    EXPECT_EQ(TextoDeDuracion(segundos), texto) << segundos;
}

// A file being written shows the user its final name, never the provisional
// one; any other name stays as it is.
TEST(RutaVisible, NombreDefinitivoDelProvisional) {
  const std::filesystem::path definitivo = "/tmp/estudio/ddye.xlt";
  EXPECT_NE(RutaProvisional(definitivo), definitivo);
  EXPECT_EQ(RutaProvisional(definitivo).parent_path(), definitivo.parent_path());
  EXPECT_EQ(RutaVisible(RutaProvisional(definitivo)), definitivo);
  EXPECT_EQ(RutaVisible(definitivo), definitivo);
  EXPECT_EQ(RutaVisible("/tmp/otro.parcial-x"), "/tmp/otro.parcial-x");
}

// The pace of the work done so far; nothing before the first unit or after
// the last. Counts whose product overflows 64 bits keep their pace.
TEST(SegundosRestantes, AlRitmoDeLoHecho) {
  EXPECT_EQ(SegundosRestantes(10, 50, 100), 10.0);
  EXPECT_EQ(SegundosRestantes(10, 25, 100), 30.0);
  EXPECT_EQ(SegundosRestantes(8, 80'000'000'000'000, 100'000'000'000'000), 2.0);
  EXPECT_EQ(SegundosRestantes(10, 0, 100), std::nullopt);
  EXPECT_EQ(SegundosRestantes(10, 100, 100), std::nullopt);
  EXPECT_EQ(SegundosRestantes(10, 120, 100), std::nullopt);
}

}  // namespace
}  // namespace albor
