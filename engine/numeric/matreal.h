// The numeric ground floor: machine epsilon, zero test, swap, and the 1-based
// real vectors and matrices the models keep their coefficients in.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

namespace albor {

// Halves x until 1 + x rounds to 1 (or 50 000 halvings), and returns 2x.
// With doubles rounded to nearest that is 2^-52.
constexpr double CalcularEpsilon() {
  double x = 1.0;
  int cuenta = 0;
  double y = 0.0;
  do {
    x = x / 2;
    y = 1 + x;
    ++cuenta;
  } while (y != 1 && cuenta != 50000);
  return 2 * x;
}

// Every test of an energy amount for zero compares its magnitude with this.
inline constexpr double EpsilonMaquina = CalcularEpsilon();

// True when |x| < EpsilonMaquina, and also for a NaN.
bool EsCasiCero(double x);

void Intercambiar(double& a, double& b) noexcept;

// A vector of n doubles indexed 1..n. Element 0 exists, starts at 0, and no
// operation of the class touches it; indices outside 0..n are range errors.
class TVectR {
 public:
  explicit TVectR(int32_t n);
  virtual ~TVectR() = default;

  int32_t largo() const noexcept { return largo_; }
  double Valor(int32_t i) const;
  void FijarValor(int32_t i, double x);
  virtual void PonerACero();
  double SumaDeCuadrados() const;
  // " TVectR.print.inicio", one line per element, " TVectR.print.fin".
  virtual void print(std::ostream& salida) const;
  void print() const;

 private:
  void VerificarIndice(int32_t i) const;

  int32_t largo_;
  std::vector<double> elementos_;
};

// nFilas rows of nColumnas elements, both 1-based; each row is a TVectR that
// validates the column index itself.
class TMatR {
 public:
  TMatR(int32_t nFilas, int32_t nColumnas);
  virtual ~TMatR() = default;

  int32_t nFilas() const noexcept { return nFilas_; }
  int32_t nColumnas() const noexcept { return nColumnas_; }
  double Valor(int32_t i, int32_t j) const;
  void FijarValor(int32_t i, int32_t j, double x);
  const TVectR& Fila(int32_t i) const;
  virtual void PonerACero();

 private:
  TVectR& FilaModificable(int32_t i) const;

  int32_t nFilas_;
  int32_t nColumnas_;
  std::vector<std::unique_ptr<TVectR>> filas_;  // index 0 holds no row
};

}  // namespace albor
