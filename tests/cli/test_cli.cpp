#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "cli/argumentos.h"
#include "cli/progreso.h"
#include "cli/salida.h"
#include "comun/carpeta_temporal.h"
#include "comun/hijos.h"

namespace albor::cli {
namespace {

TEST(Argumentos, OrdenesBienEscritas) {
  auto l = LeerOrden({"ejecutar"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Ejecutar);
  EXPECT_FALSE(l.orden->escenario);

  l = LeerOrden({"ejecutar", "casa.esc", "--datos", "/srv/datos", "--anios", "20", "--json"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(*l.orden->escenario, "casa.esc");
  EXPECT_EQ(*l.orden->datos, "/srv/datos");
  EXPECT_EQ(*l.orden->anios, 20);
  EXPECT_TRUE(l.orden->json);

  l = LeerOrden({"nuevo", "x.esc"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Nuevo);

  for (auto ayuda : {"--help", "-h"}) {
    l = LeerOrden({"ejecutar", ayuda});
    ASSERT_TRUE(l.orden);
    EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Ayuda);
  }
}

TEST(Argumentos, ErroresDeUso) {
  struct Caso {
    std::vector<std::string> argumentos;
    const char* error;
  };
  const Caso casos[] = {
      {{}, "falta la orden: ejecutar o nuevo"},
      {{"correr"}, "orden desconocida: correr"},
      {{"nuevo"}, "nuevo necesita el nombre del archivo de escenario"},
      {{"ejecutar", "--anios"}, "--anios necesita un número de años"},
      {{"ejecutar", "--anios", "1.5"}, "--anios necesita un entero no negativo, no '1.5'"},
      {{"ejecutar", "--anios", "-3"}, "--anios necesita un entero no negativo, no '-3'"},
      {{"ejecutar", "--datos"}, "--datos necesita una carpeta"},
      {{"ejecutar", "--rapido"}, "opción desconocida: --rapido"},
      {{"ejecutar", "a.esc", "b.esc"}, "sobra el argumento: b.esc"},
      {{"nuevo", "a.esc", "--json"}, "opción desconocida: --json"},
  };
  for (const auto& c : casos) {
    const auto l = LeerOrden(c.argumentos);
    EXPECT_FALSE(l.orden);
    EXPECT_EQ(l.error, c.error);
  }
}

TEST(Progreso, Texto) {
  EXPECT_EQ(TextoDeProgreso(0, 100, 0.2), "[------------------------------] 0/100 años  0:00 transcurrido");
  // Half way after 10 s: 10 s left.
  EXPECT_EQ(TextoDeProgreso(50, 100, 10), "[###############---------------] 50/100 años  0:10 transcurrido  0:10 restante");
  EXPECT_EQ(TextoDeProgreso(100, 100, 75), "[##############################] 100/100 años  1:15 transcurrido");
  EXPECT_EQ(TextoDeDuracion(3725), "1:02:05");
  // Counts past 71 million years and durations past any integer of seconds.
  EXPECT_EQ(TextoDeProgreso(80'000'000, 100'000'000, 8),
            "[########################------] 80000000/100000000 años  0:08 transcurrido  0:02 restante");
  const int maximo = std::numeric_limits<int>::max();
  EXPECT_EQ(TextoDeProgreso(maximo - 1, maximo, 0).substr(0, 33), "[" + std::string(29, '#') + "-] ");
  EXPECT_EQ(TextoDeProgreso(1, maximo, 1e300),
            "[------------------------------] 1/2147483647 años  277777777777:46:40 transcurrido"
            "  277777777777:46:40 restante");
  EXPECT_EQ(TextoDeDuracion(std::numeric_limits<double>::infinity()), "277777777777:46:40");
  EXPECT_EQ(TextoDeDuracion(std::numeric_limits<double>::quiet_NaN()), "0:00");
  EXPECT_EQ(TextoDeDuracion(-5), "0:00");
}

TEST(Salida, TextosYJson) {
  TResultadosEstudio r;
  r.DiasDeficitEsperados = 1.25;
  r.eDDDEsperados = "1.3";
  r.eDDDpne90 = "2.0";
  r.eDDEEsperados = "300.0";
  r.eDDEpe90 = "150.0";
  r.eBatDeg_med = "10.2";
  r.lblEnergiaDelDiaMedio = "Energía del día medio [Wh]:181.5";
  EXPECT_EQ(TextoResultados(r),
            "Días de Déficit esperados: 1.3\n"
            "Días de déficit con probabilidad 90% de no ser excedidos: 2.0\n"
            "Días de exceso esperados: 300.0\n"
            "Días de exceso con probabilidad 90% de ser excedidos: 150.0\n"
            "Años de vida esperados de la batería: 10.2\n"
            "Energía del día medio [Wh]:181.5\n");
  const std::string json = TextoJson(r);
  EXPECT_NE(json.find("\"DiasDeficitEsperados\": 1.25,"), std::string::npos);
  EXPECT_NE(json.find("\"lblEnergiaDelDiaMedio\": \"Energía del día medio [Wh]:181.5\"\n"), std::string::npos);
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.substr(json.size() - 2), "}\n");
}

using pruebas::CarpetaTemporal;

std::string Leer(const std::string& ruta) {
  std::ifstream archivo(ruta);
  std::stringstream texto;
  texto << archivo.rdbuf();
  return texto.str();
}

// Failures of the run's surroundings end it with status 1 and a message in
// Spanish, never by a signal (std::terminate's SIGABRT, a file-size limit's
// SIGXFSZ).
TEST(Programa, FallasDelEntornoSalenConEstado1YUnMensaje) {
  CarpetaTemporal salidas;
  const std::string salida = salidas.ruta() + "/salida.txt";

  // The working folder removed before the run starts.
  CarpetaTemporal trabajo;
  const std::string carpeta = trabajo.ruta();
  auto destino = pruebas::EjecutarPrograma(ALBOR_CLI, {"ejecutar", "--anios", "2"}, salida, [&] {
    if (chdir(carpeta.c_str()) != 0 || rmdir(carpeta.c_str()) != 0) _exit(95);
  });
  EXPECT_EQ(destino.senal, 0);
  EXPECT_TRUE(destino.salio && destino.estado == 1) << destino.estado;
  EXPECT_EQ(Leer(salida), "albor-cli: No se pudo usar la carpeta de trabajo: no existe\n");

  // A file-size limit of 64 KiB: the hourly panel log outgrows it.
  CarpetaTemporal limitada;
  const std::string otra = limitada.ruta();
  destino = pruebas::EjecutarPrograma(ALBOR_CLI, {"ejecutar", "--anios", "2"}, salida, [&] {
    const rlimit limite{64u << 10, 64u << 10};
    if (chdir(otra.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limite) != 0) _exit(95);
  });
  EXPECT_EQ(destino.senal, 0);
  EXPECT_TRUE(destino.salio && destino.estado == 1) << destino.estado;
  const std::string mensaje = Leer(salida);
  EXPECT_NE(mensaje.find("archivo demasiado grande"), std::string::npos) << mensaje;
  EXPECT_NE(mensaje.find(otra + "/panlog.xlt"), std::string::npos) << mensaje;
}

}  // namespace
}  // namespace albor::cli
