// The models, in the order the site is built:
//
// 1. The month's mean clearness index K̄ = H̄ / H̄0, H̄0 the mean daily
//    extraterrestrial irradiation of the month's days (ExtraterrestreDiaria).
// 2. The daily clearness-index distribution of a month from K̄ alone:
//    K. G. T. Hollands, R. G. Huget, "A probability density function for the
//    clearness index, with applications", Solar Energy 30(3), 1983, 195–209,
//    doi:10.1016/0038-092X(83)90149-4: the modified gamma density
//      p(k) ∝ (k_m − k)/k_m · exp(λ k / k_m),  0 ≤ k ≤ k_m,
//      k_m = 0.6313 + 0.267 K̄ − 11.9 (K̄ − 0.75)⁸,
//    λ solved so that the mean is K̄ (the formulas as recalled, not re-read
//    from the paper). Deviation: the density starts at a floor
//    k_min = FraccionDelKTMinimo · K̄ instead of 0,
//      p(k) ∝ (k_m − k)/(k_m − k_min) · exp(λ (k − k_min)/(k_m − k_min)),
//    because measured months never reach 0: even the darkest overcast day
//    lets through its diffuse light, and with the density starting at 0 the
//    10 % quantile of dark cloudy months came out 0.06–0.14 below the
//    measured one. Hollands and Huget give no floor (Bendt, Collares-Pereira
//    and Rabl's fixed 0.05 in Solar Energy 27(1), 1981, 1–5, lifts it too
//    little); the fraction 0.3 was chosen on public measured series (typical
//    years of Amsterdam, Greensboro, Sand Point, northern Italy and
//    Fairbanks), and leaving any one of them out of the choice gives 0.3 or
//    0.35 from the other four. The 101-point quantile function is then
//    stretched about the floor (by well under 1 %) so that its
//    piecewise-linear mean, the one the generator draws from, is K̄ to
//    rounding.
// 3. The lag-1 autocorrelation of the daily clearness index: 0.29, the
//    first-order autoregressive coefficient that V. A. Graham, K. G. T.
//    Hollands, T. E. Unny, "A time series model for Kt with application to
//    global synthetic weather generation", Solar Energy 40(2), 1988, 83–92,
//    doi:10.1016/0038-092X(88)90075-8, found nearly the same at every site and
//    month. It is turned into the coefficient of the Gaussian state that gives
//    that lag-1 after the mapping through each month's distribution (Mehler's
//    expansion of the bivariate normal), and the months' coefficients are
//    averaged into the site's one. On five public measured series the
//    pooled lag-1 ranges from 0.15 to 0.43 and grows somewhat with K̄, but we
//    know of no published dependence on K̄ to replace the constant with.
// 4. The hourly profiles of each synthetic day:
//    - the hourly share of the day's global irradiation, r_t of M.
//      Collares-Pereira, A. Rabl, "The average distribution of solar radiation —
//      correlations between diffuse and hemispherical and between daily and
//      hourly insolation values", Solar Energy 22(2), 1979, 155–164,
//      doi:10.1016/0038-092X(79)90100-2;
//    - the day's diffuse fraction from D. G. Erbs, S. A. Klein, J. A. Duffie,
//      Solar Energy 28(4), 1982, 293–302, doi:10.1016/0038-092X(82)90302-4
//      (the daily correlation, in the two seasons it distinguishes by the
//      sunset hour angle), times FactorDeLaDifusaDeErbs = 0.95. Deviation:
//      on six public series (typical years of Amsterdam, Greensboro, Sand
//      Point, northern Italy, north-western Colorado and Fairbanks) the
//      correlation as published left the synthetic diffuse above the
//      measured one in most months, by 0.02–0.15, and with it the plane
//      irradiation low at every site (−1.8 % to −7.1 % in the year) and the
//      deficit high. The same correlation applied to the measured days
//      themselves overstates their diffuse too, by up to 0.15 at Sand Point.
//      0.95 took the months whose plane irradiation misses ±6 % (and
//      ±0.12 kWh/m²/día) from 12 of 72 to 8 and the reference systems'
//      deficit p90 misses from 3 of 6 to 1; 0.93 and 0.90 overshoot the
//      cloudy high-latitude winters, where more beam is worth the most;
//    - the hourly share of the day's diffuse, r_d of B. Y. H. Liu, R. C.
//      Jordan, "The interrelationship and characteristic distribution of
//      direct, diffuse and total solar radiation", Solar Energy 4(3), 1960,
//      1–19 (as given by J. A. Duffie, W. A. Beckman, "Solar engineering of
//      thermal processes", eq. 2.13.1 and 2.13.2);
//    - the hour-to-hour variability of TAG: R. Aguiar, M. Collares-Pereira,
//      "TAG: a time-dependent, autoregressive, Gaussian model for generating
//      synthetic hourly radiation", Solar Energy 49(3), 1992, 167–174,
//      doi:10.1016/0038-092X(92)90068-L: the hourly clearness index is its
//      mean for the day's K and the sun's altitude plus a standard deviation
//      times a first-order autoregressive standard normal variable, bounded
//      by TAG's clear-sky index. Deviation: TAG's hourly index is used only as
//      a relative modulation of the r_t profile (each hour's share times its
//      drawn index over its mean index), so the day's average shape stays
//      Collares-Pereira and Rabl's and the hours sum to the day's value.
//    Hours are integrated in closed form over the part of each solar hour
//    the sun is up, so the hours of sunrise and sunset hold their part.
#include "solar/sitiomensual.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "solar/posicionsolar.h"

