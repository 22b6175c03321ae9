// Cost of a simulated year of a sun source with one tilt, against the same
// year with the plane re-prepared at every month (panels with one tilt per
// month), and the cost of preparing a plane with and without building the
// index of adatos. Reads the site data files copied beside the executable.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>

#include "kernel/nucleo.h"
#include "kernel/seres.h"
#include "solar/fdsol_ktcegh.h"
#include "solar/fuentesol.h"

namespace {

using namespace albor;

// Where IT_Init appends its log lines.
const std::string& DirectorioDeTrabajo() {
  static const std::string dir = [] {
    const auto d = std::filesystem::temp_directory_path() / "albor-bench-solar";
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

// Re-prepares the plane at every new month, as a panel array with monthly
// tilts does, and reads the sun source every hour.
class PanelesDePrueba : public TSerVivo {
 public:
  PanelesDePrueba(Nucleo& n, TFuenteDeSol& sol, bool mensual)
      : TSerVivo(n, "Paneles"), sol_(sol), mensual_(mensual) {}
  void CadaMes() override {
    if (!mensual_) return TSerVivo::CadaMes();
    static constexpr std::array<double, 12> inclinaciones{0.35, 0.45, 0.55, 0.70, 0.85, 0.95,
                                                          0.95, 0.85, 0.70, 0.55, 0.45, 0.35};
    sol_.Inclinacion = inclinaciones[reloj().Mes];
    sol_.it4().IT_FijarPlano(sol_.Inclinacion);
  }
  void CadaHora() override { energia += sol_.IrradiacionDeLaHora(); }
  double energia = 0;  // [J/m²]

 private:
  TFuenteDeSol& sol_;
  bool mensual_;
};

// The source and the clock are built once, outside the timing: each
// iteration is one more simulated year of the same run, as in a study.
template <class Fuente>
void UnAnio(benchmark::State& estado, bool mensual) {
  ContextoAleatorio azar;
  ContextoSolar solar(azar);
  solar.it4.IT_Init(DirectorioDelPrograma(), DirectorioDeTrabajo());
  solar.it4.IT_FijarPlano(0.6);
  Nucleo nucleo;
  nucleo.CrearDespachadores();
  nucleo.ReiniciarReloj();
  nucleo.ListaDeActores = std::make_unique<TListaRef<TActor>>();
  Fuente sol(nucleo, "Sol", 31.7, 56.0, solar);
  sol.Inclinacion = 0.6;
  PanelesDePrueba paneles(nucleo, sol, mensual);
  for (auto _ : estado) {
    for (int h = 0; h < 8760; ++h) nucleo.AvanzarHora();
    benchmark::DoNotOptimize(paneles.energia);
  }
}

void AnioCeghUnaInclinacion(benchmark::State& e) { UnAnio<TFDSol_ktcegh>(e, false); }
void AnioCeghInclinacionMensual(benchmark::State& e) { UnAnio<TFDSol_ktcegh>(e, true); }
void AnioAnilloUnaInclinacion(benchmark::State& e) { UnAnio<FuenteAnilloRuidoso>(e, false); }
void AnioAnilloInclinacionMensual(benchmark::State& e) { UnAnio<FuenteAnilloRuidoso>(e, true); }
BENCHMARK(AnioCeghUnaInclinacion)->Unit(benchmark::kMillisecond);
BENCHMARK(AnioCeghInclinacionMensual)->Unit(benchmark::kMillisecond);
BENCHMARK(AnioAnilloUnaInclinacion)->Unit(benchmark::kMillisecond);
BENCHMARK(AnioAnilloInclinacionMensual)->Unit(benchmark::kMillisecond);

// One re-preparation with the index kept from the first call.
void FijarPlano(benchmark::State& estado) {
  ContextoAleatorio azar;
  IT4 it4(azar);
  it4.IT_Init(DirectorioDelPrograma(), DirectorioDeTrabajo());
  double beta = 0.3;
  for (auto _ : estado) {
    it4.IT_FijarPlano(beta);
    beta = beta > 1.2 ? 0.3 : beta + 0.01;
    benchmark::DoNotOptimize(it4.H0[172]);
  }
}
BENCHMARK(FijarPlano)->Unit(benchmark::kMicrosecond);

// A plane prepared together with a fresh index, as re-reading the whole file
// at every call would cost (opening adatos and one log line included).
void FijarPlanoConIndiceNuevo(benchmark::State& estado) {
  ContextoAleatorio azar;
  for (auto _ : estado) {
    IT4 it4(azar);
    it4.IT_Init(DirectorioDelPrograma(), DirectorioDeTrabajo());
    benchmark::DoNotOptimize(it4.H0[172]);
  }
}
BENCHMARK(FijarPlanoConIndiceNuevo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
