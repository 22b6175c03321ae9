// albor-cli dimensionar as a process: the answer the sweep gives with fewer
// studies, dimensionado.csv beside the scenario, the JSON, the costs in
// ejecutar's printout, the order's errors and Ctrl-C.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "comun/hijos.h"
#include "lanzar_cli.h"

namespace {

namespace fs = std::filesystem;

using albor::pruebas::EsperarCli;
using albor::pruebas::LanzarCli;
using albor::pruebas::LeerArchivo;

class DimensionarCli : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta = fs::temp_directory_path() /
              ("albor-dimensionar-cli-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    ASSERT_EQ(EsperarCli(LanzarCli({"nuevo", escenario().string()}, carpeta / "nuevo.txt")), 0);
  }
  void TearDown() override { fs::remove_all(carpeta); }
  fs::path escenario() const { return carpeta / "base.esc"; }

  // Runs the order with its output in salida.json or salida.txt; the status.
  int Correr(std::vector<std::string> argumentos, const char* salida = "salida.txt") const {
    return EsperarCli(LanzarCli(std::move(argumentos), carpeta / salida, carpeta / "errores.txt"));
  }

  fs::path carpeta;
};

// The sweep's known answer (test_barrido.cpp: NPaneles=1:3 by
// Capacidad=100:200:100 over 20 years gives 2 panels and 100 Ah), here from
// fewer studies; dimensionado.csv holds the sweep's columns, one row per study.
TEST_F(DimensionarCli, RespuestaDelBarridoConMenosEstudios) {
  const std::vector<std::string> orden = {"dimensionar", escenario().string(),
                                          "--variar",    "NPaneles=1:3",
                                          "--variar",    "Capacidad=100:200:100",
                                          "--anios",     "20",
                                          "--hilos",     "2",
                                          "--json"};
  ASSERT_EQ(Correr(orden, "salida.json"), 0) << LeerArchivo(carpeta / "errores.txt");
  const nlohmann::json json = nlohmann::json::parse(LeerArchivo(carpeta / "salida.json"));
  EXPECT_EQ(json.at("objetivo"), "tamano");
  EXPECT_EQ(json.at("caso"), nlohmann::json::parse(R"({"NPaneles": 2, "Capacidad": 100})"));
  const int estudios = json.at("estudios");
  EXPECT_LT(estudios, 6);
  EXPECT_EQ(json.at("resultados").at("Cumple"), true);
  EXPECT_FALSE(json.at("resultados").contains("CostoInicial"));
  EXPECT_EQ(json.at("archivo_dimensionado"), (carpeta / "dimensionado.csv").string());
  const std::string tabla = LeerArchivo(carpeta / "dimensionado.csv");
  EXPECT_EQ(std::count(tabla.begin(), tabla.end(), '\n'), estudios + 1);
  EXPECT_EQ(tabla.substr(0, tabla.find('\n')).find("Costo"), std::string::npos);
  EXPECT_EQ(tabla.substr(0, 25), "NPaneles,Capacidad [Ah],A");

  // With prices the objective is the cost; the answer's costs are shown.
  std::vector<std::string> conPrecios = orden;
  conPrecios.insert(conPrecios.end(), {"--fijar", "PrecioPanel=150", "--fijar",
                                       "PrecioBateriaKWh=180", "--fijar", "CostoFijo=400"});
  ASSERT_EQ(Correr(conPrecios, "salida.json"), 0) << LeerArchivo(carpeta / "errores.txt");
  const nlohmann::json costo = nlohmann::json::parse(LeerArchivo(carpeta / "salida.json"));
  EXPECT_EQ(costo.at("objetivo"), "costo");
  ASSERT_FALSE(costo.at("caso").is_null());
  // Here the smallest case that meets it is also the cheapest: 2 × 150 +
  // 180 × 100 Ah × 12 V / 1000 + 400 at the start; over 20 years at 8 % its
  // bank, which outlives the project, leaves a salvage (found once with this
  // program; the study is reproducible).
  EXPECT_EQ(costo.at("caso"), json.at("caso"));
  EXPECT_DOUBLE_EQ(costo.at("resultados").at("CostoInicial").get<double>(), 916);
  EXPECT_NEAR(costo.at("resultados").at("CostoCicloDeVida").get<double>(), 930.20, 0.005);
  const std::string conCostos = LeerArchivo(carpeta / "dimensionado.csv");
  EXPECT_NE(conCostos.find(",EnergiaServidaMedia [kWh/año],CostoInicial [$],CostoCicloDeVida "
                           "[$],CostoDeLaEnergia [$/kWh]\n"),
            std::string::npos);

  // The printout for people names the case and its costs with their units.
  std::vector<std::string> texto;
  for (const std::string& a : conPrecios) {
    if (a != "--json") texto.push_back(a);
  }
  ASSERT_EQ(Correr(texto), 0) << LeerArchivo(carpeta / "errores.txt");
  const std::string impreso = LeerArchivo(carpeta / "salida.txt");
  EXPECT_NE(impreso.find("Sistema más barato que cumple: NPaneles="), std::string::npos) << impreso;
  EXPECT_NE(impreso.find("  Costo del ciclo de vida: "), std::string::npos) << impreso;
  EXPECT_NE(impreso.find(" $/kWh\n"), std::string::npos) << impreso;
}

