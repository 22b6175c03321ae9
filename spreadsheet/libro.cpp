/*
 * Holds the in-memory workbook model and writes it to an .xlsx file through libxlsxwriter. Column
 * widths live in a map of disjoint ranges keyed by first column: Fijar splits the ranges it
 * touches with Cortar, then erases and inserts, so no two ranges ever overlap. Cells are kept
 * sparsely by (row, column), and sheets are found by name without regard to case.
 * EscribirLibroXlsx goes sheet by sheet, widths before cells, turning 1-based positions into the
 * library's 0-based ones and any library error into ErrorHoja.
 */
#include "spreadsheet/libro.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

#include "spreadsheet/errorhoja.h"

namespace albor {

namespace {

// Lengths are compared first because std::equal with three iterators reads b for a.size()
// elements; the lambda takes unsigned char so std::tolower never sees a negative value.
bool MismoNombre(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Lets the unique_ptr close the workbook when a throw leaves EscribirLibroXlsx early.
struct CerrarLibroXlsx {
  void operator()(lxw_workbook* libro) const { workbook_close(libro); }
};

[[noreturn]] void FallaDeEscritura(const std::filesystem::path& archivo, const std::string& causa) {
  throw ErrorHoja("No se pudo escribir el libro " + archivo.string() + ": " + causa,
                  ClaseDeError::EntradaSalida);
}

}  // namespace

// Example: with the range 3…8, Cortar(5) finds key 3, splits it into 3…4 and 5…8; a column that
// already starts a range, or lies in a gap, changes nothing.
void AnchosDeColumnas::Cortar(std::int32_t columna) {
  auto siguiente = tramos_.upper_bound(columna);
  if (siguiente == tramos_.begin()) return;
  Tramo& tramo = std::prev(siguiente)->second;
  if (tramo.primera < columna && tramo.ultima >= columna) {
    tramos_.emplace_hint(siguiente, columna, Tramo{columna, tramo.ultima, tramo.ancho});
    tramo.ultima = columna - 1;
  }
}

void AnchosDeColumnas::Fijar(std::int32_t primera, std::int32_t ultima, double ancho) {
  if (primera > ultima) return;
  if (primera < 1 || ultima > MaximaColumnaDeHoja) {
    throw ErrorHoja("Las columnas " + std::to_string(primera) + " a " + std::to_string(ultima) +
                        " están fuera del intervalo 1 a " + std::to_string(MaximaColumnaDeHoja) +
                        ".",
                    ClaseDeError::Rango);
  }
  // Cutting at both ends leaves every range wholly inside or wholly outside primera…ultima.
  // Example: 3…8 at width 10, then Fijar(5, 6, 20), gives 3…4 at 10, 5…6 at 20 and 7…8 at 10;
  // neighbours of equal width are not merged.
  Cortar(primera);
  Cortar(ultima + 1);
  tramos_.erase(tramos_.lower_bound(primera), tramos_.lower_bound(ultima + 1));
  tramos_.emplace(primera, Tramo{primera, ultima, ancho});
}

// Takes the last range starting at or before columna; a column past its end lies in a gap.
std::optional<double> AnchosDeColumnas::De(std::int32_t columna) const {
  auto siguiente = tramos_.upper_bound(columna);
  if (siguiente == tramos_.begin()) return std::nullopt;
  const Tramo& tramo = std::prev(siguiente)->second;
  if (tramo.ultima < columna) return std::nullopt;
  return tramo.ancho;
}

std::vector<AnchosDeColumnas::Tramo> AnchosDeColumnas::Tramos() const {
  std::vector<Tramo> tramos;
  tramos.reserve(tramos_.size());
  for (const auto& [primera, tramo] : tramos_) tramos.push_back(tramo);
  return tramos;
}

ValorCelda HojaDeLibro::Celda(std::int32_t fila, std::int32_t columna) const {
  const auto it = celdas.find({fila, columna});
  return it == celdas.end() ? ValorCelda{} : it->second;
}

void HojaDeLibro::FijarCelda(std::int32_t fila, std::int32_t columna, const ValorCelda& valor) {
  // An empty value removes the entry, so celdas holds only non-empty cells.
  if (std::holds_alternative<std::monostate>(valor)) {
    celdas.erase({fila, columna});
  } else {
    celdas[{fila, columna}] = valor;
  }
}

HojaDeLibro* LibroDeCalculo::Buscar(const std::string& nombre) {
  for (auto& hoja : hojas) {
    if (MismoNombre(hoja.nombre, nombre)) return &hoja;
  }
  return nullptr;
}

const HojaDeLibro* LibroDeCalculo::Buscar(const std::string& nombre) const {
  // The non-const overload only reads hojas, so the cast changes nothing.
  return const_cast<LibroDeCalculo*>(this)->Buscar(nombre);
}

void EscribirLibroXlsx(const LibroDeCalculo& libro, const std::filesystem::path& archivo,
                       const std::filesystem::path& carpetaTemporal) {
  // libxlsxwriter assembles the archive from temporary files: keep them in
  // the workbook's own private folder rather than in a shared one.
  std::string temporal = carpetaTemporal.string();
  lxw_workbook_options opciones{};
  // tmpdir points into `temporal`, which lives until the function returns.
  opciones.tmpdir = temporal.data();
  std::unique_ptr<lxw_workbook, CerrarLibroXlsx> xlsx(
      workbook_new_opt(archivo.string().c_str(), &opciones));
  if (!xlsx) FallaDeEscritura(archivo, "no se pudo crear el archivo");

  for (const auto& hoja : libro.hojas) {
    // The library returns null for a sheet name it rejects.
    lxw_worksheet* const hojaXlsx = workbook_add_worksheet(xlsx.get(), hoja.nombre.c_str());
    if (!hojaXlsx) FallaDeEscritura(archivo, "nombre de hoja no válido \"" + hoja.nombre + "\"");
    for (const auto& tramo : hoja.anchos.Tramos()) {
      // Columns 1…3 of the model become 0…2 in the file.
      const lxw_error error =
          worksheet_set_column(hojaXlsx, static_cast<lxw_col_t>(tramo.primera - 1),
                               static_cast<lxw_col_t>(tramo.ultima - 1), tramo.ancho, nullptr);
      if (error != LXW_NO_ERROR) FallaDeEscritura(archivo, lxw_strerror(error));
    }
    for (const auto& [posicion, valor] : hoja.celdas) {
      const auto f = static_cast<lxw_row_t>(posicion.first - 1);
      const auto c = static_cast<lxw_col_t>(posicion.second - 1);
      lxw_error error = LXW_NO_ERROR;
      if (const auto* real = std::get_if<double>(&valor)) {
        error = worksheet_write_number(hojaXlsx, f, c, *real, nullptr);
      } else if (const auto* entero = std::get_if<std::int32_t>(&valor)) {
        error = worksheet_write_number(hojaXlsx, f, c, *entero, nullptr);
      } else if (const auto* texto = std::get_if<std::string>(&valor)) {
        // Empty cells never reach here, because FijarCelda erases them, so error stays
        // LXW_NO_ERROR for any other alternative.
        error = worksheet_write_string(hojaXlsx, f, c, texto->c_str(), nullptr);
      }
      if (error != LXW_NO_ERROR) FallaDeEscritura(archivo, lxw_strerror(error));
    }
  }

  // release() keeps the deleter from closing the workbook a second time; the close is where the
  // archive is written, so its error is checked.
  const lxw_error error = workbook_close(xlsx.release());
  if (error != LXW_NO_ERROR) FallaDeEscritura(archivo, lxw_strerror(error));
}

bool ReferenciaDeCelda(std::string_view referencia, std::int32_t& fila, std::int32_t& columna) {
  std::size_t i = 0;
  std::int64_t c = 0;
  while (i < referencia.size() && std::isalpha(static_cast<unsigned char>(referencia[i]))) {
    // Letters count in base 26 with no zero digit: "AB" gives 1·26 + 2 = 28 and "XFD" gives 24·676
    // + 6·26 + 4 = 16384. The check inside the loop keeps c small, and lowercase is accepted.
    c = c * 26 + (std::toupper(static_cast<unsigned char>(referencia[i])) - 'A' + 1);
    if (c > MaximaColumnaDeHoja) return false;
    ++i;
  }
  // Fails when there are no letters or no digits.
  if (i == 0 || i == referencia.size()) return false;
  std::int64_t f = 0;
  for (; i < referencia.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(referencia[i]))) return false;
    f = f * 10 + (referencia[i] - '0');
    if (f > MaximaFilaDeHoja) return false;
  }
  // Leading zeros pass ("A01" is row 1), but "A0" is refused.
  if (f < 1) return false;
  fila = static_cast<std::int32_t>(f);
  columna = static_cast<std::int32_t>(c);
  return true;
}

}  // namespace albor
