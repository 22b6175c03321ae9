// The scenario's fields, each described once: its key, kind, unit, allowed
// range, default, caption for people, place in the file, whether a sweep may
// vary it, and how to reach its value in an Escenario. The file's reader and
// writer, the checks, the sweep, the command line, the JSON and the dialogs'
// labels all read this table, so a fact typed here is the same everywhere.
//
// Tables of the scenario expand to one entry per index ("CurvaDeCarga[7]",
// "AngulosMensuales[12]"), in the file's order, which is the table's order.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/formatos.h"
#include "scenario/escenario.h"

namespace albor {

// The years a study may simulate, and the allowed deficit days.
inline constexpr int32_t AniosMinimos = 2;
inline constexpr int32_t AniosMaximos = 100000;
inline constexpr int32_t DiasPermitidosMaximos = 366;

enum class TTipoDeCampo { Real, Entero, Booleano };

// What a file that ends before a field's value gives it.
enum class TSiFaltaElValor {
  Error,      // the file is refused: the field has always been there
  Cero,       // 0 (false), as files that stop short have always read
  PorOmision  // the field's default: a file older than the field
};

struct TCampoEscenario {
  // The key in files meant for programs and on the command line:
  // "NPaneles", "CurvaDeCarga[7]".
  std::string Nombre;
  // The key of the field's group ("CurvaDeCarga") and the entry's index in
  // it; the index is -1 for a field that is not a table.
  std::string Grupo;
  int Indice = -1;
  TTipoDeCampo Tipo = TTipoDeCampo::Real;
  // In brackets after the caption: "Ah", "1/ºC", "p.u."; empty for a pure
  // count or switch.
  std::string Unidad;
  // For people, in messages: "Número de paneles", "Curva de carga, 3 h".
  std::string Titulo;
  // The dialog's label before its unit and colon, when it is not the
  // caption; and whether the label shows the unit.
  std::string Rotulo;
  bool RotuloConUnidad = true;
  // The plain range a value must lie in (either end may be infinite; a real
  // must be finite in any case) and, for people, what that means: "debe ser
  // 0 o más". Checks that tie several fields together are the models'.
  double Minimo = -INFINITY;
  double Maximo = INFINITY;
  std::string Requisito;
  // What a value above Maximo breaks, when that differs from Requisito: a
  // physical bound ("no puede pasar de 100000 W: ningún panel da tanto").
  std::string RequisitoMaximo;
  double PorOmision = 0;
  TSiFaltaElValor SiFalta = TSiFaltaElValor::PorOmision;
  // The value taken when the file's text for the field is not a number;
  // nothing when that refuses the file.
  std::optional<double> SiIlegible;
  // A switch, not a quantity, is never varied by a sweep: the reason.
  std::string NoBarrible;
  // When the study ignores the field in a given scenario, and why: varying
  // it then would change nothing.
  std::function<bool(const Escenario&)> Ignorado;
  std::string PorQueIgnorado;
  // The value as a double (exact for every 32-bit integer and for a
  // boolean as 0 or 1), and setting it from one already checked for its
  // kind.
  std::function<double(const Escenario&)> Valor;
  std::function<void(Escenario&, double)> Fijar;
};

// Every field in the file's order.
const std::vector<TCampoEscenario>& CamposDeEscenario();

// The field of that key, or nothing.
const TCampoEscenario* BuscarCampo(std::string_view nombre);

// The key of the group's value in the JSON of a study: the group's key and
// its unit ("Capacidad_Ah", "CoeficienteTermico_por_C", "NPaneles").
std::string ClaveJson(const TCampoEscenario& campo);

// The label of the field in its dialog: "Capacidad del banco (20h) [Ah]:".
std::string RotuloDeCampo(const TCampoEscenario& campo);
// The same by the field's key; an unknown key is a range error.
std::string RotuloDeCampo(std::string_view nombre);

// The unit as files meant for programs write it: "°" for the dialogs' "º".
std::string UnidadEnArchivo(const TCampoEscenario& campo);

// The unit of a field for a table's header: "Capacidad [Ah]".
std::string ConUnidad(const TCampoEscenario& campo);

// Whether the value is one the field's kind can hold: a whole number of 32
// bits for an integer, 0 or 1 for a switch. The message names the field by
// its key, as it was asked for.
std::optional<std::string> ProblemaDeTipo(const TCampoEscenario& campo, double valor);

// Whether the value lies in the field's plain range: "Número de paneles =
// -4: debe ser 0 o más."
std::optional<std::string> ProblemaDeRango(const TCampoEscenario& campo, double valor);

// Why a sweep may not vary the field over the scenario `base`, or nothing.
std::optional<std::string> PorQueNoSeVaria(const TCampoEscenario& campo, const Escenario& base);

// Sets the named value. An unknown name, a whole-number field given a
// fraction or a value beyond 32 bits, or a switch given other than 0 or 1,
// is a range error naming the field; `escenario` is then unchanged. The
// value's range is the checks' to judge.
void FijarCampo(Escenario& escenario, std::string_view nombre, double valor);

}  // namespace albor
