// A 100-year study at an imported site against the default study with the
// shipped data, in paired rounds, without result files: both suns of the
// site (its synthetic years and its measured ones) beside the CEGH model.
//
//   bench_sitioestudio CARPETA_DEL_SITIO [--rondas N]
//
// CARPETA_DEL_SITIO is a folder written by albor-cli sitio.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "numeric/carpetas.h"
#include "pareado.h"
#include "study/estudio.h"

namespace fs = std::filesystem;
using namespace albor;

namespace {

class Observador : public TObservadorEstudio {
 public:
  void Error(const ErrorAlbor& e) override { error = e.Informe(); }
  std::string error;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "uso: bench_sitioestudio CARPETA_DEL_SITIO [--rondas N]\n");
    return 2;
  }
  const int rondas = argc == 4 ? std::atoi(argv[3]) : 11;
  const fs::path trabajo = fs::temp_directory_path();
  // The start-ups, once each, as in albor-cli: the studies are timed.
  TEntornoAlbor uruguay(DirectorioDelPrograma(), trabajo);
  TEntornoAlbor sitio(argv[1], trabajo);
  TOpcionesEstudio opciones;
  opciones.ArchivosDeResultados = false;
  Observador observador;
  const auto estudio = [&](TEntornoAlbor& entorno, bool medido) {
    Escenario e;  // defaults: 100 years, CEGH with the shipped data
    e.SolMedido = medido;
    const auto desde = std::chrono::steady_clock::now();
    if (EjecutarEstudio(entorno, e, trabajo, observador, opciones) != TFinDeEstudio::Completo) {
      std::fprintf(stderr, "%s\n", observador.error.c_str());
      std::exit(1);
    }
    return bench::Segundos(desde);
  };
  const std::vector<bench::TVariante> variantes = {
      {"por omisión (Uruguay, CEGH)", [&] { return estudio(uruguay, false); }},
      {"sitio, sintético", [&] { return estudio(sitio, false); }},
      {"sitio, años medidos", [&] { return estudio(sitio, true); }},
  };
  bench::InformarPareado(variantes, bench::CorrerPareado(variantes, rondas));
  return 0;
}
