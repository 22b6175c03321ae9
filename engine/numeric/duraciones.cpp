#include "numeric/duraciones.h"

#include <algorithm>
#include <cmath>

namespace albor {

std::string TextoDeDuracion(double segundos) {
  // Clamped before the conversion, which would be undefined beyond long long.
  constexpr double kMaximo = 1e9;  // [s], some 30 years
  const double acotado = std::isnan(segundos) ? 0.0 : std::clamp(segundos, 0.0, kMaximo);
  const auto s = static_cast<long long>(std::ceil(acotado));
  if (s < 60) return std::to_string(s) + " s";
  if (s < 3600) return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
  return std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min";
}

std::optional<double> SegundosRestantes(double segundosTranscurridos, std::int64_t hechos,
                                        std::int64_t total) {
  if (hechos <= 0 || hechos >= total) return std::nullopt;
  // In doubles: the counts may be large and their product would overflow.
  return segundosTranscurridos * static_cast<double>(total - hechos) / static_cast<double>(hechos);
}

}  // namespace albor
