#include "stochastic/fddp.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "numeric/errores.h"
#include "numeric/matreal.h"

namespace albor {

namespace {

// The draws are defined by a product rounded to the 64-bit mantissa of the
// x87 extended format and then to a double; another long double would give
// other draws.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the uniform generator needs the 80-bit extended long double of x86-64");

constexpr int32_t Modulo = 1000000000;

void VerificarNumero(double x, const char* donde) {
  if (std::isnan(x)) {
    throw ErrorAlbor(std::string(donde) + ": argumento no numérico (NaN)",
                     ClaseDeError::OperacionInvalida);
  }
}

double AcotarEntreCeroYUno(double x) {
  if (x < 0) return 0.0;
  if (x >= 1) return 1.0;
  return x;
}

// General float format of messages: up to 15 significant digits, the
// shortest of fixed and scientific notation ("0.5", "1E-20").
std::string TextoGeneral(double x) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%.15G", x);
  return texto;
}

}  // namespace

// --- Tf_ddp -----------------------------------------------------------------

Tf_ddp::Tf_ddp(Tf_ddpMadreUniformeRand3& madreUniforme, int32_t semilla, double xMin, double FxMin,
               double xMax, double FxMax)
    : Tf_ddp(xMin, FxMin, xMax, FxMax) {
  madreUniforme_ = &madreUniforme;
  if (semilla == 0) {
    madre_ = madreUniforme_;
  } else {
    madrePropia_ = std::make_unique<Tf_ddpMadreUniformeRand3>(semilla);
    madre_ = madrePropia_.get();
  }
}

Tf_ddp::Tf_ddp(double xMin, double FxMin, double xMax, double FxMax)
    : FxMin_(FxMin),
      xMin_(xMin),
      FxMax_(FxMax),
      xMax_(xMax),
      areaAcumulada_(FxMin),
      ultimoX_(xMin) {}

Tf_ddp::~Tf_ddp() = default;

Tf_ddpMadreUniformeRand3& Tf_ddp::Madre() { return *madre_; }

double Tf_ddp::FuncionDensidad(double) const { return 0.0; }

double Tf_ddp::FuncionDistribucion(double x) { return AreaAcumulada(x); }

double Tf_ddp::AreaIntegrada(double x) const {
  VerificarNumero(x, "Tf_ddp.AreaIntegrada");
  const auto densidad = [this](double y) { return FuncionDensidad(y); };
  return FxMin_ + IntegrarRomberg(densidad, xMin_, x, EpsilonMaquina).valor;
}

double Tf_ddp::AreaAcumulada(double x) {
  if (!std::isfinite(x)) {
    throw ErrorAlbor("Tf_ddp.AreaAcumulada: x no finito", ClaseDeError::OperacionInvalida);
  }
  // Without a positive step the stepping below would never advance.
  if (x != ultimoX_ && !(paso_ > 0)) {
    throw ErrorAlbor("Tf_ddp.AreaAcumulada: paso debe ser positivo",
                     ClaseDeError::OperacionInvalida);
  }
  constexpr double tolerancia = 0.0001;
  const auto densidad = [this](double y) { return FuncionDensidad(y); };
  if (x > ultimoX_) {
    for (double c = ultimoX_ + paso_; c < x; c += paso_) {
      areaAcumulada_ += IntegrarRomberg(densidad, ultimoX_, c, tolerancia).valor;
      ultimoX_ = c;
    }
  } else {
    for (double c = ultimoX_ - paso_; x < c; c -= paso_) {
      areaAcumulada_ += IntegrarRomberg(densidad, ultimoX_, c, tolerancia).valor;
      ultimoX_ = c;
    }
  }
  areaAcumulada_ += IntegrarRomberg(densidad, ultimoX_, x, tolerancia).valor;
  ultimoX_ = x;
  return areaAcumulada_;
}

double Tf_ddp::ValorParaArea(double p) const {
  VerificarNumero(p, "Tf_ddp.ValorParaArea");
  if (p <= FxMin_) return xMin_;
  if (p >= FxMax_) return xMax_;
  const double objetivo = p;
  const auto diferencia = [this, objetivo](double y) { return AreaIntegrada(y) - objetivo; };
  const ResultadoBiseccion r = Biseccion(diferencia, 1000, 0.0001, xMin_, xMax_);
  if (!r.exito) {
    // The leading blank and the blank before the comma are intended.
    throw ErrorAlbor(" Problema de convergencia , area: " + TextoGeneral(p), ClaseDeError::General);
  }
  return r.raiz;
}