// ejecutar shows the costs with their units only when some price is given.
TEST_F(DimensionarCli, EjecutarMuestraLosCostosConPrecios) {
  const std::vector<std::string> orden = {"ejecutar", escenario().string(), "--anios", "5",
                                          "--sin-registro-horario"};
  ASSERT_EQ(Correr(orden), 0);
  EXPECT_EQ(LeerArchivo(carpeta / "salida.txt").find("Costo inicial"), std::string::npos);
  std::vector<std::string> conPrecios = orden;
  conPrecios.insert(conPrecios.end(), {"--fijar", "PrecioPanel=200", "--fijar", "CostoFijo=50"});
  ASSERT_EQ(Correr(conPrecios), 0);
  const std::string impreso = LeerArchivo(carpeta / "salida.txt");
  EXPECT_NE(impreso.find("\nCosto inicial: 250.00 $\n"), std::string::npos) << impreso;
  EXPECT_NE(impreso.find("\nEnergía servida media: "), std::string::npos) << impreso;
  EXPECT_NE(impreso.find(" kWh/año\n"), std::string::npos) << impreso;
}

TEST_F(DimensionarCli, ErroresDeLaOrden) {
  const std::string esc = escenario().string();
  struct Caso {
    std::vector<std::string> argumentos;
    const char* mensaje;
  };
  const Caso casos[] = {
      {{"dimensionar", esc, "--variar", "NPaneles=1:3"},
       "dimensionar necesita --variar NPaneles=DESDE:HASTA[:PASO] y --variar "
       "Capacidad=DESDE:HASTA[:PASO], y ningún otro campo"},
      {{"dimensionar", esc, "--variar", "NPaneles=1:3", "--variar", "Capacidad=50:100:50",
        "--objetivo", "barato"},
       "--objetivo necesita costo o tamano"},
      {{"dimensionar", esc, "--variar", "NPaneles=1:3", "--variar", "Capacidad=50:100:50",
        "--objetivo", "costo"},
       "--objetivo costo necesita precios en el escenario"},
      {{"dimensionar", esc, "--variar", "NPaneles=1:3", "--variar", "Capacidad=50:100:50",
        "--fijar", "TasaDeDescuento=-100"},
       "Tasa de descuento = -100: debe ser mayor que -100."},
      {{"dimensionar", esc, "--variar", "NPaneles=1:3", "--variar", "Capacidad=50:100:50",
        "--fijar", "PrecioPanel=-3"},
       "Precio por panel = -3: no puede ser negativo."},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Correr(c.argumentos), 2) << c.mensaje;
    EXPECT_NE(LeerArchivo(carpeta / "errores.txt").find(c.mensaje), std::string::npos)
        << LeerArchivo(carpeta / "errores.txt");
  }
  EXPECT_FALSE(fs::exists(carpeta / "dimensionado.csv"));
}

TEST_F(DimensionarCli, CtrlCConservaLaTablaAnterior) {
  { std::ofstream(carpeta / "dimensionado.csv") << "anterior\n"; }
  const pid_t hijo = LanzarCli({"dimensionar", escenario().string(), "--variar", "NPaneles=1:4",
                                "--variar", "Capacidad=50:200:50", "--anios", "100000"},
                               carpeta / "salida.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const auto pedido = std::chrono::steady_clock::now();
  ::kill(hijo, SIGINT);
  EXPECT_EQ(EsperarCli(hijo), 130);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - pedido).count(),
            albor::pruebas::SegundosParaDetenerse);
  EXPECT_EQ(LeerArchivo(carpeta / "dimensionado.csv"), "anterior\n");
}

}  // namespace
