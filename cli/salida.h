// What albor-cli prints of a study's results.
#pragma once

#include <string>

#include "study/estudio.h"

namespace albor::cli {

// The six results with the captions of the results box, one per line.
std::string TextoResultados(const TResultadosEstudio& r);

// One JSON object with the raw numbers and the texts the results box shows.
std::string TextoJson(const TResultadosEstudio& r);

}  // namespace albor::cli
