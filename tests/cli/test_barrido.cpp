// albor-cli barrido as a process: the table beside the scenario, and Ctrl-C
// that stops a sweep at once and keeps the previous table.
#include <gtest/gtest.h>

#include "cli/barrido.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

class BarridoCli : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta = fs::temp_directory_path() /
              ("albor-barrido-cli-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    ASSERT_EQ(
        EsperarCli(LanzarCli({"nuevo", (carpeta / "base.esc").string()}, carpeta / "nuevo.txt")),
        0);
  }
  void TearDown() override { fs::remove_all(carpeta); }

  std::vector<std::string> Archivos() const {
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(carpeta))
      nombres.push_back(e.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    return nombres;
  }

  fs::path carpeta;
};

// A sweep whose answer is known: the default scenario (31.7° S, 10 days of
// deficit allowed) over 1 to 3 panels and 100 or 200 Ah for 20 years. Found
// once with this very program (barrido base.esc --variar NPaneles=1:3
// --variar Capacidad=100:200:100 --anios 20), alike on 1 and 2 threads, and
// far from the line: one panel leaves 29.1 and 20.2 days of p90 deficit, two
// panels with 100 Ah only 2.7. The study is reproducible (seed 31), so the
// answer must not move.
TEST_F(BarridoCli, SistemaMasChicoConocido) {
  const std::vector<std::string> orden = {
      "barrido",  (carpeta / "base.esc").string(), "--variar", "NPaneles=1:3",
      "--variar", "Capacidad=100:200:100",         "--anios",  "20"};
  for (const char* hilos : {"1", "2"}) {
    std::vector<std::string> argumentos = orden;
    argumentos.insert(argumentos.end(), {"--hilos", hilos});
    const fs::path salida = carpeta / "salida.txt";
    ASSERT_EQ(EsperarCli(LanzarCli(argumentos, salida)), 0) << hilos;
    // The time taken varies: masked.
    const std::string leido = LeerArchivo(salida);
    const std::size_t dosPuntos = leido.find(": "), segundos = leido.find(" s\n");
    ASSERT_TRUE(dosPuntos < segundos && segundos != std::string::npos) << leido;
    const std::string texto = leido.substr(0, dosPuntos + 2) + "T" + leido.substr(segundos);
    const std::string como = std::string(hilos) == "1" ? "1 hilo" : "2 hilos";
    EXPECT_EQ(texto, "Barrido de 6 casos en " + como +
                         ": T s\nTabla de casos: " + (carpeta / "barrido.csv").string() +
                         "\nSistema más chico que cumple: NPaneles=2, Capacidad=100\n"
                         "  Cumple: déficit p90 2.7 ≤ 10 días permitidos\n");
    const std::string tabla = LeerArchivo(carpeta / "barrido.csv");
    EXPECT_EQ(std::count(tabla.begin(), tabla.end(), '\n'), 7) << "header and 6 cases";
    EXPECT_EQ(tabla.substr(0, 25), "NPaneles,Capacidad [Ah],A");
    // No member left a result file; the working folder has no log.
    EXPECT_EQ(Archivos(),
              (std::vector<std::string>{"barrido.csv", "base.esc", "nuevo.txt", "salida.txt"}));
  }

  // The same answer in the JSON, read by a real parser.
  std::vector<std::string> argumentos = orden;
  argumentos.push_back("--json");
  ASSERT_EQ(EsperarCli(LanzarCli(argumentos, carpeta / "salida.json")), 0);
  std::ifstream f(carpeta / "salida.json");
  const nlohmann::json json = nlohmann::json::parse(f);
  EXPECT_EQ(json.at("sistema_mas_chico").at("caso"), 3);
  EXPECT_EQ(json.at("sistema_mas_chico").at("valores"),
            nlohmann::json::parse(R"({"NPaneles": 2, "Capacidad": 100})"));
  const nlohmann::json& casos = json.at("casos");
  ASSERT_EQ(casos.size(), 6u);
  std::vector<bool> cumplen;
  for (const nlohmann::json& caso : casos) {
    EXPECT_EQ(caso.at("resultados").at("AniosCompletos"), 19);
    cumplen.push_back(caso.at("resultados").at("Cumple"));
  }
  EXPECT_EQ(cumplen, (std::vector<bool>{false, false, true, true, true, true}));
  EXPECT_EQ(json.at("archivo_barrido"), (carpeta / "barrido.csv").string());
}

TEST_F(BarridoCli, CtrlCDetieneEnMenosDeUnSegundoYConservaLaTabla) {
  { std::ofstream(carpeta / "barrido.csv") << "anterior\n"; }
  const pid_t hijo = LanzarCli(
      {"barrido", (carpeta / "base.esc").string(), "--variar", "NPaneles=1:4", "--anios", "100000"},
      carpeta / "salida.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const auto pedido = std::chrono::steady_clock::now();
  ::kill(hijo, SIGINT);
  EXPECT_EQ(EsperarCli(hijo), 130);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - pedido).count(),
            albor::pruebas::SegundosParaDetenerse);
  EXPECT_EQ(LeerArchivo(carpeta / "barrido.csv"), "anterior\n");
  EXPECT_EQ(Archivos(),
            (std::vector<std::string>{"barrido.csv", "base.esc", "nuevo.txt", "salida.txt"}));
  // The workers' scratch folders went with them.
  for (const auto& e : fs::directory_iterator(fs::temp_directory_path())) {
    EXPECT_NE(e.path().filename().string().rfind("albor-barrido-" + std::to_string(hijo) + "-", 0),
              0u)
        << e.path();
  }
}

