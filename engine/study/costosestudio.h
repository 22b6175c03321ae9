// The costs of a studied system at its scenario's prices: the bridge between
// the scenario's price fields, the study's result record and the
// life-cycle cost of economia/costos.h.
#pragma once

#include <optional>
#include <string_view>

#include "economia/costos.h"
#include "scenario/escenario.h"
#include "study/resultado.h"

namespace albor {

// The scenario's price fields.
TPrecios PreciosDelEscenario(const Escenario& e);

// Whether the scenario gives some price other than 0: only then does a study
// tell costs, so a scenario without prices gives the outputs it always has.
bool TienePrecios(const Escenario& e);

// Whether the field is one of the prices (PrecioPanel to
// CostoEnergiaNoServida): outputs that list the scenario's fields leave them
// out of a scenario without prices, as they did before prices existed.
bool EsCampoDePrecio(std::string_view nombre);

// The system of `e` as its study `r` found it.
TSistemaACostear SistemaACostear(const Escenario& e, const TResultadoEstudio& r);

// The whole account (breakdown and cash flow) of the study `r` of `e`;
// nothing when the scenario gives no prices. Prices out of range raise the
// errors of CalcularCostos.
std::optional<TCostos> CostosDelEstudio(const Escenario& e, const TResultadoEstudio& r);

// Sets the record's cost figures from CostosDelEstudio, or empties them.
void AsentarCostos(const Escenario& e, TResultadoEstudio& r);

}  // namespace albor
