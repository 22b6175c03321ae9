// The series of a study as CSV files, for a spreadsheet or a plotting tool.
#pragma once

#include <filesystem>

#include "study/series.h"

namespace albor::cli {

inline constexpr const char* NombreSeriesAnual = "anual.csv";
inline constexpr const char* NombreSeriesMensual = "mensual.csv";
inline constexpr const char* NombreSeriesSemana = "semana.csv";
inline constexpr const char* NombreSeriesDiario = "diario.csv";

// Creates `carpeta` when missing and checks that the four files can be
// written there, so that a run asked for its series fails before it starts
// rather than after.
void PrepararCarpetaDeSeries(const std::filesystem::path& carpeta);

// Writes anual.csv, mensual.csv, semana.csv and diario.csv into `carpeta` (created when
// missing): UTF-8, comma-separated, "." as the decimal mark whatever the
// locale, units in the headers. Each file is written beside its name and
// takes it only when whole. Fails with the file's name when one cannot be
// written.
void EscribirSeriesCsv(const TSeriesEstudio& series, const std::filesystem::path& carpeta);

}  // namespace albor::cli
