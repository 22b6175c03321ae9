// The result tables again as UTF-8 CSV files with ISO dates: "ddye.csv",
// "albor-sal2.csv" and "panlog.csv", which a spreadsheet opens with a double
// click whatever its regional settings. The ".xlt" files stay exactly as
// they are; these are written beside them when a run asks for them.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "study/archivosresultado.h"

namespace albor {

inline constexpr const char* NombreAnualCsv = "ddye.csv";
inline constexpr const char* NombreResumenCsv = "albor-sal2.csv";
inline constexpr const char* NombreRegistroCsv = "panlog.csv";

// "2026-12-16T14:37:43".
std::string FechaHoraIso(const std::tm& momento);

// The yearly table of a finished "ddye.xlt" (at `anual`, which may still be
// its partial file), as "ddye.csv" in `carpeta`: "Año,Déficit [días],Exceso
// [días]", one line per year hook, the first the empty year. Returns the
// closed file beside its name, for the caller to put in place.
std::unique_ptr<TArchivoProvisional> EscribirAnualCsv(const std::filesystem::path& anual,
                                                      const std::filesystem::path& carpeta);

// The hourly panel log of a finished "panlog.xlt" (at `registro`), as
// "panlog.csv" in `carpeta`: the day as an ISO date, the day of the year and
// the 24 hours' energy [J] with the log's own figures. Returned as above.
std::unique_ptr<TArchivoProvisional> EscribirRegistroCsv(const std::filesystem::path& registro,
                                                         const std::filesystem::path& carpeta);

// Appends the summary line to "albor-sal2.csv" as AgregarAlArchivo does;
// `fechaIso` is the line's date and time.
TLineaAgregada AgregarLineaResumenCsv(const std::filesystem::path& carpeta,
                                      const TLineaResumen& linea, const std::string& fechaIso);

// The header and a data line without their line end (exposed for tests).
std::string EncabezadoResumenCsv();
std::string TextoLineaResumenCsv(const TLineaResumen& linea, const std::string& fechaIso);

}  // namespace albor
