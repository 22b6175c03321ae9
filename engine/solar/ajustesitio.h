// A site's solar data fitted to a measured hourly series, and the check of
// the fitted model against the series it came from.
//
// The series' usable days become the library: each resampled from clock
// hours (UTC starts) to the site's solar hours, with its daily irradiation
// and clearness index. Each month's daily clearness index gets its empirical
// quantile function, and the Gaussian autoregression that drives the
// generator gets the coefficient that gives the generated days the measured
// day-to-day persistence.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solar/datossitio.h"
#include "solar/seriemedida.h"

namespace albor {

// The site, its library of days in solar time, each month's clearness-index
// distribution and the fitted autoregression coefficient; the days left out
// with their reasons.
DatosSitio DatosDeSerie(const SerieMedida& serie);

// The lag-1 autocorrelation of the daily clearness index over consecutive
// calendar days, each day's index taken as its deviation from its month's
// mean: Σ aᵢ·bᵢ / √(Σ aᵢ² · Σ bᵢ²) over the pairs (a today, b tomorrow).
// `dias` in calendar order; a pair is counted only when the second day
// follows the first by one calendar day (a gap breaks the chain). Zero when
// there are no pairs or no spread.
double AutocorrelacionDeKT(const std::vector<DiaDelSitio>& dias);

// The same figure for a generator run: `kt` holds consecutive days of
// whole synthetic years of 365 days, `mes` their months (1..12).
double AutocorrelacionDeKT(const std::vector<double>& kt, const std::vector<int>& mes);

// The days of `anios` synthetic years of the fitted model, in calendar order
// (365 days a year, no leap day): KT from the autoregression and each month's
// quantile function, H = KT · ExtraterrestreDiaria, and the diffuse share of
// the library day TIndiceDeDias picks for it. The normal draws come from the
// project's generator with a fixed seed, so the figures repeat exactly.
struct DiasSinteticos {
  std::vector<int> Mes;                // 1..12
  std::vector<double> KT;              // [-]
  std::vector<double> H;               // [Wh/m²]
  std::vector<double> FraccionDifusa;  // [-] the picked day's diffuse over global
};
DiasSinteticos GenerarDiasSinteticos(const DatosSitio& datos, int anios, std::int32_t semilla);

// One month's (or the year's) figures, measured or synthetic.
struct CifrasDeValidacion {
  double HMedia = 0.0;          // [kWh/m²/día] mean daily global horizontal irradiation
  double FraccionDifusa = 0.0;  // [-] diffuse over global, of the sums
  double KT10 = 0.0, KT50 = 0.0, KT90 = 0.0;  // [-] quantiles of the daily clearness index
  double Autocorrelacion = 0.0;               // [-] lag-1, of deviations from the month's mean
};

// The series (the library's measured days) against `anios` synthetic years:
// entries 0..11 the months, 12 the year (its mean daily irradiation weights
// each month by its days; the quantiles and the autocorrelation take all
// days).
struct ValidacionDeSitio {
  static constexpr int AniosSinteticos = 100;
  std::array<CifrasDeValidacion, 13> Medida;
  std::array<CifrasDeValidacion, 13> Sintetica;
};
ValidacionDeSitio ValidarSitio(const DatosSitio& datos,
                               int anios = ValidacionDeSitio::AniosSinteticos);

// "validacion.csv": a header line and one line per month and one for the
// year (docs/sitio.md describes the columns).
inline constexpr const char* ArchivoDeValidacion = "validacion.csv";
std::string TextoValidacionCsv(const ValidacionDeSitio& validacion);

// The seed of the validation's synthetic years.
inline constexpr std::int32_t SemillaDeValidacion = 23;

}  // namespace albor
