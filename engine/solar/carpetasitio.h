// The files of a site folder as text: "sitio.json", the site and its fitted
// model, and "dias.csv", the library of days (docs/sitio.md describes both).
// LeerDatosSitio (datossitio.h) reads them back to the bit; writing them is
// EscribirDatosSitio's, through the checked writer of the result files.
#pragma once

#include <string>

#include "solar/datossitio.h"

namespace albor {

// The library of days, beside the folder's ArchivoDelSitio.
inline constexpr const char* ArchivoDeDias = "dias.csv";

// "sitio.json": every number with the digits that read back to the same
// double.
std::string TextoDeSitioJson(const DatosSitio& datos);

// "dias.csv": a header line, then one line per library day: its date, KT,
// H and the 24 global and 24 diffuse hourly values, each with the digits
// that read back to the same value.
std::string TextoDeDiasCsv(const DatosSitio& datos);

}  // namespace albor
