#include "stochastic/ocurrencias.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>

#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {

TOcurrencias::TOcurrencias(int32_t N, double x1, double x2) : x1_(x1), dx_(x2 - x1), NPDiv_(N) {
  if (N < 1 || N > 10000) {
    throw ErrorAlbor("TOcurrencias.Create: N fuera de rango 1..10000: " + std::to_string(N),
                     ClaseDeError::Rango);
  }
  if (!std::isfinite(x1) || !std::isfinite(dx_)) {
    throw ErrorAlbor("TOcurrencias.Create: extremos del rango no finitos", ClaseDeError::Rango);
  }
  ddx_ = dx_ / N;
  conteos_.assign(static_cast<std::size_t>(N) + 1, 0u);
  Limpiar();
}

void TOcurrencias::Limpiar() {
  std::fill(conteos_.begin(), conteos_.end(), 0u);
  Total_ = 0;
  Mayores_ = 0;
  Menores_ = 0;
}

void TOcurrencias::Registrar(double x) {
  if (std::isnan(x)) {
    throw ErrorAlbor("TOcurrencias.Registrar: valor no numérico (NaN)",
                     ClaseDeError::OperacionInvalida);
  }
  if (Total_ == std::numeric_limits<uint32_t>::max()) {
    throw ErrorAlbor("TOcurrencias.Registrar: desborde del total", ClaseDeError::Desborde);
  }
  ++Total_;
  if (x < x1_) {
    ++Menores_;
    return;
  }
  const double d = x - x1_;
  if (d >= dx_) {
    ++Mayores_;
    return;
  }
  // 0 ≤ d < dx, so the quotient lies in [0, N] (N only by rounding).
  int32_t k = static_cast<int32_t>(d / ddx_) + 1;
  if (k > NPDiv_) k = NPDiv_;
  ++conteos_[static_cast<std::size_t>(k)];
}

uint32_t TOcurrencias::Conteo(int32_t k) const {
  if (k < 1 || k > NPDiv_) {
    throw ErrorAlbor("TOcurrencias.Conteo: clase " + std::to_string(k) + " fuera de rango 1.." +
                         std::to_string(NPDiv_),
                     ClaseDeError::Rango);
  }
  return conteos_[static_cast<std::size_t>(k)];
}

double TOcurrencias::Probabilidad(int32_t k) const {
  if (k < 0 || k > NPDiv_ + 1) {
    throw ErrorAlbor("TOcurrencias.Probabilidad: índice " + std::to_string(k) +
                         " fuera de rango 0.." + std::to_string(NPDiv_ + 1),
                     ClaseDeError::Rango);
  }
  if (Total_ == 0) {
    throw ErrorAlbor("TOcurrencias.Probabilidad: no hay valores registrados",
                     ClaseDeError::OperacionInvalida);
  }
  uint32_t cuenta = 0;
  if (k == 0) {
    cuenta = Menores_;
  } else if (k == NPDiv_ + 1) {
    cuenta = Mayores_;
  } else {
    cuenta = conteos_[static_cast<std::size_t>(k)];
  }
  return static_cast<double>(cuenta) / static_cast<double>(Total_);
}

void TOcurrencias::Escribir(std::ostream& salida, char separador) const {
  const auto formato = salida.flags();
  const auto precision = salida.precision();
  salida << std::fixed << std::setprecision(5);
  for (int32_t k = 0; k <= NPDiv_ + 1; ++k) {
    salida << std::setw(12) << x1_ + (k - 0.5) * ddx_ << separador << std::setw(12)
           << Probabilidad(k) << '\n';
  }
  salida.flags(formato);
  salida.precision(precision);
}

void TOcurrencias::EscribirComas(std::ostream& salida) const { Escribir(salida, ','); }

void TOcurrencias::EscribirTabs(std::ostream& salida) const { Escribir(salida, '\t'); }

void TOcurrencias::print(std::ostream& salida) const {
  const auto formato = salida.flags();
  const auto precision = salida.precision();
  salida << "TOcurrencias.print...............\n";
  salida << " Mayores: " << Mayores_ << '\n';
  salida << " Menores: " << Menores_ << '\n';
  salida << " Total: " << Total_ << '\n';
  salida << " x1: " << FormatoE(x1_) << '\n';
  salida << " dx: " << FormatoE(dx_) << '\n';
  salida << " ddx: " << FormatoE(ddx_) << '\n';
  salida << " NPDiv: " << NPDiv_ << '\n';
  salida << "-----\n";
  salida << std::fixed;
  for (int32_t k = 1; k <= NPDiv_; ++k) {
    salida << std::setprecision(4) << std::setw(12) << x1_ + (k - 0.5) * ddx_ << ','
           << std::setprecision(6) << std::setw(10) << Probabilidad(k) << '\n';
  }
  salida << ".......\n";
  salida.flags(formato);
  salida.precision(precision);
}

void TOcurrencias::print() const { print(std::cout); }

}  // namespace albor