namespace albor {

const std::array<const char*, 12> NombresDeMeses = {
    "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double KTHorarioMinimo = 0.02;
constexpr std::array<int, 12> DiasDelMes = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day of the year (1..365) of the first day of month mes (1..12).
int PrimerDiaDelMes(int mes) {
  int n = 1;
  for (int m = 1; m < mes; ++m) n += DiasDelMes[static_cast<std::size_t>(m - 1)];
  return n;
}

// The small generator of the library's variability: splitmix64, whose
// output is the same on every platform (the standard distributions are not),
// so a folder made twice from the same values is the same.
class Azar {
 public:
  explicit Azar(std::uint64_t semilla) : estado_(semilla) {}
  std::uint64_t Siguiente() {
    std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In (0, 1).
  double Uniforme() { return (static_cast<double>(Siguiente() >> 11) + 0.5) * 0x1.0p-53; }
  // Standard normal (Box–Muller).
  double Normal() {
    const double u = Uniforme();
    const double v = Uniforme();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * Pi * v);
  }

 private:
  std::uint64_t estado_;
};

// Declination [rad] at the start of day n, the same series and moment as
// ExtraterrestreDiaria, so a day with extraterrestrial irradiation has sun
// hours: 2001-01-01 00:00 UTC is 978307200 s.
double DeclinacionDelDia(int n) {
  constexpr std::int64_t Inicio2001 = 978307200;
  return TerminosSolaresEn(Inicio2001 + static_cast<std::int64_t>(n - 1) * 86400).Declinacion;
}

double AnguloDePuesta(double latitud, double declinacion) {
  const double c = -std::tan(latitud * Pi / 180.0) * std::tan(declinacion);
  return c >= 1.0 ? 0.0 : c <= -1.0 ? Pi : std::acos(c);
}

// Collares-Pereira and Rabl's a and b.
std::pair<double, double> CoeficientesCPR(double omegaS) {
  const double s = std::sin(omegaS - Pi / 3.0);
  return {0.409 + 0.5016 * s, 0.6609 - 0.4767 * s};
}

// Antiderivatives in ω of cos ω − cos ωs and of (a + b cos ω)(cos ω − cos ωs).
double PrimitivaLJ(double w, double omegaS) { return std::sin(w) - w * std::cos(omegaS); }
double PrimitivaCPR(double w, double omegaS, double a, double b) {
  return a * PrimitivaLJ(w, omegaS) +
         b * (w / 2.0 + std::sin(2.0 * w) / 4.0 - std::cos(omegaS) * std::sin(w));
}

// Splits `total` in proportion to `pesos` with no part above its `tope`:
// parts that would pass their cap are set to it and the rest is shared again
// among the others (at most 24 rounds, one hour capped per round at least).
std::array<double, 24> Repartir(double total, const std::array<double, 24>& pesos,
                                const std::array<double, 24>& topes) {
  std::array<double, 24> partes{};
  std::array<bool, 24> lleno{};
  double resto = total;
  for (int ronda = 0; ronda < 24 && resto > 0.0; ++ronda) {
    double suma = 0.0;
    for (std::size_t h = 0; h < 24; ++h) {
      if (!lleno[h]) suma += pesos[h];
    }
    if (suma <= 0.0) break;
    bool alguno = false;
    for (std::size_t h = 0; h < 24; ++h) {
      if (!lleno[h] && pesos[h] > 0.0 && resto * pesos[h] / suma > topes[h]) {
        lleno[h] = true;
        partes[h] = topes[h];
        alguno = true;
      }
    }
    if (!alguno) {
      for (std::size_t h = 0; h < 24; ++h) {
        if (!lleno[h]) partes[h] = resto * pesos[h] / suma;
      }
      resto = 0.0;
      break;
    }
    resto = total;
    for (std::size_t h = 0; h < 24; ++h) {
      if (lleno[h]) resto -= partes[h];
    }
  }
  return partes;
}

// The piecewise-linear mean of a quantile function: the trapezoid rule over p.
double MediaDeCuantiles(const std::array<double, ModeloMensualKT::NCuantiles>& q) {
  double s = 0.0;
  for (std::size_t k = 0; k + 1 < q.size(); ++k) s += q[k] + q[k + 1];
  return s / (2.0 * (ModeloMensualKT::NCuantiles - 1));
}

// The quantile function at p ∈ [0, 1], linear between its points.
double CuantilEn(const ModeloMensualKT& m, double p) {
  constexpr int n = ModeloMensualKT::NCuantiles;
  const double t = std::clamp(p, 0.0, 1.0) * (n - 1);
  const auto k = static_cast<std::size_t>(std::min(static_cast<int>(t), n - 2));
  return m.Cuantiles[k] + (t - static_cast<double>(k)) * (m.Cuantiles[k + 1] - m.Cuantiles[k]);
}

// The Hollands–Huget density on u = k/k_m ∈ [0, 1], (1 − u)·exp(λu), on an
// even grid, scaled by its largest exponential so no λ overflows.
constexpr int PuntosHH = 8001;
std::vector<double> DensidadHH(double lambda) {
  std::vector<double> d(PuntosHH);
  const double umax = lambda > 0 ? 1.0 : 0.0;
  for (int i = 0; i < PuntosHH; ++i) {
    const double u = static_cast<double>(i) / (PuntosHH - 1);
    d[static_cast<std::size_t>(i)] = (1.0 - u) * std::exp(lambda * (u - umax));
  }
  return d;
}

double MediaHHEnLaGrilla(double lambda) {
  const auto d = DensidadHH(lambda);
  double masa = 0.0, momento = 0.0;
  for (int i = 0; i + 1 < PuntosHH; ++i) {
    const double u0 = static_cast<double>(i) / (PuntosHH - 1);
    const double u1 = static_cast<double>(i + 1) / (PuntosHH - 1);
    const auto k = static_cast<std::size_t>(i);
    masa += d[k] + d[k + 1];
    momento += d[k] * u0 + d[k + 1] * u1;
  }
  return momento / masa;
}

// The mean of u in closed form, ∫u(1−u)e^{λu} / ∫(1−u)e^{λu} over [0, 1]
// = ((e^λ + 1)λ − 2(e^λ − 1)) / (λ(e^λ − 1 − λ)), written with e^{−|λ|} so
// that no λ overflows; near λ = 0, where it cancels, on the grid.
double MediaHH(double lambda) {
  if (std::abs(lambda) < 0.05) return MediaHHEnLaGrilla(lambda);
  if (lambda > 0.0) {
    const double e = std::exp(-lambda);
    return ((1.0 + e) * lambda - 2.0 * (1.0 - e)) / (lambda * (1.0 - e - lambda * e));
  }
  const double e = std::exp(lambda);
  return ((e + 1.0) * lambda - 2.0 * (e - 1.0)) / (lambda * (e - 1.0 - lambda));
}

constexpr int PuntosNormal = 1601;  // odd, for Simpson on [−8, 8]

// Mehler's expansion: for g(X), X standard normal, with orthonormal Hermite
// coefficients c_k = E[g(X) He_k(X)]/√k!, the correlation of g(X1) and g(X2)
// when X1 and X2 are standard normals with correlation φ is
// Σ_{k≥1} c_k² φ^k / Var g. Forty terms leave out under 0.9^40 ≈ 1.5 % of
// the tail's weight at φ = 0.9, and far less at the φ near 0.3 used here.
constexpr int TerminosMehler = 40;
struct CoeficientesMehler {
  std::array<double, TerminosMehler + 1> c2{};  // c_k², k = 0..40
  double Varianza = 0.0;
};

CoeficientesMehler CoeficientesDe(const ModeloMensualKT& modelo) {
  CoeficientesMehler r;
  // One pass per coefficient would be 40 passes; one pass with the
  // recurrence h_{k+1} = (x h_k − √k h_{k−1}) / √(k+1) fills all of them.
  std::array<double, TerminosMehler + 1> c{};
  double media = 0.0, segundo = 0.0;
  constexpr double a = -8.0, b = 8.0;
  const double paso = (b - a) / (PuntosNormal - 1);
  for (int i = 0; i < PuntosNormal; ++i) {
    const double x = a + paso * i;
    const double peso = ((i == 0 || i == PuntosNormal - 1) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0)) *
                        std::exp(-0.5 * x * x) * paso / 3.0 / std::sqrt(2.0 * Pi);
    const double g = KTDesdeGaussiano(modelo, x);
    media += peso * g;
    segundo += peso * g * g;
    double hAnterior = 0.0, h = 1.0;
    for (int k = 0; k <= TerminosMehler; ++k) {
      c[static_cast<std::size_t>(k)] += peso * g * h;
      const double hSiguiente = (x * h - std::sqrt(static_cast<double>(k)) * hAnterior) /
                                std::sqrt(static_cast<double>(k + 1));
      hAnterior = h;
      h = hSiguiente;
    }
  }
  for (std::size_t k = 0; k < c.size(); ++k) r.c2[k] = c[k] * c[k];
  r.Varianza = segundo - media * media;
  return r;
}

double Retardo1De(const CoeficientesMehler& m, double phi) {
  double s = 0.0, potencia = 1.0;
  for (std::size_t k = 1; k < m.c2.size(); ++k) {
    potencia *= phi;
    s += m.c2[k] * potencia;
  }
  return s / m.Varianza;
}

bool SinVarianza(const ModeloMensualKT& m) {
  return m.Cuantiles.back() - m.Cuantiles.front() <= 1e-12;
}

std::string TextoDelMes(int mes) { return NombresDeMeses[static_cast<std::size_t>(mes - 1)]; }

// A value in kWh/m²/día as messages show it, to two decimals.
std::string TextoKWh(double wh) { return FormatoFijo(wh / 1000.0, 15, 2); }

}  // namespace

