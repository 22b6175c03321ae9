// Fixed-class histograms of the study's yearly figures, and the evaluators
// that turn the actors' per-level totals into one such figure a year.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/listas.h"

namespace albor {

class Nucleo;

// NClases equal classes over [xMin, xMax), plus class 0 below the range and
// class NClases + 1 at or above xMax. For quantiles and the mean, class 0
// spans [xMin − anchoClase, xMin) and class NClases + 1 [xMax, xMax + anchoClase).
class THistograma : public TCosa {
 public:
  // Class indices never exceed 10 000: NClases must be 1..9 999 and the range
  // must have a positive, finite width (a range error otherwise).
  THistograma(int32_t NClases, double xMin, double xMax);

  void LimpiarConteos();
  // Counts x in class trunc((x − xMin) / anchoClase) + 1, truncating toward
  // zero, so a sample less than one class below xMin lands in class 1; below
  // 1 goes to class 0, above NClases (however large) to NClases + 1.
  void Registrar(double x);
  // Fraction of the samples in class k (0..NClases + 1); 1/NClases for every
  // class while the histogram is empty.
  double Probabilidad(int32_t k) const;
  double ProbabilidadAcumulada(int32_t k) const;
  // Position, in class units (0 at xMin, NClases at xMax), where the
  // cumulative fraction reaches p, for 0 < p ≤ 1.
  double PosicionDelCuantil(double p) const;
  double Cuantil(double p) const;
  // Mean with every sample at the midpoint of its class.
  double ValorEsperado() const;

  double xMin() const noexcept { return xMin_; }
  double xMax() const noexcept { return xMax_; }
  double anchoClase() const noexcept { return anchoClase_; }
  int32_t NClases() const noexcept { return NClases_; }
  int32_t NTotal() const noexcept { return NTotal_; }
  int32_t Conteo(int32_t k) const;

 private:
  void VerificarClase(int32_t k, const char* operacion) const;

  double xMin_;
  double xMax_;
  double anchoClase_;
  int32_t NClases_;
  int32_t NTotal_ = 0;
  std::vector<int32_t> conteos_;  // classes 0..NClases + 1
};

// Sums, over every actor of the run's registry and the levels nivelDesde to
// nivelHasta, the unserved demand (deficit) or the undispatched offer [J]
// accumulated since the actors' totals were last cleared.
class TEvaluador : public TCosa {
 public:
  // The histogram has NClases classes over [0, xMax]. Levels are not checked
  // here: outside 1..10 the actors' totals refuse them at evaluation.
  TEvaluador(const Nucleo& nucleo, int32_t nivelDesde, int32_t nivelHasta, bool deficit,
             double xMax, int32_t NClases);

  // 0 outside a run (no registry), with no actors, or with nivelDesde >
  // nivelHasta.
  double Evaluar() const;
  // Adds the current Evaluar to the histogram.
  void Registrar();

  const THistograma& histograma() const noexcept { return histograma_; }
  int32_t nivelDesde() const noexcept { return nivelDesde_; }
  int32_t nivelHasta() const noexcept { return nivelHasta_; }
  bool deficit() const noexcept { return deficit_; }

 private:
  const Nucleo& nucleo_;
  THistograma histograma_;
  int32_t nivelDesde_;
  int32_t nivelHasta_;
  bool deficit_;
};

}  // namespace albor
