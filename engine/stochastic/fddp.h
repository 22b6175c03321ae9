// Random number sources and probability distributions.
//
// Every random number of a run comes from here, and a scenario must give the
// same numbers on every machine, run after run: the subtractive generator, the
// platform's linear congruential generator and the normal table are exact
// transcriptions, not approximations of them.
//
// Nothing here is process-wide: the shared uniform generator and the state of
// the congruential generator live in a ContextoAleatorio that the caller owns
// and passes by reference, so two studies can run on two threads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace albor {

class Tf_ddpMadreUniformeRand3;

// Root of the distribution family. The default operations integrate the
// density numerically; the concrete classes override them with closed forms.
class Tf_ddp {
 public:
  // madreUniforme: the shared generator of the context. With seed 0 the draws
  // that need a uniform generator use it; with any other seed the object owns
  // a private generator seeded with it.
  Tf_ddp(Tf_ddpMadreUniformeRand3& madreUniforme, int32_t semilla, double xMin, double FxMin,
         double xMax, double FxMax);
  virtual ~Tf_ddp();

  Tf_ddp(const Tf_ddp&) = delete;
  Tf_ddp& operator=(const Tf_ddp&) = delete;

  virtual double FuncionDensidad(double x) const;
  virtual double FuncionDistribucion(double x);
  // FxMin + integral of the density from xMin to x (Romberg, tolerance
  // EpsilonMaquina; when the tenth level is reached without meeting it, the
  // tenth level's estimate is taken).
  virtual double AreaIntegrada(double x) const;
  // The same integral reached stepwise from the last abscissa asked for, so
  // that nearby successive calls cost little. Needs paso > 0.
  virtual double AreaAcumulada(double x);
  // The x whose AreaIntegrada is p, by bisection over [xMin, xMax].
  virtual double ValorParaArea(double p) const;
  virtual double ValorAlAzar();
  virtual void FijarSemilla(int32_t s);

  int32_t semilla() const noexcept { return semilla_; }
  double paso() const noexcept { return paso_; }
  double FxMin() const noexcept { return FxMin_; }
  double xMin() const noexcept { return xMin_; }
  double FxMax() const noexcept { return FxMax_; }
  double xMax() const noexcept { return xMax_; }
  double areaAcumulada() const noexcept { return areaAcumulada_; }
  double ultimoX() const noexcept { return ultimoX_; }
  // The generator the draws of this object use: the shared one or its own.
  const Tf_ddpMadreUniformeRand3* madre() const noexcept { return madre_; }

 protected:
  // For the uniform generator itself, which draws from nobody.
  Tf_ddp(double xMin, double FxMin, double xMax, double FxMax);

  Tf_ddpMadreUniformeRand3& Madre();

  int32_t semilla_ = 0;
  double paso_ = 0.0;
  double FxMin_;
  double xMin_;
  double FxMax_;
  double xMax_;
  double areaAcumulada_;
  double ultimoX_;

 private:
  Tf_ddpMadreUniformeRand3* madreUniforme_ = nullptr;  // shared, not owned
  std::unique_ptr<Tf_ddpMadreUniformeRand3> madrePropia_;
  Tf_ddpMadreUniformeRand3* madre_ = nullptr;  // one of the two above
};

// Uniform generator on [0, 1): the subtractive table generator with modulus
// 10^9, seed constant 161 803 398, 55 entries and lag 31 (Knuth, The Art of
// Computer Programming vol. 2, 3.6; in the form of Press et al., Numerical
// Recipes, "ran3", 1992). Transcribed as is; the output mj × 1e-9 is formed in
// the x87 80-bit format and rounded to a double, as the draws are defined.
class Tf_ddpMadreUniformeRand3 : public Tf_ddp {
 public:
  // Largest seed magnitude for which every table value stays in 0..10^9 − 1.
  static constexpr int32_t SemillaMaxima = 161803398;

