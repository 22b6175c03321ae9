// The parts of the installation between the array, the bank and the load
// (charge controller, inverter), as the scenario's fields describe them and
// the components take them.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "components/inversor.h"
#include "components/quimicas.h"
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

// Fills the load curve with the appliance table's (components/aparatos.h);
// an appliance the table refuses is refused, the scenario unchanged.
void AplicarAparatos(Escenario& e);

// Whether the load curve is still the appliance table's: a table, and each
// hour equal to the table's to within the file's 15 digits. An edited curve
// is the scenario's own, and the table only a record of the client's list.
bool CurvaDeLosAparatos(const Escenario& e);

// The AC share of each clock hour's load, hour 0 first [p.u.]: while the
// curve is the table's, the table's AC curve over its curve in each hour (0
// in an hour without load); otherwise FraccionCA in every hour.
std::array<double, 24> FraccionesCA(const Escenario& e);

// The first fault that ties the controller's or the inverter's fields
// together, for people, with the field it names; nothing when they agree.
struct TFallaDeSistema {
  std::string Campo;
  std::string Mensaje;
};
std::optional<TFallaDeSistema> RevisarSistema(const Escenario& e);

// Gives the bank the chemistry's values (efficiency, allowed depth, the
// life curve's two points, calendar life, charging voltage) and records it
// in QuimicaBateria; capacity, voltage and currents are the bank's own.
void AplicarQuimica(Escenario& e, const TQuimicaBateria& q);

// The bank as installers read it: its energy at the nominal voltage [kWh],
// the part it may give (× the allowed depth) [kWh], and the days of
// autonomy, that usable energy over the mean daily load [días].
struct TCapacidadBanco {
  double EnergiaKWh;
  double UtilKWh;
  double DiasDeAutonomia;
};
TCapacidadBanco CapacidadDelBanco(const Escenario& e, double energiaDiaMedioWh);

}  // namespace albor
