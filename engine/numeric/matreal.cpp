/*
 * Range-checked 1-based vectors and matrices, plus the epsilon zero test and swap. Each TVectR
 * stores n + 1 doubles, so index i maps straight to slot i. A TMatR owns one heap TVectR per row
 * in slots 1..nFilas, checks the row index itself and leaves the column index to that row's own
 * check.
 */
#include "numeric/matreal.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <string>
#include <utility>

#include "numeric/errores.h"

namespace albor {

// The epsilon is computed at compile time by halving; this assert stops the build wherever that
// loop yields anything but 2^-52.
static_assert(EpsilonMaquina == 0x1p-52, "doubles must round to nearest");

// Negated because every comparison with a NaN is false, so a NaN counts as zero.
bool EsCasiCero(double x) { return !(std::fabs(x) >= EpsilonMaquina); }

void Intercambiar(double& a, double& b) noexcept { std::swap(a, b); }

TVectR::TVectR(int32_t n) : largo_(n) {
  if (n < 0) {
    throw ErrorAlbor("TVectR: largo negativo " + std::to_string(n), ClaseDeError::Rango);
  }
  // The cast comes before adding one, so n = INT32_MAX cannot overflow int32 arithmetic; n = 0
  // still leaves slot 0.
  elementos_.assign(static_cast<std::size_t>(n) + 1, 0.0);
}

void TVectR::VerificarIndice(int32_t i) const {
  // Index 0 passes this check even though the loops below start at 1.
  if (i < 0 || i > largo_) {
    throw ErrorAlbor(
        "TVectR: índice " + std::to_string(i) + " fuera de rango 0.." + std::to_string(largo_),
        ClaseDeError::Rango);
  }
}

double TVectR::Valor(int32_t i) const {
  VerificarIndice(i);
  return elementos_[static_cast<std::size_t>(i)];
}

void TVectR::FijarValor(int32_t i, double x) {
  VerificarIndice(i);
  elementos_[static_cast<std::size_t>(i)] = x;
}

void TVectR::PonerACero() {
  for (std::size_t i = 1; i < elementos_.size(); ++i) elementos_[i] = 0.0;
}

double TVectR::SumaDeCuadrados() const {
  double suma = 0.0;
  for (std::size_t i = 1; i < elementos_.size(); ++i) suma += elementos_[i] * elementos_[i];
  return suma;
}

void TVectR::print(std::ostream& salida) const {
  salida << " TVectR.print.inicio\n";
  const auto formato = salida.flags();
  const auto precision = salida.precision();
  for (int32_t i = 1; i <= largo_; ++i) {
    salida << " N: " << std::setw(6) << i << " : " << std::fixed << std::setprecision(4)
           << std::setw(12) << elementos_[static_cast<std::size_t>(i)] << '\n';
    // Restoring the flags after each line keeps std::fixed from outliving the call; the precision
    // is restored once after the loop.
    salida.flags(formato);
  }
  salida.precision(precision);
  salida << " TVectR.print.fin\n";
}

void TVectR::print() const { print(std::cout); }

TMatR::TMatR(int32_t nFilas, int32_t nColumnas) : nFilas_(nFilas), nColumnas_(nColumnas) {
  if (nFilas < 0) {
    throw ErrorAlbor("TMatR: cantidad de filas negativa " + std::to_string(nFilas),
                     ClaseDeError::Rango);
  }
  // Slot 0 stays an empty pointer, which FilaModificable never reaches.
  filas_.resize(static_cast<std::size_t>(nFilas) + 1);
  for (int32_t i = 1; i <= nFilas; ++i) {
    // A negative nColumnas throws Rango here, from TVectR, when there is at least one row.
    filas_[static_cast<std::size_t>(i)] = std::make_unique<TVectR>(nColumnas);
  }
}

TVectR& TMatR::FilaModificable(int32_t i) const {
  if (i < 1 || i > nFilas_) {
    throw ErrorAlbor(
        "TMatR: fila " + std::to_string(i) + " fuera de rango 1.." + std::to_string(nFilas_),
        ClaseDeError::Rango);
  }
  return *filas_[static_cast<std::size_t>(i)];
}

const TVectR& TMatR::Fila(int32_t i) const { return FilaModificable(i); }

double TMatR::Valor(int32_t i, int32_t j) const { return FilaModificable(i).Valor(j); }

void TMatR::FijarValor(int32_t i, int32_t j, double x) { FilaModificable(i).FijarValor(j, x); }

void TMatR::PonerACero() {
  for (int32_t i = 1; i <= nFilas_; ++i) filas_[static_cast<std::size_t>(i)]->PonerACero();
}

}  // namespace albor