// The shared generator, even when the object owns a private one.
double Tf_ddp::ValorAlAzar() { return ValorParaArea(madreUniforme_->ValorAlAzar()); }

void Tf_ddp::FijarSemilla(int32_t s) { semilla_ = s; }

// --- Tf_ddpMadreUniformeRand3 -------------------------------------------------

Tf_ddpMadreUniformeRand3::Tf_ddpMadreUniformeRand3(int32_t semilla) : Tf_ddp(0, 0, 1, 1) {
  FijarSemilla(semilla);
}

double Tf_ddpMadreUniformeRand3::FuncionDensidad(double x) const {
  return (0 <= x && x < 1) ? 1.0 : 0.0;
}

double Tf_ddpMadreUniformeRand3::FuncionDistribucion(double x) { return AcotarEntreCeroYUno(x); }

double Tf_ddpMadreUniformeRand3::AreaIntegrada(double x) const { return AcotarEntreCeroYUno(x); }

double Tf_ddpMadreUniformeRand3::AreaAcumulada(double x) { return AcotarEntreCeroYUno(x); }

double Tf_ddpMadreUniformeRand3::ValorParaArea(double p) const { return AcotarEntreCeroYUno(p); }

double Tf_ddpMadreUniformeRand3::ValorAlAzar() {
  constexpr int32_t semillaConstante = SemillaMaxima;
  if (semilla_ < 0) {
    // C++ % keeps the sign of the dividend, as the construction requires;
    // FijarSemilla keeps the dividend non-negative anyway.
    int32_t mj = (semilla_ + semillaConstante) % Modulo;
    tabla_[55] = mj;
    int32_t mk = 1;
    for (int32_t i = 1; i <= 54; ++i) {
      const int32_t ii = (21 * i) % 55;
      tabla_[ii] = mk;
      mk = mj - mk;
      if (mk < 0) mk += Modulo;
      mj = tabla_[ii];
    }
    for (int ronda = 0; ronda < 4; ++ronda) {
      for (int32_t i = 1; i <= 55; ++i) {
        tabla_[i] -= tabla_[1 + (i + 30) % 55];
        if (tabla_[i] < 0) tabla_[i] += Modulo;
      }
    }
    posA_ = 0;
    posB_ = 31;
    semilla_ = 1;
  }
  if (++posA_ == 56) posA_ = 1;
  if (++posB_ == 56) posB_ = 1;
  int32_t mj = tabla_[posA_] - tabla_[posB_];
  if (mj < 0) mj += Modulo;
  tabla_[posA_] = mj;
  // 1e-9L is 1e-9 rounded to 64 bits of mantissa; the product is rounded to
  // 64 bits, then to 53 by the conversion.
  return static_cast<double>(static_cast<long double>(mj) * 1e-9L);
}

void Tf_ddpMadreUniformeRand3::FijarSemilla(int32_t s) {
  // Beyond this magnitude the first table value would be negative and the
  // draws would leave [0, 1): such seeds are refused rather than reduced.
  if (s > SemillaMaxima || s < -SemillaMaxima) {
    throw ErrorAlbor("Tf_ddpMadreUniformeRand3.FijarSemilla: semilla " + std::to_string(s) +
                         " fuera de rango -161803398..161803398",
                     ClaseDeError::Rango);
  }
  semilla_ = s > 0 ? -s : s;
}

// --- Tf_ddp_GaussianaNormal ---------------------------------------------------

Tf_ddp_GaussianaNormal::Tf_ddp_GaussianaNormal(Tf_ddpMadreUniformeRand3& madreUniforme,
                                               int32_t semilla)
    : Tf_ddp(madreUniforme, semilla, -5.0, Phi(-5.0), 5.0, Phi(5.0)) {
  paso_ = 1.0;
}

double Tf_ddp_GaussianaNormal::FuncionDensidad(double x) const {
  return 0.3989422804 * std::exp(-x * x / 2);
}

double Tf_ddp_GaussianaNormal::FuncionDistribucion(double x) { return Phi(x); }

double Tf_ddp_GaussianaNormal::AreaIntegrada(double x) const { return Phi(x); }

double Tf_ddp_GaussianaNormal::AreaAcumulada(double x) { return Phi(x); }

double Tf_ddp_GaussianaNormal::ValorAlAzar() {
  if (hayReserva_) {
    hayReserva_ = false;
    return reserva_;
  }
  double w1 = 0, w2 = 0, r = 0;
  do {
    const double u1 = Madre().ValorAlAzar();
    const double u2 = Madre().ValorAlAzar();
    w1 = 2 * u1 - 1;
    w2 = 2 * u2 - 1;
    r = w1 * w1 + w2 * w2;
  } while (!(0 < r && r < 1));
  const double fac = std::sqrt(-2 * std::log(r) / r);
  reserva_ = w1 * fac;
  hayReserva_ = true;
  return w2 * fac;
}

