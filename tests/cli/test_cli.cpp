#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

#include <chrono>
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

#include <nlohmann/json.hpp>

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

  // --quimica gives the chemistry's values first, wherever it is written;
  // --fijar then changes any of them.
  l = LeerOrden({"ejecutar", "--fijar", "VidaCalendario=9", "--quimica", "AGM"});
  ASSERT_TRUE(l.orden) << l.error;
  base = Escenario();
  EXPECT_EQ(AplicarFijados(*l.orden, base), std::nullopt);
  EXPECT_EQ(base.QuimicaBateria, 2);
  EXPECT_EQ(base.ProfundidadPermitida, 0.5);
  EXPECT_EQ(base.VidaUtil_Ciclos2, 500.0);
  EXPECT_EQ(base.VidaCalendario, 9.0);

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
      {{}, "falta la orden: ejecutar, barrido, dimensionar o nuevo"},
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
      // --quimica: one of the table's keys, spelled as written there.
      {{"ejecutar", "--quimica"}, "--quimica necesita el nombre de una química"},
      {{"ejecutar", "--quimica", "opzs"},
       "--quimica: no hay ninguna química llamada «opzs» (OPzS, AGM, GEL o LiFePO4)"},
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
      // A sweep writes neither its cases' result files nor their series.
      {{"barrido", "a.esc", "--variar", "NPaneles=1:2", "--series", "s"},
       "--series no se usa con barrido: un barrido no escribe los archivos de resultados ni las "
       "series de sus casos"},
      {{"barrido", "a.esc", "--csv", "--variar", "NPaneles=1:2"},
       "--csv no se usa con barrido: un barrido no escribe los archivos de resultados ni las "
       "series de sus casos"},
      {{"barrido", "a.esc", "--variar", "NPaneles=1:2", "--sin-registro-horario"},
       "--sin-registro-horario no se usa con barrido: un barrido no escribe los archivos de "
       "resultados ni las series de sus casos"},
  };
  for (const auto& c : casos) {
    const auto l = LeerOrden(c.argumentos);
    EXPECT_FALSE(l.orden);
    EXPECT_EQ(l.error, c.error);
  }
}

// The help lists each option under the orders that take it: the usage lines
// of barrido name none of ejecutar's file options.
TEST(Argumentos, AyudaDeCadaOrden) {
  const std::string ayuda = TextoDeAyuda();
  const auto uso = [&](const std::string& orden) {
    const std::size_t desde = ayuda.find("  albor-cli " + orden);
    const std::size_t hasta = ayuda.find("\n  albor-cli ", desde + 1);
    return ayuda.substr(desde, hasta - desde);
  };
  for (const char* opcion : {"--series", "--csv", "--sin-registro-horario", "--json"}) {
    EXPECT_NE(uso("ejecutar").find(opcion), std::string::npos) << opcion;
  }
  for (const char* opcion : {"--series", "--csv", "--sin-registro-horario"}) {
    EXPECT_EQ(uso("barrido").find(opcion), std::string::npos) << opcion;
  }
  EXPECT_NE(uso("barrido").find("--hilos N"), std::string::npos);
}

