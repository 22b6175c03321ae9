// What albor-cli prints of a study's results.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scenario/escenario.h"
#include "study/barrido.h"
#include "study/dimensionadoestudio.h"
#include "study/estudio.h"
#include "study/resultado.h"

namespace albor::cli {

// The results with their captions and units, one per line (the bank's
// monthly state of charge in one), the verdict, a
// warning for a site outside the data's grid, the sun model and the site
// data when given, and the folder the result files went to.
std::string TextoResultados(const TResultadoEstudio& r, const std::filesystem::path& carpeta,
                            const TOrigenDelSol* sol = nullptr);

// The bank as installers read it, one line: capacity in Ah at its voltage
// and in kWh, the usable part and the days of autonomy it gives over the
// study's average day.
std::string TextoDelBanco(const Escenario& e, const TResultadoEstudio& r);

// One JSON object: the scenario's inputs, the result record and the texts the
// results box shows, under the keys documented in docs/json.md; with `sol`,
// also "modelo_del_sol" and "datos_del_sitio".
std::string TextoJson(const Escenario& e, const TResultadoEstudio& r,
                      const std::filesystem::path& carpeta, const TOrigenDelSol* sol = nullptr);

// A sweep as one JSON object: its variables, the smallest system that meets
// the criterion (or null), every case with its values and result record, and
// the table's path; the records under the keys of ejecutar --json. A failed
// case (a reason in `errores`) has null results and its "error".
std::string TextoJsonBarrido(const TPlanBarrido& plan,
                             const std::vector<TResultadoEstudio>& resultados,
                             std::optional<std::size_t> elegido,
                             const std::filesystem::path& archivo,
                             const std::vector<std::string>& errores = {});

// A sizing search as one JSON object: the objective, the studies run
// ("estudios") and the grid's cases, whether it fell back to the whole grid,
// the chosen case's varied fields by name ("caso", null when none meets the
// criterion) with its result record, and the table's path.
std::string TextoJsonDimensionado(const TDimensionadoEstudio& d, bool porCosto,
                                  std::size_t casosDeLaGrilla,
                                  const std::filesystem::path& archivo);

// Says once on standard error, when `ruta` is not valid UTF-8, that the
// JSON or CSV just written holds it with replacement characters.
void AvisarSiNoEsUtf8(const std::filesystem::path& ruta);

}  // namespace albor::cli
