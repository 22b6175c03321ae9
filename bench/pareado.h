// Paired comparisons for the benchmarks that time whole studies.
//
// This host changes speed by up to 1.8× within minutes and is shared with
// other work, so the best or the mean of unpaired runs says little. The
// variants are run in rounds, each round running every variant once in a
// rotated order; within a round the variants see the same machine, so the
// ratio of two variants is taken round by round and its median and spread
// are reported beside the median times.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace albor::bench {

// Quantile q (0..1) of the values, interpolated between the nearest ranks.
inline double Cuantil(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const double posicion = q * static_cast<double>(v.size() - 1);
  const auto i = static_cast<std::size_t>(posicion);
  if (i + 1 >= v.size()) return v.back();
  return v[i] + (posicion - static_cast<double>(i)) * (v[i + 1] - v[i]);
}

struct TVariante {
  std::string nombre;
  // Runs the variant once and returns its time [s].
  std::function<double()> correr;
};

// Seconds of every run of every variant: tiempos[v][ronda].
using TTiempos = std::vector<std::vector<double>>;

// Runs `rondas` rounds of all the variants; round r starts with variant
// r mod n, so no variant always runs first.
inline TTiempos CorrerPareado(const std::vector<TVariante>& variantes, int rondas) {
  const std::size_t n = variantes.size();
  TTiempos tiempos(n);
  for (int r = 0; r < rondas; ++r) {
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t v = (static_cast<std::size_t>(r) + k) % n;
      tiempos[v].push_back(variantes[v].correr());
    }
  }
  return tiempos;
}

// One line per variant: median time with its 10 % and 90 % quantiles, and
// for every variant after the first its paired ratio to the first (median,
// and the 10 % and 90 % quantiles of the per-round ratios).
inline void InformarPareado(const std::vector<TVariante>& variantes, const TTiempos& tiempos) {
  std::printf("%-34s %10s %19s %10s %19s\n", "variante", "mediana", "10 %-90 %", "razón",
              "10 %-90 %");
  for (std::size_t v = 0; v < variantes.size(); ++v) {
    const auto& t = tiempos[v];
    std::printf("%-34s %8.1f ms %8.1f-%-8.1f ms", variantes[v].nombre.c_str(),
                1e3 * Cuantil(t, 0.5), 1e3 * Cuantil(t, 0.1), 1e3 * Cuantil(t, 0.9));
    if (v > 0) {
      std::vector<double> razones;
      for (std::size_t r = 0; r < t.size(); ++r) razones.push_back(t[r] / tiempos[0][r]);
      std::printf(" %10.3f %9.3f-%-9.3f", Cuantil(razones, 0.5), Cuantil(razones, 0.1),
                  Cuantil(razones, 0.9));
    }
    std::printf("\n");
  }
}

inline double Segundos(std::chrono::steady_clock::time_point desde) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

}  // namespace albor::bench
