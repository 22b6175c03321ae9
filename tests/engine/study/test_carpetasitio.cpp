// A site folder written and read back: the same data to the bit, and a
// damaged file refused with its name and line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "comun/carpeta_temporal.h"
#include "numeric/errores.h"
#include "solar/carpetasitio.h"
#include "solar/datossitio.h"

namespace albor {
namespace {

namespace fs = std::filesystem;
using pruebas::CarpetaTemporal;

std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Escribir(const fs::path& ruta, const std::string& texto) {
  std::ofstream(ruta, std::ios::binary) << texto;
}

// Values whose shortest texts are long, a name that needs escapes, no
// elevation, days left out.
DatosSitio Ejemplo() {
  std::mt19937_64 azar(11);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  DatosSitio d;
  d.Nombre = "Río \"Seco\" \\ Ñandú";
  d.Latitud = -33.456789123456789;
  d.Longitud = 1.0 / 3.0 - 70.0;
  d.ZonaHoraria = -4.0;
  d.Archivos = {{"a.epw", std::string(64, 'a')}, {"b.csv", std::string(64, 'f')}};
  d.AnioTipico = false;
  d.Anios = {2016, 2017};
  for (auto& m : d.KTMensual) {
    double q = 0.0;
    for (double& c : m.Cuantiles) c = q += 0.01 * u(azar);
    m.Media = u(azar);
  }
  d.Autocorrelacion = 0.41234567890123;
  for (int i = 0; i < 40; ++i) {
    DiaDelSitio dia{2016 + i / 20, 1 + i % 12, 1 + i % 28, u(azar), 1e4 * u(azar), {}, {}};
    for (std::size_t h = 0; h < 24; ++h) {
      dia.Global[h] = static_cast<float>(1000 * u(azar));
      dia.Difusa[h] = static_cast<float>(dia.Global[h] * u(azar));
    }
    d.Dias.push_back(dia);
  }
  d.DiasDescartados = {"2016-03-04: faltan 5 horas seguidas desde el 2016-03-04 10:00 UTC",
                       "2017-01-01: otro"};
  return d;
}

bool MismosBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(CarpetaSitio, SeLeeLoMismoQueSeEscribio) {
  CarpetaTemporal t;
  const fs::path carpeta = fs::path(t.ruta()) / "sitio nuevo";
  const DatosSitio d = Ejemplo();
  EXPECT_FALSE(EsCarpetaDeSitio(carpeta));
  EscribirDatosSitio(d, carpeta);
  EXPECT_TRUE(EsCarpetaDeSitio(carpeta));
  const DatosSitio r = LeerDatosSitio(carpeta);
  EXPECT_EQ(r.Nombre, d.Nombre);
  EXPECT_TRUE(MismosBits(r.Latitud, d.Latitud));
  EXPECT_TRUE(MismosBits(r.Longitud, d.Longitud));
  EXPECT_TRUE(std::isnan(r.Elevacion));
  EXPECT_EQ(r.ZonaHoraria, d.ZonaHoraria);
  EXPECT_EQ(r.Origen, d.Origen);
  ASSERT_EQ(r.Archivos.size(), 2u);
  EXPECT_EQ(r.Archivos[1].Nombre, "b.csv");
  EXPECT_EQ(r.Archivos[1].Sha256, d.Archivos[1].Sha256);
  EXPECT_EQ(r.AnioTipico, d.AnioTipico);
  EXPECT_EQ(r.Anios, d.Anios);
  EXPECT_EQ(r.DiasDescartados, d.DiasDescartados);
  EXPECT_TRUE(MismosBits(r.Autocorrelacion, d.Autocorrelacion));
  for (std::size_t m = 0; m < 12; ++m) {
    EXPECT_TRUE(MismosBits(r.KTMensual[m].Media, d.KTMensual[m].Media));
    EXPECT_EQ(std::memcmp(r.KTMensual[m].Cuantiles.data(), d.KTMensual[m].Cuantiles.data(),
                          sizeof d.KTMensual[m].Cuantiles),
              0);
  }
  ASSERT_EQ(r.Dias.size(), d.Dias.size());
  for (std::size_t i = 0; i < d.Dias.size(); ++i) {
    EXPECT_EQ(r.Dias[i].Anio, d.Dias[i].Anio);
    EXPECT_EQ(r.Dias[i].Mes, d.Dias[i].Mes);
    EXPECT_EQ(r.Dias[i].Dia, d.Dias[i].Dia);
    EXPECT_TRUE(MismosBits(r.Dias[i].KT, d.Dias[i].KT));
    EXPECT_TRUE(MismosBits(r.Dias[i].H, d.Dias[i].H));
    EXPECT_EQ(std::memcmp(r.Dias[i].Global.data(), d.Dias[i].Global.data(), 24 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(r.Dias[i].Difusa.data(), d.Dias[i].Difusa.data(), 24 * sizeof(float)), 0);
  }
  // Written again from what was read: the same bytes.
  EXPECT_EQ(TextoDeSitioJson(r), Leer(carpeta / ArchivoDelSitio));
  EXPECT_EQ(TextoDeDiasCsv(r), Leer(carpeta / ArchivoDeDias));
}

// The monthly mean temperatures of a site of monthly values: kept when
// given, and a folder without them written as before (no such field); a
// bad list is refused naming the field.
TEST(CarpetaSitio, LasTemperaturasSeGuardanSiSeDieron) {
  CarpetaTemporal t;
  const fs::path sin = fs::path(t.ruta()) / "sin";
  EscribirDatosSitio(Ejemplo(), sin);
  EXPECT_EQ(Leer(sin / ArchivoDelSitio).find("temperaturas"), std::string::npos);
  EXPECT_FALSE(LeerDatosSitio(sin).Temperaturas);

  DatosSitio d = Ejemplo();
  d.Origen = OrigenDelSitio::ValoresMensuales;
  d.Temperaturas =
      std::array<double, 12>{-3.5, -2.25, 1, 6.1, 11, 15, 17.4, 16.9, 13, 8, 2.5, -1.0 / 3};
  const fs::path con = fs::path(t.ruta()) / "con";
  EscribirDatosSitio(d, con);
  const DatosSitio r = LeerDatosSitio(con);
  ASSERT_TRUE(r.Temperaturas);
  for (std::size_t m = 0; m < 12; ++m) {
    EXPECT_TRUE(MismosBits((*r.Temperaturas)[m], (*d.Temperaturas)[m])) << m;
  }
  EXPECT_EQ(TextoDeSitioJson(r), Leer(con / ArchivoDelSitio));

  struct Caso {
    std::string de, a, mensaje;
  };
  const Caso casos[] = {
      {"\"temperaturas\": [-3.5, ", "\"temperaturas\": [",
       "el campo «temperaturas» debe tener 12 elementos"},
      {"\"temperaturas\": [-3.5, ", "\"temperaturas\": [75, ",
       "el campo «temperaturas» debe ser una lista de 12 números entre −90 y 60"},
      {"\"temperaturas\": [-3.5, ", "\"temperaturas\": [\"frío\", ",
       "el campo «temperaturas» debe ser una lista de 12 números entre −90 y 60"},
  };
  for (const Caso& c : casos) {
    std::string texto = Leer(con / ArchivoDelSitio);
    const std::size_t donde = texto.find(c.de);
    ASSERT_NE(donde, std::string::npos) << c.de;
    texto.replace(donde, c.de.size(), c.a);
    const fs::path danada = fs::path(t.ruta()) / "dañada";
    EscribirDatosSitio(d, danada);
    Escribir(danada / ArchivoDelSitio, texto);
    try {
      LeerDatosSitio(danada);
      ADD_FAILURE() << "aceptado: " << c.a;
    } catch (const ErrorAlbor& e) {
      EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos) << e.what();
    }
  }
}

TEST(CarpetaSitio, UnArchivoDaniadoSeRechazaNombrandoArchivoYLinea) {
  // Each case damages one file of a good folder: the file, the text that
  // is replaced (first occurrence), its replacement and the message's end
  // after the file's path.
  struct Caso {
    const char* archivo;
    std::string de, a, mensaje;
    const char* nombrado = nullptr;  // the file the message names first, when not the damaged one
  };
  const Caso casos[] = {
      {
          ArchivoDeDias,
          "\n2016,2,2,",
          "\n2016,2,2,x",
          ", línea 3, columna 10: «x0.",
      },
      {ArchivoDeDias, "\n2016,2,2,", "\n2016,2,2,0,", ", línea 3: se esperaban 53 campos y hay 54"},
      {ArchivoDeDias, "\n2016,2,2,", "\n2016,13,2,", ", línea 3: fecha no válida"},
      {ArchivoDeDias, "\n2016,2,2,", "\n2016,2,2,-", ", línea 3, columna 10: «-0."},
      {ArchivoDeDias, "\n2016,2,2,", "\n2016,2,2,-", "» no puede ser negativo"},
      {ArchivoDelSitio, "\"media\": ", "\"media\": -", ": el campo «media» está fuera de rango"},
      {ArchivoDelSitio, "\"cuantiles\": [", "\"cuantiles\": [-",
       ": el campo «cuantiles» está fuera de rango"},
      {ArchivoDeDias, "año,mes", "anio,mes",
       ", línea 1: cabecera desconocida; se esperaba "
       "«año,mes,día,KT,H,G00…»"},
      {ArchivoDelSitio, "\"latitud\"", "\"lat\"", ", línea 1, columna 1: falta el campo «latitud»"},
      {ArchivoDelSitio, "\"zona_horaria\": -4", "\"zona_horaria\": 15",
       ", línea 7, columna 19: el campo «zona_horaria» está fuera de rango"},
      {ArchivoDelSitio, "\"origen\": \"serie medida\"", "\"origen\": \"otro\"",
       ", línea 8, columna 13: origen desconocido «otro»; se esperaba «serie medida» o «valores "
       "mensuales»"},
      {ArchivoDelSitio, "\"dias_utilizados\": 40", "\"dias_utilizados\": 41",
       ": tiene 40 días y sitio.json dice 41", ArchivoDeDias},
      {ArchivoDelSitio, "\"anio_tipico\": false", "\"anio_tipico\": 0",
       ", línea 13, columna 18: el campo «anio_tipico» debe ser true o false"},
      {ArchivoDelSitio, "\"formato\": \"albor-sitio 1\"", "\"formato\": \"albor-sitio 2\"",
       ", línea 2, columna 14: formato desconocido «albor-sitio 2»; se esperaba «albor-sitio 1»"},
      {ArchivoDelSitio, "\"nombre\"", "nombre",
       ", línea 3, columna 3: JSON no válido: se esperaba "
       "el nombre de un miembro"},
  };
  for (const Caso& c : casos) {
    CarpetaTemporal t;
    EscribirDatosSitio(Ejemplo(), t.ruta());
    const fs::path ruta = fs::path(t.ruta()) / c.archivo;
    std::string texto = Leer(ruta);
    const std::size_t donde = texto.find(c.de);
    ASSERT_NE(donde, std::string::npos) << c.de;
    texto.replace(donde, c.de.size(), c.a);
    Escribir(ruta, texto);
    try {
      LeerDatosSitio(t.ruta());
      ADD_FAILURE() << "aceptado: " << c.a;
    } catch (const ErrorAlbor& e) {
      const std::string m = e.what();
      const fs::path nombrado = c.nombrado ? fs::path(t.ruta()) / c.nombrado : ruta;
      EXPECT_EQ(m.rfind(nombrado.string(), 0), 0u) << m;
      EXPECT_NE(m.find(c.mensaje), std::string::npos) << m;
    }
  }
  // A folder without its description is not a site folder, and reading it
  // names the file that is missing.
  CarpetaTemporal t;
  EXPECT_FALSE(EsCarpetaDeSitio(t.ruta()));
  try {
    LeerDatosSitio(t.ruta());
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_NE(std::string(e.what()).find(t / ArchivoDelSitio), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace albor
