// Partial result files left by a run that was killed outright.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "comun/carpeta_temporal.h"
#include "study/archivosresultado.h"

namespace albor {
namespace {

namespace fs = std::filesystem;
using pruebas::CarpetaTemporal;

std::set<std::string> Nombres(const fs::path& carpeta) {
  std::set<std::string> nombres;
  for (const auto& e : fs::directory_iterator(carpeta)) nombres.insert(e.path().filename());
  return nombres;
}

// A child that starts a yearly file in `carpeta` and waits to be killed;
// returns its pid once its partial file exists.
pid_t HijoConArchivoAnual(const fs::path& carpeta) {
  int tubo[2];
  if (pipe(tubo) != 0) throw std::runtime_error("pipe");
  const pid_t hijo = fork();
  if (hijo < 0) throw std::runtime_error("fork");
  if (hijo == 0) {
    close(tubo[0]);
    try {
      TArchivoAnual anual(carpeta);
      anual.EscribirAnio(0, 0);
      (void)!write(tubo[1], "x", 1);
      for (;;) pause();
    } catch (...) {
      _exit(1);
    }
  }
  close(tubo[1]);
  char listo = 0;
  (void)!read(tubo[0], &listo, 1);
  close(tubo[0]);
  return hijo;
}

void Matar(pid_t hijo) {
  kill(hijo, SIGKILL);
  int estado = 0;
  waitpid(hijo, &estado, 0);  // reaped: its pid now names no process
}

// A run killed with SIGKILL leaves "ddye.xlt.parcial-<pid>"; the next result
// file started in the folder removes it, and only it: a live process's
// partial file, and names that merely look alike, stay.
TEST(ParcialesHuerfanos, SeBorranLosDeProcesosMuertos) {
  CarpetaTemporal carpeta;
  const pid_t muerto = HijoConArchivoAnual(carpeta.ruta());
  const pid_t vivo = HijoConArchivoAnual(carpeta.ruta());
  // The live child goes with the test, whatever fails.
  struct TMatarAlSalir {
    pid_t hijo;
    ~TMatarAlSalir() {
      if (hijo > 0) Matar(hijo);
    }
  } guardia{vivo};
  Matar(muerto);
  const std::string delMuerto = "ddye.xlt.parcial-" + std::to_string(muerto);
  const std::string delVivo = "ddye.xlt.parcial-" + std::to_string(vivo);
  ASSERT_TRUE(fs::exists(carpeta / delMuerto));

  // Other result files of the dead process, and names that are not the
  // program's own (another file, a suffix after the number, no number, a
  // folder).
  const std::string otrosDelMuerto[] = {"panlog.xlt", "panlog.csv", "barrido.csv"};
  for (const auto& nombre : otrosDelMuerto) {
    std::ofstream(carpeta / (nombre + ".parcial-" + std::to_string(muerto))) << "x";
  }
  // A previous file it had kept aside while replacing its set.
  std::ofstream(carpeta / ("ddye.xlt.anterior-" + std::to_string(muerto))) << "x";
  const std::string ajenos[] = {"notas.xlt.parcial-" + std::to_string(muerto), delMuerto + ".bak",
                                "ddye.xlt.parcial-", "ddye.xlt.parcial-1x",
                                "escenario.esc.parcial-" + std::to_string(muerto)};
  for (const auto& nombre : ajenos) std::ofstream(carpeta / nombre) << "x";
  fs::create_directory(carpeta / ("ddye.csv.parcial-" + std::to_string(muerto)));

  {
    // What a new run does first.
    TArchivoAnual anual(carpeta.ruta());
    std::set<std::string> esperados(std::begin(ajenos), std::end(ajenos));
    esperados.insert({delVivo, "ddye.xlt.parcial-" + std::to_string(getpid()),
                      "ddye.csv.parcial-" + std::to_string(muerto)});
    EXPECT_EQ(Nombres(carpeta.ruta()), esperados);
  }
  Matar(vivo);
  guardia.hijo = 0;
  EXPECT_EQ(BorrarParcialesHuerfanos(carpeta.ruta()), 1);
  EXPECT_FALSE(fs::exists(carpeta / delVivo));
}

}  // namespace
}  // namespace albor
