// The sizing search: over a grid of panel counts × battery capacities, the
// cheapest case that meets the criterion (or, with no costs, the smallest:
// fewest panels, then smallest capacity, as the sweep picks it), found
// without running the whole grid.
//
// The idea: more panels or more capacity never make the deficit worse, so
// the cases that meet the criterion form a staircase, and row by row (one
// panel count each) its edge is the first capacity that meets it, never
// further right than the row before. The search walks that edge, galloping
// left from the previous row's edge and then bisecting, and only the edge's
// inner corners can be the answer: a case right of the edge, or below an
// edge that did not move, costs at least as much as the corner it lies
// beyond, as long as the cost grows with panels and with capacity (the
// initial cost does with any prices that are not negative; a life-cycle
// cost need not, and is searched with a lower bound instead, see
// CotaInferior). Each case is evaluated once.
//
// Why the answer is the whole grid's: when the verdicts and the costs are
// monotone as assumed, the corners hold the cheapest case (above); with a
// lower bound, every case left unevaluated either fails by monotonicity or
// costs at least its bound, which is no less than the answer's cost. Every
// pair of evaluated cases is checked against that assumption, and so are the
// four neighbours of the answer; the first violation seen turns the search
// into a scan of the whole grid, whose answer is the grid's by definition.
// A violation hidden between cases the search never evaluates cannot be
// told from a monotone scenario without evaluating everything: an isolated
// feasible hole far from the edge, or a largest bank that fails in every row
// (each row is first probed at its largest capacity), goes unseen. Where
// that matters, evaluate the whole grid instead.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace albor {

struct TCasoDimensionado {
  std::size_t IndicePaneles = 0;    // into the panels' values
  std::size_t IndiceCapacidad = 0;  // into the capacities' values
  double NPaneles = 0;
  double Capacidad = 0;  // [Ah]
};

// What the study of one case tells the search.
struct TEvaluacionCaso {
  bool Cumple = false;
  double DeficitP90 = 0;  // [días/año] the 0.9 quantile of the yearly deficits
  // [$] the case's life-cycle cost; absent in every case when the objective
  // is the size ("tamano").
  std::optional<double> Costo;
};

struct TCasoEvaluado {
  TCasoDimensionado Caso;
  TEvaluacionCaso Evaluacion;
};

// Evaluates a batch of distinct cases, returning their evaluations in the
// same order; the caller may run them at once on several threads (each case
// with the same random streams, so that a case's verdict does not depend on
// the batch it came in). When the cancel token stops it, it may return fewer.
using TEvaluadorDeCasos =
    std::function<std::vector<TEvaluacionCaso>(const std::vector<TCasoDimensionado>&)>;

struct TOpcionesDimensionado {
  // Cases per batch at most (at least 1): more keep more threads busy but
  // evaluate more cases than the one-at-a-time walk.
  std::size_t Lote = 1;
  // Checked before every batch; once set, the search returns what it has.
  const std::atomic<bool>* Cancelar = nullptr;
  // A lower bound of a case's cost [$] known without studying it (the
  // initial cost less what the bank could be worth at the end, say). Given,
  // the cost need not grow with the system, as a life-cycle cost does not
  // when a larger system wears its battery less or leaves less energy
  // unserved: the cases that meet the criterion by the staircase and whose
  // bound is below the best cost found are evaluated too.
  std::function<double(const TCasoDimensionado&)> CotaInferior;
};

struct TResultadoDimensionado {
  bool Cancelado = false;
  // The search fell back to evaluating the whole grid on seeing the
  // scenario break monotonicity.
  bool GrillaCompleta = false;
  // Every case evaluated, in evaluation order (the rows of dimensionado.csv).
  std::vector<TCasoEvaluado> Evaluados;
  // Index into Evaluados of the chosen case; empty when no case of the grid
  // meets the criterion, or when cancelled.
  std::optional<std::size_t> Elegido;
  std::size_t Evaluaciones() const noexcept { return Evaluados.size(); }
};

// `paneles` and `capacidades` [Ah] are the axes' values, finite and strictly
// ascending. Among cases of equal cost the smaller one (fewest panels, then
// smallest capacity) is chosen.
TResultadoDimensionado BuscarDimensionado(const std::vector<double>& paneles,
                                          const std::vector<double>& capacidades,
                                          const TEvaluadorDeCasos& evaluar,
                                          const TOpcionesDimensionado& opciones = {});

}  // namespace albor