double ExtraterrestreMensual(int mes, double latitud) {
  const int primero = PrimerDiaDelMes(mes);
  const int dias = DiasDelMes[static_cast<std::size_t>(mes - 1)];
  double s = 0.0;
  for (int n = primero; n < primero + dias; ++n) s += ExtraterrestreDiaria(n, latitud);
  return s / dias;
}

ModeloMensualKT ModeloKTHollandsHuget(double ktMedio) {
  if (!(ktMedio > 0.0 && ktMedio <= KTMedioMaximo)) {
    throw ErrorAlbor("Índice de claridad medio " + TextoDeValor(ktMedio) + " fuera de (0, " +
                         TextoDeValor(KTMedioMaximo) + "]",
                     ClaseDeError::Rango);
  }
  // Hollands and Huget's k_m falls steeply below K̄ ≈ 0.1 and is below K̄
  // itself under about 0.06, far outside the months it was fitted to (the
  // twilight months of the polar circles can be that dark): there it is held
  // at its value at 0.1, 0.279.
  const double kParaKm = std::max(ktMedio, 0.1);
  const double km = 0.6313 + 0.267 * kParaKm - 11.9 * std::pow(kParaKm - 0.75, 8);
  const double kmin = FraccionDelKTMinimo * ktMedio;
  const double ancho = km - kmin;
  const double objetivo = (ktMedio - kmin) / ancho;  // the mean of u = (k − k_min)/ancho, in (0, 1)
  // The mean of u grows with λ from 0 (λ → −∞) to 1 (λ → ∞): bisection.
  double bajo = -2000.0, alto = 2000.0;
  for (int i = 0; i < 60; ++i) {
    const double medio = 0.5 * (bajo + alto);
    (MediaHH(medio) < objetivo ? bajo : alto) = medio;
  }
  const auto d = DensidadHH(0.5 * (bajo + alto));
  // The distribution function on the grid, then inverted at each p.
  std::vector<double> acumulada(PuntosHH, 0.0);
  for (std::size_t i = 1; i < acumulada.size(); ++i) {
    acumulada[i] = acumulada[i - 1] + 0.5 * (d[i - 1] + d[i]);
  }
  const double masa = acumulada.back();
  ModeloMensualKT m;
  constexpr int n = ModeloMensualKT::NCuantiles;
  for (int k = 0; k < n; ++k) {
    const double p = static_cast<double>(k) / (n - 1) * masa;
    const auto it = std::lower_bound(acumulada.begin(), acumulada.end(), p);
    double u;
    if (it == acumulada.begin()) {
      u = 0.0;
    } else if (it == acumulada.end()) {
      u = 1.0;
    } else {
      const auto i = static_cast<std::size_t>(it - acumulada.begin());
      const double f = (p - acumulada[i - 1]) / (acumulada[i] - acumulada[i - 1]);
      u = (static_cast<double>(i - 1) + f) / (PuntosHH - 1);
    }
    m.Cuantiles[static_cast<std::size_t>(k)] = kmin + u * ancho;
  }
  // Stretched about the floor, so the floor stays where it is.
  const double escala = (ktMedio - kmin) / (MediaDeCuantiles(m.Cuantiles) - kmin);
  for (double& q : m.Cuantiles) q = kmin + (q - kmin) * escala;
  m.Media = ktMedio;
  return m;
}

