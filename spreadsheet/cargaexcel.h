// The load dialog's exchange of the load curve and the seasonal factors
// with a spreadsheet application, free of widgets so it can be tested alone.
//
// Export: CrearLibroDeCarga, then ExportarCarga (the dialog reads its grids
// in between, so a bad cell leaves the workbook created but empty).
// Import: ImportarCargaDeExcel, under the error guard whose text
// TextoDelErrorDeImportacion composes.
#pragma once

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "spreadsheet/uExcelFile.h"

namespace albor {

// The export/import button's two captions, which are also its state. The
// application is whichever opens .xlsx files, seldom Excel: the captions and
// the advice name none.
inline constexpr char TextoExportarAExcel[] = "Exportar a la planilla";
inline constexpr char TextoImportarDeExcel[] = "Importar de la planilla";

// The advice the import's error guard adds after a message, while the
// workbook is still open in the application.
inline constexpr char ConsejoDeImportacion[] =
    "Fíjese si no está editando una celda en la aplicación de planillas. Si es así, presione "
    "ENTER allí para salir del modo edición de la celda.";

struct CargaDeExcel {
  std::array<double, 24> curva{};     // [W], hour 0 first
  std::array<double, 12> factores{};  // [p.u.], January first
};

// A workbook of the single worksheet "carga", shown in the spreadsheet
// application, which quits when the workbook is closed. Throws ErrorHoja when
// no application is installed.
std::unique_ptr<TExcelFile> CrearLibroDeCarga(
    std::optional<AplicacionDePlanillas> aplicacion = std::nullopt);

// Writes the curve [W] and the factors [p.u.] in the worksheet's layout,
// narrows columns A to X, and shows the workbook.
void ExportarCarga(TExcelFile& libro, const std::array<double, 24>& curva,
                   const std::array<double, 12>& factores);

// The text in A3, which a workbook of loads must have as "P[W]".
std::string LeerCabeceraDeCarga(TExcelFile& libro);

// B3…Y3 and B7…M7 as numbers; an empty cell is 0.
CargaDeExcel LeerNumerosDeCarga(TExcelFile& libro);

// Checks the header and reads the numbers. On success, when the header is
// wrong and when the application was closed without saving (ErrorLibroPerdido),
// the workbook is closed and ArchivoExcel left empty (the dialog then offers
// export again); any other failure leaves it open, so the user can correct
// the sheet and import again.
CargaDeExcel ImportarCargaDeExcel(std::unique_ptr<TExcelFile>& ArchivoExcel);

// The import guard's message: the error's message, " :::", its help-context
// number (0 when it carries none), two line breaks and the advice. For a
// workbook lost with its application only the message: there is no cell
// left to leave.
std::string TextoDelErrorDeImportacion(const std::exception& error);

// A cell's text as the header check reads it: numbers in their shortest
// exact decimal form, empty as "".
std::string TextoDeCelda(const ValorCelda& valor);

// A cell's number: empty is 0, a text must be a number with "." as decimal
// separator; otherwise ErrorHoja (Conversion) naming the cell.
double NumeroDeCelda(const ValorCelda& valor, const std::string& nombreCelda);

}  // namespace albor
