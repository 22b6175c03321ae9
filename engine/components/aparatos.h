// The load as a client names it: appliances, each with its power, how many,
// how many hours a day it runs and in which hours of the day, and whether it
// draws AC (through the inverter) or DC. The table builds the 24-hour curve
// of the load exactly: each appliance's daily energy spread evenly over the
// hours it may run.
#pragma once

#include <array>
#include <vector>

#include "scenario/aparato.h"

namespace albor {

struct TCurvaDeAparatos {
  std::array<double, 24> Curva{};    // [W] every appliance, hour 0 first
  std::array<double, 24> CurvaCA{};  // [W] the AC ones alone
  double EnergiaDiaria = 0;          // [Wh/día]: Σ potencia × cantidad × horas de uso
  double PotenciaPico = 0;           // [W] the largest simultaneous draw, all in use at once
  double PotenciaPicoCA = 0;         // [W] the same of the AC ones: sizes the inverter
};

// The curve of the table. Each appliance adds potencia × cantidad ×
// horasDeUso / (its hours) to each of its hours, so its daily energy is
// exactly potencia × cantidad × horasDeUso. The peaks add the full power of
// every appliance that may run in the hour (the worst case the inverter must
// carry). A negative power or count, hours of use outside [0, its hours], or
// hours of use without any hour to run in, is refused naming the appliance.
TCurvaDeAparatos CurvaDeAparatos(const std::vector<TAparato>& aparatos);

}  // namespace albor
