// What the panels' hourly log costs a study: the real study of the default
// scenario (100 years, CEGH, every result file) through the study driver,
// EjecutarEstudio, with the log on and off (TOpcionesEstudio), in paired
// rounds (pareado.h). Checks that both give the same yearly results and
// prints the log's size.
//
//   bench_panlog [--rondas N] [--anios N]
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pareado.h"
#include "solar/IT4.h"
#include "study/estudio.h"

namespace {

namespace fs = std::filesystem;
using namespace albor;
using namespace albor::bench;

class Observador : public TObservadorEstudio {
 public:
  void Error(const ErrorAlbor& e) override { error = e.Informe(); }
  std::string error;
};

std::string Leer(const fs::path& archivo) {
  std::ifstream f(archivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  int rondas = 11;
  int anios = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--rondas") {
      rondas = std::atoi(argv[i + 1]);
    } else if (a == "--anios") {
      anios = std::atoi(argv[i + 1]);
    } else {
      std::fprintf(stderr, "uso: bench_panlog [--rondas N] [--anios N]\n");
      return 2;
    }
  }
  if (argc % 2 == 0 || rondas < 1) {
    std::fprintf(stderr, "uso: bench_panlog [--rondas N] [--anios N]\n");
    return 2;
  }
  char plantilla[] = "/tmp/albor-bench-panlog-XXXXXX";
  if (::mkdtemp(plantilla) == nullptr) return 1;
  const fs::path carpeta = plantilla;
  const fs::path con = carpeta / "con";
  const fs::path sin = carpeta / "sin";
  fs::create_directories(con);
  fs::create_directories(sin);

  // The start-up of the program, once, as in albor-cli: the study is what is
  // timed.
  TEntornoAlbor entorno(DirectorioDelPrograma(), carpeta);
  Escenario escenario;  // defaults: 100 years, CEGH
  if (anios >= 0) escenario.FijarAniosASimular(anios);

  Observador observador;
  const auto estudio = [&](const fs::path& donde, bool registro) {
    // The yearly file grows by appending: each run starts from none.
    fs::remove(donde / "ddye.xlt");
    fs::remove(donde / "albor-sal2.xlt");
    TOpcionesEstudio opciones;
    opciones.RegistroDePaneles = registro;
    const auto inicio = std::chrono::steady_clock::now();
    if (EjecutarEstudio(entorno, escenario, donde, observador, opciones) !=
        TFinDeEstudio::Completo) {
      std::fprintf(stderr, "el estudio falló: %s\n", observador.error.c_str());
      std::exit(1);
    }
    return Segundos(inicio);
  };
  const std::vector<TVariante> variantes{
      {"sin registro horario", [&] { return estudio(sin, false); }},
      {"con registro horario (panlog.xlt)", [&] { return estudio(con, true); }},
  };
  std::printf("estudio por defecto%s por EjecutarEstudio, %d rondas pareadas\n",
              anios >= 0 ? (", " + std::to_string(anios) + " años").c_str() : "", rondas);
  InformarPareado(variantes, CorrerPareado(variantes, rondas));

  const bool iguales = Leer(con / "ddye.xlt") == Leer(sin / "ddye.xlt");
  const bool sinLog = !fs::exists(sin / "panlog.xlt");
  std::printf(
      "  panlog.xlt: %.1f MB; ddye.xlt igual con y sin registro: %s; sin registro no hay "
      "panlog.xlt: %s\n",
      static_cast<double>(fs::file_size(con / "panlog.xlt")) / 1e6, iguales ? "sí" : "NO",
      sinLog ? "sí" : "NO");
  fs::remove_all(carpeta);
  return iguales && sinLog ? 0 : 1;
}
