#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/aparatos.h"
#include "cli/argumentos.h"
#include "comun/carpeta_temporal.h"
#include "lanzar_cli.h"
#include "scenario/archivoescenario.h"

namespace albor::cli {
namespace {

using pruebas::CarpetaTemporal;
using pruebas::EsperarCli;
using pruebas::LanzarCli;
using pruebas::LeerArchivo;

void Escribir(const std::string& ruta, const std::string& texto) {
  std::ofstream(ruta, std::ios::binary) << texto;
}

int Correr(const std::vector<std::string>& argumentos, const CarpetaTemporal& c) {
  return EsperarCli(LanzarCli(argumentos, c / "salida.txt", c / "errores.txt"));
}

// A CSV as a spreadsheet may leave it (a byte-order mark, LF only, a quoted
// name with a comma and a quote, a run of hours past midnight, blanks) is
// imported into a scenario that names a site: the table replaces the old
// one, fills the curve (by hand: 60 W every hour, + 40 W in 18–22 h, + 80 ×
// 2 / 4 = 40 W in 22–1 h), the site line stays, and the exported CSV reads
// back as the same table.
TEST(AparatosCli, ImportaAplicaYExporta) {
  CarpetaTemporal c;
  const std::string esc = c / "casa.esc";
  {
    Escenario e;
    e.Aparatos = {TAparato{"Vieja", 1, 1, 1, {true}, true}};
    TransferirEscenario(e, esc, TModoArchivo::Escritura, "Nairobi");
  }
  Escribir(c / "t.csv",
           "\xEF\xBB\xBFnombre,potencia [W],cantidad,horas de uso [h/día],horas,tipo\n"
           "Heladera,60,1,24,0-23,CA\n"
           "\n"
           "\"Luces, \"\"LED\"\"\",10, 4 ,5,18-22,CC\n"
           "Bomba,80,1,2,\"22-1\",CA\n");
  ASSERT_EQ(Correr({"aparatos", esc, "--importar", c / "t.csv", "--exportar", c / "x.csv"}, c), 0)
      << LeerArchivo(c / "errores.txt");
  EXPECT_EQ(LeerArchivo(c / "salida.txt"),
            "  Heladera: 60 W × 1, 24 h/día en 0-23 h, CA: 1440 Wh/día\n"
            "  Luces, \"LED\": 10 W × 4, 5 h/día en 18-22 h, CC: 200 Wh/día\n"
            "  Bomba: 80 W × 1, 2 h/día en 0-1 22-23 h, CA: 160 Wh/día\n"
            "Energía diaria: 1800 Wh/día\n"
            "Potencia pico: 180 W\n"
            "Potencia pico CA: 140 W (el inversor, al menos 1.25 veces: 175 W)\n"
            "La curva de carga es la de la tabla.\n");
  std::string sitio;
  const Escenario leido = LeerArchivoEscenario(esc, nullptr, &sitio);
  EXPECT_EQ(sitio, "Nairobi");
  ASSERT_EQ(leido.Aparatos.size(), 3u);
  for (int h = 0; h < 24; ++h) {
    const double esperada = 60 + (h >= 18 && h <= 22 ? 40 : 0) + (h <= 1 || h >= 22 ? 40 : 0);
    EXPECT_DOUBLE_EQ(leido.CurvaDeCarga[h], esperada) << h;
  }
  EXPECT_EQ(LeerArchivo(c / "x.csv"),
            "nombre,potencia [W],cantidad,horas de uso [h/día],horas,tipo\r\n"
            "Heladera,60,1,24,0-23,CA\r\n"
            "\"Luces, \"\"LED\"\"\",10,4,5,18-22,CC\r\n"
            "Bomba,80,1,2,0-1 22-23,CA\r\n");
  EXPECT_EQ(AparatosDeCsv(LeerArchivo(c / "x.csv"), "x.csv"), leido.Aparatos);

  // The curve edited by hand: listed as no longer the table's.
  Escenario editado = leido;
  editado.CurvaDeCarga[5] = 61;
  TransferirEscenario(editado, esc, TModoArchivo::Escritura);
  ASSERT_EQ(Correr({"aparatos", esc}, c), 0);
  EXPECT_NE(LeerArchivo(c / "salida.txt").find("La curva de carga no es la de la tabla"),
            std::string::npos);
  // --aplicar puts the table's curve back.
  ASSERT_EQ(Correr({"aparatos", esc, "--aplicar"}, c), 0);
  EXPECT_EQ(LeerArchivoEscenario(esc).CurvaDeCarga, leido.CurvaDeCarga);
}

// A bad CSV line is refused with its line; the scenario is left as it was.
// Usage errors exit with 2.
TEST(AparatosCli, Errores) {
  CarpetaTemporal c;
  const std::string esc = c / "casa.esc";
  ASSERT_EQ(Correr({"nuevo", esc}, c), 0);
  const std::string antes = LeerArchivo(esc);
  struct Caso {
    std::string linea;
    std::string error;
  };
  const Caso casos[] = {
      {"Radio,5,1,2,8-9",
       "la línea tiene 5 campos y debe tener 6: nombre,potencia [W],cantidad,"
       "horas de uso [h/día],horas,tipo"},
      {"Radio,5 W,1,2,8-9,CA", "Aparato «Radio»: la potencia: «5 W» no es un número"},
      {"Radio,5,uno,2,8-9,CA", "Aparato «Radio»: la cantidad: «uno» no es un número"},
      {"Radio,5,1,2,8-24,CA",
       "Aparato «Radio»: horas del día: «8-24» no es una hora de 0 a 23 ni un intervalo como "
       "18-22"},
      {"Radio,5,1,2,8-9,AC", "Aparato «Radio»: el tipo debe ser CA o CC y se encontró «AC»"},
      {"Radio,5,1,3,8-9,CA",
       "Aparato «Radio»: las horas de uso deben estar entre 0 y las 2 horas del día en que "
       "funciona (valor: 3)"},
  };
  for (const Caso& caso : casos) {
    Escribir(c / "t.csv", "nombre,potencia,cantidad,uso,horas,tipo\r\nTV,80,1,3,20-23,CA\r\n" +
                              caso.linea + "\r\n");
    EXPECT_EQ(Correr({"aparatos", esc, "--importar", c / "t.csv"}, c), 1) << caso.linea;
    EXPECT_EQ(LeerArchivo(c / "errores.txt"),
              "albor-cli: " + (c / "t.csv") + ", línea 3: " + caso.error + "\n");
    EXPECT_EQ(LeerArchivo(esc), antes);
  }

  const std::pair<std::vector<std::string>, std::string> usos[] = {
      {{"aparatos"}, "aparatos necesita el archivo de escenario"},
      {{"aparatos", "a.esc", "--importar"}, "--importar necesita un archivo CSV"},
      {{"aparatos", "a.esc", "--fijar", "x=1"}, "opción desconocida: --fijar"},
      {{"aparatos", "a.esc", "b.esc"}, "sobra el argumento: b.esc"},
  };
  for (const auto& [argumentos, error] : usos) {
    const TLecturaDeOrden l = LeerOrden(argumentos);
    EXPECT_FALSE(l.orden);
    EXPECT_EQ(l.error, error);
  }
  EXPECT_EQ(Correr({"aparatos"}, c), 2);
}

}  // namespace
}  // namespace albor::cli
