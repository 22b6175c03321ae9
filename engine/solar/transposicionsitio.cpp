#include "solar/transposicionsitio.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "numeric/errores.h"
#include "solar/posicionsolar.h"

namespace albor {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double UnaHora = Pi / 12;  // [rad] of hour angle

// The half-width [rad] of the arc where the sun is above the horizon of a
// plane whose own latitude is phi: 0 all night, π all day.
double SemiArco(double phi, double delta) {
  const double c = -std::tan(phi) * std::tan(delta);
  return c >= 1.0 ? 0.0 : c <= -1.0 ? Pi : std::acos(c);
}

// ∫ (cos φ cos δ cos ω + sin φ sin δ) dω over [a, b] ∩ [−ws, ws].
double Integral(double phi, double delta, double ws, double a, double b) {
  a = std::max(a, -ws);
  b = std::min(b, ws);
  if (!(b > a)) return 0.0;
  return std::cos(phi) * std::cos(delta) * (std::sin(b) - std::sin(a)) +
         (b - a) * std::sin(phi) * std::sin(delta);
}

}  // namespace

TerminosDelDia TerminosSolaresDelDia(int n) {
  const double g = 2.0 * Pi * (n - 1) / 365.0;
  TerminosDelDia t;
  t.Declinacion = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                  0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                  0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  t.Excentricidad = 1.000110 + 0.034221 * std::cos(g) + 0.001280 * std::sin(g) +
                    0.000719 * std::cos(2 * g) + 0.000077 * std::sin(2 * g);
  return t;
}

TTransposicionSitio::TTransposicionSitio(double latitud)
    : latitud_(latitud),
      phi_(latitud * Pi / 180.0),
      geometria_(std::make_unique<std::array<GeometriaDelDia, 367>>()) {
  for (int n = 1; n <= 366; ++n) {
    semiArco_[static_cast<std::size_t>(n)] = SemiArco(phi_, TerminosSolaresDelDia(n).Declinacion);
  }
}

void TTransposicionSitio::FijarPlano(double beta) {
  beta_ = std::min(beta, Pi / 2);
  cosBeta_ = std::cos(beta_);
}

const TTransposicionSitio::GeometriaDelDia& TTransposicionSitio::Geometria(int n) {
  if (n < 1 || n > 366) {
    throw ErrorAlbor("Día del año " + std::to_string(n) + " fuera de 1..366", ClaseDeError::Rango);
  }
  GeometriaDelDia& g = (*geometria_)[static_cast<std::size_t>(n)];
  if (g.beta == beta_) return g;
  const TerminosDelDia t = TerminosSolaresDelDia(n);
  const double delta = t.Declinacion;
  // The plane facing the equator at tilt β sees the sun as a horizontal
  // plane at latitude φ ∓ β does (Duffie & Beckman §1.8).
  const double phiPlano = phi_ >= 0 ? phi_ - beta_ : phi_ + beta_;
  const double ws = SemiArco(phi_, delta);
  // Sunlit on the plane: above its horizon and above the ground's.
  const double wsPlano = std::min(ws, SemiArco(phiPlano, delta));
  const double factor = 12.0 / Pi * ConstanteSolar * t.Excentricidad;  // [Wh/m² per rad]
  for (int h = 0; h < HorasDelDia; ++h) {
    const double a = (h - 12) * UnaHora;
    const double b = a + UnaHora;
    const double horizontal = Integral(phi_, delta, ws, a, b);
    const auto k = static_cast<std::size_t>(h);
    g.I0h[k] = std::max(0.0, factor * horizontal);
    g.Rb[k] =
        horizontal > 0 ? std::max(0.0, Integral(phiPlano, delta, wsPlano, a, b)) / horizontal : 0.0;
  }
  g.beta = beta_;
  return g;
}

double TTransposicionSitio::Extraterrestre(int n, int h) {
  return Geometria(n).I0h.at(static_cast<std::size_t>(h));
}

double TTransposicionSitio::SemiArcoDiurno(int n) const {
  return semiArco_.at(static_cast<std::size_t>(n));
}

double TTransposicionSitio::RazonDirecta(int n, int h) {
  return Geometria(n).Rb.at(static_cast<std::size_t>(h));
}

double TTransposicionSitio::HoraEnPlano(int n, int h, double global, double difusa) {
  const double rb = RazonDirecta(n, h);
  return (global - difusa) * rb + difusa * (1 + cosBeta_) / 2 +
         global * Albedo * (1 - cosBeta_) / 2;
}

double TTransposicionSitio::DiaEnPlano(int n, const Horas& global, const Horas& difusa,
                                       Horas& plano) {
  const GeometriaDelDia& g = Geometria(n);
  const double cielo = (1 + cosBeta_) / 2;
  const double suelo = Albedo * (1 - cosBeta_) / 2;
  double total = 0.0;
  for (std::size_t k = 0; k < plano.size(); ++k) {
    plano[k] = (global[k] - difusa[k]) * g.Rb[k] + difusa[k] * cielo + global[k] * suelo;
    total += plano[k];
  }
  return total;
}

}  // namespace albor