double Retardo1DeKT(const ModeloMensualKT& modelo, double phi) {
  if (SinVarianza(modelo)) return phi;
  return Retardo1De(CoeficientesDe(modelo), phi);
}

double CoeficienteGaussianoParaRetardo1(const ModeloMensualKT& modelo, double rho) {
  if (!(rho >= 0.0 && rho < 1.0)) {
    throw ErrorAlbor("Autocorrelación de retardo 1 " + TextoDeValor(rho) + " fuera de [0, 1)",
                     ClaseDeError::Rango);
  }
  if (SinVarianza(modelo)) return rho;
  const CoeficientesMehler m = CoeficientesDe(modelo);
  // The lag-1 grows with φ and is at most φ (a monotone map of a Gaussian
  // pair loses correlation), so φ lies in [ρ, 1).
  double bajo = rho, alto = 0.999999;
  for (int i = 0; i < 60; ++i) {
    const double medio = 0.5 * (bajo + alto);
    (Retardo1De(m, medio) < rho ? bajo : alto) = medio;
  }
  return 0.5 * (bajo + alto);
}

double FraccionHorariaGlobalCPR(double omega, double omegaS) {
  if (omegaS <= 0.0 || std::abs(omega) >= omegaS) return 0.0;
  const auto [a, b] = CoeficientesCPR(omegaS);
  return (a + b * std::cos(omega)) * FraccionHorariaDifusaLJ(omega, omegaS);
}

