// albor-cli aparatos: the scenario's appliance table listed, imported from
// or exported to a CSV file, and applied to the load curve.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scenario/aparato.h"

namespace albor::cli {

struct TOrdenAparatos {
  std::filesystem::path escenario;
  std::optional<std::filesystem::path> importar;  // --importar ARCHIVO.csv
  std::optional<std::filesystem::path> exportar;  // --exportar ARCHIVO.csv
  bool aplicar = false;                           // --aplicar
};

// The table as CSV, UTF-8 with CR LF line ends: the header
//     nombre,potencia [W],cantidad,horas de uso [h/día],horas,tipo
// then one line per appliance, the hours as TextoDeHoras writes them, the
// type CA or CC; a field with a comma, a quote or a line end goes between
// quotes, its quotes doubled.
std::string CsvDeAparatos(const std::vector<TAparato>& aparatos);

// The table a CSV holds: the header line optional (a first line starting
// with "nombre" is one), blank lines passed over, a byte-order mark taken.
// A line that is not six fields of their kinds, or an appliance
// RevisarAparato refuses, is an EntradaSalida error naming `nombre` and the
// line.
std::vector<TAparato> AparatosDeCsv(const std::string& texto, const std::string& nombre);

// The table for people: one line per appliance with its daily energy, then
// the day's energy, the peak powers and whether the load curve is the
// table's.
std::string TextoDeAparatos(const std::vector<TAparato>& aparatos, bool curvaDeLaTabla);

// Runs the order; the exit status (0, or 1 after an error printed to
// standard error).
int Aparatos(const TOrdenAparatos& orden);

}  // namespace albor::cli
