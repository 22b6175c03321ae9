// albor-cli dimensionar: the sizing search from the command line, on the
// threads of one machine.
#pragma once

#include <atomic>
#include <string>

#include "cli/argumentos.h"
#include "study/dimensionadoestudio.h"

namespace albor::cli {

// Runs the order and returns the exit status: 0 done, 1 failed (or a case
// failed: the others are kept, the failed ones named), 2 a wrong order or
// range, 130 interrupted through `interrumpido`, the search's stop flag.
int Dimensionar(const TOrden& orden, std::atomic<bool>& interrumpido);

// The lines printed after a search: the studies run of the grid's, the
// workers and the time, the table's path, and the case chosen with its
// verdict and costs, or that none meets the criterion.
std::string TextoResumenDimensionado(const TDimensionadoEstudio& d, TObjetivoDimensionado objetivo,
                                     std::size_t casosDeLaGrilla,
                                     const std::filesystem::path& archivo, double segundos);

}  // namespace albor::cli