void Tf_ddp_GaussianaNormal::FijarSemilla(int32_t s) {
  hayReserva_ = false;
  semilla_ = s;
}

// --- Platform generator -------------------------------------------------------

namespace {
uint32_t Avanzar(ContextoAleatorio& contexto) {
  contexto.SemillaEntera = contexto.SemillaEntera * 134775813u + 1u;  // mod 2^32 by design
  return contexto.SemillaEntera;
}
}  // namespace

int32_t SorteoEntero(ContextoAleatorio& contexto, int32_t n) {
  if (n < 1) {
    throw ErrorAlbor("SorteoEntero: n debe ser positivo: " + std::to_string(n),
                     ClaseDeError::Rango);
  }
  const uint64_t producto = static_cast<uint64_t>(Avanzar(contexto)) * static_cast<uint64_t>(n);
  return static_cast<int32_t>(producto >> 32);
}

double SorteoReal(ContextoAleatorio& contexto) {
  return static_cast<double>(Avanzar(contexto)) * 0x1p-32;
}

// --- Normal table -------------------------------------------------------------

const std::array<double, 370> TablaPhi = {
#include "stochastic/tablaphi.inc"
};

double Phi(double x) {
  VerificarNumero(x, "Phi");
  const double b = std::fabs(x) * 100;
  if (b >= 369) return x > 0 ? 1.0 : 0.0;
  const double parteEntera = std::trunc(b);
  const auto k = static_cast<std::size_t>(parteEntera);
  const double f = b - parteEntera;
  const double d = (1 - f) * TablaPhi[k] + f * TablaPhi[k + 1];
  return x > 0 ? d : 1 - d;
}

double PhiInversa(double p) {
  VerificarNumero(p, "PhiInversa");
  const bool negativo = p < 0.5;
  if (negativo) p = 1 - p;
  double z = 3.69;
  for (std::size_t k = 0; k <= 368; ++k) {
    if (TablaPhi[k + 1] >= p) {
      z = static_cast<double>(k) / 100 + 0.01 * (p - TablaPhi[k]) / (TablaPhi[k + 1] - TablaPhi[k]);
      break;
    }
  }
  return negativo ? -z : z;
}

// --- Numeric routines ---------------------------------------------------------

ResultadoRomberg IntegrarRomberg(const std::function<double(double)>& f, double a, double b,
                                 double tol) {
  constexpr int nivelMaximo = 10;
  // fila[k]: column k of the newest row of the Romberg tableau.
  std::array<double, nivelMaximo + 1> fila{};
  std::array<double, nivelMaximo + 1> anterior{};
  double h = (b - a) / 2;
  double t = h * (f(a) + f(b));
  anterior[0] = t;
  long n = 1;
  for (int nivel = 1;; ++nivel) {
    double s = 0;
    for (long j = 1; j <= n; ++j) s += f(a + static_cast<double>(2 * j - 1) * h);
    t = h * s + t / 2;
    fila[0] = t;
    double factor = 1;
    for (int k = 1; k <= nivel; ++k) {
      factor *= 4;
      fila[k] = (factor * fila[k - 1] - anterior[k - 1]) / (factor - 1);
    }
    if (std::fabs(fila[nivel] - anterior[nivel - 1]) <= tol) return {true, fila[nivel]};
    if (nivel == nivelMaximo) return {false, fila[nivel]};
    anterior = fila;
    h /= 2;
    n *= 2;
  }
}

ResultadoBiseccion Biseccion(const std::function<double(double)>& f, uint16_t maxIter, double tol,
                             double x1, double x2) {
  double lo = x1 < x2 ? x1 : x2;
  double hi = x1 < x2 ? x2 : x1;
  double flo = f(lo);
  bool exito = false;
  uint16_t iteraciones = 0;
  if (!(flo * f(hi) > 0)) {
    for (;;) {
      ++iteraciones;
      const double mid = (lo + hi) / 2;
      const double fm = f(mid);
      if (flo * fm > 0) {
        lo = mid;
        flo = fm;
      } else {
        hi = mid;
      }
      if (hi - lo <= tol) {
        exito = true;
        break;
      }
      // ">=" so that a limit of 0 stops after one halving instead of
      // wrapping the 16-bit count around.
      if (iteraciones >= maxIter) break;
    }
  }
  const double raiz = (lo + hi) / 2;
  return {exito, raiz, f(raiz), iteraciones};
}

}  // namespace albor
