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

namespace {

namespace fs = std::filesystem;

std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Starts albor-cli with `argumentos`, its standard output to `salida`.
pid_t Lanzar(std::vector<std::string> argumentos, const fs::path& salida) {
  argumentos.insert(argumentos.begin(), ALBOR_CLI);
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    std::freopen(salida.c_str(), "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(ALBOR_CLI, argv.data());
    std::_Exit(121);
  }
  return hijo;
}

int Esperar(pid_t hijo) {
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

class BarridoCli : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta = fs::temp_directory_path() /
              ("albor-barrido-cli-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    ASSERT_EQ(Esperar(Lanzar({"nuevo", (carpeta / "base.esc").string()}, carpeta / "nuevo.txt")),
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

TEST_F(BarridoCli, EscribeLaTablaJuntoAlEscenario) {
  const fs::path salida = carpeta / "salida.txt";
  ASSERT_EQ(Esperar(Lanzar({"barrido", (carpeta / "base.esc").string(), "--variar", "NPaneles=1:3",
                            "--variar", "Capacidad=100:200:100", "--anios", "4", "--hilos", "2"},
                           salida)),
            0);
  const std::string tabla = Leer(carpeta / "barrido.csv");
  EXPECT_EQ(std::count(tabla.begin(), tabla.end(), '\n'), 7) << "header and 6 cases";
  EXPECT_EQ(tabla.substr(0, 25), "NPaneles,Capacidad [Ah],A");
  EXPECT_NE(tabla.find("\n3,200,3,"), std::string::npos) << "the last case, 3 full years";
  const std::string texto = Leer(salida);
  EXPECT_EQ(texto.substr(0, 29), "Barrido de 6 casos en 2 hilos") << texto;
  EXPECT_NE(texto.find("Tabla de casos: " + (carpeta / "barrido.csv").string()), std::string::npos);
  EXPECT_TRUE(texto.find("Sistema más chico que cumple: ") != std::string::npos ||
              texto.find("Ningún caso cumple") != std::string::npos)
      << texto;
  // No member left a result file; the working folder has no log.
  EXPECT_EQ(Archivos(),
            (std::vector<std::string>{"barrido.csv", "base.esc", "nuevo.txt", "salida.txt"}));
}

TEST_F(BarridoCli, CtrlCDetieneEnMenosDeUnSegundoYConservaLaTabla) {
  { std::ofstream(carpeta / "barrido.csv") << "anterior\n"; }
  const pid_t hijo = Lanzar(
      {"barrido", (carpeta / "base.esc").string(), "--variar", "NPaneles=1:4", "--anios", "100000"},
      carpeta / "salida.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const auto pedido = std::chrono::steady_clock::now();
  ::kill(hijo, SIGINT);
  EXPECT_EQ(Esperar(hijo), 130);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - pedido).count(), 1.0);
  EXPECT_EQ(Leer(carpeta / "barrido.csv"), "anterior\n");
  EXPECT_EQ(Archivos(),
            (std::vector<std::string>{"barrido.csv", "base.esc", "nuevo.txt", "salida.txt"}));
  // The workers' scratch folders went with them.
  for (const auto& e : fs::directory_iterator(fs::temp_directory_path())) {
    EXPECT_NE(e.path().filename().string().rfind("albor-barrido-" + std::to_string(hijo) + "-", 0),
              0u)
        << e.path();
  }
}

TEST_F(BarridoCli, RangoInvalidoSale2) {
  EXPECT_EQ(Esperar(Lanzar({"barrido", (carpeta / "base.esc").string(), "--variar", "Paneles=1:3"},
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
