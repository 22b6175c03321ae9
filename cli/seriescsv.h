// The series of a study as CSV files, for a spreadsheet or a plotting tool.
#pragma once

#include <filesystem>

#include "study/series.h"

namespace albor::cli {

// Writes anual.csv, mensual.csv and semana.csv into `carpeta` (created when
// missing): UTF-8, comma-separated, "." as the decimal mark whatever the
// locale, units in the headers. Fails with the file's name when one cannot
// be written.
void EscribirSeriesCsv(const TSeriesEstudio& series, const std::filesystem::path& carpeta);

}  // namespace albor::cli