TEST_F(BarridoCli, CasosFallidosSeConservanYSeNombranAlSalir) {
  // Without the CEGH model file every case fails as it builds its sun source.
  const fs::path datos = carpeta / "datos";
  fs::create_directories(datos);
  for (const auto& entrada : fs::directory_iterator(ALBOR_DATOS)) {
    if (entrada.path().filename() != "ModeloKT.txt")
      fs::copy(entrada.path(), datos / entrada.path().filename());
  }
  const fs::path salida = carpeta / "salida.json", errores = carpeta / "errores.txt";
  EXPECT_EQ(EsperarCli(LanzarCli(
                {"barrido", (carpeta / "base.esc").string(), "--variar", "NPaneles=1:2", "--fijar",
                 "UsarModeloCEGH=1", "--anios", "3", "--datos", datos.string(), "--json"},
                salida, errores)),
            1);
  const std::string motivo = "No se encuentra el archivo " + (datos / "ModeloKT.txt").string();
  EXPECT_EQ(LeerArchivo(errores), "albor-cli: Fallaron 2 casos: NPaneles=1: " + motivo +
                                      "; NPaneles=2: " + motivo + "\n");
  const std::string tabla = LeerArchivo(carpeta / "barrido.csv");
  EXPECT_EQ(std::count(tabla.begin(), tabla.end(), '\n'), 3) << tabla;
  // "error" in the verdict's column, the figures after it empty, then the
  // reason.
  EXPECT_NE(tabla.find(",error,"), std::string::npos) << tabla;
  EXPECT_NE(tabla.find(",\"" + motivo + "\"\n"), std::string::npos) << tabla;
  std::ifstream f(salida);
  const nlohmann::json json = nlohmann::json::parse(f);
  ASSERT_EQ(json.at("casos").size(), 2u);
  EXPECT_TRUE(json.at("casos")[1].at("resultados").is_null());
  EXPECT_EQ(json.at("casos")[1].at("error"), motivo);
  EXPECT_TRUE(json.at("sistema_mas_chico").is_null());
}

TEST_F(BarridoCli, CarpetaQueNoEsUtf8DaJsonValidoYUnAviso) {
  const fs::path latin1 = carpeta / "a\xF1o";  // "año" in Latin-1
  fs::create_directories(latin1);
  fs::copy(carpeta / "base.esc", latin1 / "base.esc");
  const fs::path salida = carpeta / "salida.json", errores = carpeta / "errores.txt";
  ASSERT_EQ(EsperarCli(LanzarCli({"barrido", (latin1 / "base.esc").string(), "--variar",
                                  "NPaneles=1:2", "--anios", "2", "--json"},
                                 salida, errores)),
            0);
  std::ifstream f(salida);
  const nlohmann::json json = nlohmann::json::parse(f);  // refuses invalid UTF-8
  const std::string ruta = (carpeta / "a\xEF\xBF\xBDo" / "barrido.csv").string();
  EXPECT_EQ(json.at("archivo_barrido"), ruta);
  EXPECT_EQ(LeerArchivo(errores),
            "albor-cli: La ruta «" + ruta +
                "» no es UTF-8 válido: se escribió con caracteres de reemplazo\n");
  EXPECT_TRUE(fs::exists(latin1 / "barrido.csv"));
}

TEST_F(BarridoCli, RangoInvalidoSale2) {
  EXPECT_EQ(
      EsperarCli(LanzarCli({"barrido", (carpeta / "base.esc").string(), "--variar", "Paneles=1:3"},
                           carpeta / "salida.txt")),
      2);
  EXPECT_FALSE(fs::exists(carpeta / "barrido.csv"));
}

// The question: what do a launcher's variables say of the job, and would
// the sweep go to the MPI module (a size other than 1, or none told)?
TEST(TrabajoMpi, VariablesDeLanzadores) {
  struct Caso {
    std::vector<std::pair<std::string, std::string>> variables;
    bool lanzado;
    std::optional<int> procesos, rango;
  };
  const Caso casos[] = {
      {{}, false, std::nullopt, std::nullopt},
      {{{"OMPI_COMM_WORLD_SIZE", "3"}, {"OMPI_COMM_WORLD_RANK", "2"}}, true, 3, 2},
      {{{"PMI_SIZE", "1"}, {"PMI_RANK", "0"}}, true, 1, 0},
      {{{"PMIX_RANK", "5"}}, true, std::nullopt, 5},
      {{{"MPI_LOCALNRANKS", "4"}}, true, std::nullopt, std::nullopt},
      // A value that is no count tells nothing, but a launcher still ran.
      {{{"PMI_SIZE", "dos"}, {"PMI_RANK", "-1"}}, true, std::nullopt, std::nullopt},
  };
  for (const Caso& c : casos) {
    const auto variable = [&c](const char* nombre) -> const char* {
      for (const auto& [n, v] : c.variables) {
        if (n == nombre) return v.c_str();
      }
      return nullptr;
    };
    const std::optional<albor::cli::TTrabajoMpi> t = albor::cli::TrabajoMpi(variable);
    ASSERT_EQ(t.has_value(), c.lanzado) << c.variables.size();
    if (!t) continue;
    EXPECT_EQ(t->Procesos, c.procesos);
    EXPECT_EQ(t->Rango, c.rango);
  }
}

}  // namespace
