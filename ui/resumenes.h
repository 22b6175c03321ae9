// The one-line summaries of the scenario that the main window shows beside
// the buttons of its dialogs. Widget-free.
#pragma once

#include <string>

#include "scenario/escenario.h"

namespace albor {

std::string TextoUbicacion(const Escenario& e);
std::string TextoCarga(const Escenario& e);
std::string TextoPaneles(const Escenario& e);
std::string TextoBaterias(const Escenario& e);
// The controller, the inverter and the losses, short enough for the main
// window's width: "Regulador: MPPT, 0.970; inversor: 800.0 W, CA 0.600,
// todo el día; pérdidas [%]: 5.00".
std::string TextoSistema(const Escenario& e);
// Two lines, broken by a carriage return (code 13) after the deficit days.
std::string TextoSimulacion(const Escenario& e);

}  // namespace albor
