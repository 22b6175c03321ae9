// The client's report in words: what a person handed the study reads about
// its verdict, its assumptions and its warnings, and the name proposed for
// its file. No Qt, so the command line can say the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenario/escenario.h"
#include "study/equipos.h"
#include "study/estudio.h"
#include "study/resultado.h"

namespace albor {

// "Informe Juan Pérez 2026-12-17.pdf": the client's name made safe for
// every file system (no / \ : * ? " < > | nor control characters, blanks
// run together, no leading or trailing dot or blank, at most 80 bytes cut
// at a character's boundary), "Informe 2026-12-17.pdf" without a name.
std::string NombreDelInformeParaCliente(std::string_view cliente, int anio, int mes, int dia);

// The verdict as a client reads it: whether the deficit stays within the
// allowed days in 9 years out of 10, and the days with a cut a year.
std::string VeredictoParaElCliente(const TResultadoEstudio& r);

// The assumptions the figures rest on and the warnings, one sentence each:
// the sun model and site data (when known), the battery's life (cycles
// alone when no calendar life was given: AvisoVidaSoloPorCiclos), the
// controller's current estimate, the inverter against the AC peak, the
// losses, and the site outside the data's grid.
std::vector<std::string> SupuestosParaElCliente(const Escenario& e, const TEquiposDelSistema& q,
                                                const TResultadoEstudio& r,
                                                const TOrigenDelSol* sol);
extern const char* const AvisoVidaSoloPorCiclos;

}  // namespace albor
