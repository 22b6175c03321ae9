// The cost figures of a finished sweep as the window reads them: the
// cheapest case that meets the criterion, and the front of the cases no
// other case beats on both life-cycle cost and deficit.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace albor {

// One case as the front sees it; a case with no cost (failed, or a
// scenario without prices) takes no part.
struct TPuntoDeCosto {
  std::optional<double> Costo;  // [$] life-cycle cost
  double Deficit = 0;           // [días/año] deficit p90
  bool Cumple = false;
};

// The case of lowest cost among those that meet the criterion; among equal
// costs the first, which in the sweep's order is the smaller system. Empty
// when no case with a cost meets it.
std::optional<std::size_t> CasoMasBarato(const std::vector<TPuntoDeCosto>& casos);

// The indices of the cases no other case beats: none costs no more and has
// no more deficit while being better on one of the two. Ordered by cost
// ascending (so deficit descending); of cases equal on both, only the first
// is kept, so that each point of the front is drawn once.
std::vector<std::size_t> FrenteDeCostoYDeficit(const std::vector<TPuntoDeCosto>& casos);

}  // namespace albor