double FraccionHorariaDifusaLJ(double omega, double omegaS) {
  if (omegaS <= 0.0 || std::abs(omega) >= omegaS) return 0.0;
  return Pi / 24.0 * (std::cos(omega) - std::cos(omegaS)) /
         (std::sin(omegaS) - omegaS * std::cos(omegaS));
}

double FraccionDifusaDiariaErbs(double kt, double omegaS) {
  const double k = std::max(0.0, kt);
  double f;
  if (omegaS * 180.0 / Pi <= 81.4) {
    f = k < 0.715 ? 1.0 - 0.2727 * k + 2.4495 * k * k - 11.9514 * k * k * k + 9.3879 * k * k * k * k
                  : 0.143;
  } else {
    f = k < 0.722 ? 1.0 + 0.2832 * k - 2.5557 * k * k + 0.8448 * k * k * k : 0.175;
  }
  return std::clamp(f, 0.0, 1.0);
}

PerfilDelDia PerfilHorarioSintetico(int dia, double latitud, double H, double kt,
                                    std::uint64_t semilla) {
  PerfilDelDia perfil;
  const double h0 = ExtraterrestreDiaria(dia, latitud);
  const double delta = DeclinacionDelDia(dia);
  const double ws = AnguloDePuesta(latitud, delta);
  if (H <= 0.0 || h0 <= 0.0 || ws <= 0.0) return perfil;
  const auto [a, b] = CoeficientesCPR(ws);
  const double phiLat = latitud * Pi / 180.0;

  // TAG's parameters for the day's clearness index K.
  const double K = std::clamp(kt, 0.0, 1.0);
  const double phiTAG = 0.38 + 0.06 * std::cos(7.4 * K - 2.5);
  const double lambda = -0.19 + 1.12 * K + 0.24 * std::exp(-8.0 * K);
  const double eta = 0.32 - 1.6 * (K - 0.5) * (K - 0.5);
  const double kappa = 0.19 + 2.27 * K * K - 2.51 * K * K * K;
  const double A = 0.14 * std::exp(-20.0 * (K - 0.35) * (K - 0.35));
  const double B = 3.0 * (K - 0.45) * (K - 0.45) + 16.0 * std::pow(K, 5);

  std::array<double, 24> pesoGlobal{}, pesoDifusa{}, extraterrestre{};
  double sumaLJ = 0.0;
  Azar azar(semilla);
  double y = azar.Normal();
  for (std::size_t h = 0; h < 24; ++h) {
    const double desde = std::max(-ws, (static_cast<double>(h) - 12.0) * Pi / 12.0);
    const double hasta = std::min(ws, (static_cast<double>(h) - 11.0) * Pi / 12.0);
    if (hasta <= desde) continue;
    pesoDifusa[h] = PrimitivaLJ(hasta, ws) - PrimitivaLJ(desde, ws);
    sumaLJ += pesoDifusa[h];
    const double rt = PrimitivaCPR(hasta, ws, a, b) - PrimitivaCPR(desde, ws, a, b);
    // The sun's altitude in the middle of the part of the hour it is up.
    const double wc = 0.5 * (desde + hasta);
    const double senoAltura = std::max(0.01, std::cos(phiLat) * std::cos(delta) * std::cos(wc) +
                                                 std::sin(phiLat) * std::sin(delta));
    const double ktMedia = std::max(0.01, lambda + eta * std::exp(-kappa / senoAltura));
    const double sigma = A * std::exp(B * (1.0 - senoAltura));
    const double ktClaro = 0.88 * std::cos(Pi * (static_cast<double>(h) - 11.5) / 30.0);
    y = phiTAG * y + std::sqrt(1.0 - phiTAG * phiTAG) * azar.Normal();
    // TAG truncates at 0; the floor of an overcast hour's index keeps every
    // hour with sun above 0, as the diffuse light alone does.
    const double ktHora =
        std::clamp(ktMedia + sigma * y, KTHorarioMinimo, std::max(ktClaro, ktMedia));
    pesoGlobal[h] = std::max(0.0, rt) * ktHora / ktMedia;
  }
  if (sumaLJ <= 0.0) return perfil;
  // Liu and Jordan's r_d is the shape of the extraterrestrial irradiation
  // itself (cos θz integrated), so it also splits H0 into the hours' caps.
  for (std::size_t h = 0; h < 24; ++h) extraterrestre[h] = h0 * pesoDifusa[h] / sumaLJ;
  double sumaGlobal = 0.0;
  for (double p : pesoGlobal) sumaGlobal += p;
  if (sumaGlobal <= 0.0) pesoGlobal = pesoDifusa;  // every hour drawn at 0: the mean shape
  perfil.Global = Repartir(H, pesoGlobal, extraterrestre);
  const double Hd = H * FactorDeLaDifusaDeErbs * FraccionDifusaDiariaErbs(kt, ws);
  perfil.Difusa = Repartir(Hd, pesoDifusa, perfil.Global);
  return perfil;
}

