// Cost of the random draws and table lookups a run makes every simulated day.
#include <benchmark/benchmark.h>

#include "stochastic/fddp.h"

namespace {

void UniformeSustractiva(benchmark::State& estado) {
  albor::ContextoAleatorio ctx;
  for (auto _ : estado) benchmark::DoNotOptimize(ctx.MadreUniforme.ValorAlAzar());
}
BENCHMARK(UniformeSustractiva);

void NormalPolar(benchmark::State& estado) {
  albor::ContextoAleatorio ctx;
  // The normal is built on the context's MadreUniforme, so each timed draw includes whatever
  // uniform draws it takes from that generator.
  albor::Tf_ddp_GaussianaNormal normal(ctx.MadreUniforme, 0);
  for (auto _ : estado) benchmark::DoNotOptimize(normal.ValorAlAzar());
}
BENCHMARK(NormalPolar);

void SorteoRealDeLaPlataforma(benchmark::State& estado) {
  albor::ContextoAleatorio ctx;
  for (auto _ : estado) benchmark::DoNotOptimize(albor::SorteoReal(ctx));
}
BENCHMARK(SorteoRealDeLaPlataforma);

void PhiYSuInversa(benchmark::State& estado) {
  double x = -3.5;
  for (auto _ : estado) {
    benchmark::DoNotOptimize(albor::PhiInversa(albor::Phi(x)));
    // x walks from −3.5 to 3.5 in steps of 0.0137 and then wraps, so the round trip is timed
    // across the tails and the centre rather than at one argument.
    x = x > 3.5 ? -3.5 : x + 0.0137;
  }
}
BENCHMARK(PhiYSuInversa);

}  // namespace

BENCHMARK_MAIN();
