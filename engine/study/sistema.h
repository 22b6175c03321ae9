// The parts of the installation between the array, the bank and the load
// (charge controller, inverter), as the scenario's fields describe them and
// the components take them.
#pragma once

#include <optional>
#include <string>

#include "components/inversor.h"
#include "scenario/escenario.h"

namespace albor {

// The bank's charging voltage [V]: TensionDeCargaRelativa × Tension (1.2 ×
// the nominal for lead-acid absorption at 2.4 V a cell).
double TensionDeCarga(const Escenario& e);

// The charge controller's factor on the array's hourly energy [p.u.].
double FactorDelReguladorDe(const Escenario& e);

// The inverter's parameters; nothing without an inverter (PotenciaInversor
// = 0).
std::optional<TParametrosInversor> InversorDe(const Escenario& e);

// The first fault that ties the controller's or the inverter's fields
// together, for people, with the field it names; nothing when they agree.
struct TFallaDeSistema {
  std::string Campo;
  std::string Mensaje;
};
std::optional<TFallaDeSistema> RevisarSistema(const Escenario& e);

}  // namespace albor