std::array<double, 12> ValoresMensualesDeTexto(const std::string& texto, const std::string& campo) {
  // Commas, semicolons, blanks, tabs and line ends all separate, so a row or
  // a column pasted from a spreadsheet reads like the command line's list.
  std::vector<std::string> partes;
  std::string actual;
  const auto cerrar = [&] {
    if (!actual.empty()) partes.push_back(actual);
    actual.clear();
  };
  for (const char c : texto) {
    if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      cerrar();
    } else {
      actual += c;
    }
  }
  cerrar();
  if (partes.size() != 12) {
    throw ErrorAlbor(campo + ": se esperaban 12 valores mensuales (enero a diciembre) y hay " +
                         std::to_string(partes.size()),
                     ClaseDeError::Conversion);
  }
  std::array<double, 12> valores{};
  for (std::size_t m = 0; m < 12; ++m) {
    valores[m] = ValorMensualDeTexto(partes[m], static_cast<int>(m) + 1, campo);
  }
  return valores;
}

double ValorMensualDeTexto(const std::string& texto, int mes, const std::string& campo) {
  // A decimal comma reads as a point: a spreadsheet's cell may hold either.
  std::string p = texto;
  std::replace(p.begin(), p.end(), ',', '.');
  double valor = 0.0;
  const char* fin = p.data() + p.size();
  const auto [ptr, ec] = std::from_chars(p.data(), fin, valor);
  if (p.empty() || ec != std::errc() || ptr != fin) {
    throw ErrorAlbor(campo + ", " + NombresDeMeses[static_cast<std::size_t>(mes - 1)] + ": \"" +
                         texto + "\" no es un número",
                     ClaseDeError::Conversion);
  }
  return valor;
}

