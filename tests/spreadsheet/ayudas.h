// Helpers shared by the spreadsheet tests: hand-made .xlsx archives, a
// user's save simulated on disk, and process checks.
#pragma once

#include <signal.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "comun/procesos.h"
#include "spreadsheet/cargaexcel.h"

namespace albor::pruebas {

// Writes a zip archive of the given parts (name → content).
inline void CrearZip(const std::filesystem::path& archivo,
                     const std::map<std::string, std::string>& partes) {
  int error = 0;
  zip_t* const zip = zip_open(archivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("zip_open " + std::to_string(error));
  for (const auto& [nombre, contenido] : partes) {
    zip_source_t* const fuente = zip_source_buffer(zip, contenido.data(), contenido.size(), 0);
    if (!fuente || zip_file_add(zip, nombre.c_str(), fuente, ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(fuente);
      zip_discard(zip);
      throw std::runtime_error("zip_file_add " + nombre);
    }
  }
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    throw std::runtime_error("zip_close");
  }
}

inline const char* const EspacioPrincipal =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The parts of a minimal workbook of one worksheet named `hoja`, whose
// <sheetData> holds `datos`, with an optional shared-string table.
inline std::map<std::string, std::string> PartesDeLibro(const std::string& hoja,
                                                        const std::string& datos,
                                                        const std::string& compartidos = "") {
  std::map<std::string, std::string> partes;
  partes["[Content_Types].xml"] =
      R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
  partes["_rels/.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";
  partes["xl/workbook.xml"] =
      std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns=")") +
      EspacioPrincipal +
      R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name=")" +
      hoja + R"(" sheetId="1" r:id="rId7"/></sheets></workbook>)";
  std::string relaciones = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/../worksheets/hoja1.xml"/>)";
  if (!compartidos.empty()) {
    relaciones +=
        R"(<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>)";
    partes["xl/sharedStrings.xml"] =
        std::string(R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns=")") + EspacioPrincipal +
        "\">" + compartidos + "</sst>";
  }
  partes["xl/_rels/workbook.xml.rels"] = relaciones + "</Relationships>";
  partes["xl/worksheets/hoja1.xml"] =
      std::string(R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns=")") +
      EspacioPrincipal + "\"><sheetData>" + datos + "</sheetData></worksheet>";
  return partes;
}

// What a user's "save" leaves behind: the same path, new contents, a new
// file put in place by rename, as spreadsheet applications save.
inline void GuardarComoElUsuario(
    const std::filesystem::path& archivo,
    const std::function<void(const std::filesystem::path&)>& escribir) {
  const auto nuevo = archivo.parent_path() / "guardando.tmp";
  escribir(nuevo);
  std::filesystem::rename(nuevo, archivo);
}

inline CargaDeExcel CargaDePrueba() {
  CargaDeExcel carga;
  carga.curva = {0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 9, 13, 73, 13, 13, 0, 0, 10, 19, 9, 0, 0, 0, 0};
  carga.factores = {1.2, 1.2, 1.2, 1, 1, 1, 1, 1, 1, 1.2, 1.2, 1.2};
  return carga;
}

}  // namespace albor::pruebas