// The bar's width follows the share done; the time left appears only while
// the pace is known and work remains.
TEST(Progreso, Texto) {
  EXPECT_EQ(TextoDeProgreso(0, 100, 0),
            "[------------------------------] 0/100 años  0 s transcurrido");
  // Half way after 10 s: 10 s left.
  EXPECT_EQ(TextoDeProgreso(50, 100, 10),
            "[###############---------------] 50/100 años  10 s transcurrido  10 s restante");
  EXPECT_EQ(TextoDeProgreso(100, 100, 75),
            "[##############################] 100/100 años  1 min 15 s transcurrido");
  EXPECT_EQ(TextoDeProgreso(25, 100, 10, "casos"),
            "[#######-----------------------] 25/100 casos  10 s transcurrido  30 s restante");
  // Counts past 71 million years and durations past any integer of seconds.
  EXPECT_EQ(TextoDeProgreso(80'000'000, 100'000'000, 8),
            "[########################------] 80000000/100000000 años  8 s transcurrido  2 s "
            "restante");
  const int maximo = std::numeric_limits<int>::max();
  EXPECT_EQ(TextoDeProgreso(maximo - 1, maximo, 0).substr(0, 33),
            "[" + std::string(29, '#') + "-] ");
  EXPECT_EQ(TextoDeProgreso(1, maximo, 1e300),
            "[------------------------------] 1/2147483647 años  277777 h 46 min transcurrido"
            "  277777 h 46 min restante");
  // More done than the total, or a total of none: a full bar, no time left.
  EXPECT_EQ(TextoDeProgreso(7, 5, 3),
            "[##############################] 5/5 años  3 s transcurrido");
  EXPECT_EQ(TextoDeProgreso(0, 0, 3),
            "[##############################] 0/0 años  3 s transcurrido");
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
  // The bank in Ah, kWh and days of autonomy over the study's average day:
  // 150 Ah × 12 V = 1.8 kWh, × 0.3 = 0.54 kWh, over 181.5 Wh = 2.98 days.
  {
    Escenario e;
    TResultadoEstudio banco;
    banco.EnergiaDelDiaMedio = 181.5;
    EXPECT_EQ(TextoDelBanco(e, banco),
              "Banco de baterías: 150 Ah a 12 V = 1.80 kWh; utilizables 0.54 kWh: 3.0 días de "
              "autonomía\n");
    e.QuimicaBateria = 4;
    EXPECT_NE(TextoDelBanco(e, banco).find("(Litio ferrofosfato (LiFePO4))\n"), std::string::npos);
  }
  // The calendar days and the monthly state of charge, rows of the shared
  // list like every figure; the months January first, two decimals.
  r.DiasConCorteEsperados = 35.5;
  r.DiasConCorteNoExcedidos90 = 39.1;
  r.DiasConBateriaLlenaEsperados = 85.54;
  r.EstadoDeCargaMedio01 = 0.954;
  r.EstadoDeCargaMedio06 = 0.7;
  r.EstadoDeCargaMedio12 = 1;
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
            "Días con algún corte esperados: 35.5 días/año\n"
            "Días con algún corte con probabilidad 90% de no ser excedidos: 39.1 días/año\n"
            "Días con la batería llena esperados: 85.5 días/año\n"
            "Estado de carga medio de la batería por mes, de enero a diciembre: 0.95 0.00 0.00 "
            "0.00 0.00 0.70 0.00 0.00 0.00 0.00 0.00 1.00 p.u.\n"
            "Cumple: déficit p90 2.0 ≤ 10 días permitidos\n"
            "Aviso: El sitio está fuera de la grilla de los datos (30–35° S, 53.5–58.5° O): se "
            "usaron los factores del nodo más cercano del borde.\n"
            "Archivos de resultados en: /tmp/casa\n");

  // Read back by a real parser: every key with its value and type, and a
  // folder whose name needs escapes.
  Escenario e;
  const std::string carpeta = "/tmp/c\"a\\s\ta\x01";
  const std::string texto = TextoJson(e, r, carpeta);
  const nlohmann::json json = nlohmann::json::parse(texto);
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
    const std::size_t donde = texto.find("\n    \"" + clave + "\": ", desde);
    ASSERT_NE(donde, std::string::npos) << clave << " after position " << desde << "\n" << texto;
    desde = donde + 1;
  }
  EXPECT_EQ(json.size(), 4u);
  const nlohmann::json& entradas = json.at("entradas");
  EXPECT_EQ(entradas.at("Latitud_grados"), 31.7);
  EXPECT_EQ(entradas.at("NPaneles"), 1);
  EXPECT_EQ(entradas.at("AniosASimular"), 100);
  EXPECT_EQ(entradas.at("UsarModeloCEGH"), true);
  EXPECT_EQ(entradas.at("CurvaDeCarga_W").size(), 24u);
  EXPECT_EQ(entradas.at("AngulosMensuales_grados").size(), 12u);
  EXPECT_EQ(entradas.at("CoeficienteTermico_por_C"), 0.001);
  const nlohmann::json& resultados = json.at("resultados");
  EXPECT_EQ(resultados.at("AniosCompletos"), 99);
  EXPECT_EQ(resultados.at("DiasDeficitEsperados_dias_por_anio"), 1.25);
  EXPECT_EQ(resultados.at("EnergiaNoServidaMedia_kWh_por_anio"), 0.226875);
  EXPECT_TRUE(resultados.at("AniosVidaBateria_anios").is_null());
  EXPECT_EQ(resultados.at("Cumple"), true);
  EXPECT_EQ(resultados.at("UbicacionFueraDeGrilla"), true);
  EXPECT_EQ(json.at("textos").at("eBatDeg_med"), "sin desgaste");
  EXPECT_EQ(json.at("textos").at("eDiasConCorte90"), "39.1");
  EXPECT_EQ(json.at("textos").at("veredicto"), "Cumple: déficit p90 2.0 ≤ 10 días permitidos");
  EXPECT_EQ(json.at("carpeta_resultados"), carpeta);
}

