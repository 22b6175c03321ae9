#include "stochastic/histogramas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "kernel/nucleo.h"
#include "kernel/seres.h"
#include "numeric/errores.h"

namespace albor {

THistograma::THistograma(int32_t NClases, double xMin, double xMax)
    : xMin_(xMin), xMax_(xMax), anchoClase_((xMax - xMin) / NClases), NClases_(NClases) {
  if (NClases < 1 || NClases > 9999) {
    throw ErrorAlbor(
        "THistograma.Create: NClases fuera de rango 1..9999: " + std::to_string(NClases),
        ClaseDeError::Rango);
  }
  if (!(xMax > xMin) || !std::isfinite(xMin) || !std::isfinite(xMax) ||
      !std::isfinite(anchoClase_) || !(anchoClase_ > 0)) {
    throw ErrorAlbor("THistograma.Create: xMax debe ser mayor que xMin", ClaseDeError::Rango);
  }
  conteos_.resize(static_cast<std::size_t>(NClases) + 2);
  LimpiarConteos();
}

void THistograma::LimpiarConteos() { std::fill(conteos_.begin(), conteos_.end(), 0); }

void THistograma::Registrar(double x) {
  const double q = (x - xMin_) / anchoClase_;
  if (std::isnan(q)) {
    throw ErrorAlbor("THistograma.Registrar: valor no numérico (NaN)",
                     ClaseDeError::OperacionInvalida);
  }
  if (NTotal_ == std::numeric_limits<int32_t>::max()) {
    throw ErrorAlbor("THistograma.Registrar: desborde del total", ClaseDeError::Desborde);
  }
  // Truncation toward zero: −0.5 classes gives class 1, −1.5 classes class 0.
  // Comparing before converting keeps values too large for an index in range.
  const double truncado = std::trunc(q);
  int32_t k = 0;
  if (truncado < 0) {
    k = 0;
  } else if (truncado >= NClases_) {
    k = NClases_ + 1;
  } else {
    k = static_cast<int32_t>(truncado) + 1;
  }
  ++conteos_[static_cast<std::size_t>(k)];
  ++NTotal_;
}

void THistograma::VerificarClase(int32_t k, const char* operacion) const {
  if (k < 0 || k > NClases_ + 1) {
    throw ErrorAlbor(std::string(operacion) + ": clase " + std::to_string(k) +
                         " fuera de rango 0.." + std::to_string(NClases_ + 1),
                     ClaseDeError::Rango);
  }
}

int32_t THistograma::Conteo(int32_t k) const {
  VerificarClase(k, "THistograma.Conteo");
  return conteos_[static_cast<std::size_t>(k)];
}

double THistograma::Probabilidad(int32_t k) const {
  VerificarClase(k, "THistograma.Probabilidad");
  if (NTotal_ == 0) return 1.0 / NClases_;
  return static_cast<double>(conteos_[static_cast<std::size_t>(k)]) / NTotal_;
}

double THistograma::ProbabilidadAcumulada(int32_t k) const {
  VerificarClase(k, "THistograma.ProbabilidadAcumulada");
  double suma = 0;
  for (int32_t i = 0; i <= k; ++i) suma += Probabilidad(i);
  return suma;
}

double THistograma::PosicionDelCuantil(double p) const {
  if (!(p > 0 && p <= 1)) {
    throw ErrorAlbor("THistograma.PosicionDelCuantil: p fuera de rango (0, 1]",
                     ClaseDeError::Rango);
  }
  int32_t i = 0;
  while (ProbabilidadAcumulada(i) < p && i < NClases_ + 1) ++i;
  if (i == 0) return p / ProbabilidadAcumulada(0) - 1;
  const double antes = ProbabilidadAcumulada(i - 1);
  const double hasta = ProbabilidadAcumulada(i);
  // Only when rounding leaves the total fraction below p and the last class
  // is empty: the search ran off the end without finding a class to
  // interpolate in.
  if (hasta == antes) {
    throw ErrorAlbor("THistograma.PosicionDelCuantil: división por cero",
                     ClaseDeError::DivisionPorCero);
  }
  return (i - 1) + (p - antes) / (hasta - antes);
}

double THistograma::Cuantil(double p) const { return PosicionDelCuantil(p) * anchoClase_ + xMin_; }

double THistograma::ValorEsperado() const {
  double suma = 0;
  for (int32_t k = 0; k <= NClases_ + 1; ++k) {
    suma += Probabilidad(k) * (xMin_ + (k - 0.5) * anchoClase_);
  }
  return suma;
}

TEvaluador::TEvaluador(const Nucleo& nucleo, int32_t nivelDesde, int32_t nivelHasta, bool deficit,
                       double xMax, int32_t NClases)
    : nucleo_(nucleo),
      histograma_(NClases, 0.0, xMax),
      nivelDesde_(nivelDesde),
      nivelHasta_(nivelHasta),
      deficit_(deficit) {}

double TEvaluador::Evaluar() const {
  double suma = 0;
  if (!nucleo_.ListaDeActores) return suma;
  for (auto* p = nucleo_.ListaDeActores->primero(); p != nullptr; p = p->enlace) {
    const TActor& actor = *p->cosa;
    for (int32_t nivel = nivelDesde_; nivel <= nivelHasta_; ++nivel) {
      suma += deficit_ ? actor.TotalDemandaNoAtendida(nivel) : actor.TotalOfertaNoDespachada(nivel);
    }
  }
  return suma;
}

void TEvaluador::Registrar() { histograma_.Registrar(Evaluar()); }

}  // namespace albor
