// The .xlsx reader, and the load import's reading of cells from what it read.
//
// Mutations of a zip archive seldom survive its checksums, so an input that
// does not start as a zip ("PK") is one XML part put into an otherwise fixed
// workbook: its first byte chooses the part (the sheet, the shared-string
// table or the workbook), the rest is the part's text.
#include <zip.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "comun.h"
#include "numeric/errores.h"
#include "spreadsheet/cargaexcel.h"
#include "spreadsheet/libro.h"

namespace {

constexpr const char* Principal = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* Relaciones = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* TiposDeRelacion =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The workbook with `parte` in place of the part `cual` chooses.
void EscribirLibro(const std::filesystem::path& ruta, int cual, const std::string& parte) {
  std::array<std::pair<std::string, std::string>, 5> partes{{
      {"_rels/.rels", std::string("<Relationships xmlns=\"") + Relaciones +
                          "\"><Relationship Id=\"rId1\" Type=\"" + TiposDeRelacion +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/_rels/workbook.xml.rels",
       std::string("<Relationships xmlns=\"") + Relaciones +
           "\"><Relationship Id=\"rId7\" Type=\"" + TiposDeRelacion +
           "/worksheet\" Target=\"worksheets/hoja1.xml\"/><Relationship Id=\"rId8\" Type=\"" +
           TiposDeRelacion + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/hoja1.xml", std::string("<worksheet xmlns=\"") + Principal +
                                      "\"><sheetData><row r=\"3\"><c r=\"A3\" t=\"s\"><v>0</v></c>"
                                      "<c r=\"B3\"><v>5</v></c></row></sheetData></worksheet>"},
      {"xl/sharedStrings.xml",
       std::string("<sst xmlns=\"") + Principal + "\"><si><t>P[W]</t></si></sst>"},
      {"xl/workbook.xml",
       std::string("<workbook xmlns=\"") + Principal + "\" xmlns:r=\"" + TiposDeRelacion +
           "\"><sheets><sheet name=\"carga\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
  }};
  partes[static_cast<std::size_t>(2 + cual)].second = parte;
  // Built in memory and written in one go: libzip's own temporary file and
  // rename cost more than the reading under test.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* const memoria = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (memoria == nullptr) std::abort();
  zip_source_keep(memoria);
  zip_t* const zip = zip_open_from_source(memoria, ZIP_TRUNCATE, &error);
  if (zip == nullptr) std::abort();
  for (const auto& [nombre, contenido] : partes) {
    zip_source_t* const fuente = zip_source_buffer(zip, contenido.data(), contenido.size(), 0);
    const zip_int64_t indice =
        fuente == nullptr ? -1 : zip_file_add(zip, nombre.c_str(), fuente, ZIP_FL_OVERWRITE);
    // Stored, not deflated: the reader inflates either way, and storing is quicker.
    if (indice < 0 ||
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(indice), ZIP_CM_STORE, 0) != 0) {
      std::abort();
    }
  }
  if (zip_close(zip) != 0 || zip_source_open(memoria) != 0) std::abort();
  zip_source_seek(memoria, 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(zip_source_tell(memoria)), '\0');
  zip_source_seek(memoria, 0, SEEK_SET);
  if (zip_source_read(memoria, bytes.data(), bytes.size()) !=
      static_cast<zip_int64_t>(bytes.size())) {
    std::abort();
  }
  zip_source_close(memoria);
  zip_source_free(memoria);
  zip_error_fini(&error);
  albor::fuzz::Escribir(ruta.filename().string(),
                        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  std::filesystem::path ruta;
  if (n >= 2 && datos[0] == 'P' && datos[1] == 'K') {
    ruta = fuzz::Escribir("libro.xlsx", datos, n);
  } else if (n >= 1) {
    ruta = fuzz::Carpeta() / "libro.xlsx";
    EscribirLibro(ruta, datos[0] % 3, std::string(reinterpret_cast<const char*>(datos) + 1, n - 1));
  } else {
    return 0;
  }
  try {
    const LibroDeCalculo libro = LeerLibroXlsx(ruta);
    for (const auto& hoja : libro.hojas) {
      for (const auto& [posicion, valor] : hoja.celdas) {
        TextoDeCelda(valor);
        try {
          NumeroDeCelda(valor, "B3");
        } catch (const ErrorAlbor&) {
        }
      }
      for (const auto& tramo : hoja.anchos.Tramos()) hoja.anchos.De(tramo.ultima);
    }
  } catch (const ErrorAlbor&) {
  }
  return 0;
}
