// What a client asks of a stand-alone system, counted in calendar days:
// on how many days a year the load goes unserved at least one hour, on how
// many the bank fills up, and how full the bank is on average in each
// month. The deficit and excess figures measure energy in days of the
// average day's load; these count days of the calendar.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace albor {

class TDiasDeCorte {
 public:
  // An hour's fraction of unserved load at or below this is rounding, not a
  // cut: the clearing's split of a demand it nearly meets can leave a
  // remainder of the order of the machine epsilon.
  static constexpr double FraccionDespreciable = 1e-9;

  // One cleared hour: the clock's month (0 = January) and hour (0..23), the
  // load's energy served and unserved in it [J], and the bank's charge after
  // it over its capacity [p.u.]. Hour 23 closes the day.
  void Hora(int mes, int hora, double servida, double noServida, double estadoDeCarga);

  // Closes the year: a full year's counts and monthly sums are kept, an
  // incomplete one's (the run's empty first year) dropped.
  void CerrarAnio(bool completo);

  // Per full year, in year order [días].
  const std::vector<double>& DiasConCorte() const noexcept { return diasConCorte_; }
  const std::vector<double>& DiasConBateriaLlena() const noexcept { return diasLlena_; }
  // The bank's mean state of charge in month m over the full years'
  // hours [p.u.]; 0 for a month no full year has reached.
  double EstadoDeCargaMedio(int mes) const;

 private:
  bool corteHoy_ = false;
  bool llenaHoy_ = false;
  int32_t cortesAnio_ = 0;
  int32_t llenasAnio_ = 0;
  std::array<double, 12> sumaAnio_{};
  std::array<int64_t, 12> horasAnio_{};
  std::array<double, 12> suma_{};
  std::array<int64_t, 12> horas_{};
  std::vector<double> diasConCorte_;
  std::vector<double> diasLlena_;
};

}  // namespace albor
