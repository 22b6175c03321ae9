// The equipment an installer buys for the system studied, sized from the
// scenario: the array's peak power, the charge controller's current and the
// inverter's power. Kept free of any front end so the report, the windows
// and the command line give the same figures.
#pragma once

#include <vector>

#include "components/aparatos.h"
#include "scenario/escenario.h"

namespace albor {

// The safety margin on the controller's current and on the inverter's
// power: 1.25, the factor installation codes put on a PV source circuit's
// short-circuit current for continuous duty (and customarily on a stand-
// alone inverter's continuous rating over the peak it must carry).
inline constexpr double kMargenDeEquipos = 1.25;

// The array's short-circuit current is not among the panel fields, so it is
// estimated from what is: the maximum-power current Wp / Vmp times the ratio
// Isc / Imp of crystalline-silicon modules, ≈ 1.08 (Imp ≈ 0.93 Isc on their
// datasheets). Vmp is TensionMaximaPotencia when given; otherwise the array
// is taken as wired for the bank, 17.6 V per 12 V of nominal voltage (the
// maximum-power voltage of the 36-cell module made for a 12 V bank).
inline constexpr double kCortocircuitoSobreMaximaPotencia = 1.08;
inline constexpr double kTensionMaximaPotenciaPorNominal = 17.6 / 12.0;

struct TEquiposDelSistema {
  double PotenciaPico = 0;              // [Wp] the whole array
  double TensionMaximaPotencia = 0;     // [V] the array's, given or estimated
  bool TensionEstimada = false;         // not given: estimated from the bank's voltage
  double CorrienteCortocircuito = 0;    // [A] the array's, estimated as above
  double CorrienteMinimaRegulador = 0;  // [A] kMargenDeEquipos × CorrienteCortocircuito
  double PicoCA = 0;                    // [W] the largest AC load the inverter carries
  bool PicoDeAparatos = false;          // from the appliance table; else the hourly curve
  double PotenciaMinimaInversor = 0;    // [W] kMargenDeEquipos × PicoCA
  // The scenario's inverter (PotenciaInversor) reaches PotenciaMinimaInversor;
  // with no AC load, also true when there is no inverter at all.
  bool InversorAlcanza = false;
};

// The equipment of `e`. The AC peak is the appliance table's
// (TCurvaDeAparatos::PotenciaPicoCA: every AC appliance that may run in an
// hour, all at once) when `aparatos` is not empty; otherwise the 24-hour
// curve's largest hour times the largest seasonal factor times FraccionCA,
// an hourly mean, so a lower bound of the instantaneous peak. A faulty
// appliance is refused with CurvaDeAparatos' message.
TEquiposDelSistema EquiposDelSistema(const Escenario& e, const std::vector<TAparato>& aparatos);

}  // namespace albor
