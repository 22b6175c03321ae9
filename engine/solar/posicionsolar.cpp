#include "solar/posicionsolar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace albor {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr std::int64_t SegundosPorDia = 86400;

// Whole days since 1970-01-01 of a moment [s UTC], rounded down.
std::int64_t DiaUTC(std::int64_t segundosUTC) {
  return segundosUTC >= 0 ? segundosUTC / SegundosPorDia
                          : -((-segundosUTC + SegundosPorDia - 1) / SegundosPorDia);
}

// Day angle Γ [rad] of the moment: 2π (n − 1 + h/24) / 365, n the day of the
// UTC calendar year (1 on 1 January), h the UTC hour.
double AnguloDelDia(std::int64_t segundosUTC) {
  using namespace std::chrono;
  const std::int64_t dia = DiaUTC(segundosUTC);
  const sys_days fecha{days{dia}};
  const year_month_day ymd{fecha};
  const sys_days enero1{ymd.year() / January / 1};
  const double n = static_cast<double>((fecha - enero1).count()) + 1.0;
  const double hora = static_cast<double>(segundosUTC - dia * SegundosPorDia) / 3600.0;
  return 2.0 * Pi * (n - 1.0 + hora / 24.0) / 365.0;
}

}  // namespace

TerminosSolares TerminosSolaresEn(std::int64_t segundosUTC) {
  const double g = AnguloDelDia(segundosUTC);
  TerminosSolares t;
  t.Declinacion = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                  0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                  0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  t.EcuacionDelTiempo = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                                  0.014615 * std::cos(2 * g) - 0.04089 * std::sin(2 * g));
  t.Excentricidad = 1.000110 + 0.034221 * std::cos(g) + 0.001280 * std::sin(g) +
                    0.000719 * std::cos(2 * g) + 0.000077 * std::sin(2 * g);
  return t;
}

double AnguloHorario(std::int64_t segundosUTC, double longitud) {
  const TerminosSolares t = TerminosSolaresEn(segundosUTC);
  const double horaUTC =
      static_cast<double>(((segundosUTC % SegundosPorDia) + SegundosPorDia) % SegundosPorDia) /
      3600.0;
  const double horaSolar = horaUTC + longitud / 15.0 + t.EcuacionDelTiempo / 60.0;
  double w = (horaSolar - 12.0) * Pi / 12.0;
  w = std::fmod(w + Pi, 2.0 * Pi);
  if (w < 0) w += 2.0 * Pi;
  return w - Pi;
}

double CosenoCenital(std::int64_t segundosUTC, double latitud, double longitud) {
  const double fi = latitud * Pi / 180.0;
  const double d = TerminosSolaresEn(segundosUTC).Declinacion;
  return std::sin(fi) * std::sin(d) +
         std::cos(fi) * std::cos(d) * std::cos(AnguloHorario(segundosUTC, longitud));
}

double ExtraterrestreNormal(std::int64_t segundosUTC) {
  return ConstanteSolar * TerminosSolaresEn(segundosUTC).Excentricidad;
}

double ExtraterrestreHorizontalMedia(std::int64_t inicio, std::int64_t duracion, double latitud,
                                     double longitud) {
  if (duracion <= 0) return 0.0;
  const std::int64_t medio = inicio + duracion / 2;
  const TerminosSolares t = TerminosSolaresEn(medio);
  const double fi = latitud * Pi / 180.0;
  const double a = std::cos(fi) * std::cos(t.Declinacion);
  const double b = std::sin(fi) * std::sin(t.Declinacion);
  const double ancho = static_cast<double>(duracion) * Pi / (12.0 * 3600.0);  // [rad]
  const double wm = AnguloHorario(medio, longitud);
  const double w1 = wm - ancho / 2.0;
  const double w2 = wm + ancho / 2.0;
  // Sunset hour angle; −tanφ·tanδ beyond ±1 means polar night or day.
  const double x = std::clamp(-std::tan(fi) * std::tan(t.Declinacion), -1.0, 1.0);
  const double ws = std::acos(x);
  double integral = 0.0;
  // The interval may cross midnight (±π): the sunlit band repeats every 2π.
  for (int k = -1; k <= 1; ++k) {
    const double c = 2.0 * Pi * k;
    const double lo = std::max(w1, c - ws);
    const double hi = std::min(w2, c + ws);
    if (hi > lo) integral += a * (std::sin(hi) - std::sin(lo)) + b * (hi - lo);
  }
  return std::max(0.0, ConstanteSolar * t.Excentricidad * integral / ancho);
}

std::int64_t MediodiaSolarUTC(std::int64_t diaUTC, double longitud) {
  const std::int64_t dia = DiaUTC(diaUTC);
  auto mediodia = [&](double e) {
    return dia * SegundosPorDia +
           static_cast<std::int64_t>(std::llround((12.0 - longitud / 15.0 - e / 60.0) * 3600.0));
  };
  const std::int64_t primero =
      mediodia(TerminosSolaresEn(dia * SegundosPorDia + 43200).EcuacionDelTiempo);
  return mediodia(TerminosSolaresEn(primero).EcuacionDelTiempo);
}

double FraccionDifusaErbs(double kt) {
  if (kt < 0) kt = 0;
  if (kt <= 0.22) return 1.0 - 0.09 * kt;
  if (kt <= 0.80) {
    return 0.9511 - 0.1604 * kt + 4.388 * kt * kt - 16.638 * kt * kt * kt +
           12.336 * kt * kt * kt * kt;
  }
  return 0.165;
}

}  // namespace albor
