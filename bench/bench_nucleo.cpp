// The kernel alone over 100 simulated years with the four tokens of a real
// hour: a panel-like offer at level 1, a battery-like offer at 7 and demand
// at 3, and a load at 8.
#include <benchmark/benchmark.h>

#include <memory>

#include "kernel/nucleo.h"
#include "kernel/seres.h"

namespace albor {
namespace {

class Panel : public TActor {
 public:
  using TActor::TActor;
  bool Ofertar(TFicha& f) override {
    const int h = reloj().Hora;
    if (h < 7 || h > 18) return TActor::Ofertar(f);
    f.cantidad = 400.0 * (6 - (h > 12 ? h - 12 : 12 - h));
    f.nivel = 1;
    f.actor = this;
    return true;
  }
};

class Bateria : public TActor {
 public:
  using TActor::TActor;
  bool Ofertar(TFicha& f) override {
    f.cantidad = carga_ * 0.5;
    f.nivel = 7;
    f.actor = this;
    return carga_ > 0;
  }
  bool Demandar(TFicha& f) override {
    f.cantidad = 2000.0 - carga_;
    f.nivel = 3;
    f.actor = this;
    return true;
  }
  void DemandaAtendida(TFicha& f) override {
    TActor::DemandaAtendida(f);
    carga_ += f.cantidad;
  }
  void OfertaDespachada(TFicha& f) override {
    TActor::OfertaDespachada(f);
    carga_ -= f.cantidad;
  }

 private:
  double carga_ = 2000.0;
};

class Carga : public TActor {
 public:
  using TActor::TActor;
  bool Demandar(TFicha& f) override {
    f.cantidad = reloj().Hora == 12 ? 900.0 : 150.0;
    f.nivel = 8;
    f.actor = this;
    return true;
  }
};

void CienAnios(benchmark::State& estado) {
  // One step into 1992, then every hour of 1992..2091.
  int64_t pasosPorCorrida = 1;
  for (int anio = 1992; anio <= 2091; ++anio) pasosPorCorrida += EsBisiesto(anio) ? 8784 : 8760;
  int64_t pasos = 0;
  for (auto _ : estado) {
    Nucleo n;
    std::unique_ptr<TActor> panel, carga, bateria;
    n.AniosASimular = 101;  // 100 full calendar years, 1992 to 2091
    n.ProcInicioSimulacion = [&] {
      n.SegundosPorPaso = 3600.0;
      // The kernel's own step and clearing, as the study driver sets them.
      n.ProcPaso = TPasoHorario{&n};
      panel = std::make_unique<Panel>(n, "Paneles");
      carga = std::make_unique<Carga>(n, "Demanda");
      bateria = std::make_unique<Bateria>(n, "Batería");
      n.Despachador(Periodo::CadaHora)->AgregarTarea(TDespachoHorario{&n});
      n.Despachador(Periodo::CadaAnio)->AgregarTarea([&] { n.TareaAnual(); });
    };
    n.ProcFinDeAnio = [] {};
    n.ProcFinSimulacion = [&] {
      benchmark::DoNotOptimize(carga->TotalDemandaNoAtendida(8));
      bateria.reset();
      carga.reset();
      panel.reset();
    };
    n.Simular();
    pasos += pasosPorCorrida;
  }
  estado.counters["pasos"] = static_cast<double>(pasos) / static_cast<double>(estado.iterations());
  estado.counters["pasos/s"] =
      benchmark::Counter(static_cast<double>(pasos), benchmark::Counter::kIsRate);
}
BENCHMARK(CienAnios)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace albor

BENCHMARK_MAIN();
