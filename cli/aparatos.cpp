/*
 * Converts the scenario's appliance table between its in-memory form, CSV text and a readable
 * summary, and runs the aparatos order that ties these together. CsvDeAparatos writes one record
 * per appliance, with CampoCsv quoting any name that needs it. AparatosDeCsv reads records one at
 * a time with RegistroCsv, checks each field with NumeroCsv, HorasDeTexto and RevisarAparato, and
 * stops at the first bad record, naming the file and the line where that record starts. Aparatos
 * reads the scenario, replaces its table if asked, applies and saves it, exports it, then prints
 * TextoDeAparatos; any ErrorAlbor ends it with status 1.
 */
#include "cli/aparatos.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>

#include "components/aparatos.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "scenario/archivoescenario.h"
#include "study/sistema.h"
#include "study/validacion.h"

namespace albor::cli {
namespace {

constexpr const char* kCabecera = "nombre,potencia [W],cantidad,horas de uso [h/día],horas,tipo";

std::string CampoCsv(const std::string& texto) {
  // A field with no comma, quote, CR or LF is written bare. Otherwise it is wrapped in quotes and
  // each quote is doubled, so a"b becomes "a""b", which RegistroCsv reads back as a"b.
  if (texto.find_first_of(",\"\r\n") == std::string::npos) return texto;
  std::string s = "\"";
  for (const char c : texto) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

// The fields of one record from `i` on, RFC 4180: quoted fields may hold
// commas, doubled quotes and line ends. `i` ends past the record's line end.
std::vector<std::string> RegistroCsv(const std::string& t, std::size_t& i) {
  // The record starts with one empty field, so a blank line comes back as a single empty field,
  // which AparatosDeCsv skips.
  std::vector<std::string> campos(1);
  bool citado = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (citado) {
      // Inside quotes, two quotes in a row stand for one literal quote; the extra ++i consumes the
      // second one.
      if (c == '"' && i + 1 < t.size() && t[i + 1] == '"') {
        campos.back() += '"';
        ++i;
      } else if (c == '"') {
        citado = false;
      } else {
        campos.back() += c;
      }
    } else if (c == '"') {
      // A quote outside quotes opens a quoted stretch even in mid-field. Text before and after it
      // stays in the same field.
      citado = true;
    } else if (c == ',') {
      campos.emplace_back();
    } else if (c == '\n') {
      // The loop's own increment is skipped by break, so stepping past the LF here leaves i on the
      // next record's first character.
      ++i;
      break;
    } else if (c != '\r') {
      campos.back() += c;
    }
  }
  return campos;
}

std::string SinBlancos(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  // Only spaces and tabs are trimmed, from both ends; an all-blank string becomes empty.
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

template <class T>
T NumeroCsv(const std::string& texto, const char* dato, const std::string& nombre) {
  const std::string t = SinBlancos(texto);
  T x{};
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
  // from_chars must consume the whole trimmed text, so "12W" and an empty field are refused rather
  // than read as 12 or 0. For int32_t, a value out of range fails with a non-zero ec.
  if (t.empty() || ec != std::errc() || fin != t.data() + t.size()) {
    throw ErrorAlbor("Aparato «" + nombre + "»: " + dato + ": «" + t + "» no es un número",
                     ClaseDeError::EntradaSalida);
  }
  return x;
}

}  // namespace

std::string CsvDeAparatos(const std::vector<TAparato>& aparatos) {
  // Every line, header included, ends in CR LF; RegistroCsv drops the CR when it reads the file
  // back.
  std::string s = std::string(kCabecera) + "\r\n";
  for (const TAparato& a : aparatos) {
    s += CampoCsv(a.Nombre) + "," + FormatoCorto(a.Potencia) + "," + std::to_string(a.Cantidad) +
         "," + FormatoCorto(a.HorasDeUso) + "," + TextoDeHoras(a.Horas) + "," +
         (a.CA ? "CA" : "CC") + "\r\n";
  }
  return s;
}

std::vector<TAparato> AparatosDeCsv(const std::string& texto, const std::string& nombre) {
  std::vector<TAparato> aparatos;
  // A UTF-8 byte-order mark is skipped; the line count still starts at 1.
  std::size_t i = texto.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int linea = 1;
  while (i < texto.size()) {
    const int primera = linea;
    const std::size_t inicio = i;
    const std::vector<std::string> campos = RegistroCsv(texto, i);
    // The count includes LFs inside quoted fields, so primera stays the physical line on which
    // each record starts, and error messages name that line.
    for (std::size_t k = inicio; k < i; ++k) linea += texto[k] == '\n';
    if (campos.size() == 1 && SinBlancos(campos[0]).empty()) continue;
    // A header is recognised only as the very first record, by its first field starting with
    // "nombre". A first appliance whose name starts that way is therefore taken as the header.
    if (aparatos.empty() && primera == 1 && SinBlancos(campos[0]).starts_with("nombre")) continue;
    try {
      if (campos.size() != 6) {
        throw ErrorAlbor("la línea tiene " + std::to_string(campos.size()) +
                             " campos y debe tener 6: " + kCabecera,
                         ClaseDeError::EntradaSalida);
      }
      TAparato a;
      a.Nombre = campos[0];
      a.Potencia = NumeroCsv<double>(campos[1], "la potencia", a.Nombre);
      a.Cantidad = NumeroCsv<int32_t>(campos[2], "la cantidad", a.Nombre);
      a.HorasDeUso = NumeroCsv<double>(campos[3], "las horas de uso", a.Nombre);
      // HorasDeTexto's message is given the appliance's name here; the outer catch then adds the
      // file and the line.
      try {
        a.Horas = HorasDeTexto(campos[4]);
      } catch (const ErrorAlbor& e) {
        throw ErrorAlbor("Aparato «" + a.Nombre + "»: " + e.what(), ClaseDeError::EntradaSalida);
      }
      const std::string tipo = SinBlancos(campos[5]);
      if (tipo != "CA" && tipo != "CC") {
        throw ErrorAlbor(
            "Aparato «" + a.Nombre + "»: el tipo debe ser CA o CC y se encontró «" + tipo + "»",
            ClaseDeError::EntradaSalida);
      }
      a.CA = tipo == "CA";
      if (const auto problema = RevisarAparato(a)) {
        throw ErrorAlbor("Aparato «" + a.Nombre + "»: " + *problema, ClaseDeError::EntradaSalida);
      }
      aparatos.push_back(std::move(a));
    } catch (const ErrorAlbor& e) {
      throw ErrorAlbor(nombre + ", línea " + std::to_string(primera) + ": " + e.what(),
                       ClaseDeError::EntradaSalida);
    }
  }
  return aparatos;
}

std::string TextoDeAparatos(const std::vector<TAparato>& aparatos, bool curvaDeLaTabla) {
  // An empty table prints only this notice, without totals or the curve flag.
  if (aparatos.empty()) return "El escenario no tiene tabla de aparatos.\n";
  std::string s;
  for (const TAparato& a : aparatos) {
    const std::string horas = TextoDeHoras(a.Horas);
    s += "  " + a.Nombre + ": " + FormatoCorto(a.Potencia) + " W × " + std::to_string(a.Cantidad) +
         ", " + FormatoCorto(a.HorasDeUso) + " h/día en " +
         (horas.empty() ? "ninguna hora" : horas + " h") + ", " + (a.CA ? "CA" : "CC") + ": " +
         FormatoW(a.Potencia * a.Cantidad * a.HorasDeUso, 0, 0) + " Wh/día\n";
  }
  // The day's energy and the peaks come from CurvaDeAparatos, not from summing the per-appliance
  // lines above.
  const TCurvaDeAparatos c = CurvaDeAparatos(aparatos);
  s += "Energía diaria: " + FormatoW(c.EnergiaDiaria, 0, 0) + " Wh/día\n";
  s += "Potencia pico: " + FormatoW(c.PotenciaPico, 0, 0) + " W\n";
  // The inverter hint is 1.25 times the AC peak; for example, an 800 W AC peak gives 1000 W.
  s += "Potencia pico CA: " + FormatoW(c.PotenciaPicoCA, 0, 0) +
       " W (el inversor, al menos 1.25 veces: " + FormatoW(1.25 * c.PotenciaPicoCA, 0, 0) + " W)\n";
  s += curvaDeLaTabla ? "La curva de carga es la de la tabla.\n"
                      : "La curva de carga no es la de la tabla: no se aplicó o se cambió a "
                        "mano (la parte en alterna es FraccionCA).\n";
  return s;
}

int Aparatos(const TOrdenAparatos& orden) {
  try {
    std::string sitio;
    Escenario e = LeerEscenario(orden.escenario, &sitio);
    // Importing implies applying, so an imported table is always saved together with the load
    // curve filled from it.
    const bool cambia = orden.importar || orden.aplicar;
    if (orden.importar) {
      std::ifstream f(*orden.importar, std::ios::binary);
      if (!f) {
        throw ErrorAlbor(
            "No se puede abrir el archivo de aparatos «" + orden.importar->string() + "»",
            ClaseDeError::EntradaSalida);
      }
      // The table is replaced only once the whole file has parsed; a parse error propagates before
      // the save, leaving the scenario file untouched.
      e.Aparatos = AparatosDeCsv(
          std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()),
          orden.importar->string());
    }
    if (cambia) {
      AplicarAparatos(e);
      // The scenario is written back to the path it was read from, passing the sitio text that
      // LeerEscenario filled in.
      TransferirEscenario(e, orden.escenario, TModoArchivo::Escritura, sitio);
    }
    if (orden.exportar) {
      // The export comes after any import and save, so it writes the table as it now stands.
      // Binary mode keeps the CR LF ends exactly as built.
      std::ofstream f(*orden.exportar, std::ios::binary | std::ios::trunc);
      f << CsvDeAparatos(e.Aparatos);
      // Closing before the check makes a failed final write show up in the stream's state.
      f.close();
      if (!f) {
        throw ErrorAlbor(
            "No se puede escribir el archivo de aparatos «" + orden.exportar->string() + "»",
            ClaseDeError::EntradaSalida);
      }
    }
    // The listing is printed last, so it shows the table and the curve flag as they are after any
    // import or apply.
    std::cout << TextoDeAparatos(e.Aparatos, CurvaDeLosAparatos(e));
  } catch (const ErrorAlbor& error) {
    std::cerr << "albor-cli: " << error.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace albor::cli