  // Seed 0 never builds the table, so every draw is 0.0; |seed| above
  // SemillaMaxima is a range error.
  explicit Tf_ddpMadreUniformeRand3(int32_t semilla);

  double FuncionDensidad(double x) const override;
  double FuncionDistribucion(double x) override;
  double AreaIntegrada(double x) const override;
  double AreaAcumulada(double x) override;
  double ValorParaArea(double p) const override;
  double ValorAlAzar() override;
  // Stores −|s|; the table is rebuilt from it at the next draw. 0 continues
  // the current sequence.
  void FijarSemilla(int32_t s) override;

  int32_t posA() const noexcept { return posA_; }
  int32_t posB() const noexcept { return posB_; }

 private:
  int32_t posA_ = 0;
  int32_t posB_ = 0;
  std::array<int32_t, 56> tabla_{};  // entries 1..55; entry 0 unused
};

// The standard normal distribution, drawn by the polar method (Marsaglia and
// Bray, "A convenient method for generating normal variables", SIAM Review
// 6(3), 1964, doi:10.1137/1006063); its distribution function is Phi.
class Tf_ddp_GaussianaNormal : public Tf_ddp {
 public:
  Tf_ddp_GaussianaNormal(Tf_ddpMadreUniformeRand3& madreUniforme, int32_t semilla);

  double FuncionDensidad(double x) const override;
  double FuncionDistribucion(double x) override;
  double AreaIntegrada(double x) const override;
  double AreaAcumulada(double x) override;
  // Values come in pairs: the first call of a pair returns w2·fac, the next
  // one the reserved w1·fac.
  double ValorAlAzar() override;
  // Drops the reserved value; the private generator, if any, is not reseeded.
  void FijarSemilla(int32_t s) override;

  bool hayReserva() const noexcept { return hayReserva_; }
  double reserva() const noexcept { return reserva_; }

 private:
  bool hayReserva_ = false;
  double reserva_ = 0.0;
};

// The random state of one study: the shared uniform generator (seed 31 at
// creation) and the state of the platform's congruential generator.
struct ContextoAleatorio {
  Tf_ddpMadreUniformeRand3 MadreUniforme{31};
  uint32_t SemillaEntera = 0;
};

// The platform's generator: SemillaEntera := SemillaEntera × 134775813 + 1
// (mod 2^32), then the high 32 bits of SemillaEntera × n, an integer in
// [0, n). n < 1 is a range error.
int32_t SorteoEntero(ContextoAleatorio& contexto, int32_t n);
// The next SemillaEntera × 2^-32, in [0, 1).
double SorteoReal(ContextoAleatorio& contexto);

// Entry k is the standard normal distribution function at k/100, rounded to
// 6 decimals (generated by tools/generar_tabla_phi.py).
extern const std::array<double, 370> TablaPhi;

// Standard normal distribution function by linear interpolation in TablaPhi;
// 0 or 1 beyond |x| ≥ 3.69. A NaN is an invalid operation.
double Phi(double x);
// Inverse of Phi by linear interpolation in TablaPhi, within [−3.69, 3.69].
double PhiInversa(double p);

struct ResultadoRomberg {
  bool exito;    // the tolerance was met by level 10
  double valor;  // the newest extrapolation, also when the tolerance was not met
};

// Romberg integration of f from a to b: trapezoids halved up to ten times,
// Richardson extrapolation with factors 4, 16, 64, ...; stops when two
// successive diagonal values differ by at most tol.
ResultadoRomberg IntegrarRomberg(const std::function<double(double)>& f, double a, double b,
                                 double tol);

struct ResultadoBiseccion {
  bool exito;
  double raiz;
  double fRaiz;  // f at raiz
  uint16_t iteraciones;
};

// Root of f between x1 and x2 by halving; success when the bracket is at most
// tol wide, failure without a sign change or after maxIter halvings.
ResultadoBiseccion Biseccion(const std::function<double(double)>& f, uint16_t maxIter, double tol,
                             double x1, double x2);

}  // namespace albor
