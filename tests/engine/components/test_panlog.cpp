#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ayudas.h"
#include "components/panlog.h"
#include "numeric/errores.h"

namespace albor {
namespace {

namespace fs = std::filesystem;
using pruebas::CarpetaTemporal;
using pruebas::Encabezado;
using pruebas::Leer;
using pruebas::Valor;

// The hand-made formatter against the C library's "%.1f" on the values
// where rounding to one decimal goes wrong most easily: exact ties, the
// neighbours of every .x5, large and tiny values, signs.
TEST(FormatoConUnDecimal, IgualQuePrintf) {
  std::vector<double> valores{0.0,
                              -0.0,
                              0.05,
                              0.15,
                              0.25,
                              0.35,
                              0.45,
                              0.95,
                              9.95,
                              99.95,
                              1e-300,
                              -1e-300,
                              4e14,
                              std::nextafter(4e14, 0.0),
                              3.999999999999995e14,
                              1e300,
                              -2.5,
                              12345678.25,
                              8.75,
                              1.0 / 3.0,
                              2e15 + 0.5,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max()};
  for (int k = 0; k < 20000; ++k) {
    const double x = k * 0.05 + 0.025 * (k % 3);
    valores.insert(valores.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, 1e9), -x});
  }
  std::mt19937_64 azar(31);
  std::uniform_real_distribution<double> exponente(-8.0, 15.0);
  for (int k = 0; k < 200000; ++k) valores.push_back(std::pow(10.0, exponente(azar)));
  for (double x : valores) {
    char mio[400], suyo[400];
    const std::size_t n = FormatearConUnDecimal(x, mio);
    std::snprintf(suyo, sizeof suyo, "%.1f", x);
    ASSERT_EQ(std::string(mio, n), std::string(suyo)) << std::hexfloat << x;
  }
}

TEST(ArchivoPanlog, EncabezadoRegistrosYValores) {
  CarpetaTemporal carpeta;
  const fs::path ruta = carpeta.ruta() / "panlog.xlt";
  std::string esperado = Encabezado();
  {
    TArchivoPanlog registro(ruta);
    EXPECT_EQ(Leer(ruta), esperado);
    TReloj reloj;
    reloj.Anio = 2091;
    reloj.Mes = 11;
    reloj.DiaDelMes = 31;
    reloj.DiaDelAnio = 365;
    registro.AbrirRegistro(reloj);
    esperado += "\r\n2091/12/31 0:0\t365";
    // Width 12 right-aligned; wider values are written whole. Also the
    // edges of the writer's shortcuts: zero of either sign, ties, the last
    // values that fit 12 columns with and without a sign, tiny, huge and
    // non-finite values.
    for (double x :
         {0.0, 0.25, 1234.56, 3600000.0, 99999999.95, 123456789012.25, 1e20, -0.04, -0.0, 0.05,
          0.15, 2.5e-320, 999999999.94, 999999999.95, -999999999.94, -99999999.96, 4e14,
          std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
      registro.AgregarValor(x);
      esperado += Valor(x);
    }
    reloj.Anio = 2092;
    reloj.Mes = 0;
    reloj.DiaDelMes = 1;
    reloj.DiaDelAnio = 1;
    registro.AbrirRegistro(reloj);
    esperado += "\r\n2092/1/1 0:0\t1";
    registro.AgregarValor(7.0);
    esperado += Valor(7.0);
    // The first record of a year goes out with its first value.
    EXPECT_EQ(Leer(ruta), esperado);
    registro.AgregarValor(8.0);
    esperado += Valor(8.0);
  }
  // The destructor hands over the rest; no line end after the last record.
  EXPECT_EQ(Leer(ruta), esperado);
}

// A file that cannot be created or written: an input/output error that
// names it, and no descriptor left open.
TEST(ArchivoPanlog, NoSePuedeEscribir) {
  CarpetaTemporal carpeta;
  struct Caso {
    fs::path ruta;
    const char* texto;
  };
  const int abiertos = pruebas::DescriptoresAbiertos();
  for (const Caso& c : {Caso{"/dev/full", "Disco lleno"},
                        Caso{carpeta.ruta() / "no-existe" / "panlog.xlt", "Archivo no encontrado"},
                        Caso{carpeta.ruta(), "Acceso denegado"}}) {
    try {
      TArchivoPanlog registro(c.ruta);
      ADD_FAILURE() << c.ruta;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::EntradaSalida);
      EXPECT_EQ(std::string(e.what()),
                "Error de entrada/salida en " + c.ruta.string() + ": " + c.texto);
    }
    EXPECT_EQ(pruebas::DescriptoresAbiertos(), abiertos) << c.ruta;
  }
}

TEST(ArchivoPanlog, CerrarInformaYNoDejaNadaAbierto) {
  CarpetaTemporal carpeta;
  const int abiertos = pruebas::DescriptoresAbiertos();
  TArchivoPanlog registro(carpeta.ruta() / "panlog.xlt");
  EXPECT_EQ(pruebas::DescriptoresAbiertos(), abiertos + 1);
  TReloj reloj;
  reloj.DiaDelAnio = 2;
  registro.AbrirRegistro(reloj);
  registro.AgregarValor(1.0);
  registro.Cerrar();
  EXPECT_EQ(pruebas::DescriptoresAbiertos(), abiertos);
  EXPECT_EQ(Leer(carpeta.ruta() / "panlog.xlt"), Encabezado() + "\r\n0/1/1 0:0\t2" + Valor(1.0));
  registro.Cerrar();  // twice is harmless
  try {
    registro.AgregarValor(2.0);
    registro.Vaciar();
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::EntradaSalida);
  }
}

}  // namespace
}  // namespace albor
