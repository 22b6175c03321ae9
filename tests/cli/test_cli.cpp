#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>
#include <optional>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "cli/argumentos.h"
#include "cli/barrido.h"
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

  l = LeerOrden(
      {"ejecutar", "casa.esc", "--datos", "/srv/datos", "--anios", "20", "--json", "--csv"});
  ASSERT_TRUE(l.orden);
  EXPECT_TRUE(l.orden->csv);
  EXPECT_EQ(*l.orden->escenario, "casa.esc");
  EXPECT_EQ(*l.orden->datos, "/srv/datos");
  EXPECT_EQ(*l.orden->anios, 20);
  EXPECT_TRUE(l.orden->json);
  EXPECT_TRUE(l.orden->registroHorario);
  l = LeerOrden({"ejecutar", "--series", "graficos"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(*l.orden->series, "graficos");

  l = LeerOrden({"ejecutar", "--sin-registro-horario", "casa.esc"});
  ASSERT_TRUE(l.orden);
  EXPECT_FALSE(l.orden->registroHorario);
  EXPECT_EQ(*l.orden->escenario, "casa.esc");

  l = LeerOrden({"nuevo", "x.esc"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Nuevo);
  EXPECT_FALSE(l.orden->forzar);
  l = LeerOrden({"nuevo", "x.esc", "--forzar"});
  ASSERT_TRUE(l.orden);
  EXPECT_TRUE(l.orden->forzar);

  // The scenario's checks, not the command line, judge the years.
  l = LeerOrden({"ejecutar", "--anios", "-3"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(*l.orden->anios, -3);

  l = LeerOrden({"barrido", "casa.esc", "--variar", "NPaneles=1:10", "--variar",
                 "Capacidad=50:500:50", "--variar", "CurvaDeCarga[7]=-1e1:2.5:0.5", "--hilos", "3",
                 "--anios", "50", "--json"});
  ASSERT_TRUE(l.orden) << l.error;
  EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Barrido);
  ASSERT_EQ(l.orden->variables.size(), 3u);
  const auto& v = l.orden->variables;
  EXPECT_EQ(v[0].Campo, "NPaneles");
  EXPECT_EQ(std::vector<double>({v[0].Desde, v[0].Hasta, v[0].Paso}),
            std::vector<double>({1, 10, 1}))
      << "PASO defaults to 1";
  EXPECT_EQ(std::vector<double>({v[1].Desde, v[1].Hasta, v[1].Paso}),
            std::vector<double>({50, 500, 50}));
  EXPECT_EQ(v[2].Campo, "CurvaDeCarga[7]");
  EXPECT_EQ(std::vector<double>({v[2].Desde, v[2].Hasta, v[2].Paso}),
            std::vector<double>({-10, 2.5, 0.5}));
  EXPECT_EQ(*l.orden->hilos, 3u);
  EXPECT_EQ(*l.orden->anios, 50);
  EXPECT_TRUE(l.orden->json);

  // A value that only the other fields make wrong is found once the
  // scenario is whole, still as a usage error naming the option.
  l = LeerOrden({"ejecutar", "--fijar", "VidaUtil_Ciclos2=1300", "--fijar", "Capacidad=0"});
  ASSERT_TRUE(l.orden) << l.error;
  Escenario base;
  EXPECT_EQ(AplicarFijados(*l.orden, base),
            "--fijar Capacidad: Capacidad del banco (20h) = 0: debe ser mayor que 0.");
  l = LeerOrden({"ejecutar", "--fijar", "VidaUtil_Ciclos2=1300"});
  base = Escenario();
  EXPECT_EQ(AplicarFijados(*l.orden, base),
            "--fijar VidaUtil_Ciclos2: Cantidad de ciclos del punto 2 = 1300: no puede ser mayor "
            "que la del punto 1 (1200).");

  l = LeerOrden({"--version"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Version);

  // --fijar, repeated, on both orders that run studies; applied in order,
  // so the last value of a field wins.
  for (const char* verbo : {"ejecutar", "barrido"}) {
    l = LeerOrden({verbo, "casa.esc", "--variar", "Capacidad=50:60:10", "--fijar", "NPaneles=4",
                   "--fijar", "UsarModeloCEGH=0", "--fijar", "AngulosMensuales[12]=12.5", "--fijar",
                   "NPaneles=5"});
    if (std::string(verbo) == "ejecutar") {
      EXPECT_EQ(l.error, "opción desconocida: --variar");
      l = LeerOrden({verbo, "casa.esc", "--fijar", "NPaneles=4", "--fijar", "UsarModeloCEGH=0",
                     "--fijar", "AngulosMensuales[12]=12.5", "--fijar", "NPaneles=5"});
    }
    ASSERT_TRUE(l.orden) << verbo << ": " << l.error;
    EXPECT_EQ(l.orden->fijados.size(), 4u);
    Escenario e;
    EXPECT_EQ(AplicarFijados(*l.orden, e), std::nullopt);
    Escenario esperado;
    esperado.NPaneles = 5;
    esperado.UsarModeloCEGH = false;
    esperado.AngulosMensuales[12] = 12.5;
    EXPECT_EQ(e, esperado) << verbo;
  }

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
      {{}, "falta la orden: ejecutar, barrido o nuevo"},
      {{"correr"}, "orden desconocida: correr"},
      {{"nuevo"}, "nuevo necesita el nombre del archivo de escenario"},
      {{"ejecutar", "--anios"}, "--anios necesita un número de años"},
      {{"ejecutar", "--anios", "1.5"}, "--anios necesita un número entero de años, no '1.5'"},
      {{"ejecutar", "--forzar"}, "opción desconocida: --forzar"},
      {{"ejecutar", "--datos"}, "--datos necesita una carpeta"},
      {{"ejecutar", "--series"}, "--series necesita una carpeta"},
      {{"nuevo", "a.esc", "--series", "s"}, "opción desconocida: --series"},
      {{"ejecutar", "--rapido"}, "opción desconocida: --rapido"},
      {{"ejecutar", "a.esc", "b.esc"}, "sobra el argumento: b.esc"},
      {{"nuevo", "a.esc", "--json"}, "opción desconocida: --json"},
      {{"nuevo", "a.esc", "--sin-registro-horario"}, "opción desconocida: --sin-registro-horario"},
      {{"barrido", "--variar", "NPaneles=1:2"}, "barrido necesita el archivo de escenario"},
      {{"barrido", "a.esc"}, "barrido necesita al menos un --variar CAMPO=DESDE:HASTA[:PASO]"},
      {{"barrido", "a.esc", "--variar"}, "--variar necesita CAMPO=DESDE:HASTA[:PASO]"},
      {{"barrido", "a.esc", "--variar", "NPaneles"},
       "--variar necesita CAMPO=DESDE:HASTA[:PASO], no 'NPaneles'"},
      {{"barrido", "a.esc", "--variar", "NPaneles=1"},
       "--variar necesita CAMPO=DESDE:HASTA[:PASO], no 'NPaneles=1'"},
      {{"barrido", "a.esc", "--variar", "=1:2"},
       "--variar necesita CAMPO=DESDE:HASTA[:PASO], no '=1:2'"},
      {{"barrido", "a.esc", "--variar", "NPaneles=1:2:3:4"},
       "--variar necesita CAMPO=DESDE:HASTA[:PASO], no 'NPaneles=1:2:3:4'"},
      {{"barrido", "a.esc", "--variar", "Capacidad=100:2,5"},
       "--variar Capacidad: '2,5' no es un número"},
      {{"barrido", "a.esc", "--variar", "Capacidad=:200"},
       "--variar Capacidad: '' no es un número"},
      {{"barrido", "a.esc", "--variar", "NPaneles=1:2", "--hilos", "0"},
       "--hilos necesita un número entero de 1 a 1024, no '0'"},
      {{"barrido", "a.esc", "--variar", "NPaneles=1:2", "--hilos", "dos"},
       "--hilos necesita un número entero de 1 a 1024, no 'dos'"},
      {{"barrido", "a.esc", "--variar", "NPaneles=1:2", "--forzar"},
       "opción desconocida: --forzar"},
      {{"ejecutar", "--variar", "NPaneles=1:2"}, "opción desconocida: --variar"},
      // --fijar: the field named, and a value judged as one read from a file.
      {{"nuevo", "a.esc", "--fijar", "NPaneles=2"}, "opción desconocida: --fijar"},
      {{"ejecutar", "--fijar"}, "--fijar necesita CAMPO=VALOR"},
      {{"ejecutar", "--fijar", "NPaneles"}, "--fijar necesita CAMPO=VALOR, no 'NPaneles'"},
      {{"ejecutar", "--fijar", "=3"}, "--fijar necesita CAMPO=VALOR, no '=3'"},
      {{"ejecutar", "--fijar", "Paneles=3"},
       "--fijar: el escenario no tiene ningún campo llamado «Paneles»"},
      {{"ejecutar", "--fijar", "CurvaDeCarga[24]=3"},
       "--fijar: el escenario no tiene ningún campo llamado «CurvaDeCarga[24]»"},
      {{"ejecutar", "--fijar", "Capacidad=2,5"}, "--fijar Capacidad: '2,5' no es un número"},
      {{"ejecutar", "--fijar", "Capacidad="}, "--fijar Capacidad: '' no es un número"},
      {{"ejecutar", "--fijar", "NPaneles=2.5"},
       "--fijar NPaneles: NPaneles es un número entero: no puede valer 2.5"},
      {{"ejecutar", "--fijar", "NPaneles=-4"},
       "--fijar NPaneles: Número de paneles = -4: debe ser 0 o más."},
      {{"barrido", "a.esc", "--variar", "Capacidad=1:2", "--fijar", "UsarModeloCEGH=2"},
       "--fijar UsarModeloCEGH: UsarModeloCEGH es un sí o no: vale 0 o 1, no 2"},
      {{"ejecutar", "--fijar", "Tension=inf"},
       "--fijar Tension: Tensión nominal = infinito: debe ser un número finito."},
      {{"ejecutar", "--fijar", "AniosASimular=1"},
       "--fijar AniosASimular: Cantidad de años a simular = 1: debe estar entre 2 y 100000."},
  };
  for (const auto& c : casos) {
    const auto l = LeerOrden(c.argumentos);
    EXPECT_FALSE(l.orden);
    EXPECT_EQ(l.error, c.error);
  }
}

TEST(Progreso, Texto) {
  EXPECT_EQ(TextoDeProgreso(0, 100, 0.2),
            "[------------------------------] 0/100 años  0:00 transcurrido");
  // Half way after 10 s: 10 s left.
  EXPECT_EQ(TextoDeProgreso(50, 100, 10),
            "[###############---------------] 50/100 años  0:10 transcurrido  0:10 restante");
  EXPECT_EQ(TextoDeProgreso(100, 100, 75),
            "[##############################] 100/100 años  1:15 transcurrido");
  EXPECT_EQ(TextoDeDuracion(3725), "1:02:05");
  EXPECT_EQ(TextoDeProgreso(25, 100, 10, "casos"),
            "[#######-----------------------] 25/100 casos  0:10 transcurrido  0:30 restante");
  // Counts past 71 million years and durations past any integer of seconds.
  EXPECT_EQ(
      TextoDeProgreso(80'000'000, 100'000'000, 8),
      "[########################------] 80000000/100000000 años  0:08 transcurrido  0:02 restante");
  const int maximo = std::numeric_limits<int>::max();
  EXPECT_EQ(TextoDeProgreso(maximo - 1, maximo, 0).substr(0, 33),
            "[" + std::string(29, '#') + "-] ");
  EXPECT_EQ(TextoDeProgreso(1, maximo, 1e300),
            "[------------------------------] 1/2147483647 años  277777777777:46:40 transcurrido"
            "  277777777777:46:40 restante");
  EXPECT_EQ(TextoDeDuracion(std::numeric_limits<double>::infinity()), "277777777777:46:40");
  EXPECT_EQ(TextoDeDuracion(std::numeric_limits<double>::quiet_NaN()), "0:00");
  EXPECT_EQ(TextoDeDuracion(-5), "0:00");
}

TEST(Salida, TextosYJson) {
  TResultadoEstudio r;
  r.AniosCompletos = 99;
  r.DiasDeficitEsperados = 1.25;
  r.DiasDeficitNoExcedidos90 = 2.0;
  r.DiasExcesoEsperados = 300.0;
  r.DiasExcesoExcedidos90 = 150.0;
  r.EnergiaDelDiaMedio = 181.5;
  r.DiasDeDeficitPermitidos = 10;
  r.Cumple = true;
  r.EnergiaNoServidaMedia = 0.226875;
  r.PorcentajeNoServido = 0.34;
  r.EnergiaExcesoMedia = 54.45;
  r.UbicacionFueraDeGrilla = true;
  struct Caso {
    const char* pregunta;
    std::optional<double> vida;
    bool extrapolada;
    const char* linea;
  };
  const Caso casos[] = {
      {"estimada", 12.34, false, "Años de vida esperados de la batería: 12.3 años\n"},
      {"extrapolada", 40.0, true,
       "Años de vida esperados de la batería: 40.0 años (extrapolada)\n"},
      {"sin desgaste", std::nullopt, false, "Años de vida esperados de la batería: sin desgaste\n"},
  };
  for (const auto& c : casos) {
    r.AniosVidaBateria = c.vida;
    r.VidaExtrapolada = c.extrapolada;
    const std::string texto = TextoResultados(r, "/tmp/casa");
    EXPECT_NE(texto.find(c.linea), std::string::npos) << c.pregunta << "\n" << texto;
  }
  EXPECT_EQ(TextoResultados(r, "/tmp/casa"),
            "Días equivalentes de déficit esperados: 1.3 días/año\n"
            "Días equivalentes de déficit con probabilidad 90% de no ser excedidos: 2.0 días/año\n"
            "Días equivalentes de exceso esperados: 300.0 días/año\n"
            "Días equivalentes de exceso con probabilidad 90% de ser excedidos: 150.0 días/año\n"
            "Años de vida esperados de la batería: sin desgaste\n"
            "Energía del día medio [Wh]: 181.5 Wh/día\n"
            "Años completos simulados: 99\n"
            "Energía no servida media: 0.2 kWh/año\n"
            "Parte de la carga no servida: 0.3 %\n"
            "Energía en exceso media: 54.5 kWh/año\n"
            "Cumple: déficit p90 2.0 ≤ 10 días permitidos\n"
            "Aviso: El sitio está fuera de la grilla de los datos (30–35° S, 53.5–58.5° O): se "
            "usaron los factores del nodo más cercano del borde.\n"
            "Archivos de resultados en: /tmp/casa\n");

  Escenario e;
  const std::string json = TextoJson(e, r, "/tmp/casa");
  for (const char* clave :
       {"\"Latitud_grados\": 31.7,", "\"NPaneles\": 1,", "\"AniosASimular\": 100,",
        "\"UsarModeloCEGH\": true\n", "\"AniosCompletos\": 99,",
        "\"DiasDeficitEsperados_dias_por_anio\": 1.25,", "\"AniosVidaBateria_anios\": null,",
        "\"Cumple\": true\n", "\"eBatDeg_med\": \"sin desgaste\",",
        "\"veredicto\": \"Cumple: déficit p90 2.0 ≤ 10 días permitidos\"\n",
        "\"carpeta_resultados\": \"/tmp/casa\"\n"}) {
    EXPECT_NE(json.find(clave), std::string::npos) << clave << "\n" << json;
  }
  // The scenario's keys, in the file's order, as docs/json.md gives them;
  // a table is one list.
  const std::string claves[] = {"Latitud_grados",
                                "Longitud_grados",
                                "CurvaDeCarga_W",
                                "FactoresEstacionales_pu",
                                "Capacidad_Ah",
                                "CoeficienteTermico_por_C",
                                "TemperaturaNominal_C",
                                "ImaxDescarga_A",
                                "ImaxRecarga_A",
                                "Tension_V",
                                "ProfundidadPermitida_pu",
                                "RendimientoCarga_pu",
                                "VidaUtil_Profundidad1_pu",
                                "VidaUtil_Ciclos1",
                                "VidaUtil_Profundidad2_pu",
                                "VidaUtil_Ciclos2",
                                "NPaneles",
                                "PotenciaPicoPorPanel_W",
                                "Angulo_grados",
                                "UnAnguloPorMes",
                                "AngulosMensuales_grados",
                                "AniosASimular",
                                "DiasDeDeficitPermitidos",
                                "UsarModeloCEGH"};
  std::size_t desde = 0;
  for (const std::string& clave : claves) {
    const std::size_t donde = json.find("\n    \"" + clave + "\": ", desde);
    ASSERT_NE(donde, std::string::npos) << clave << " after position " << desde << "\n" << json;
    desde = donde + 1;
  }
  EXPECT_NE(json.find("\"CurvaDeCarga_W\": [0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 9, 13, 73, 13, 13, 0, 0, "
                      "10, 19, 9, 0, 0, 0, 0],"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"CoeficienteTermico_por_C\": 0.001,"), std::string::npos);
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.substr(json.size() - 2), "}\n");
}

TEST(Salida, ResumenDelBarrido) {
  const TPlanBarrido plan(Escenario(), {{"NPaneles", 1, 2, 1}, {"Capacidad", 100, 200, 100}});
  std::vector<TResultadoEstudio> resultados(4);
  for (auto& r : resultados) {
    r.DiasDeficitNoExcedidos90 = 12;
    r.DiasDeDeficitPermitidos = 10;
  }
  EXPECT_EQ(TextoResumenBarrido(plan, resultados, SistemaMasChicoDelBarrido(plan, resultados),
                                "/tmp/b.csv", "en 2 hilos", 7.94),
            "Barrido de 4 casos en 2 hilos: 7.9 s\n"
            "Tabla de casos: /tmp/b.csv\n"
            "Ningún caso cumple: en todos, los días de déficit con probabilidad 90% de no ser "
            "excedidos superan los días de déficit permitidos.\n");
  // Cases 2 (1 panel, 200 Ah) and 3 (2 panels, 100 Ah) meet it: fewer panels win.
  for (const std::size_t i : {1u, 2u}) {
    resultados[i].DiasDeficitNoExcedidos90 = 8.25;
    resultados[i].Cumple = true;
  }
  EXPECT_EQ(TextoResumenBarrido(plan, resultados, SistemaMasChicoDelBarrido(plan, resultados),
                                "/tmp/b.csv", "en 1 hilo", 0.5),
            "Barrido de 4 casos en 1 hilo: 0.5 s\n"
            "Tabla de casos: /tmp/b.csv\n"
            "Sistema más chico que cumple: NPaneles=1, Capacidad=200\n"
            "  Cumple: déficit p90 8.3 ≤ 10 días permitidos\n");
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
  EXPECT_NE(mensaje.find("Archivo demasiado grande"), std::string::npos) << mensaje;
  EXPECT_NE(mensaje.find(otra + "/panlog.xlt"), std::string::npos) << mensaje;
}

}  // namespace
}  // namespace albor::cli
