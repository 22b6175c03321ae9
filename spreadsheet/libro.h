// A workbook held in memory, and its .xlsx file.
//
// The cursor of uExcelFile edits this model; the model goes to disk through
// libxlsxwriter and comes back through libzip and expat. The reader takes
// only what a grid of values needs: the sheet names, the cells' numbers and
// texts (shared and inline strings, cached formula results). Formats, styles
// and everything else in the file are ignored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace albor {

// A cell's content: empty, a real number, a whole number (written only: a
// file keeps every number as a real) or a text.
using ValorCelda = std::variant<std::monostate, double, std::int32_t, std::string>;

// Largest row and column of a worksheet, 1-based.
inline constexpr std::int32_t MaximaFilaDeHoja = 1048576;
inline constexpr std::int32_t MaximaColumnaDeHoja = 16384;

// Column widths [characters] as disjoint ranges of columns (1-based): a
// width given to a range costs the same whatever the range's length.
class AnchosDeColumnas {
 public:
  struct Tramo {
    std::int32_t primera, ultima;
    double ancho;
  };
  // Columns primera … ultima take `ancho`, over whatever width they had.
  // Nothing happens when primera > ultima; columns outside 1 …
  // MaximaColumnaDeHoja are a range error (ErrorHoja).
  void Fijar(std::int32_t primera, std::int32_t ultima, double ancho);
  // The column's width; none when it keeps the default one.
  std::optional<double> De(std::int32_t columna) const;
  // The ranges in column order.
  std::vector<Tramo> Tramos() const;

 private:
  // Makes `columna` the first of its range, splitting the range that holds it.
  void Cortar(std::int32_t columna);
  std::map<std::int32_t, Tramo> tramos_;  // by first column
};

struct HojaDeLibro {
  std::string nombre;
  // (row, column), both 1-based; an empty cell is simply absent.
  std::map<std::pair<std::int32_t, std::int32_t>, ValorCelda> celdas;
  AnchosDeColumnas anchos;

  ValorCelda Celda(std::int32_t fila, std::int32_t columna) const;
  void FijarCelda(std::int32_t fila, std::int32_t columna, const ValorCelda& valor);
};

struct LibroDeCalculo {
  std::vector<HojaDeLibro> hojas;

  // Sheet names compare without regard to ASCII case, as spreadsheet
  // applications do. nullptr when there is no such sheet.
  HojaDeLibro* Buscar(const std::string& nombre);
  const HojaDeLibro* Buscar(const std::string& nombre) const;
};

// What the reader accepts before it calls a file oversized: a workbook of
// load curves is a few kilobytes, and these leave room for a user's own
// additions while keeping a hostile archive (a zip bomb) from exhausting the
// machine.
struct LimitesDeLectura {
  std::uint64_t tamanioDelArchivo = 64ull << 20;  // [bytes] of the .xlsx file itself
  std::uint64_t entradasDelArchivo = 10000;       // entries in the zip archive
  std::uint64_t tamanioDeEntrada = 64ull << 20;   // [bytes] uncompressed, one entry read
  std::uint64_t tamanioTotal = 256ull << 20;      // [bytes] uncompressed, all entries read
  std::uint64_t celdas = 2000000;                 // cells kept, all sheets
  // [bytes] what the reader keeps in memory: relationships, the sheet list,
  // the shared-string table and the cells (each cell's slot and text). A
  // shared string counts once more for every cell that uses it, so a short
  // archive that points a million cells at one long text is refused.
  std::uint64_t bytesEnMemoria = 128ull << 20;
};

// Throws ErrorHoja (EntradaSalida) when the file cannot be written.
void EscribirLibroXlsx(const LibroDeCalculo& libro, const std::filesystem::path& archivo,
                       const std::filesystem::path& carpetaTemporal);

// Throws ErrorHoja (EntradaSalida) for a missing, malformed or oversized file.
LibroDeCalculo LeerLibroXlsx(const std::filesystem::path& archivo,
                             const LimitesDeLectura& limites = {});

// "A1" → (1, 1); "XFD1048576" → (1048576, 16384). false for anything else.
bool ReferenciaDeCelda(std::string_view referencia, std::int32_t& fila, std::int32_t& columna);

}  // namespace albor
