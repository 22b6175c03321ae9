// The one set of checks of a scenario: every field against its meaning, run
// before any study, when a file is read and when a dialog is accepted.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scenario/campos.h"
#include "scenario/escenario.h"

namespace albor {

// A field that holds a value it cannot hold.
struct TProblemaEscenario {
  // The field's name in the scenario, with its index for a table:
  // "NPaneles", "CurvaDeCarga[7]", "AngulosMensuales[12]".
  std::string Campo;
  // In Spanish, for people: the field's caption, the value and what is
  // allowed ("Número de paneles = -4: debe ser 0 o más.").
  std::string Mensaje;
};

// Every fault of the scenario, in the order of its file.
std::vector<TProblemaEscenario> RevisarEscenario(const Escenario& escenario);

// Raises the first fault as a range error (ClaseDeError::Rango).
void VerificarEscenario(const Escenario& escenario);

// Whether a site lies outside the grid of the monthly site factors (30–35° S,
// 53.5–58.5° W); such a site is accepted and takes the nearest edge node.
bool FueraDeLaGrilla(double latitud, double longitud);

// Reads a scenario file and checks it: a fault of the file or of a value
// raises an EntradaSalida or Rango error naming the file and the line.
Escenario LeerEscenario(const std::filesystem::path& archivo, std::string* sitio = nullptr);

}  // namespace albor
