// The sizing question of the default scenario: NPaneles 1..20 by Capacidad
// 50..1000 Ah in steps of 50, 400 cases of 100-year studies with the CEGH
// model, on 2 threads. Runs the search (for the smallest case, and for the
// cheapest at sample prices) and the whole grid as a sweep, and prints for
// each the studies run, the wall time and the processor time, with the
// machine's load average: on a shared machine the wall time says more of the
// others' load than of the search, the processor time does not. Checks that
// the search chose what the grid does.
//
// Usage: bench_dimensionado [HILOS]   (data files beside the program)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "solar/IT4.h"
#include "study/barrido.h"
#include "study/dimensionadoestudio.h"

namespace {

using namespace albor;

double SegundosDeProcesador() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  const auto segundos = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
  };
  return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

std::string CargaDeLaMaquina() {
  std::ifstream f("/proc/loadavg");
  std::string uno;
  f >> uno;
  return uno.empty() ? "?" : uno;
}

struct TCronometro {
  double procesador = SegundosDeProcesador();
  std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
  void Imprimir(const char* que, std::size_t estudios) const {
    const double pared =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("%-32s %5zu estudios  %7.2f s pared  %7.2f s procesador  (carga %s)\n", que,
                estudios, pared, SegundosDeProcesador() - procesador, CargaDeLaMaquina().c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const unsigned hilos = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 2;
  const TVariableBarrido paneles{"NPaneles", 1, 20, 1};
  const TVariableBarrido capacidades{"Capacidad", 50, 1000, 50};
  Escenario base;  // 100 years, CEGH
  Escenario conPrecios = base;
  conPrecios.PrecioPanel = 150;
  conPrecios.PrecioBateriaKWh = 180;
  conPrecios.CostoFijo = 400;
  conPrecios.CostoAnual = 25;

  TOpcionesDimensionadoEstudio opciones;
  opciones.CarpetaDatos = DirectorioDelPrograma();
  opciones.Hilos = hilos;
  std::printf("Pregunta de 20 × 20, estudios de %d años, %u hilos\n", base.AniosASimular(), hilos);

  const TCronometro tamano;
  const TDimensionadoEstudio d = EjecutarDimensionado(base, paneles, capacidades, opciones);
  tamano.Imprimir("dimensionar (tamano)", d.Busqueda.Evaluaciones());

  opciones.Objetivo = TObjetivoDimensionado::Costo;
  const TCronometro costo;
  const TDimensionadoEstudio c = EjecutarDimensionado(conPrecios, paneles, capacidades, opciones);
  costo.Imprimir("dimensionar (costo)", c.Busqueda.Evaluaciones());

  // The grid with prices: its records serve both objectives.
  const TPlanBarrido plan(conPrecios, {paneles, capacidades});
  TOpcionesBarrido barrido;
  barrido.CarpetaDatos = DirectorioDelPrograma();
  barrido.Hilos = hilos;
  const TCronometro grilla;
  const TResultadoBarrido b = EjecutarBarrido(plan, barrido);
  grilla.Imprimir("grilla completa (barrido)", plan.Casos());

  const auto caso = [](const TDimensionadoEstudio& x) -> std::optional<std::size_t> {
    if (!x.Busqueda.Elegido) return std::nullopt;
    const TCasoDimensionado& k = x.Busqueda.Evaluados[*x.Busqueda.Elegido].Caso;
    return k.IndicePaneles * 20 + k.IndiceCapacidad;
  };
  std::optional<std::size_t> masBarato;
  for (std::size_t i = 0; i < plan.Casos(); ++i) {
    if (b.Tabla.Cumple[i] && (!masBarato || *b.Resultados[i].CostoCicloDeVida <
                                                *b.Resultados[*masBarato].CostoCicloDeVida)) {
      masBarato = i;
    }
  }
  const bool igualTamano = caso(d) == b.Tabla.Elegido;
  const bool igualCosto = caso(c) == masBarato;
  const auto describir = [&plan](std::optional<std::size_t> i) {
    return i ? plan.DescribirCaso(*i) : std::string("ninguno");
  };
  std::printf("más chico: %s (grilla: %s)%s\n", describir(caso(d)).c_str(),
              describir(b.Tabla.Elegido).c_str(), igualTamano ? "" : "  DISTINTO");
  std::printf("más barato: %s (grilla: %s)%s\n", describir(caso(c)).c_str(),
              describir(masBarato).c_str(), igualCosto ? "" : "  DISTINTO");
  return igualTamano && igualCosto ? 0 : 1;
}
