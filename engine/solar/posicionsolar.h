// Sun position and extraterrestrial irradiance for any site and instant, and
// the hourly diffuse fraction of Erbs, Klein and Duffie. The readers of
// measured weather series use them to check each hour against the sun, to
// fill in a missing diffuse component and to test the alignment of stamps.
//
// Unlike IT4 (one fixed site and its own rounded constants) these work at any
// latitude and longitude and in full double precision.
#pragma once

#include <cstdint>

namespace albor {

// Solar constant [W/m²].
inline constexpr double ConstanteSolar = 1367.0;

// The sun's annual terms at a moment, from the Fourier series of
// J. W. Spencer, "Fourier series representation of the position of the sun",
// Search 2(5), 1971, p. 172 (coefficients as given by M. Iqbal, "An
// introduction to solar radiation", Academic Press, 1983, §1.2–1.4). The day
// angle Γ = 2π (n − 1 + h/24) / 365 takes the fractional day from the UTC
// hour h, so the terms change smoothly through the day rather than per day.
struct TerminosSolares {
  double Declinacion = 0.0;        // δ [rad]
  double EcuacionDelTiempo = 0.0;  // E [min]: apparent minus mean solar time
  double Excentricidad = 1.0;      // E0 = (r0/r)² [-]
};
// segundosUTC [s] since 1970-01-01 00:00 UTC.
TerminosSolares TerminosSolaresEn(std::int64_t segundosUTC);

// Hour angle ω [rad] at that moment at longitude [°, east positive]: zero at
// local apparent noon, negative in the morning, in [−π, π).
double AnguloHorario(std::int64_t segundosUTC, double longitud);

// Cosine of the zenith angle at that moment for latitude and longitude [°].
double CosenoCenital(std::int64_t segundosUTC, double latitud, double longitud);

// Mean extraterrestrial irradiance on a horizontal surface [W/m²] over the
// interval [inicio, inicio + duracion) [s UTC]: the closed-form integral of
// Gsc·E0·cos θz over the hour angles of the interval clipped to sunrise and
// sunset, with δ and E0 evaluated at the interval's middle, divided by the
// whole interval (dark minutes count as zero). Zero when the sun stays below
// the horizon all along.
double ExtraterrestreHorizontalMedia(std::int64_t inicio, std::int64_t duracion, double latitud,
                                     double longitud);

// Extraterrestrial irradiance on a surface normal to the sun [W/m²] at that
// moment: Gsc·E0.
double ExtraterrestreNormal(std::int64_t segundosUTC);

// UTC moment [s] of local apparent noon on the UTC calendar day that holds
// diaUTC [s] (any moment of that day) at longitude [°]: 12 h − longitud/15 −
// E/60, E taken at that noon (one fixed-point step suffices: E changes by
// under a second in the few minutes it shifts).
std::int64_t MediodiaSolarUTC(std::int64_t diaUTC, double longitud);

// Diffuse fraction of the hourly global horizontal irradiance [-] from the
// hourly clearness index kt = G/G0 [-]: D. G. Erbs, S. A. Klein, J. A.
// Duffie, "Estimation of the diffuse radiation fraction for hourly, daily and
// monthly-average global radiation", Solar Energy 28(4), 1982, 293–302,
// doi:10.1016/0038-092X(82)90302-4, eq. 1:
//   kt ≤ 0.22:         1 − 0.09 kt
//   0.22 < kt ≤ 0.80:  0.9511 − 0.1604 kt + 4.388 kt² − 16.638 kt³ + 12.336 kt⁴
//   kt > 0.80:         0.165
// A negative kt (which no checked series gives) counts as 0.
double FraccionDifusaErbs(double kt);

}  // namespace albor
