// Checks of the committed site data files in data/: their binary layouts, the
// properties the engine relies on (fractions, classes, centre bands, headers)
// and a few climate figures they must keep.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "comun/errores.h"
#include "formatos_datos.h"
#include "numeric/errores.h"
#include "solar/uDTSintetizador.h"

namespace albor::datos {
namespace {

std::vector<std::uint8_t> Leer(const std::string& nombre) {
  std::ifstream f(std::string(ALBOR_DIR_DATOS) + "/" + nombre, std::ios::binary);
  if (!f) throw std::runtime_error("falta " + nombre);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(Formatos, RealDeSeisBytesSegunSuDefinicion) {
  // e = 129 with fraction 0 is 1.0, e = 130 is 2.0, e = 0 is 0 whatever follows;
  // sign in the top bit of byte 5; fraction bit 38 (top of byte 5) is one half.
  const std::uint8_t uno[6] = {129, 0, 0, 0, 0, 0}, dos[6] = {130, 0, 0, 0, 0, 0};
  const std::uint8_t cero[6] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const std::uint8_t menosTres[6] = {130, 0, 0, 0, 0, 0xC0};
  EXPECT_EQ(DecodificarReal48(uno), 1.0);
  EXPECT_EQ(DecodificarReal48(dos), 2.0);
  EXPECT_EQ(DecodificarReal48(cero), 0.0);
  EXPECT_EQ(DecodificarReal48(menosTres), -3.0);
  const auto b = CodificarReal48(1.0);
  EXPECT_EQ(std::memcmp(b.data(), uno, 6), 0);
  for (double x : {7.4512345678, -0.0123, 3.0, 1e-20, 123456.789}) {
    const auto c = CodificarReal48(x);
    EXPECT_NEAR(DecodificarReal48(c.data()), x, std::fabs(x) * 0x1p-40) << x;
  }
}

TEST(Formatos, ExtendidoDeOchentaBits) {
  // 1.0: significand with only its explicit integer bit, exponent 16383.
  const auto uno = CodificarExtendido(1.0);
  const std::uint8_t esperado[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(std::memcmp(uno.data(), esperado, 10), 0);
  for (double x : {-0.98176487, 0.0042191074, 0.0, 1e300}) {
    const auto b = CodificarExtendido(x);
    EXPECT_EQ(DecodificarExtendido(b.data()), static_cast<long double>(x)) << x;
    if constexpr (std::numeric_limits<long double>::digits == 64) {  // x87 extended
      long double nativo = 0;
      std::memcpy(&nativo, b.data(), 10);
      EXPECT_EQ(nativo, static_cast<long double>(x)) << x;
    }
  }
}

TEST(Formatos, IndicesDeLaGrilla) {
  struct Caso {
    double x;
    int lat, lon;
  };
  // trunc((x − origin) / 0.25 + 1.5), kept within 1 … 21.
  const Caso casos[] = {{31.7, 8, 1},   {31.875, 9, 1},  {29, 1, 1},    {40, 21, 1},
                        {56.0, 21, 11}, {57.75, 21, 18}, {34.25, 18, 1}};
  for (const auto& c : casos) {
    EXPECT_EQ(IndiceLatitud(c.x), c.lat) << c.x;
    EXPECT_EQ(IndiceLongitud(c.x), c.lon) << c.x;
  }
}

TEST(Formatos, GeometriaDelDia172) {
  const GeometriaDia g = Geometria(172);
  EXPECT_NEAR(g.delta, 0.409260, 1e-6);
  EXPECT_NEAR(g.G0n, 5052.115, 1e-3);
  EXPECT_NEAR(g.ws, 1.263387, 1e-6);
  EXPECT_NEAR(g.H0, 373.23, 0.01);
  EXPECT_EQ(g.primeraHora, 7);
  EXPECT_EQ(g.horaFin, 17);
}

// The records of adatos, read once for the tests that need them.
const std::vector<RegistroADatos>& R() {
  static const std::vector<RegistroADatos> registros = [] {
    const auto b = Leer("adatos");
    if (b.size() != static_cast<std::size_t>(RegistrosMaximos * BytesPorRegistro))
      throw std::runtime_error("adatos no tiene 1280 registros");
    std::vector<RegistroADatos> r;
    for (int n = 0; n < RegistrosMaximos; ++n)
      r.push_back(DecodificarRegistro(b.data() + n * BytesPorRegistro));
    return r;
  }();
  return registros;
}

TEST(Adatos, TamanioExacto) {
  EXPECT_EQ(Leer("adatos").size(), static_cast<std::size_t>(RegistrosMaximos * BytesPorRegistro));
}

TEST(Adatos, FraccionesSumanUnoYSonCeroDeNoche) {
  // Every day the engine maps to a record month may draw any of its records, so
  // an hour with a share must be sunlit on all of those days.
  std::array<std::array<bool, HorasPorRegistro>, 13> iluminada{};
  for (auto& m : iluminada) m.fill(true);
  for (int d = 1; d <= 366; ++d) {
    const GeometriaDia g = Geometria(d);
    for (int j = 0; j < HorasPorRegistro; ++j) {
      const int h = j + 5;
      if (h < g.primeraHora || h >= g.horaFin) iluminada[MesDeRegistroDelDia(d)][j] = false;
    }
  }
  for (int n = 1; n <= RegistrosMaximos; ++n) {
    const auto& r = R()[n - 1];
    const int m = MesDelRegistro(n);
    double suma = 0;
    for (int j = 0; j < HorasPorRegistro; ++j) {
      ASSERT_GE(r.FraccionGlobal[j], 0.0) << n;
      ASSERT_GE(r.FraccionDirecta[j], 0.0) << n;
      ASSERT_LE(r.FraccionDirecta[j], 1.0) << n;
      if (!iluminada[m][j]) {
        ASSERT_EQ(r.FraccionGlobal[j], 0.0) << "registro " << n << " hora " << j + 5;
        ASSERT_EQ(r.FraccionDirecta[j], 0.0) << "registro " << n << " hora " << j + 5;
      }
      suma += r.FraccionGlobal[j];
    }
    ASSERT_NEAR(suma, 1.0, 1e-12) << n;
  }
}

TEST(Adatos, ClasesLlenasHastaTreintaYCentroOcupado) {
  std::array<int, 391> cuenta{};
  for (int n = 1; n <= RegistrosMaximos; ++n) {
    const double kt = R()[n - 1].KTDia;
    ASSERT_GE(kt, 0.0);
    ASSERT_LT(kt, 0.8);
    ++cuenta[ClaseKT(kt, MesDelRegistro(n))];
  }
  for (int c = 1; c <= 390; ++c) EXPECT_LE(cuenta[c], 30) << "clase " << c;
  for (int m = 1; m <= 12; ++m) {
    EXPECT_GT(cuenta[30 * (m - 1) + 12], 0) << "mes " << m;
    EXPECT_GT(cuenta[30 * (m - 1) + 13], 0) << "mes " << m;
    // The walk toward the centre ends inside the month from every band.
    for (int banda = 1; banda <= 30; ++banda) {
      int c = 30 * (m - 1) + banda;
      const int centro = 30 * (m - 1) + 12;
      while (cuenta[c] == 0) c = c > centro ? c - 1 : c + 1;
      EXPECT_EQ((c - 1) / 30 + 1, m) << "mes " << m << " banda " << banda;
    }
  }
}

TEST(Adatos, KTDeCadaMesSigueLaTablaPublicada) {
  // Published monthly mean and P(KT < 0.3) of the eight stations.
  const double media[12] = {.585, .607, .579, .542, .524, .469, .501, .532, .521, .559, .590, .622};
  const double p30[12] = {.11, .07, .08, .12, .17, .25, .21, .18, .20, .16, .12, .06};
  int n = 0;
  for (int m = 0; m < 12; ++m) {
    double s = 0;
    int bajos = 0;
    for (int k = 0; k < DiasPorMes[m]; ++k, ++n) {
      s += R()[n].KTDia;
      bajos += R()[n].KTDia < 0.3;
    }
    EXPECT_NEAR(s / DiasPorMes[m], media[m], 0.01) << "mes " << m + 1;
    EXPECT_NEAR(static_cast<double>(bajos) / DiasPorMes[m], p30[m], 0.03) << "mes " << m + 1;
  }
}

TEST(Mat12, RealesDeSeisBytesConIrradiacionesPlausibles) {
  const auto b = Leer("mat12.dat");
  ASSERT_EQ(b.size(), static_cast<std::size_t>(12 * BytesPorMes));
  for (std::size_t k = 0; k < b.size(); k += 6) {
    const double v = DecodificarReal48(b.data() + k);
    ASSERT_GT(v, 1.5) << "celda " << k / 6;  // [kWh/m²/day]
    ASSERT_LT(v, 9.0) << "celda " << k / 6;
  }
  auto celda = [&](int m, double lat, double lon) {
    return DecodificarReal48(b.data() + BytesPorMes * (m - 1) + 126 * (IndiceLatitud(lat) - 1) +
                             6 * (IndiceLongitud(lon) - 1));
  };
  // The default site is the Tacuarembó station, the reference point lies next
  // to Colonia: the factors follow their measured ratio.
  const double tacuarembo[12] = {6.77, 6.62, 5.42, 3.99, 2.85, 2.21,
                                 2.62, 3.40, 4.12, 5.72, 6.67, 7.54};
  const double colonia[12] = {7.22, 6.81, 5.23, 3.89, 2.82, 2.19,
                              2.49, 3.52, 4.47, 5.64, 6.89, 7.59};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_NEAR(celda(m, 31.7, 56.0), tacuarembo[m - 1], 0.03 * tacuarembo[m - 1]) << m;
    EXPECT_NEAR(celda(m, 31.7, 56.0) / celda(m, 34.25, 57.75), tacuarembo[m - 1] / colonia[m - 1],
                0.02)
        << m;
  }
}

TEST(Rn01, CabeceraCoherenteYValoresNoNegativos) {
  const auto b = Leer("rn01.dat");
  ASSERT_GE(b.size(), 24u);
  std::int32_t n = 0;
  for (int k = 0; k < 4; ++k) n |= static_cast<std::int32_t>(b[20 + k]) << (8 * k);
  ASSERT_GE(n, 3653);  // at least ten years of days
  ASSERT_LE(n, 10000);
  ASSERT_EQ(b.size(), 24u + static_cast<std::size_t>(n));
  const long double base = DecodificarExtendido(b.data()),
                    paso = DecodificarExtendido(b.data() + 10);
  ASSERT_GT(paso, 0.0L);
  double suma = 0;
  for (int k = 0; k < n; ++k) {
    const auto r = static_cast<double>(b[24 + k] * paso + base);
    ASSERT_GE(r, -1.0) << k;  // (r + 1) scales the day's irradiation
    suma += r + 1;
  }
  // The base curve is a clear-sky-like curve: the mean factor is well below 1.
  EXPECT_GT(suma / n, 0.6);
  EXPECT_LT(suma / n, 0.95);
}

// The model file is read with the engine's own reader, as a study reads it.
TEST(ModeloKT, SeLeeSegunLaGramatica) {
  const TDTSintetizador m(std::string(ALBOR_DIR_DATOS) + "/ModeloKT.txt");
  ASSERT_EQ(m.NSeries, 1);
  ASSERT_EQ(m.NDeformadores, 1);
  ASSERT_EQ(m.NPuntos, 101);
  ASSERT_EQ(m.NEntradas, 1);
  EXPECT_EQ(m.NombresSeries[0], "KT");
  const auto& d = m.Deformadores[0][0];
  ASSERT_EQ(d.size(), 101u);
  EXPECT_GE(d.front(), 0.0);
  EXPECT_LE(d.back(), 0.8);
  for (std::size_t k = 1; k < d.size(); ++k) EXPECT_LE(d[k - 1], d[k]) << k;
  const double a = m.MatrizA->Valor(1, 1), b = m.MatrizB->Valor(1, 1);
  EXPECT_NEAR(a, 0.33, 0.05);
  EXPECT_NEAR(a * a + b * b, 1.0, 1e-5);
  ASSERT_EQ(m.NFilasReduccion, 1);
  EXPECT_GT(m.ValoresIniciales[0], d.front());
  EXPECT_LT(m.ValoresIniciales[0], d.back());
}

TEST(ModeloKT, ElLectorRechazaArchivosMalFormados) {
  const auto b = Leer("ModeloKT.txt");
  const std::string texto(b.begin(), b.end());
  const auto ruta = std::filesystem::temp_directory_path() /
                    ("albor-modelo-" + std::to_string(::getpid()) + ".txt");
  const auto leer = [&ruta](const std::string& contenido) {
    std::ofstream(ruta, std::ios::binary) << contenido;
    try {
      const TDTSintetizador s(ruta.string());
    } catch (...) {
      std::filesystem::remove(ruta);
      throw;
    }
    std::filesystem::remove(ruta);
  };
  // Ending right after the A and B row: the reduction heading is read at the end of the file.
  const auto finAB = texto.find("NFilasReduccion");
  EXPECT_ERROR_ALBOR("Línea vacía o fin de archivo inesperado en '" + ruta.string() + "'",
                     leer(texto.substr(0, finAB)));
  // A tab field is the whole text before its tab: a decimal comma is not a number there.
  std::string coma = texto;
  coma.replace(coma.find("0.330000"), 8, "0,330000");
  EXPECT_ERROR_ALBOR("'0,330000' is not a valid floating point value en '" + ruta.string() + "'",
                     leer(coma));
}

}  // namespace
}  // namespace albor::datos