void ComprobarIrradiacionMensual(int mes, double h, double latitud) {
  const std::string cabeza = "Irradiación de " + TextoDelMes(mes) + ": ";
  if (!std::isfinite(h)) {
    throw ErrorAlbor(cabeza + TextoDeValor(h) + " no es un valor finito", ClaseDeError::Rango);
  }
  const double wh = h * 1000.0;  // [Wh/m²/día]
  const double h0 = ExtraterrestreMensual(mes, latitud);
  const bool sinSol = h0 < ExtraterrestreDeMesSinSol;
  if (wh < 0.0 || (wh == 0.0 && !sinSol)) {
    throw ErrorAlbor(
        cabeza + TextoDeValor(h) + " kWh/m²/día; debe ser mayor que 0 (0 sólo en un mes sin sol)",
        ClaseDeError::Rango);
  }
  if (wh >= h0 && wh > 0.0) {
    throw ErrorAlbor(cabeza + TextoDeValor(h) +
                         " kWh/m²/día no es posible: supera la irradiación extraterrestre del "
                         "mes a esa latitud, " +
                         TextoKWh(h0) + " kWh/m²/día",
                     ClaseDeError::Rango);
  }
  const double ktMedio = wh > 0.0 ? wh / h0 : 0.0;
  if (ktMedio > KTMedioMaximo && !sinSol) {
    throw ErrorAlbor(cabeza + TextoDeValor(h) + " kWh/m²/día da un índice de claridad medio de " +
                         FormatoFijo(ktMedio, 15, 2) + ", mayor que " +
                         FormatoFijo(KTMedioMaximo, 15, 2) + ", el de los cielos más despejados",
                     ClaseDeError::Rango);
  }
}

void ComprobarTemperaturaMensual(int mes, double t) {
  if (!std::isfinite(t) || t < -90.0 || t > 60.0) {
    throw ErrorAlbor(
        "Temperatura de " + TextoDelMes(mes) + ": " + TextoDeValor(t) + " °C fuera de −90..60",
        ClaseDeError::Rango);
  }
}

