#include "ui/logica/frente.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace albor {
namespace {

bool ConCosto(const TPuntoDeCosto& p) {
  return p.Costo.has_value() && std::isfinite(*p.Costo) && std::isfinite(p.Deficit);
}

}  // namespace

std::optional<std::size_t> CasoMasBarato(const std::vector<TPuntoDeCosto>& casos) {
  std::optional<std::size_t> mejor;
  for (std::size_t i = 0; i < casos.size(); ++i) {
    if (!casos[i].Cumple || !ConCosto(casos[i])) continue;
    if (!mejor || *casos[i].Costo < *casos[*mejor].Costo) mejor = i;
  }
  return mejor;
}

std::vector<std::size_t> FrenteDeCostoYDeficit(const std::vector<TPuntoDeCosto>& casos) {
  std::vector<std::size_t> orden;
  for (std::size_t i = 0; i < casos.size(); ++i)
    if (ConCosto(casos[i])) orden.push_back(i);
  // By cost, then deficit, then case order: a sweep over that order keeps a
  // case exactly when its deficit is below every cheaper-or-equal one's.
  std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
    if (*casos[a].Costo != *casos[b].Costo) return *casos[a].Costo < *casos[b].Costo;
    return casos[a].Deficit < casos[b].Deficit;
  });
  std::vector<std::size_t> frente;
  for (const std::size_t i : orden) {
    if (frente.empty() || casos[i].Deficit < casos[frente.back()].Deficit) frente.push_back(i);
  }
  return frente;
}

}  // namespace albor
