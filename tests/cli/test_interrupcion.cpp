// albor-cli as a process: an interrupted run leaves the previous result
// files whole; two runs in one folder never mix their files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Starts albor-cli in `carpeta` with its output thrown away.
pid_t Lanzar(const fs::path& carpeta, const char* anios) {
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    if (::chdir(carpeta.c_str()) != 0) std::_Exit(120);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(ALBOR_CLI, ALBOR_CLI, "ejecutar", "--anios", anios, static_cast<char*>(nullptr));
    std::_Exit(121);
  }
  return hijo;
}

int Esperar(pid_t hijo) {
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  return estado;
}

class Interrupcion : public ::testing::TestWithParam<int> {};

TEST_P(Interrupcion, ConservaLosArchivosAnteriores) {
  const int senial = GetParam();
  const fs::path carpeta =
      fs::temp_directory_path() / ("albor-interrupcion-" + std::to_string(senial));
  fs::remove_all(carpeta);
  fs::create_directories(carpeta);
  ASSERT_EQ(Esperar(Lanzar(carpeta, "3")), 0);
  const std::string anual = Leer(carpeta / "ddye.xlt");
  const std::string registro = Leer(carpeta / "panlog.xlt");
  const std::string resumen = Leer(carpeta / "albor-sal2.xlt");

  const pid_t hijo = Lanzar(carpeta, "100000");
  // Interrupted once its partial yearly file holds a few years.
  const fs::path parcial = carpeta / ("ddye.xlt.parcial-" + std::to_string(hijo));
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::error_code ec;
  while (!(fs::exists(parcial, ec) && fs::file_size(parcial, ec) > 500) &&
         std::chrono::steady_clock::now() < limite) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(fs::exists(parcial)) << "the run never began its yearly file";
  ::kill(hijo, senial);
  const int estado = Esperar(hijo);
  ASSERT_TRUE(WIFEXITED(estado)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(estado), 130);

  EXPECT_EQ(Leer(carpeta / "ddye.xlt"), anual);
  EXPECT_EQ(Leer(carpeta / "panlog.xlt"), registro);
  EXPECT_EQ(Leer(carpeta / "albor-sal2.xlt"), resumen);
  for (const auto& entrada : fs::directory_iterator(carpeta)) {
    EXPECT_EQ(entrada.path().filename().string().find(".parcial-"), std::string::npos)
        << entrada.path();
  }
  fs::remove_all(carpeta);
}

INSTANTIATE_TEST_SUITE_P(Seniales, Interrupcion, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// Pairs of runs started together in one folder: every summary line is there
// and the yearly file is one run's whole file, never a mix.
TEST(CorridasSimultaneas, NoPierdenLineasNiMezclanArchivos) {
  const fs::path carpeta = fs::temp_directory_path() / "albor-simultaneas";
  fs::remove_all(carpeta);
  fs::create_directories(carpeta);
  ASSERT_EQ(Esperar(Lanzar(carpeta, "2")), 0);
  const std::string anual = Leer(carpeta / "ddye.xlt");
  const std::string registro = Leer(carpeta / "panlog.xlt");
  constexpr int kPares = 10;
  for (int i = 0; i < kPares; ++i) {
    const pid_t a = Lanzar(carpeta, "2");
    const pid_t b = Lanzar(carpeta, "2");
    EXPECT_EQ(Esperar(a), 0);
    EXPECT_EQ(Esperar(b), 0);
    EXPECT_EQ(Leer(carpeta / "ddye.xlt"), anual) << i;
    EXPECT_EQ(Leer(carpeta / "panlog.xlt"), registro) << i;
  }
  const std::string resumen = Leer(carpeta / "albor-sal2.xlt");
  std::size_t lineas = 0;
  for (std::size_t p = 0; (p = resumen.find("\r\n", p)) != std::string::npos; p += 2) ++lineas;
  EXPECT_EQ(lineas, 1u + 1u + 2u * kPares) << "the header and one line per run";
  EXPECT_EQ(resumen.find("\r\n\r\n"), std::string::npos);
  fs::remove_all(carpeta);
}

}  // namespace
