// The result tables again as UTF-8 CSV files with ISO dates: "ddye.csv",
// "albor-sal2.csv" and "panlog.csv", which a spreadsheet opens with a double
// click whatever its regional settings. The ".xlt" files stay exactly as
// they are; these are written beside them when a run asks for them.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "study/archivosresultado.h"

namespace albor {

inline constexpr const char* NombreAnualCsv = "ddye.csv";
inline constexpr const char* NombreResumenCsv = "albor-sal2.csv";
inline constexpr const char* NombreRegistroCsv = "panlog.csv";

// "2026-12-16T14:37:43".
std::string FechaHoraIso(const std::tm& momento);

// The yearly table of a finished "ddye.xlt" in `carpeta`, as "ddye.csv":
// "Año,Déficit [días],Exceso [días]", one line per year hook, the first the
// empty year.
void EscribirAnualCsv(const std::filesystem::path& carpeta);

// The hourly panel log of a finished "panlog.xlt" in `carpeta`, as
// "panlog.csv": the day as an ISO date, the day of the year and the 24 hours'
// energy [J] with the log's own figures.
void EscribirRegistroCsv(const std::filesystem::path& carpeta);

// Appends the summary line to "albor-sal2.csv" with one write in append
// mode, with the header first when the file is new; `fechaIso` is the
// line's date and time.
void AgregarLineaResumenCsv(const std::filesystem::path& carpeta, const TLineaResumen& linea,
                            const std::string& fechaIso);

// The header and a data line without their line end (exposed for tests).
std::string EncabezadoResumenCsv();
std::string TextoLineaResumenCsv(const TLineaResumen& linea, const std::string& fechaIso);

}  // namespace albor