// A sweep's JSON: its variables, the smallest system that meets the
// criterion (case numbers from 1) and every case with its values.
TEST(Salida, JsonDelBarrido) {
  const TPlanBarrido plan(Escenario(), {{"NPaneles", 1, 2, 1}, {"Capacidad", 100, 200, 100}});
  std::vector<TResultadoEstudio> resultados(4);
  for (auto& r : resultados) r.DiasDeDeficitPermitidos = 10;
  resultados[2].Cumple = resultados[3].Cumple = true;
  resultados[2].DiasDeficitNoExcedidos90 = 8.25;
  const nlohmann::json json = nlohmann::json::parse(TextoJsonBarrido(
      plan, resultados, SistemaMasChicoDelBarrido(plan, resultados), "/tmp/b.csv"));
  EXPECT_EQ(json.at("variables"),
            nlohmann::json::parse(R"([{"campo": "NPaneles", "desde": 1, "hasta": 2, "paso": 1},
                                      {"campo": "Capacidad", "desde": 100, "hasta": 200,
                                       "paso": 100}])"));
  EXPECT_EQ(json.at("sistema_mas_chico"),
            nlohmann::json::parse(R"({"caso": 3, "valores": {"NPaneles": 2, "Capacidad": 100},
                                      "veredicto": "Cumple: déficit p90 8.3 ≤ 10 días permitidos"})"));
  const nlohmann::json& casos = json.at("casos");
  ASSERT_EQ(casos.size(), 4u);
  EXPECT_EQ(casos[3].at("caso"), 4);
  EXPECT_EQ(casos[3].at("valores"), nlohmann::json::parse(R"({"NPaneles": 2, "Capacidad": 200})"));
  EXPECT_EQ(casos[3].at("resultados").at("Cumple"), true);
  EXPECT_EQ(casos[0].at("resultados").at("Cumple"), false);
  EXPECT_EQ(json.at("archivo_barrido"), "/tmp/b.csv");

  resultados[2].Cumple = resultados[3].Cumple = false;
  EXPECT_TRUE(nlohmann::json::parse(TextoJsonBarrido(plan, resultados, std::nullopt, "/tmp/b.csv"))
                  .at("sistema_mas_chico")
                  .is_null());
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
  // The log is written beside its name until the run ends; the user reads
  // only the name they know.
  EXPECT_EQ(Leer(salida), "albor-cli: Error de entrada/salida en " + otra +
                              "/panlog.xlt: Archivo demasiado grande\n");
}

// Every place a run will write is checked before it starts: a failure
// prints one Spanish line without a class name, exits 1 and touches
// nothing — the previous results stay, no summary line, not even log.txt.
TEST(Programa, DestinosQueNoSirvenFallanAntesDelEstudio) {
  CarpetaTemporal salidas;
  const std::string salida = salidas / "salida.txt";
  struct Caso {
    const char* pregunta;
    std::vector<std::string> argumentos;  // after "ejecutar --anios 2"
    std::string mensaje;                  // after "albor-cli: "; «C» stands for the folder
  };
  const Caso casos[] = {
      {"series en un archivo",
       {"--series", "«C»/archivo"},
       "La carpeta de las series '«C»/archivo' no se puede usar: no es una carpeta"},
      {"series bajo un archivo",
       {"--series", "«C»/archivo/sub"},
       "La carpeta de las series '«C»/archivo/sub' no se puede crear: una parte de la ruta no es "
       "una carpeta"},
      {"csv sobre una carpeta",
       {"--csv"},
       "El archivo de resultados '«C»/albor-sal2.csv' no se puede usar: es una carpeta"},
      {"datos que faltan",
       {"--datos", "«C»/sin-datos"},
       "La carpeta de datos '«C»/sin-datos' no se puede usar: no existe"},
  };
  const auto conCarpeta = [](std::string texto, const std::string& carpeta) {
    for (std::size_t p; (p = texto.find("«C»")) != std::string::npos;) {
      texto.replace(p, std::string("«C»").size(), carpeta);
    }
    return texto;
  };
  for (const Caso& c : casos) {
    CarpetaTemporal trabajo;
    const std::string carpeta = trabajo.ruta();
    { std::ofstream(trabajo / "ddye.xlt") << "anterior"; }
    { std::ofstream(trabajo / "albor-sal2.xlt") << "anterior"; }
    { std::ofstream(trabajo / "archivo") << "x"; }
    std::filesystem::create_directory(trabajo / "albor-sal2.csv");
    std::vector<std::string> argumentos = {"ejecutar", "--anios", "2"};
    for (const std::string& a : c.argumentos) argumentos.push_back(conCarpeta(a, carpeta));
    const auto destino = pruebas::EjecutarPrograma(ALBOR_CLI, argumentos, salida, [&] {
      if (chdir(carpeta.c_str()) != 0) _exit(95);
    });
    EXPECT_TRUE(destino.salio && destino.estado == 1) << c.pregunta << ": " << destino.estado;
    EXPECT_EQ(Leer(salida), "albor-cli: " + conCarpeta(c.mensaje, carpeta) + "\n") << c.pregunta;
    EXPECT_EQ(Leer(trabajo / "ddye.xlt"), "anterior") << c.pregunta;
    EXPECT_EQ(Leer(trabajo / "albor-sal2.xlt"), "anterior") << c.pregunta;
    std::vector<std::string> archivos;
    for (const auto& e : std::filesystem::directory_iterator(carpeta)) {
      archivos.push_back(e.path().filename().string());
    }
    std::sort(archivos.begin(), archivos.end());
    EXPECT_EQ(archivos,
              (std::vector<std::string>{"albor-sal2.csv", "albor-sal2.xlt", "archivo", "ddye.xlt"}))
        << c.pregunta;
  }
}

