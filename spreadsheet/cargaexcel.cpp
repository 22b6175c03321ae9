/*
 * Moves a 24-hour load curve and twelve monthly factors between the program and a workbook open in
 * the spreadsheet application. Export writes a fixed layout cell by cell from A1: a title row, a
 * row of hours, the curve in row 3, a blank row, then the month names and the factors in rows 6
 * and 7. Import reads the same cells back after checking that A3 still holds the header.
 * ImportarCargaDeExcel closes the workbook on success and on the two failures that leave nothing
 * to correct. Cell values become text or numbers through TextoDeCelda and NumeroDeCelda.
 */
#include "spreadsheet/cargaexcel.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "numeric/formatos.h"

namespace albor {

namespace {

constexpr const char* Meses[12] = {"Enero",     "Febrero", "Marzo",     "Abril",
                                   "Mayo",      "Junio",   "Julio",     "Agosto",
                                   "Setiembre", "Octubre", "Noviembre", "Diciembre"};

// Closes the workbook in the application, then empties the caller's pointer, so the dialog sees no
// workbook left to import from.
void CerrarLibro(std::unique_ptr<TExcelFile>& ArchivoExcel) {
  ArchivoExcel->Cerrar();
  ArchivoExcel.reset();
}

}  // namespace

std::unique_ptr<TExcelFile> CrearLibroDeCarga(std::optional<AplicacionDePlanillas> aplicacion) {
  return std::make_unique<TExcelFile>("carga", true, true, false, std::move(aplicacion));
}

void ExportarCarga(TExcelFile& libro, const std::array<double, 24>& curva,
                   const std::array<double, 12>& factores) {
  libro.IrACelda(1, 1);
  libro.EscribirLinea(std::string("Curva de carga [W]"));
  libro.EscribirCelda(std::string("Hora: "));  // the blank after the colon is intended
  // Hours 0 to 22 go in B2 to X2. Hour 23 ends the row in Y2 and moves the cursor to column A of
  // the next row, which is why the last item of each row is written apart.
  for (std::int32_t hora = 0; hora < 23; ++hora) libro.EscribirCelda(hora);
  libro.EscribirLinea(std::int32_t{23});
  libro.EscribirCelda(std::string("P[W]"));
  for (std::size_t hora = 0; hora < 23; ++hora) libro.EscribirCelda(curva[hora]);
  libro.EscribirLinea(curva[23]);
  // Leaves row 4 blank, so the factors' title lands in row 5, the month names in row 6 and the
  // factors in row 7, where LeerNumerosDeCarga looks for them.
  libro.NuevaFila();
  libro.EscribirLinea(std::string("Factores estacionales."));
  libro.EscribirCelda(std::string("mes:"));
  for (std::size_t mes = 0; mes < 11; ++mes) libro.EscribirCelda(std::string(Meses[mes]));
  libro.EscribirLinea(std::string(Meses[11]));
  libro.EscribirCelda(std::string("factor:"));
  for (std::size_t mes = 0; mes < 11; ++mes) libro.EscribirCelda(factores[mes]);
  libro.EscribirLinea(factores[11]);
  // Column Y, the last hour, keeps the application's default width.
  libro.FijarRango(1, 1, 10, 24);
  libro.AnchoDeColumnas(5);
  libro.Mostrar();
}

std::string LeerCabeceraDeCarga(TExcelFile& libro) {
  // A1:X10 is the range the export narrowed; reading needs no range.
  libro.IrACelda(1, 1);
  libro.FijarRango(1, 1, 10, 24);
  libro.IrACelda(3, 1);
  return TextoDeCelda(libro.LeerCelda());
}

CargaDeExcel LeerNumerosDeCarga(TExcelFile& libro) {
  CargaDeExcel carga;
  // Starts at B3, and each LeerCelda moves one column right, so 24 reads cover B3 to Y3. The name
  // is taken before the read so that an error names the cell that failed.
  libro.IrACelda(3, 2);
  for (std::size_t hora = 0; hora < 24; ++hora) {
    const auto nombre = TExcelFile::NombreCelda(libro.Fila(), libro.Columna());
    carga.curva[hora] = NumeroDeCelda(libro.LeerCelda(), nombre);
  }
  // Row 7 from column A: the label is read only to step past it, so B7 to M7 give January to
  // December.
  libro.IrACelda(7, 1);
  libro.LeerCelda();  // "factor:", not checked
  for (std::size_t mes = 0; mes < 12; ++mes) {
    const auto nombre = TExcelFile::NombreCelda(libro.Fila(), libro.Columna());
    carga.factores[mes] = NumeroDeCelda(libro.LeerCelda(), nombre);
  }
  return carga;
}

CargaDeExcel ImportarCargaDeExcel(std::unique_ptr<TExcelFile>& ArchivoExcel) {
  if (!ArchivoExcel) throw ErrorHoja("No hay un libro exportado que importar.");
  std::string cabecera;
  try {
    cabecera = LeerCabeceraDeCarga(*ArchivoExcel);
  } catch (const ErrorLibroPerdido&) {
    // Nothing to correct and import again: the workbook goes, and the
    // dialog offers export again.
    CerrarLibro(ArchivoExcel);
    throw;
  }
  // Any other header, including an empty A3 (read as ""), means the sheet is not this layout, so
  // nothing more is read.
  if (cabecera != "P[W]") {
    CerrarLibro(ArchivoExcel);
    throw ErrorHoja(
        "Error al importar, esperaba que la línea 3 comenzara con P[W] y comienza con: " +
        cabecera);
  }
  // A cell that is not a number throws from here with the workbook still open, so the user can
  // correct the cell and import again.
  const CargaDeExcel carga = LeerNumerosDeCarga(*ArchivoExcel);
  CerrarLibro(ArchivoExcel);
  return carga;
}

std::string TextoDelErrorDeImportacion(const std::exception& error) {
  if (dynamic_cast<const ErrorLibroPerdido*>(&error)) return error.what();
  const auto* const deHoja = dynamic_cast<const ErrorHoja*>(&error);
  // Example: ErrorHoja("x") with the default context gives "x :::0", two line breaks and the
  // advice. An exception that is not an ErrorHoja also shows 0.
  const std::int32_t contexto = deHoja ? deHoja->ContextoDeAyuda() : 0;
  return std::string(error.what()) + " :::" + std::to_string(contexto) + "\n\n" +
         ConsejoDeImportacion;
}

std::string TextoDeCelda(const ValorCelda& valor) {
  if (const auto* texto = std::get_if<std::string>(&valor)) return *texto;
  if (const auto* entero = std::get_if<std::int32_t>(&valor)) return std::to_string(*entero);
  if (const auto* real = std::get_if<double>(&valor)) return TextoDeValor(*real);
  return {};
}

double NumeroDeCelda(const ValorCelda& valor, const std::string& nombreCelda) {
  if (std::holds_alternative<std::monostate>(valor)) return 0.0;
  if (const auto* real = std::get_if<double>(&valor)) return *real;
  if (const auto* entero = std::get_if<std::int32_t>(&valor)) return *entero;
  const std::string& texto = std::get<std::string>(valor);
  std::string_view numero(texto);
  while (!numero.empty() && numero.front() == ' ') numero.remove_prefix(1);
  while (!numero.empty() && numero.back() == ' ') numero.remove_suffix(1);
  // from_chars refuses a leading '+', so one is dropped after the blanks are trimmed: " +12.5 "
  // reads as 12.5. A comma decimal such as "12,5" stops the parse at the comma and fails the end
  // check.
  if (!numero.empty() && numero.front() == '+') numero.remove_prefix(1);
  double resultado = 0;
  const auto [fin, error] =
      std::from_chars(numero.data(), numero.data() + numero.size(), resultado);
  // Also refuses an all-blank text, and values that from_chars accepts but the curve cannot use,
  // such as "inf" or "nan".
  if (numero.empty() || error != std::errc() || fin != numero.data() + numero.size() ||
      !std::isfinite(resultado)) {
    throw ErrorHoja("La celda " + nombreCelda + " no contiene un número: \"" + texto + "\".",
                    ClaseDeError::Conversion);
  }
  return resultado;
}

}  // namespace albor
