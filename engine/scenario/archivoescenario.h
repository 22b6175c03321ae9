// The scenario file ".esc": one value per line, ending in CR LF, in a fixed
// order with no names, header or version: the order of the table of fields
// (scenario/campos.h), which serves reading and writing alike, so the two can
// never disagree. Fields are only ever added at the end.
//
// Reals are written in the 23-character form of FormatoE, integers as plain
// decimal digits, booleans as 1 or 0. Reading is free-form: blanks and empty
// lines before a value are passed over, text after it on its line is ignored,
// and every value past the end of the file reads as 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/campos.h"
#include "scenario/escenario.h"

namespace albor {

enum class TModoArchivo : int { Lectura = 0, Escritura = 1 };

// One open scenario file and its direction. The file is closed when the
// object goes, whatever happened; in write mode call Cerrar to learn of a
// write error that the buffering held back.
class TArchivoEscenario {
 public:
  // Opens NombreArchivo for reading, or creates or truncates it for writing.
  // A file that cannot be opened raises an error naming nombreEnMensajes
  // (NombreArchivo when empty) with the system's reason ("Archivo no
  // encontrado", "Acceso denegado"...) or what it is instead of a file: only
  // a regular file is read, and a FIFO or a socket is never written (the
  // save would wait for a reader); neither open ever waits.
  TArchivoEscenario(const std::filesystem::path& NombreArchivo, TModoArchivo modo,
                    const std::filesystem::path& nombreEnMensajes = {});

  TModoArchivo ModoArchivo() const noexcept { return modoArchivo_; }

  // Read mode: takes one value and skips the rest of its line; text that is
  // not a number, or a number longer than the longest token (64 characters
  // for a real, 32 for an integer), is an error saying what was found, and
  // leaves `valor` as it was. Write mode: writes the value and ends the line
  // with CR LF.
  void TransferirReal(double& valor);
  void TransferirEntero(int32_t& valor);
  // Read mode: true for any nonzero integer. Write mode: 1 or 0.
  void TransferirBooleano(bool& valor);

  // Flushes and closes the file, raising the error of a failed write.
  void Cerrar();

  // Read mode: whether the last transfer met the end of the file instead of
  // a value (the value then read as 0), and the line its value stood on.
  bool FaltoElValor() const noexcept { return faltoElValor_; }

  // The lines of text after the fields (LineasDeTexto): the tag the next
  // line starts with, blanks and line ends skipped; an empty one when it
  // starts with anything else; nothing at the end of the file. The line
  // itself is left to be read.
  std::optional<std::string_view> SigueUnaEtiqueta();
  // The site's name: the rest of the line after its tag.
  std::string LeerSitio();
  // The rest of the line after the tag `etiqueta`, as it stands.
  std::string LeerLineaDeTexto(std::string_view etiqueta);
  // Passes over the rest of the line.
  void SaltarLinea() { SaltarRestoDeLinea(); }
  void EscribirSitio(const std::string& sitio);
  // Writes the tag and then `texto` on a line of its own.
  void EscribirLineaDeTexto(std::string_view etiqueta, std::string_view texto);
  int32_t LineaDelValor() const noexcept { return lineaDelValor_; }

 private:
  struct TCerrarArchivo {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
  };

  int LeerCaracter();
  std::optional<std::string> LeerFicha(std::size_t largoMaximo);
  void SaltarRestoDeLinea();
  void EscribirLinea(std::string_view texto);

  std::unique_ptr<std::FILE, TCerrarArchivo> archivo_;
  TModoArchivo modoArchivo_;
  bool finDeArchivo_ = false;
  bool faltoElValor_ = false;
  int32_t linea_ = 1;  // of the next character read
  int32_t lineaDelValor_ = 0;
};

// Where a field's value was found when a file was read: its name in the
// scenario ("Capacidad", "CurvaDeCarga[7]") and its line.
struct TCampoLeido {
  std::string Campo;
  int32_t Linea = 0;
};

// The optional lines of a scenario file after its fields, each a tag and a
// text. "Sitio=" names an imported site's data (a scenario of the shipped
// data has none); "Cliente=" and "Lugar=" the client and the place for the
// client's report; each "Aparato=" line one appliance of the load table:
//     Aparato=<nombre>;<potencia W>;<cantidad>;<horas de uso>;<24 × 0|1>;<CA|CC>
// the hours it may run hour 0 first. In the texts "%", ";" and every control
// character are written as "%" and two hexadecimal digits ("%25", "%3B",
// "%0A"), so a text never breaks its line nor its appliance's fields. A
// scenario without them is written as it always was; one with any is written
// with every field, so that no field is read in a line's place. Lines after
// the fields that start with no tag are passed over, as old programs pass
// over the tags.
inline constexpr std::string_view LineaDeSitio = "Sitio=";
inline constexpr std::string_view LineaDeCliente = "Cliente=";
inline constexpr std::string_view LineaDeLugar = "Lugar=";
inline constexpr std::string_view LineaDeAparato = "Aparato=";
inline constexpr std::string_view LineasDeTexto[] = {LineaDeSitio, LineaDeCliente, LineaDeLugar,
                                                     LineaDeAparato};

// A text as the tail's lines hold it, and back; a "%" that two hexadecimal
// digits do not follow is an EntradaSalida error.
std::string CodificarTexto(std::string_view texto);
std::string DecodificarTexto(std::string_view codificado);

// One appliance's line after its tag, and back. A line that is not six data
// separated by ";", a datum that is not of its kind, or an appliance
// RevisarAparato refuses is an EntradaSalida error saying what is wrong.
std::string LineaDeAparatoDe(const TAparato& a);
TAparato AparatoDeLinea(std::string_view linea);

// Reads a whole scenario file. Any fault — a missing file, a folder, an
// empty file, a value that is not a number or is too long, a file that ends
// before the 68th value — is an EntradaSalida error whose message names the
// file, the line, the field and what was found; nothing is returned then. A
// file that ends after the 68th value reads UsarModeloCEGH as false; a 69th
// value that cannot be read selects the CEGH model; a field added after it
// takes its default when the file ends before it. `lineas`, when given,
// receives the line of each value, in the file's order; `sitio`, when given,
// the site the file names after its fields, or empty. A field added later
// that a line of text comes before takes its default. A fault in a line of
// text is an EntradaSalida error naming the file and the line.
Escenario LeerArchivoEscenario(const std::filesystem::path& NombreArchivo,
                               std::vector<TCampoLeido>* lineas = nullptr,
                               std::string* sitio = nullptr);

// Reads (TModoArchivo::Lectura, through LeerArchivoEscenario: `escenario`
// changes only when the whole file is good) or writes
// (TModoArchivo::Escritura, beside the file and renamed onto it once whole)
// every value of `escenario` in the file's order. A non-empty `sitio` is
// written after every field as the site line, then the scenario's client,
// place and appliances. An appliance RevisarAparato refuses is refused
// before the file is touched, as the study would refuse it.
void TransferirEscenario(Escenario& escenario, const std::filesystem::path& NombreArchivo,
                         TModoArchivo modo, const std::string& sitio = {});

}  // namespace albor
