// The whole study of the default scenario, 100 years with the CEGH model,
// writing every result file and the panel log, as "Ejecutar" runs it.
// Prints the wall time of each run, the best of them, and the peak memory.
//
// Usage: bench_estudio [REPETITIONS]   (data files beside the program)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "solar/IT4.h"
#include "study/estudio.h"

int main(int argc, char** argv) {
  using namespace albor;
  namespace fs = std::filesystem;
  const int repeticiones = argc > 1 ? std::atoi(argv[1]) : 5;
  const fs::path carpeta = fs::temp_directory_path() / "albor-bench-estudio";
  fs::create_directories(carpeta);

  TEntornoAlbor entorno(DirectorioDelPrograma(), carpeta);
  Escenario escenario;  // defaults: 100 years, CEGH
  TObservadorEstudio observador;
  double mejor = 1e300;
  for (int k = 0; k < repeticiones; ++k) {
    const auto inicio = std::chrono::steady_clock::now();
    if (EjecutarEstudio(entorno, escenario, carpeta, observador) != TFinDeEstudio::Completo) {
      std::fprintf(stderr, "el estudio falló\n");
      return 1;
    }
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    mejor = segundos < mejor ? segundos : mejor;
    std::printf("corrida %d: %.3f s\n", k + 1, segundos);
  }
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  std::printf("estudio por defecto, 100 años, CEGH, con archivos y panlog.xlt: mejor %.3f s, "
              "memoria máxima %.1f MB\n",
              mejor, static_cast<double>(uso.ru_maxrss) / 1024.0);
  fs::remove_all(carpeta);
  return 0;
}
