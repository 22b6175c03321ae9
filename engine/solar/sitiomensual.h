// A site's solar data made from twelve monthly means of daily global
// horizontal irradiation, for the many sites that have no hourly series: the
// per-month daily clearness-index distribution from a published general
// model indexed by the month's mean clearness index, a published lag-1
// autocorrelation, and a library of synthetic days whose hourly profiles come
// from published correlations. The result is an ordinary DatosSitio, so the
// study runs on it exactly as on a site made from a measured series.
//
// The models and their references are in sitiomensual.cpp and in
// docs/sitio.md, "Sitio por valores mensuales".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "solar/ajustesitio.h"
#include "solar/datossitio.h"

namespace albor {

// Spanish month names, January first, as messages name the months.
extern const std::array<const char*, 12> NombresDeMeses;

// Below this mean daily extraterrestrial irradiation [Wh/m²] a month counts
// as without sun (the polar night and the weeks around it): only there may
// its mean be 0.
inline constexpr double ExtraterrestreDeMesSinSol = 100.0;

// The highest mean clearness index the generator accepts for a month with
// sun: above it the distribution of daily indices would have to sit on the
// clear-sky limit, which no measured climate does.
inline constexpr double KTMedioMaximo = 0.80;

// The lowest daily clearness index of a month, as a fraction of its mean:
// the floor of the month's distribution (sitiomensual.cpp says why).
inline constexpr double FraccionDelKTMinimo = 0.3;

// What the synthetic days' diffuse fraction is of Erbs's daily correlation
// (sitiomensual.cpp says why it is not 1).
inline constexpr double FactorDeLaDifusaDeErbs = 0.95;

// The lag-1 autocorrelation of the daily clearness index the generator
// reproduces in every month (sitiomensual.cpp gives its source).
inline constexpr double Retardo1DeKTPublicado = 0.29;

// The mean daily extraterrestrial irradiation on the horizontal [Wh/m²] of
// month `mes` (1..12) at latitude [°, north positive]: ExtraterrestreDiaria
// averaged over the month's days of a 365-day year.
double ExtraterrestreMensual(int mes, double latitud);

// The daily clearness-index distribution of a month whose mean index is
// ktMedio (0 < ktMedio ≤ KTMedioMaximo), as the 101-point quantile function
// of Hollands and Huget's modified gamma density moved up to start at
// FraccionDelKTMinimo · ktMedio, stretched about that floor so that the mean of
// the piecewise-linear quantile function (the one KTDesdeGaussiano draws
// from) is ktMedio exactly.
ModeloMensualKT ModeloKTHollandsHuget(double ktMedio);

// The lag-1 autocorrelation of the daily clearness index Q(Φ(x)) when the
// Gaussian state x follows SiguienteEstadoKT with coefficient phi, Q being
// the month's quantile function; and its inverse, the phi that gives a lag-1
// autocorrelation rho (0 ≤ rho < 1). A month whose quantiles are all equal
// has no variance: its lag-1 is taken as phi.
double Retardo1DeKT(const ModeloMensualKT& modelo, double phi);
double CoeficienteGaussianoParaRetardo1(const ModeloMensualKT& modelo, double rho);

// The share of the day's global horizontal irradiation [1/h] falling around
// hour angle omega [rad] on a day whose sunset hour angle is omegaS [rad]:
// r_t of Collares-Pereira and Rabl; 0 outside (−omegaS, omegaS).
double FraccionHorariaGlobalCPR(double omega, double omegaS);
// The same for the day's diffuse irradiation: r_d of Liu and Jordan.
double FraccionHorariaDifusaLJ(double omega, double omegaS);
// The day's diffuse fraction Hd/H [-] from its clearness index and sunset
// hour angle [rad]: Erbs, Klein and Duffie's daily correlation, at most 1.
double FraccionDifusaDiariaErbs(double kt, double omegaS);

// The hourly profile of one day: solar hours 0..23 (hour h covers the solar
// time h..h+1; the hours of sunrise and sunset hold their part), global and
// diffuse horizontal [Wh/m²]. `dia` is the day of the year (1..365), `H` the
// day's global [Wh/m²], `kt` its clearness index; the hour-to-hour
// variability is drawn from `semilla`. The hours sum to H and to the day's
// diffuse; no hour's diffuse exceeds its global, nor its global the hour's
// extraterrestrial.
struct PerfilDelDia {
  std::array<double, 24> Global{};
  std::array<double, 24> Difusa{};
};
PerfilDelDia PerfilHorarioSintetico(int dia, double latitud, double H, double kt,
                                    std::uint64_t semilla);

// Twelve comma-separated numbers (January first), as the command line and
// the location dialog take them; `campo` names the field in messages.
std::array<double, 12> ValoresMensualesDeTexto(const std::string& texto, const std::string& campo);
// One of them, of month `mes` (1..12): a number with a decimal point or
// comma, or the error naming the field and the month.
double ValorMensualDeTexto(const std::string& texto, int mes, const std::string& campo);

// The checks DatosDeValoresMensuales makes of one month's mean daily
// irradiation H [kWh/m²/día] at latitud [°, north positive] and of its mean
// temperature [°C], each an ErrorAlbor naming the month; a form checks each
// field with them as it is typed.
void ComprobarIrradiacionMensual(int mes, double H, double latitud);
void ComprobarTemperaturaMensual(int mes, double temperatura);

// The site data of twelve monthly means H [kWh/m²/día] at latitude and
// longitude [°, north and east positive], with the monthly mean temperatures
// [°C] if known (checked, and kept in the site data). Every
// value is checked, naming the month: finite; above 0 (0 only in a month
// without sun); below the month's extraterrestrial irradiation; a mean
// clearness index at most KTMedioMaximo. The result has no source files,
// years nor measured days (Origen says why); its time zone is the whole hour
// nearest to longitud/15, and its library holds one synthetic day per
// calendar day (Anio 0) except, in a month with sun, the days the sun does
// not rise.
DatosSitio DatosDeValoresMensuales(const std::array<double, 12>& H, double latitud, double longitud,
                                   const std::optional<std::array<double, 12>>& temperaturas,
                                   std::string nombre);

// The check of a monthly-values site, as validacion.csv holds it: its
// "measured" side is what was given and assumed — each month's mean daily
// irradiation as given, the 10/50/90 %
// quantiles of the month's model distribution, and the published lag-1 —
// against `anios` synthetic years drawn as a study draws them (ValidarSitio).
ValidacionDeSitio ValidarSitioMensual(const DatosSitio& datos,
                                      int anios = ValidacionDeSitio::AniosSinteticos);

}  // namespace albor
