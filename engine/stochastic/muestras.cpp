#include "stochastic/muestras.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numeric/errores.h"

namespace albor {

namespace {

void ExigirMuestras(std::span<const double> muestras, const char* operacion) {
  if (muestras.empty()) {
    throw ErrorAlbor(std::string(operacion) + ": no hay muestras", ClaseDeError::DivisionPorCero);
  }
}

}  // namespace

double MediaDeMuestras(std::span<const double> muestras) {
  ExigirMuestras(muestras, "MediaDeMuestras");
  double suma = 0.0;
  for (const double x : muestras) suma += x;
  return suma / static_cast<double>(muestras.size());
}

double CuantilDeMuestras(std::span<const double> muestras, double p) {
  ExigirMuestras(muestras, "CuantilDeMuestras");
  if (!(p >= 0.0 && p <= 1.0)) {
    throw ErrorAlbor("CuantilDeMuestras: p fuera de rango 0..1", ClaseDeError::Rango);
  }
  std::vector<double> x(muestras.begin(), muestras.end());
  std::sort(x.begin(), x.end());
  const std::size_t n = x.size();
  const double h = static_cast<double>(n - 1) * p;
  const double piso = std::floor(h);
  const std::size_t lo = static_cast<std::size_t>(piso);
  const std::size_t hi = std::min(lo + 1, n - 1);
  return x[lo] + (h - piso) * (x[hi] - x[lo]);
}

}  // namespace albor
