// The series a study gathers beside its result record, for charts, the
// report and the CSV files: numbers only, like the record. They are read
// from the actors' totals and the battery's charge and change no result.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace albor {

// One month's energy balance, a mean per full year [kWh/año]: the sum over
// all full years of that month divided by their number, so the twelve
// months add up to the yearly means of the result record.
struct TBalanceMes {
  double Carga = 0;              // the load's energy asked for
  double ProducidaFV = 0;        // the panels' offer, taken or not
  double ServidaPorPaneles = 0;  // panel energy that went straight to the load
  double ServidaPorBateria = 0;  // the battery's dispatched offer
  double NoServida = 0;          // load left unserved (the deficit)
  double Desperdiciada = 0;      // offer at levels 1 to 4 that found no taker (the excess)
  double CargaDeBateria = 0;     // panel energy the battery took
  // The sun's, as a mean day of the month over the full years [kWh/m²/día].
  double IrradiacionHorizontal = 0;  // global on the horizontal
  double IrradiacionEnPlano = 0;     // on the panels' plane
};

// One simulated day's sun.
struct TDiaSolar {
  int32_t Anio = 0;       // the full year, 1 first
  int32_t Mes = 0;        // 1..12
  int32_t Dia = 0;        // of the month
  double Horizontal = 0;  // global horizontal irradiation [kWh/m²]
  double EnPlano = 0;     // on the panels' plane [kWh/m²]
  double KT = 0;          // Horizontal over its extraterrestrial irradiation
};

struct TSeriesEstudio {
  // One value per full year, in year order [días of the average day's energy].
  std::vector<double> DeficitsAnuales;
  std::vector<double> ExcesosAnuales;
  // The battery-life estimates recorded at year hooks, in order [años];
  // empty when the bank never used up its wear budget within one estimate.
  std::vector<double> VidasDeBateria;

  std::array<TBalanceMes, 12> BalanceMensual{};  // index 0 = January
  // Every day of the full years, in order.
  std::vector<TDiaSolar> Diario;

  // One sample week of the battery's charge [Ah], one value per hour at the
  // hour's start (before its clearing), 168 values from Monday 00:00. The
  // week is the first one starting on a Monday in the winter's middle month
  // (July south of the equator, January north of it) of the second full
  // year, or of the first when the run has only one: a week where the
  // battery works, not one of summer where it idles full.
  std::vector<double> SemanaCarga;
  int32_t SemanaAnio = 0;  // calendar year of its Monday
  int32_t SemanaMes = 0;   // 1..12
  int32_t SemanaDia = 0;   // day of the month
  double CargaMinima = 0;  // [Ah] the allowed floor
  double Capacidad = 0;    // [Ah]
};

inline constexpr int32_t HorasDeLaSemana = 7 * 24;

}  // namespace albor
