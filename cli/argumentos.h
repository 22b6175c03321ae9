// The command line of albor-cli.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/aparatos.h"
#include "cli/sitio.h"
#include "study/barrido.h"

namespace albor::cli {

struct TOrden {
  enum class Tipo { Ejecutar, Nuevo, Barrido, Dimensionar, Sitio, Aparatos, Ayuda, Version };
  Tipo tipo = Tipo::Ayuda;
  std::optional<std::filesystem::path> escenario;  // ejecutar: optional; nuevo, barrido: required
  std::optional<std::filesystem::path> datos;      // --datos DIR
  std::optional<int> anios;                        // --anios N
  bool json = false;                               // --json
  bool csv = false;                                // --csv: the tables also as UTF-8 CSV
  std::optional<std::filesystem::path> series;     // --series DIR: the CSV series
  bool forzar = false;                             // nuevo --forzar: overwrite
  bool registroHorario = true;                     // false with --sin-registro-horario
  std::vector<TVariableBarrido> variables;         // barrido --variar CAMPO=DESDE:HASTA[:PASO]
  std::optional<unsigned> hilos;                   // barrido, dimensionar --hilos N
  std::optional<std::string> objetivo;             // dimensionar --objetivo costo|tamano
  // --fijar CAMPO=VALOR, in the order given: fields set on the scenario read,
  // each checked against its kind and range when the line is read.
  std::vector<std::pair<std::string, double>> fijados;
  TOrdenSitio sitio;        // sitio: its files and options
  TOrdenAparatos aparatos;  // aparatos: the scenario and the CSV files
  // --quimica CLAVE: a battery chemistry's values, given before --fijar's
  // (which may then change any of them); checked when the line is read.
  std::optional<std::string> quimica;
};

// The order the arguments give, or the usage error to print (exit status 2).
struct TLecturaDeOrden {
  std::optional<TOrden> orden;
  std::string error;
};

TLecturaDeOrden LeerOrden(const std::vector<std::string>& argumentos);

// Gives the scenario the chemistry of --quimica, then sets the fields of
// --fijar on it, in their order, and checks the
// scenario that results as one read from a file: its first fault, named
// after the option (a usage error), or nothing. Nothing is checked when no
// field is set and no chemistry given.
std::optional<std::string> AplicarFijados(const TOrden& orden, Escenario& escenario);

// The text of --help.
std::string TextoDeAyuda();

}  // namespace albor::cli
