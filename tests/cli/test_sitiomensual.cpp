#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/argumentos.h"
#include "comun/carpeta_temporal.h"
#include "comun/hijos.h"
#include "solar/datossitio.h"
#include "solar/sitiomensual.h"

namespace albor::cli {
namespace {

const std::string Mensual = "6.9,6.0,4.9,3.6,2.6,2.1,2.3,3.0,4.1,5.3,6.5,7.0";

// Which arguments make an order of a site from monthly values, and the
// usage error of each that does not.
TEST(SitioMensualCli, Argumentos) {
  auto l = LeerOrden({"sitio", "--mensual", Mensual, "--latitud", "34.9S", "--longitud", "56.2W",
                      "--temperatura", "23,22,20,17,14,11,11,12,14,16,19,21", "--salida", "x"});
  ASSERT_TRUE(l.orden) << l.error;
  EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Sitio);
  ASSERT_TRUE(l.orden->sitio.mensual);
  EXPECT_EQ((*l.orden->sitio.mensual)[11], 7.0);
  EXPECT_EQ((*l.orden->sitio.temperaturas)[6], 11.0);
  EXPECT_EQ(*l.orden->sitio.lectura.Latitud, -34.9);

  struct Caso {
    std::vector<std::string> argumentos;
    const char* error;
  };
  const Caso casos[] = {
      {{"sitio", "--mensual", "6.9,6.0,4.9,3.6,2.6,2.1,2.3,3.0,4.1,5.3,6.5", "--latitud", "10",
        "--longitud", "10", "--salida", "x"},
       "--mensual: se esperaban 12 valores mensuales (enero a diciembre) y hay 11"},
      {{"sitio", "--mensual", "6.9,6.0,4.9,3.6,2.6,2.1,2.3,tres,4.1,5.3,6.5,7", "--latitud", "10",
        "--longitud", "10", "--salida", "x"},
       "--mensual, agosto: \"tres\" no es un número"},
      {{"sitio", "--mensual", Mensual, "--longitud", "10", "--salida", "x"},
       "sitio --mensual necesita --latitud y --longitud"},
      {{"sitio", "--mensual", Mensual, "a.epw", "--latitud", "1", "--longitud", "1", "--salida",
        "x"},
       "sitio --mensual no lee archivos de datos meteorológicos"},
      {{"sitio", "a.epw", "--temperatura", Mensual, "--salida", "x"},
       "--temperatura sólo vale con --mensual"},
      {{"sitio", "--mensual", Mensual, "--latitud", "10", "--longitud", "10"},
       "sitio necesita --salida CARPETA"},
  };
  for (const Caso& c : casos) {
    l = LeerOrden(c.argumentos);
    EXPECT_FALSE(l.orden) << c.error;
    EXPECT_EQ(l.error, c.error);
  }
}

std::string Leer(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The command writes a site folder that reads back as made from monthly
// values, with the given means, and its validation; an impossible value is
// refused naming its month, and nothing is written.
TEST(SitioMensualCli, EscribeLaCarpeta) {
  pruebas::CarpetaTemporal trabajo;
  const std::string salida = trabajo / "salida.txt";
  const std::string carpeta = trabajo / "sitio";
  auto destino = pruebas::EjecutarPrograma(
      ALBOR_CLI,
      {"sitio", "--mensual", Mensual, "--latitud", "34.9S", "--longitud", "56.2W", "--temperatura",
       "23,22.5,20,17,14,11,11,12,14,17,19,-0.5", "--nombre", "Montevideo", "--salida", carpeta},
      salida, [] {});
  ASSERT_TRUE(destino.salio && destino.estado == 0) << Leer(salida);
  EXPECT_NE(Leer(salida).find("Origen: valores mensuales"), std::string::npos);
  const DatosSitio d = LeerDatosSitio(carpeta);
  EXPECT_EQ(d.Origen, OrigenDelSitio::ValoresMensuales);
  EXPECT_EQ(d.Nombre, "Montevideo");
  EXPECT_DOUBLE_EQ(d.Latitud, -34.9);
  EXPECT_EQ(d.Dias.size(), 365u);
  // The temperatures given are kept.
  ASSERT_TRUE(d.Temperaturas);
  EXPECT_EQ(*d.Temperaturas,
            (std::array<double, 12>{23, 22.5, 20, 17, 14, 11, 11, 12, 14, 17, 19, -0.5}));
  // July's model mean times its extraterrestrial is the value given.
  EXPECT_NEAR(d.KTMensual[6].Media * ExtraterrestreMensual(7, -34.9) / 1000, 2.3, 1e-9);
  // The header, twelve months and the year.
  const std::string validacion = Leer(carpeta + "/validacion.csv");
  EXPECT_EQ(std::count(validacion.begin(), validacion.end(), '\n'), 14);
  EXPECT_EQ(validacion.find("7,2.300,"), validacion.find("\n7,") + 1);

  const std::string otra = trabajo / "otra";
  destino =
      pruebas::EjecutarPrograma(ALBOR_CLI,
                                {"sitio", "--mensual",
                                 "6.9,6.0,4.9,3.6,2.6,2.1,2.3,3.0,4.1,"
                                 "5.3,6.5,70",
                                 "--latitud", "34.9S", "--longitud", "56.2W", "--salida", otra},
                                salida, [] {});
  EXPECT_TRUE(destino.salio && destino.estado == 1);
  EXPECT_EQ(Leer(salida),
            "albor-cli: Irradiación de diciembre: 70 kWh/m²/día no es posible: supera la "
            "irradiación extraterrestre del mes a esa latitud, 12.29 kWh/m²/día\n");
  EXPECT_FALSE(std::filesystem::exists(otra));
}

}  // namespace
}  // namespace albor::cli
