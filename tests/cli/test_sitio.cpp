// albor-cli sitio: its command line, and whole imports of small weather
// files into a site folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/argumentos.h"
#include "comun/carpeta_temporal.h"
#include "comun/hijos.h"
#include "solar/ajustesitio.h"
#include "solar/datossitio.h"

namespace albor::cli {
namespace {

namespace fs = std::filesystem;
using pruebas::CarpetaTemporal;

std::string Leer(const fs::path& ruta) {
  std::ifstream archivo(ruta, std::ios::binary);
  std::stringstream texto;
  texto << archivo.rdbuf();
  return texto.str();
}

const std::string Clima = ALBOR_DATOS_CLIMA;

TEST(Sitio, OrdenBienEscrita) {
  const auto l = LeerOrden({"sitio", "a.csv", "b.csv", "--salida", "s", "--formato", "csv",
                            "--nombre", "Salta", "--latitud", "24.8S", "--longitud", "-65.4",
                            "--zona-horaria", "-3", "--marca", "fin"});
  ASSERT_TRUE(l.orden) << l.error;
  const TOrdenSitio& s = l.orden->sitio;
  EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Sitio);
  EXPECT_EQ(s.archivos, (std::vector<std::string>{"a.csv", "b.csv"}));
  EXPECT_EQ(*s.salida, "s");
  EXPECT_EQ(s.lectura.Formato, FormatoClima::Csv);
  EXPECT_EQ(s.lectura.Nombre, "Salta");
  EXPECT_DOUBLE_EQ(*s.lectura.Latitud, -24.8);
  EXPECT_DOUBLE_EQ(*s.lectura.Longitud, -65.4);
  EXPECT_DOUBLE_EQ(*s.lectura.ZonaHoraria, -3.0);
  EXPECT_EQ(s.lectura.Marca, MarcaHoraria::Fin);
}

TEST(Sitio, ErroresDeUso) {
  struct Caso {
    std::vector<std::string> argumentos;
    const char* error;
  };
  const Caso casos[] = {
      {{"sitio", "--salida", "s"}, "sitio necesita al menos un archivo de datos meteorológicos"},
      {{"sitio", "a.epw"}, "sitio necesita --salida CARPETA"},
      {{"sitio", "a.epw", "--salida"}, "--salida necesita una carpeta"},
      {{"sitio", "a.epw", "--salida", "s", "--anios", "3"}, "opción desconocida: --anios"},
      {{"sitio", "a.epw", "--salida", "s", "--zona-horaria", "tres"},
       "--zona-horaria necesita horas respecto de UTC, no 'tres'"},
      {{"sitio", "a.epw", "--salida", "s", "--formato", "xls"},
       "formato de datos meteorológicos desconocido: «xls»; los conocidos son auto, epw, tmy3, "
       "pvgis-csv, pvgis-json, nsrdb y csv"},
      {{"sitio", "a.epw", "--salida", "s", "--latitud", "95"},
       "latitud fuera de rango: «95»; debe estar entre 90S y 90N"},
      {{"sitio", "a.epw", "--salida", "s", "--marca", "medio"},
       "marca horaria desconocida: «medio»; las conocidas son inicio, centro y fin"},
  };
  for (const auto& c : casos) {
    const auto l = LeerOrden(c.argumentos);
    EXPECT_FALSE(l.orden);
    EXPECT_EQ(l.error, c.error);
  }
}

TEST(Sitio, ImportaUnArchivoYEscribeLaCarpeta) {
  CarpetaTemporal t;
  const std::string salida = t / "salida.txt";
  const fs::path carpeta = fs::path(t.ruta()) / "amsterdam";
  const auto fin = pruebas::EjecutarPrograma(
      ALBOR_CLI, {"sitio", Clima + "/amsterdam-mayo.epw", "--salida", carpeta.string()}, salida,
      [] {});
  const std::string texto = Leer(salida);
  ASSERT_TRUE(fin.salio && fin.estado == 0) << texto;
  for (const char* parte :
       {"Sitio: AMSTERDAM\n", "52.3000° norte, 4.7700° este, elevación -2 m",
        "hora estándar local: UTC+1", "amsterdam-mayo.epw  sha256 ", "Días utilizables: 12;",
        "frente a 100 años sintéticos", "\nmay ", "\naño "}) {
    EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
  }
  ASSERT_TRUE(EsCarpetaDeSitio(carpeta));
  const DatosSitio d = LeerDatosSitio(carpeta);
  EXPECT_DOUBLE_EQ(d.Latitud, 52.3);
  ASSERT_EQ(d.Dias.size(), 12u);
  EXPECT_EQ(d.Dias.front().Mes, 5);
  const std::string validacion = Leer(carpeta / ArchivoDeValidacion);
  EXPECT_EQ(std::count(validacion.begin(), validacion.end(), '\n'), 14);
  // May's line: measured and synthetic figures from May's twelve days.
  const std::size_t mayo = validacion.find("\n5,");
  ASSERT_NE(mayo, std::string::npos);
  double medida = 0, sintetica = 0;
  ASSERT_EQ(std::sscanf(validacion.c_str() + mayo, "\n5,%lf,%lf", &medida, &sintetica), 2);
  EXPECT_GT(medida, 2.0);
  EXPECT_NEAR(sintetica, medida, 0.05 * medida);
}

TEST(Sitio, LoQueNoSeImportaSaleConEstado1YSinCarpeta) {
  CarpetaTemporal t;
  // Eight days of May: too few for the month.
  const std::string epw = Leer(Clima + "/amsterdam-mayo.epw");
  std::size_t corte = 0;
  for (int linea = 0; linea < 8 + 8 * 24; ++linea) corte = epw.find('\n', corte) + 1;
  std::ofstream(t / "corto.epw", std::ios::binary) << epw.substr(0, corte);
  struct Caso {
    std::string archivo, mensaje;
  };
  const Caso casos[] = {
      {t / "corto.epw",
       "albor-cli: el mes 1995-05 tiene 8 días utilizables; se necesitan al menos 10\n"},
      {Clima + "/psm3-30min.csv",
       "albor-cli: psm3-30min.csv, línea 5, columna 1: la serie no es "
       "horaria: 30 min entre este registro y el anterior\n"},
  };
  for (const Caso& c : casos) {
    const fs::path carpeta = fs::path(t.ruta()) / "sitio";
    const std::string salida = t / "salida.txt";
    const auto fin = pruebas::EjecutarPrograma(
        ALBOR_CLI, {"sitio", c.archivo, "--salida", carpeta.string()}, salida, [] {});
    EXPECT_TRUE(fin.salio && fin.estado == 1) << fin.estado;
    EXPECT_EQ(Leer(salida).substr(Leer(salida).rfind("albor-cli:")), c.mensaje);
    EXPECT_FALSE(fs::exists(carpeta));
  }
}

}  // namespace
}  // namespace albor::cli
