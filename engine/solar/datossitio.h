// The solar data of one site anywhere on Earth, as a site folder holds it:
// who and where the site is, the fitted daily clearness-index model of each
// month, and a library of days with their hourly profiles in solar time.
//
// A site folder is made by importing a measured hourly series (its usable
// days are the library, and can be replayed in calendar order) or from
// twelve monthly means (the library is made of synthetic days). The study
// reads it once and draws every simulated day from memory.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "solar/seriemedida.h"

namespace albor {

// The file that marks a folder as a site folder, beside its other files.
inline constexpr const char* ArchivoDelSitio = "sitio.json";

// How the site's data were made.
enum class OrigenDelSitio {
  SerieMedida,      // from a measured hourly series
  ValoresMensuales  // from twelve monthly means of daily global irradiation
};

// One day of the library. Hour h (0..23) covers the solar time h..h+1; an
// hour with the sun down all of it holds 0.
struct DiaDelSitio {
  int Anio = 0, Mes = 0, Dia = 0;  // local standard date; Anio is 0 for a synthetic day
  double KT = 0.0;                 // the day's global horizontal over its extraterrestrial
  double H = 0.0;                  // the day's global horizontal irradiation [Wh/m²]
  std::array<float, 24> Global{};  // each solar hour's global horizontal [Wh/m²]
  std::array<float, 24> Difusa{};  // each solar hour's diffuse horizontal [Wh/m²]
};

// The daily clearness index of one month: its distribution as a quantile
// function at evenly spaced probabilities, and its mean.
struct ModeloMensualKT {
  static constexpr int NCuantiles = 101;  // p = 0, 0.01, …, 1
  std::array<double, NCuantiles> Cuantiles{};
  double Media = 0.0;
};

struct DatosSitio {
  std::string Nombre;
  double Latitud = 0.0;        // [°], north positive (ISO 6709)
  double Longitud = 0.0;       // [°], east positive
  double Elevacion = SinDato;  // [m]; NaN when unknown
  double ZonaHoraria = 0.0;    // [h] from UTC of the local standard time
  OrigenDelSitio Origen = OrigenDelSitio::SerieMedida;
  std::vector<ArchivoDeSerie> Archivos;  // the source files and their SHA-256
  bool AnioTipico = false;
  std::vector<int> Anios;  // the years of the series, ascending
  // The monthly mean temperatures [°C], January first, when the site was
  // given them (a site of monthly values); kept for the studies to come.
  std::optional<std::array<double, 12>> Temperaturas;

  // The clearness-index generator: each month's distribution, reached from
  // a standard Gaussian state that follows x' = Phi·x + √(1 − Phi²)·ε.
  std::array<ModeloMensualKT, 12> KTMensual;  // January first
  double Autocorrelacion = 0.0;               // Phi

  // The library, in calendar order. For a measured series these are its
  // usable days; the replay walks them.
  std::vector<DiaDelSitio> Dias;
  // Days of the series left out, with the reason (Spanish): "2017-03-04:
  // hueco de 5 horas".
  std::vector<std::string> DiasDescartados;
};

// Extraterrestrial daily irradiation on the horizontal [Wh/m²] on day n of
// the year (1..366) at latitude [°, north positive]: (24/π)·Gsc·E0·(cos φ
// cos δ sin ωs + ωs sin φ sin δ), δ and E0 from Spencer's series at the
// day's start, ωs the sunset hour angle (0 in the polar night, π in the
// polar day).
double ExtraterrestreDiaria(int n, double latitud);

// The clearness index of a day of that month whose Gaussian state is x: the
// month's quantile function at Φ(x), linear between its points.
double KTDesdeGaussiano(const ModeloMensualKT& modelo, double x);

// The next day's Gaussian state: phi·x + √(1 − phi²)·eps, eps a standard
// normal draw; the state stays standard normal in the long run.
double SiguienteEstadoKT(double phi, double x, double eps);

// The library's days of each month sorted by clearness index, to pick the
// profile of a simulated day: the day's index taken to the days' own
// scale (a month's model may be scaled, ajustesitio.h), then among the
// month's days within AnchoDeClase of it, as many below it as above it, the one that u ∈ [0, 1)
// falls on; with none on one side, the nearer of the two days around the
// index with the likelier chance (the end day beyond either end).
class TIndiceDeDias {
 public:
  static constexpr double AnchoDeClase = 0.05;

  explicit TIndiceDeDias(const DatosSitio& datos);
  // An index of DatosSitio::Dias. A month without days in the library takes
  // the nearest month that has some.
  std::size_t Elegir(int mes, double kt, double u) const;

 private:
  std::array<std::vector<std::pair<double, std::size_t>>, 12> porMes_;  // (KT, day), by KT
  std::array<double, 12> mediaDeLaBiblioteca_{}, mediaDelModelo_{};     // each month's mean KT
};

// Whether `carpeta` holds a site folder (its ArchivoDelSitio).
bool EsCarpetaDeSitio(const std::filesystem::path& carpeta);

// Reads the site folder; a missing or damaged file is an error naming it.
DatosSitio LeerDatosSitio(const std::filesystem::path& carpeta);

// Writes the folder's files whole (each beside its name, renamed when
// complete); the folder is created if it does not exist.
void EscribirDatosSitio(const DatosSitio& datos, const std::filesystem::path& carpeta);

}  // namespace albor