DatosSitio DatosDeValoresMensuales(const std::array<double, 12>& H, double latitud, double longitud,
                                   const std::optional<std::array<double, 12>>& temperaturas,
                                   std::string nombre) {
  if (!std::isfinite(latitud) || latitud < -90.0 || latitud > 90.0) {
    throw ErrorAlbor("Latitud " + TextoDeValor(latitud) + "° fuera de −90..90",
                     ClaseDeError::Rango);
  }
  if (!std::isfinite(longitud) || longitud < -180.0 || longitud > 180.0) {
    throw ErrorAlbor("Longitud " + TextoDeValor(longitud) + "° fuera de −180..180",
                     ClaseDeError::Rango);
  }
  if (temperaturas) {
    for (int mes = 1; mes <= 12; ++mes) {
      ComprobarTemperaturaMensual(mes, (*temperaturas)[static_cast<std::size_t>(mes - 1)]);
    }
  }

  DatosSitio datos;
  datos.Nombre = std::move(nombre);
  datos.Latitud = latitud;
  datos.Longitud = longitud;
  // The nearest whole hour to the longitude: the site's standard time is not
  // known, and the library is in solar time anyway.
  datos.ZonaHoraria = std::round(longitud / 15.0);
  datos.Origen = OrigenDelSitio::ValoresMensuales;
  datos.Temperaturas = temperaturas;

  double sumaPhi = 0.0;
  int mesesConVarianza = 0;
  for (int mes = 1; mes <= 12; ++mes) {
    const double h = H[static_cast<std::size_t>(mes - 1)];
    ComprobarIrradiacionMensual(mes, h, latitud);
    const double wh = h * 1000.0;  // [Wh/m²/día]
    const double h0 = ExtraterrestreMensual(mes, latitud);
    const double ktMedio = wh > 0.0 ? wh / h0 : 0.0;
    ModeloMensualKT& modelo = datos.KTMensual[static_cast<std::size_t>(mes - 1)];
    if (ktMedio > 0.0 && ktMedio <= KTMedioMaximo) {
      modelo = ModeloKTHollandsHuget(ktMedio);
      sumaPhi += CoeficienteGaussianoParaRetardo1(modelo, Retardo1DeKTPublicado);
      ++mesesConVarianza;
    } else {
      // A month without sun: every day the month's index (0 when it is
      // dark), which reproduces its mean and weighs nothing in the year.
      modelo.Cuantiles.fill(ktMedio);
      modelo.Media = ktMedio;
    }
  }
  datos.Autocorrelacion = mesesConVarianza > 0 ? sumaPhi / mesesConVarianza : 0.0;

  // The library: one synthetic day per calendar day, the month's days
  // spanning its distribution at the mid-points of even probability steps,
  // shuffled over the dates (a fixed shuffle) so that the month's early and
  // late geometry both meet every clearness class. In a month with sun its
  // days without any (the edges of the polar night) are left out: a study
  // picks a profile for a day with sun, and theirs would be empty; a month
  // all dark keeps its dark days.
  Azar barajar(0x416C626F72ull);  // fixed: the same values give the same folder
  for (int mes = 1; mes <= 12; ++mes) {
    const ModeloMensualKT& modelo = datos.KTMensual[static_cast<std::size_t>(mes - 1)];
    const int dias = DiasDelMes[static_cast<std::size_t>(mes - 1)];
    std::vector<int> orden(static_cast<std::size_t>(dias));
    for (int i = 0; i < dias; ++i) orden[static_cast<std::size_t>(i)] = i;
    for (int i = dias - 1; i > 0; --i) {
      const auto j = static_cast<int>(barajar.Siguiente() % static_cast<std::uint64_t>(i + 1));
      std::swap(orden[static_cast<std::size_t>(i)], orden[static_cast<std::size_t>(j)]);
    }
    const int primero = PrimerDiaDelMes(mes);
    const bool conSol = H[static_cast<std::size_t>(mes - 1)] > 0.0;
    for (int d = 0; d < dias; ++d) {
      const double h0 = ExtraterrestreDiaria(primero + d, latitud);
      if (conSol && h0 <= 0.0) continue;
      DiaDelSitio dia;
      dia.Mes = mes;
      dia.Dia = d + 1;
      dia.KT = CuantilEn(modelo, (orden[static_cast<std::size_t>(d)] + 0.5) / dias);
      dia.H = dia.KT * h0;
      const auto perfil = PerfilHorarioSintetico(primero + d, latitud, dia.H, dia.KT,
                                                 static_cast<std::uint64_t>(primero + d));
      for (std::size_t h = 0; h < 24; ++h) {
        dia.Global[h] = static_cast<float>(perfil.Global[h]);
        dia.Difusa[h] = static_cast<float>(std::min(perfil.Difusa[h], perfil.Global[h]));
      }
      datos.Dias.push_back(dia);
    }
  }
  return datos;
}

ValidacionDeSitio ValidarSitioMensual(const DatosSitio& datos, int anios) {
  // ValidarSitio takes the library's days as the measured side; their
  // diffuse shares are the profiles', but their clearness indices are a
  // month's quantiles shuffled over its dates, so their means, quantiles and
  // lag-1 give way to what was given and assumed.
  ValidacionDeSitio v = ValidarSitio(datos, anios);
  double anual = 0.0;
  for (std::size_t m = 0; m < 12; ++m) {
    const ModeloMensualKT& modelo = datos.KTMensual[m];
    CifrasDeValidacion& c = v.Medida[m];
    c.HMedia =
        modelo.Media * ExtraterrestreMensual(static_cast<int>(m) + 1, datos.Latitud) / 1000.0;
    anual += c.HMedia * DiasDelMes[m] / 365.0;
    c.KT10 = CuantilEn(modelo, 0.10);
    c.KT50 = CuantilEn(modelo, 0.50);
    c.KT90 = CuantilEn(modelo, 0.90);
    c.Autocorrelacion = SinVarianza(modelo) ? 0.0 : Retardo1DeKTPublicado;
  }
  v.Medida[12].HMedia = anual;
  v.Medida[12].Autocorrelacion = Retardo1DeKTPublicado;
  return v;
}

}  // namespace albor
