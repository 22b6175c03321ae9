// Two runs of albor-cli in one folder: the second waits for the first, so
// the folder always holds one run's set of files, never a mix.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "comun/carpeta_temporal.h"
#include "comun/hijos.h"
#include "comun/procesos.h"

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

// Starts albor-cli ejecutar in `carpeta` with `argumentos` after it, its
// output to `salida`; returns at once.
pid_t Lanzar(const fs::path& carpeta, const std::vector<std::string>& argumentos,
             const fs::path& salida) {
  std::vector<std::string> todos{ALBOR_CLI, "ejecutar"};
  todos.insert(todos.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& a : todos) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t hijo = fork();
  if (hijo < 0) throw std::runtime_error("fork");
  if (hijo == 0) {
    const int descriptor = open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0 || chdir(carpeta.c_str()) != 0) _exit(97);
    dup2(descriptor, 1);
    dup2(descriptor, 2);
    close(descriptor);
    execv(ALBOR_CLI, argv.data());
    _exit(96);
  }
  return hijo;
}

bool SalioBien(pid_t hijo) {
  const pruebas::DestinoDelHijo d = pruebas::EsperarHijo(hijo);
  return d.salio && d.estado == 0;
}

// The default scenario and the sample house, both writing to one folder,
// started together round after round: ddye.xlt and panlog.xlt always come
// from the same run (each scenario's pair is known from a run alone).
TEST(CorridasJuntas, NuncaDejanUnJuegoMezclado) {
  CarpetaTemporal trabajo;
  const fs::path carpeta = trabajo.ruta();
  fs::copy_file(ALBOR_EJEMPLO, carpeta / "casa.esc");
  const std::vector<std::string> porOmision{"--anios", "3"};
  const std::vector<std::string> casa{"casa.esc", "--anios", "3"};
  const fs::path salidaA = carpeta / "a.txt", salidaB = carpeta / "b.txt";
  // A run's set: its yearly file, its panel log and the summary's last line
  // (without its date), which tells of the run whose files are in place.
  const auto Juego = [&] {
    const std::string resumen = Leer(carpeta / "albor-sal2.xlt");
    const std::size_t inicio = resumen.rfind('\n', resumen.size() - 2) + 1;
    const std::string ultima = resumen.substr(resumen.find('\t', inicio));
    return std::make_tuple(Leer(carpeta / "ddye.xlt"), Leer(carpeta / "panlog.xlt"), ultima);
  };
  ASSERT_TRUE(SalioBien(Lanzar(carpeta, porOmision, salidaA))) << Leer(salidaA);
  const auto juegoA = Juego();
  ASSERT_TRUE(SalioBien(Lanzar(carpeta, casa, salidaB))) << Leer(salidaB);
  const auto juegoB = Juego();
  ASSERT_NE(std::get<0>(juegoA), std::get<0>(juegoB));
  ASSERT_NE(std::get<1>(juegoA), std::get<1>(juegoB));
  ASSERT_NE(std::get<2>(juegoA), std::get<2>(juegoB));

  for (int ronda = 0; ronda < 30; ++ronda) {
    const pid_t a = Lanzar(carpeta, porOmision, salidaA);
    const pid_t b = Lanzar(carpeta, casa, salidaB);
    ASSERT_TRUE(SalioBien(a)) << ronda << ": " << Leer(salidaA);
    ASSERT_TRUE(SalioBien(b)) << ronda << ": " << Leer(salidaB);
    const auto juego = Juego();
    const auto De = [&](const std::string& a, const std::string& b) {
      return a == b ? "the default scenario" : "the house";
    };
    ASSERT_TRUE(juego == juegoA || juego == juegoB)
        << "round " << ronda << ": ddye.xlt from " << De(std::get<0>(juego), std::get<0>(juegoA))
        << ", panlog.xlt from " << De(std::get<1>(juego), std::get<1>(juegoA))
        << ", the summary's last line from " << De(std::get<2>(juego), std::get<2>(juegoA));
  }
  // Every run left its line, whole.
  std::ifstream resumen(carpeta / "albor-sal2.xlt", std::ios::binary);
  int lineas = 0;
  for (std::string l; std::getline(resumen, l); ++lineas) {
    EXPECT_EQ(std::count(l.begin(), l.end(), '\t'), 37) << l;
  }
  EXPECT_EQ(lineas, 1 + 2 + 2 * 30);
}

// A run that finds the folder's lock held says so once on standard error,
// writes nothing meanwhile, and finishes normally once the lock is free.
TEST(CorridasJuntas, LaSegundaAvisaQueEspera) {
  CarpetaTemporal trabajo;
  const fs::path carpeta = trabajo.ruta();
  const int cerrojo =
      open((carpeta / ".albor.bloqueo").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(cerrojo, 0);
  ASSERT_EQ(flock(cerrojo, LOCK_EX), 0);
  const fs::path salida = carpeta / "salida.txt";
  const pid_t hijo = Lanzar(carpeta, {"--anios", "3"}, salida);
  const std::string aviso =
      "Esperando a que termine otra corrida en la carpeta " + carpeta.string() + "\n";
  EXPECT_TRUE(pruebas::Esperar([&] { return Leer(salida).find(aviso) != std::string::npos; },
                               std::chrono::seconds(20)))
      << Leer(salida);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(carpeta / "ddye.xlt"));
  EXPECT_FALSE(fs::exists(carpeta / "panlog.xlt"));
  close(cerrojo);
  EXPECT_TRUE(SalioBien(hijo));
  const std::string texto = Leer(salida);
  EXPECT_EQ(texto.find(aviso), texto.rfind(aviso)) << "said once: " << texto;
  EXPECT_TRUE(fs::exists(carpeta / "ddye.xlt"));
}

}  // namespace
}  // namespace albor
