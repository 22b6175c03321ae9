// What albor-cli prints of a study's results.
#pragma once

#include <filesystem>
#include <string>

#include "scenario/escenario.h"
#include "study/resultado.h"

namespace albor::cli {

// The results with their captions and units, one per line, the verdict, a
// warning for a site outside the data's grid, and the folder the result
// files went to.
std::string TextoResultados(const TResultadoEstudio& r, const std::filesystem::path& carpeta);

// One JSON object: the scenario's inputs, the result record and the texts the
// results box shows, under the keys documented in docs/json.md.
std::string TextoJson(const Escenario& e, const TResultadoEstudio& r,
                      const std::filesystem::path& carpeta);

}  // namespace albor::cli
