#include <gtest/gtest.h>

#include <optional>

#include "cli/argumentos.h"
#include "cli/progreso.h"
#include "cli/salida.h"

namespace albor::cli {
namespace {

TEST(Argumentos, OrdenesBienEscritas) {
  auto l = LeerOrden({"ejecutar"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Ejecutar);
  EXPECT_FALSE(l.orden->escenario);

  l = LeerOrden({"ejecutar", "casa.esc", "--datos", "/srv/datos", "--anios", "20", "--json",
                 "--series", "graficos"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(*l.orden->series, "graficos");
  EXPECT_EQ(*l.orden->escenario, "casa.esc");
  EXPECT_EQ(*l.orden->datos, "/srv/datos");
  EXPECT_EQ(*l.orden->anios, 20);
  EXPECT_TRUE(l.orden->json);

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

  l = LeerOrden({"--version"});
  ASSERT_TRUE(l.orden);
  EXPECT_EQ(l.orden->tipo, TOrden::Tipo::Version);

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
      {{"ejecutar", "--anios", "1.5"}, "--anios necesita un número entero de años, no '1.5'"},
      {{"ejecutar", "--forzar"}, "opción desconocida: --forzar"},
      {{"ejecutar", "--datos"}, "--datos necesita una carpeta"},
      {{"ejecutar", "--series"}, "--series necesita una carpeta"},
      {{"nuevo", "a.esc", "--series", "s"}, "opción desconocida: --series"},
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
      {"extrapolada", 40.0, true, "Años de vida esperados de la batería: 40.0 años (extrapolada)\n"},
      {"sin desgaste", std::nullopt, false, "Años de vida esperados de la batería: sin desgaste\n"},
  };
  for (const auto& c : casos) {
    r.AniosVidaBateria = c.vida;
    r.VidaExtrapolada = c.extrapolada;
    const std::string texto = TextoResultados(r, "/tmp/casa");
    EXPECT_NE(texto.find(c.linea), std::string::npos) << c.pregunta << "\n" << texto;
  }
  EXPECT_EQ(TextoResultados(r, "/tmp/casa"),
            "Días de Déficit esperados: 1.3 días/año\n"
            "Días de déficit con probabilidad 90% de no ser excedidos: 2.0 días/año\n"
            "Días de exceso esperados: 300.0 días/año\n"
            "Días de exceso con probabilidad 90% de ser excedidos: 150.0 días/año\n"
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
  for (const char* clave : {
           "\"Latitud_grados\": 31.7,", "\"NPaneles\": 1,", "\"AniosASimular\": 100,",
           "\"UsarModeloCEGH\": true\n", "\"AniosCompletos\": 99,",
           "\"DiasDeficitEsperados_dias_por_anio\": 1.25,", "\"AniosVidaBateria_anios\": null,",
           "\"Cumple\": true,", "\"eBatDeg_med\": \"sin desgaste\",",
           "\"veredicto\": \"Cumple: déficit p90 2.0 ≤ 10 días permitidos\"\n",
           "\"carpeta_resultados\": \"/tmp/casa\"\n"}) {
    EXPECT_NE(json.find(clave), std::string::npos) << clave << "\n" << json;
  }
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.substr(json.size() - 2), "}\n");
}

}  // namespace
}  // namespace albor::cli