// A study's own error reaches the terminal as its message alone, in Spanish.
TEST(Programa, ErrorDelEstudioSinNombreDeClase) {
  CarpetaTemporal trabajo;
  const std::string carpeta = trabajo.ruta();
  const std::string salida = trabajo / "salida.txt";
  const auto destino =
      pruebas::EjecutarPrograma(ALBOR_CLI, {"ejecutar", "--anios", "1"}, salida, [&] {
        if (chdir(carpeta.c_str()) != 0) _exit(95);
      });
  EXPECT_TRUE(destino.salio && destino.estado == 1) << destino.estado;
  EXPECT_EQ(Leer(salida),
            "albor-cli: Cantidad de años a simular = 1: debe estar entre 2 y 100000.\n");
}

// A scenario or a site data file that is a FIFO with no writer would block
// the program for ever, as would saving onto one with no reader: each is
// refused at once with a message naming the file and what it is, and status
// 1. A run that blocks anyway is ended by an alarm after 10 s; each must
// end within 1 s of what the program takes to start and print its version
// (measured here: a sanitizer build on a loaded machine starts slowly).
TEST(Programa, UnaTuberiaSeRechazaSinEsperar) {
  CarpetaTemporal trabajo;
  const std::string carpeta = trabajo.ruta();
  const std::filesystem::path raiz = carpeta;
  const std::string salida = raiz / "salida.txt";
  ASSERT_EQ(mkfifo((raiz / "tubo.esc").c_str(), 0600), 0);
  std::filesystem::create_directory(raiz / "datos");
  for (const char* archivo : {"ModeloKT.txt", "rn01.dat", "mat12.dat"}) {
    std::filesystem::copy_file(std::filesystem::path(ALBOR_DATOS) / archivo,
                               raiz / "datos" / archivo);
  }
  ASSERT_EQ(mkfifo((raiz / "datos" / "adatos").c_str(), 0600), 0);
  std::filesystem::copy_file(ALBOR_EJEMPLO, raiz / "casa.esc");
  struct Caso {
    std::vector<std::string> argumentos;
    std::string mensaje;  // after "albor-cli: "; «C» stands for the folder
  };
  const Caso casos[] = {
      {{"ejecutar", "tubo.esc"}, "«tubo.esc» es una tubería (FIFO), no un archivo de escenario"},
      {{"barrido", "tubo.esc", "--variar", "NPaneles=1:2"},
       "«tubo.esc» es una tubería (FIFO), no un archivo de escenario"},
      {{"ejecutar", "casa.esc", "--datos", "datos", "--anios", "2"},
       "Error!!, uidad: it4,  IT_Init, no puede abrir archivo '«C»/datos/adatos': es una tubería "
       "(FIFO)"},
      {{"nuevo", "tubo.esc", "--forzar"},
       "No se puede crear el archivo de escenario «tubo.esc»: es una tubería (FIFO)"},
  };
  const auto correr = [&](const std::vector<std::string>& argumentos, double& segundos) {
    const auto inicio = std::chrono::steady_clock::now();
    const auto destino = pruebas::EjecutarPrograma(ALBOR_CLI, argumentos, salida, [&] {
      if (chdir(carpeta.c_str()) != 0) _exit(95);
      alarm(10);  // kept across exec
    });
    segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    return destino;
  };
  double arranque = 0;
  ASSERT_EQ(correr({"--version"}, arranque).estado, 0);
  for (const Caso& c : casos) {
    const std::string orden = c.argumentos[0] + " " + c.argumentos[1];
    double segundos = 0;
    const auto destino = correr(c.argumentos, segundos);
    EXPECT_EQ(destino.senal, 0) << orden;
    EXPECT_TRUE(destino.salio && destino.estado == 1) << orden << ": " << destino.estado;
    EXPECT_LT(segundos, arranque + 1.0) << orden;
    std::string mensaje = c.mensaje;
    if (const auto p = mensaje.find("«C»"); p != std::string::npos) {
      mensaje.replace(p, std::string("«C»").size(), carpeta);
    }
    EXPECT_EQ(Leer(salida), "albor-cli: " + mensaje + "\n") << orden;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(raiz / "tubo.esc"));
}

}  // namespace
}  // namespace albor::cli
