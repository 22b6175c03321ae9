// A measured hourly weather series of one site, checked and aligned: what the
// readers of outside weather files (lectoresclima.h) hand on.
//
// Every hour is keyed by its start in UTC and holds the hour's mean global,
// diffuse and beam irradiance; the hours are consecutive, one hour apart,
// and grouped into days of the site's local standard time, each day usable
// or left out with its reason. Building the series from the records read
// checks them against the sun (night, beam above the extraterrestrial),
// against each other (diffuse above global) and against the clock (order,
// repetition, hourly step), fills short gaps, completes the diffuse and beam
// components a file lacks and refuses a month with too few usable days.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace albor {

inline constexpr std::int64_t SegundosPorHora = 3600;
inline constexpr std::int64_t SegundosPorDia = 86400;

// Checks and repairs. A value beyond a tolerance is refused; one within it
// is repaired (set to zero, or the diffuse to the global) and counted.
inline constexpr double ToleranciaNegativa = 10.0;  // [W/m²] below zero
inline constexpr double ToleranciaNocturna = 20.0;  // [W/m²] with the sun down all the hour
inline constexpr double ToleranciaDifusa = 10.0;    // [W/m²] diffuse above global
inline constexpr double ToleranciaDirecta = 10.0;   // [W/m²] beam above extraterrestrial
// Longest run of missing daylight hours that is interpolated [h].
inline constexpr int HuecoInterpolableMaximo = 2;
// Usable days each month of the series needs.
inline constexpr int DiasUtilizablesMinimosPorMes = 10;

inline constexpr double SinDato = std::numeric_limits<double>::quiet_NaN();

struct ArchivoDeSerie {
  std::string Nombre;  // as given, without folders
  std::string Sha256;  // 64 hexadecimal digits of the file's bytes
};

struct SitioDeSerie {
  std::string Nombre;
  double Latitud = SinDato;      // [°], north positive (ISO 6709)
  double Longitud = SinDato;     // [°], east positive
  double Elevacion = SinDato;    // [m]; NaN when no file gives it
  double ZonaHoraria = SinDato;  // [h] from UTC of the local standard time; NaN when unknown
  std::vector<ArchivoDeSerie> Archivos;
};

enum class OrigenDeHora {
  Medida,       // as read (possibly repaired within a tolerance)
  Interpolada,  // a gap of up to HuecoInterpolableMaximo daylight hours, filled linearly
  Nocturna,     // missing with the sun below the horizon all the hour: zero irradiance
  Faltante,     // missing and not filled: its day is left out; values NaN
};

struct HoraMedida {
  std::int64_t Inicio = 0;            // [s] since 1970-01-01 00:00 UTC, start of the hour
  double Ghi = SinDato;               // [W/m²] global horizontal, the hour's mean
  double Dhi = SinDato;               // [W/m²] diffuse horizontal
  double Dni = SinDato;               // [W/m²] beam normal
  std::optional<double> Temperatura;  // [°C] air temperature, when the file has it
  OrigenDeHora Origen = OrigenDeHora::Medida;
};

struct DiaDeSerie {
  int Anio = 0, Mes = 0, Dia = 0;  // local standard date
  std::size_t PrimeraHora = 0;     // index in SerieMedida::Horas
  std::size_t NumeroDeHoras = 0;   // 24, or fewer at a short series' edge
  bool Utilizable = true;
  std::string Motivo;  // why it is left out (Spanish), empty if usable
  int HorasInterpoladas = 0;
};

struct SerieMedida {
  SitioDeSerie Sitio;
  std::vector<HoraMedida> Horas;
  std::vector<DiaDeSerie> Dias;
  // The files were typical years (months from different years): the
  // records are placed in one nominal year and wrap around its ends.
  bool AnioTipico = false;
  // The diffuse came from the Erbs correlation; the beam from the closure
  // G = D + B·cos θz when the file lacked it.
  bool DifusaEstimada = false;
  bool DirectaEstimada = false;
  int HorasInterpoladas = 0;
  int HorasNocturnasCompletadas = 0;
  int ValoresCorregidos = 0;
  // Notices for the user, in Spanish: estimated components, repairs, days
  // left out, edge days dropped.
  std::vector<std::string> Avisos;
};

// One record as a reader found it, before the checks. NaN is a value the
// file marks as missing; a column the file lacks is said by the
// LecturaDeArchivo's Tiene… flags.
struct RegistroLeido {
  std::int64_t Inicio = 0;  // [s UTC] start of the hour the values stand for
  double Ghi = SinDato, Dhi = SinDato, Dni = SinDato;  // [W/m²]
  double Temperatura = SinDato;                        // [°C]
  // Where the record is, for messages: its line and the 1-based character
  // column of each value.
  int Linea = 0;
  int ColumnaFecha = 0, ColumnaGhi = 0, ColumnaDhi = 0, ColumnaDni = 0;
};

struct LecturaDeArchivo {
  std::string Nombre;  // the file's name, as messages name it
  std::string Sha256;
  std::string NombreDelSitio;
  double Latitud = SinDato, Longitud = SinDato;  // [°]
  double Elevacion = SinDato;                    // [m]
  double ZonaHoraria = SinDato;                  // [h]
  bool TieneDhi = false, TieneDni = false, TieneTemperatura = false;
  bool AnioTipico = false;
  int AnioNominal = 0;  // the year a typical year's records were placed in
  std::vector<RegistroLeido> Registros;
};

struct OpcionesDeSerie {
  std::string Nombre;                 // the site's name; empty: the file's
  std::optional<double> Latitud;      // [°] over the file's
  std::optional<double> Longitud;     // [°] over the file's
  std::optional<double> ZonaHoraria;  // [h] over the file's
  int DiasMinimosPorMes = DiasUtilizablesMinimosPorMes;
};

// The checked series of the records of one or more files of the same site
// (a multi-year record in yearly files), in any order of the files.
SerieMedida ArmarSerie(std::vector<LecturaDeArchivo> lecturas, const OpcionesDeSerie& opciones);

// A coordinate's text: signed degrees ("-33.5", "+70.6", north and east
// positive, ISO 6709) or unsigned degrees and a hemisphere letter ("33.5S",
// "70.6 W"; N/S for a latitude, E/W, or O for oeste, for a longitude),
// within ±90° or ±180°.
enum class EjeDeCoordenada { Latitud, Longitud };
double CoordenadaDeTexto(const std::string& texto, EjeDeCoordenada eje);

// "2017-06-01 12:00 UTC" for a moment [s UTC].
std::string TextoUTC(std::int64_t segundosUTC);

}  // namespace albor
