// Occurrence counter: how often values fall into equal classes of a range,
// with separate counts below and at or above it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace albor {

// N classes of width ddx from x1; class k covers [x1 + (k − 1)·ddx,
// x1 + k·ddx). In fractions and tables index 0 stands for the values below
// x1 (Menores) and index N + 1 for those at or above x1 + dx (Mayores).
class TOcurrencias {
 public:
  // N in 1..10 000 and finite bounds (a range error otherwise). An empty or reversed range is
  // allowed: every value at or above x1 then counts in Mayores.
  TOcurrencias(int32_t N, double x1, double x2);
  virtual ~TOcurrencias() = default;

  void Limpiar();
  void Registrar(double x);
  // Fraction of the values with index k (0..N + 1). Undefined, and an
  // invalid operation, while nothing has been counted.
  double Probabilidad(int32_t k) const;

  // N + 2 lines "midpoint,fraction" (k = 0..N + 1), both fixed, width 12, 5
  // decimals; EscribirTabs separates them with a tab.
  virtual void EscribirComas(std::ostream& salida) const;
  virtual void EscribirTabs(std::ostream& salida) const;
  // Report of the counts and the class fractions, to standard output.
  virtual void print(std::ostream& salida) const;
  void print() const;

  uint32_t Mayores() const noexcept { return Mayores_; }
  uint32_t Menores() const noexcept { return Menores_; }
  uint32_t Total() const noexcept { return Total_; }
  double x1() const noexcept { return x1_; }
  double dx() const noexcept { return dx_; }
  double ddx() const noexcept { return ddx_; }
  int32_t NPDiv() const noexcept { return NPDiv_; }
  // Count of class k, 1..N.
  uint32_t Conteo(int32_t k) const;

 private:
  void Escribir(std::ostream& salida, char separador) const;

  uint32_t Mayores_ = 0;
  uint32_t Menores_ = 0;
  uint32_t Total_ = 0;
  double x1_;
  double dx_;
  double ddx_;
  int32_t NPDiv_;
  std::vector<uint32_t> conteos_;  // index 0 unused: classes are 1..N
};

}  // namespace albor
