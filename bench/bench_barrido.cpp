// The sizing sweep of the default scenario: NPaneles 1..10 by Capacidad
// 50..500 Ah in steps of 50, 100 cases of 100-year studies with the CEGH
// model, each writing no file. Runs the sweep on one thread and on every core
// in turn (paired, so a change of the machine's load hits both alike) and
// prints the wall time of each, the time per study and the speed-up, with
// the machine's load average beside them, and the processor time the sweep
// took: on a shared machine the wall time says more of the others' load than
// of the sweep, the processor time does not.
//
// Usage: bench_barrido [PAIRS]   (data files beside the program)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "solar/IT4.h"
#include "study/barrido.h"

namespace {

using namespace albor;

struct TMedida {
  double pared = 0;       // [s]
  double procesador = 0;  // [s] user and system, every thread
};

double SegundosDeProcesador() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  const auto segundos = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
  };
  return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

TMedida Barrer(const TPlanBarrido& plan, unsigned hilos) {
  TOpcionesBarrido opciones;
  opciones.CarpetaDatos = DirectorioDelPrograma();
  opciones.Hilos = hilos;
  const double procesador = SegundosDeProcesador();
  const auto inicio = std::chrono::steady_clock::now();
  const TResultadoBarrido barrido = EjecutarBarrido(plan, opciones);
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  if (barrido.Resultados.size() != plan.Casos()) {
    std::fprintf(stderr, "el barrido no terminó\n");
    std::exit(1);
  }
  return {segundos, SegundosDeProcesador() - procesador};
}

std::string CargaDeLaMaquina() {
  std::ifstream f("/proc/loadavg");
  std::string uno, cinco;
  f >> uno >> cinco;
  return uno + " (1 min), " + cinco + " (5 min)";
}

double Mediana(std::vector<double> x) {
  std::sort(x.begin(), x.end());
  const std::size_t n = x.size();
  return n % 2 == 1 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each pair as it ends
  const int pares = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const TPlanBarrido plan(Escenario(), {{"NPaneles", 1, 10, 1}, {"Capacidad", 50, 500, 50}});
  const unsigned nucleos = std::max(1u, std::thread::hardware_concurrency());
  const double casos = static_cast<double>(plan.Casos());
  std::printf(
      "barrido 10 x 10 (NPaneles 1..10, Capacidad 50..500 Ah), %zu estudios de 100 años, "
      "%u núcleos\n",
      plan.Casos(), nucleos);
  std::vector<double> uno, todos, aceleraciones, procesador;
  for (int k = 0; k < pares; ++k) {
    std::printf("carga de la máquina antes del par %d: %s\n", k + 1, CargaDeLaMaquina().c_str());
    const TMedida a = Barrer(plan, 1);
    const TMedida b = Barrer(plan, nucleos);
    uno.push_back(a.pared);
    todos.push_back(b.pared);
    aceleraciones.push_back(a.pared / b.pared);
    procesador.push_back(b.procesador / casos);
    std::printf(
        "par %d: 1 hilo %.2f s (%.3f s por estudio), %u hilos %.2f s (%.3f s por estudio), "
        "aceleración %.2f; procesador por estudio %.3f s (1 hilo), %.3f s (%u hilos)\n",
        k + 1, a.pared, a.pared / casos, nucleos, b.pared, b.pared / casos, aceleraciones.back(),
        a.procesador / casos, b.procesador / casos, nucleos);
  }
  const auto [menor, mayor] = std::minmax_element(aceleraciones.begin(), aceleraciones.end());
  std::printf(
      "mediana: 1 hilo %.2f s, %u hilos %.2f s (pared; %.3f s por estudio), aceleración %.2f "
      "(de %.2f a %.2f)\n",
      Mediana(uno), nucleos, Mediana(todos), Mediana(todos) / casos, Mediana(aceleraciones), *menor,
      *mayor);
  // With the cores to itself the sweep would take its processor time spread
  // over them.
  std::printf(
      "procesador por estudio (mediana, %u hilos): %.3f s; en %u núcleos libres el barrido "
      "tomaría unos %.1f s\n",
      nucleos, Mediana(procesador), nucleos, Mediana(procesador) * casos / nucleos);
  std::printf("carga de la máquina al final: %s\n", CargaDeLaMaquina().c_str());
  return 0;
}
