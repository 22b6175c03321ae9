/*
 * Tests the workbook type and the load import and export with no spreadsheet application running:
 * cell names, the read and write cursor, the exported layout, the private folder, and every import
 * outcome. LibroExportado gives a workbook whose file exists on disk, and EditarYGuardar changes
 * that file in place of a user. The import tests pass the workbook's owning pointer by reference
 * and check which outcomes reset it and remove its folder (success, a wrong A3 header) and which
 * leave it open for the user to correct (a bad number, a missing sheet or file, a file that is not
 * a workbook).
 */
#include <gtest/gtest.h>

#include <tuple>

#include "ayudas.h"
#include "comun/errores.h"
#include "spreadsheet/cargaexcel.h"

namespace albor {
namespace {

using pruebas::CargaDePrueba;
using pruebas::GuardarComoElUsuario;

// A workbook of loads exported but shown in no application: the file is
// there to be "saved by the user" by the test.
std::unique_ptr<TExcelFile> LibroExportado(const CargaDeExcel& carga) {
  auto libro = std::make_unique<TExcelFile>("carga", false, true, false);
  ExportarCarga(*libro, carga.curva, carga.factores);
  return libro;
}

// The user changes cells and saves: the cells are written into the file,
// which is then replaced as an application replaces it.
void EditarYGuardar(TExcelFile& libro, std::int32_t fila, std::int32_t columna,
                    const ValorCelda& valor) {
  // Reads the whole saved workbook into memory, changes the one cell on sheet "carga", and writes
  // the result to the path GuardarComoElUsuario hands over, inside the workbook's own folder.
  auto copia = LeerLibroXlsx(libro.Archivo());
  copia.Buscar("carga")->FijarCelda(fila, columna, valor);
  GuardarComoElUsuario(libro.Archivo(), [&](const std::filesystem::path& nuevo) {
    EscribirLibroXlsx(copia, nuevo, libro.Carpeta());
  });
}

// Each tuple is row, column, expected name; for example column 24 is the 24th letter, X, so (10,
// 24) gives "X10". Row 1048576 checks that large row numbers are written out in full.
TEST(NombresDeCeldas, LetraDeColumnaYFila) {
  // (row, column) → name; columns run from A (1) to Z (26).
  const std::tuple<int, int, const char*> casos[] = {
      {1, 1, "A1"}, {3, 2, "B3"}, {10, 24, "X10"}, {7, 26, "Z7"}, {1048576, 1, "A1048576"}};
  for (const auto& [f, c, nombre] : casos) EXPECT_EQ(TExcelFile::NombreCelda(f, c), nombre);
  EXPECT_EQ(TExcelFile::NombreRango(1, 1, 10, 24), "A1:X10");
}

// Columns 0 and 27 fall outside A to Z, and rows 0 and -3 fall below row 1; each must throw with
// the Rango class, and ADD_FAILURE reports any case that returns instead.
TEST(NombresDeCeldas, FueraDeLasLetrasEsUnErrorDeRango) {
  for (const auto& [f, c] : {std::pair{1, 0}, {1, 27}, {0, 1}, {-3, 2}}) {
    try {
      TExcelFile::NombreCelda(f, c);
      ADD_FAILURE() << f << "," << c;
    } catch (const ErrorHoja& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
    }
  }
}

// The cursor moves after each call: EscribirLinea writes at the cursor and then goes to column 1
// of the next row, while EscribirCelda and LeerCelda both move one column to the right.
TEST(Cursor, EscribirLineaPasaALaFilaSiguienteYEscribirCeldaALaColumnaSiguiente) {
  TExcelFile libro("carga", false, true, false);
  libro.IrACelda(1, 1);
  libro.EscribirLinea(std::string("x"));
  EXPECT_EQ(libro.Fila(), 2);
  EXPECT_EQ(libro.Columna(), 1);
  libro.EscribirCelda(2.5);
  EXPECT_EQ(libro.Fila(), 2);
  EXPECT_EQ(libro.Columna(), 2);

  libro.IrACelda(1, 1);
  EXPECT_EQ(libro.LeerCelda(), ValorCelda(std::string("x")));
  EXPECT_EQ(libro.Columna(), 2);
  EXPECT_EQ(libro.LeerCelda(), ValorCelda());  // B1 was never written
  libro.IrACelda(2, 1);
  EXPECT_EQ(libro.LeerCelda(), ValorCelda(2.5));
  libro.NuevaFila();
  EXPECT_EQ(libro.Fila(), 3);
  EXPECT_EQ(libro.Columna(), 1);
}

// Writing in the last column is allowed and moves the cursor one column past it, so the second
// write fails at column 16385. Row 0 fails on read, and NuevaFila from the largest int32 row
// throws Desborde instead of wrapping to a negative row.
TEST(Cursor, UnaCeldaFueraDeLaHojaNoSeLeeNiSeEscribe) {
  TExcelFile libro("carga", false, true, false);
  libro.IrACelda(1, MaximaColumnaDeHoja);
  libro.EscribirCelda(1.0);
  EXPECT_FALLA(ErrorHoja, "La celda de la fila 1 y la columna 16385 está fuera de la hoja.",
               libro.EscribirCelda(2.0));
  libro.IrACelda(0, 1);
  EXPECT_FALLA(ErrorHoja, "La celda de la fila 0 y la columna 1 está fuera de la hoja.",
               libro.LeerCelda());
  libro.IrACelda(std::numeric_limits<std::int32_t>::max(), 1);
  try {
    libro.NuevaFila();
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::Desborde);
  }
}

// AnchoDeColumnas needs a range from FijarRango first, then checks the width against 0 to 255. An
// unknown sheet name throws, while "CARGA" selects "carga" and the cursor then reads row 1.
TEST(Cursor, AnchoDeColumnasPideUnRangoYLaHojaPedidaDebeExistir) {
  TExcelFile libro("carga", false, true, false);
  EXPECT_FALLA(ErrorHoja, "AnchoDeColumnas: no hay un rango fijado.", libro.AnchoDeColumnas(5));
  libro.FijarRango(1, 1, 10, 24);
  EXPECT_FALLA(ErrorHoja, "AnchoDeColumnas: el ancho -1 está fuera del intervalo 0 a 255.",
               libro.AnchoDeColumnas(-1));
  try {
    libro.UsarHoja("otra");
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_STREQ(e.what(), "El libro no tiene la hoja \"otra\".");
  }
  libro.UsarHoja("CARGA");  // names compare without regard to case
  EXPECT_EQ(libro.Fila(), 1);
}

// Checks the exported sheet cell by cell: hours 0 to 23 in row 2 and the curve in row 3 from
// column B, the month names in row 6 and the factors in row 7.
TEST(Exportar, ElLibroTieneLaDisposicionDeLaHojaCarga) {
  const CargaDeExcel carga = CargaDePrueba();
  const auto libro = LibroExportado(carga);
  ASSERT_TRUE(std::filesystem::exists(libro->Archivo()));
  EXPECT_EQ(libro->Archivo().filename(), "carga.xlsx");

  const LibroDeCalculo leido = LeerLibroXlsx(libro->Archivo());
  ASSERT_EQ(leido.hojas.size(), 1u);
  const HojaDeLibro& hoja = leido.hojas[0];
  EXPECT_EQ(hoja.nombre, "carga");
  const auto texto = [&](int f, int c) { return std::get<std::string>(hoja.Celda(f, c)); };
  const auto numero = [&](int f, int c) { return std::get<double>(hoja.Celda(f, c)); };
  EXPECT_EQ(texto(1, 1), "Curva de carga [W]");
  EXPECT_EQ(texto(2, 1), "Hora: ");
  EXPECT_EQ(texto(3, 1), "P[W]");
  EXPECT_EQ(texto(5, 1), "Factores estacionales.");
  EXPECT_EQ(texto(6, 1), "mes:");
  EXPECT_EQ(texto(7, 1), "factor:");
  for (int hora = 0; hora < 24; ++hora) {
    EXPECT_EQ(numero(2, hora + 2), hora);
    EXPECT_EQ(numero(3, hora + 2), carga.curva[static_cast<std::size_t>(hora)]);
  }
  const char* const meses[] = {"Enero",     "Febrero", "Marzo",     "Abril",
                               "Mayo",      "Junio",   "Julio",     "Agosto",
                               "Setiembre", "Octubre", "Noviembre", "Diciembre"};
  for (int mes = 0; mes < 12; ++mes) {
    EXPECT_EQ(texto(6, mes + 2), meses[mes]);
    EXPECT_EQ(numero(7, mes + 2), carga.factores[static_cast<std::size_t>(mes)]);
  }
  // Nothing else: row 4 empty, no cell beyond Y2/Y3 and M6/M7.
  // 1 + 1 + 24 + 1 + 24 + 1 + 1 + 12 + 1 + 12 cells.
  EXPECT_EQ(hoja.celdas.size(), 78u);
  // A to X narrowed alike (the file adds the cell padding to the 5
  // characters), Y left at the default width.
  for (int c = 1; c <= 24; ++c) {
    // Each column from A to X must carry an explicit width of at least 5 and below 6.
    ASSERT_TRUE(hoja.anchos.De(c).has_value()) << c;
    EXPECT_GE(*hoja.anchos.De(c), 5.0);
    EXPECT_LT(*hoja.anchos.De(c), 6.0);
  }
  EXPECT_FALSE(hoja.anchos.De(25).has_value());
}

// The folder must be owned by the effective user with permission bits 0700, and a second workbook
// must get a different folder.
TEST(Exportar, LaCarpetaEsPrivadaYSeBorraAlCerrar) {
  auto libro = LibroExportado(CargaDePrueba());
  const auto carpeta = libro->Carpeta();
  struct stat estado;
  ASSERT_EQ(stat(carpeta.c_str(), &estado), 0);
  EXPECT_EQ(estado.st_mode & 0777, 0700u);
  EXPECT_EQ(estado.st_uid, geteuid());
  // Two workbooks never share a folder.
  TExcelFile otro("carga", false, true, false);
  EXPECT_NE(otro.Carpeta(), carpeta);
  // Cerrar removes the folder; any later read throws "El libro ya fue cerrado.", and a repeated
  // Cerrar must not throw.
  libro->Cerrar();
  EXPECT_FALSE(std::filesystem::exists(carpeta));
  EXPECT_FALLA(ErrorHoja, "El libro ya fue cerrado.", libro->LeerCelda());
  libro->Cerrar();  // a second close does nothing
}

// A successful import resets the caller's pointer and removes the workbook's folder.
TEST(Importar, ExportarEImportarDevuelveLosMismosValores) {
  const CargaDeExcel carga = CargaDePrueba();
  auto ArchivoExcel = LibroExportado(carga);
  const auto carpeta = ArchivoExcel->Carpeta();
  const CargaDeExcel importada = ImportarCargaDeExcel(ArchivoExcel);
  EXPECT_EQ(importada.curva, carga.curva);
  EXPECT_EQ(importada.factores, carga.factores);
  EXPECT_EQ(ArchivoExcel, nullptr);
  EXPECT_FALSE(std::filesystem::exists(carpeta));
}

// Column 2 (B) is hour 0, column 25 (Y) is hour 23, and column 13 (M) is December, factor index
// 11. The text " 12.5 " still imports as 12.5, so spaces around a number are accepted.
TEST(Importar, LeeLoQueElUsuarioGuardo) {
  CargaDeExcel carga = CargaDePrueba();
  carga.curva[5] = 1234.5678;
  carga.factores[6] = 0.85;
  auto ArchivoExcel = LibroExportado(carga);
  EditarYGuardar(*ArchivoExcel, 3, 2, 250.25);                  // hour 0
  EditarYGuardar(*ArchivoExcel, 3, 25, std::string(" 12.5 "));  // hour 23, typed as text
  EditarYGuardar(*ArchivoExcel, 7, 13, ValorCelda());           // December emptied
  const CargaDeExcel importada = ImportarCargaDeExcel(ArchivoExcel);
  CargaDeExcel esperada = carga;
  esperada.curva[0] = 250.25;
  esperada.curva[23] = 12.5;
  esperada.factores[11] = 0;  // an empty cell reads as 0
  EXPECT_EQ(importada.curva, esperada.curva);
  EXPECT_EQ(importada.factores, esperada.factores);
}

TEST(Importar, UnaCabeceraDistintaDePWCierraElLibroConSuMensaje) {
  // What A3 holds → the text the message ends with.
  const std::pair<ValorCelda, std::string> casos[] = {{std::string("p[w]"), "p[w]"},
                                                      {ValorCelda(), ""},
                                                      {3.0, "3"},
                                                      {std::string("P[W] "), "P[W] "}};
  for (const auto& [cabecera, texto] : casos) {
    auto ArchivoExcel = LibroExportado(CargaDePrueba());
    const auto carpeta = ArchivoExcel->Carpeta();
    EditarYGuardar(*ArchivoExcel, 3, 1, cabecera);
    try {
      ImportarCargaDeExcel(ArchivoExcel);
      ADD_FAILURE() << texto;
    } catch (const ErrorHoja& e) {
      EXPECT_EQ(
          std::string(e.what()),
          "Error al importar, esperaba que la línea 3 comenzara con P[W] y comienza con: " + texto);
    }
    // Back to the export state: the workbook is closed and gone.
    EXPECT_EQ(ArchivoExcel, nullptr);
    EXPECT_FALSE(std::filesystem::exists(carpeta));
  }
}

// "1,5" uses a decimal comma and is rejected with the Conversion class. The workbook stays open,
// so saving C3 as 1.5 (hour 1, index 1) and importing again succeeds and closes it.
TEST(Importar, UnaCeldaQueNoEsNumeroDejaElLibroAbiertoParaCorregirla) {
  auto ArchivoExcel = LibroExportado(CargaDePrueba());
  EditarYGuardar(*ArchivoExcel, 3, 3, std::string("1,5"));
  try {
    ImportarCargaDeExcel(ArchivoExcel);
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_STREQ(e.what(), "La celda C3 no contiene un número: \"1,5\".");
    EXPECT_EQ(e.Clase(), ClaseDeError::Conversion);
  }
  ASSERT_NE(ArchivoExcel, nullptr);
  EditarYGuardar(*ArchivoExcel, 3, 3, 1.5);
  EXPECT_EQ(ImportarCargaDeExcel(ArchivoExcel).curva[1], 1.5);
  EXPECT_EQ(ArchivoExcel, nullptr);
}

// With sheet "carga" renamed the import throws but keeps the workbook, so the user can rename the
// sheet back and import again.
TEST(Importar, SinLaHojaCargaLoDiceYQuedaAbierto) {
  auto ArchivoExcel = LibroExportado(CargaDePrueba());
  LibroDeCalculo renombrado = LeerLibroXlsx(ArchivoExcel->Archivo());
  renombrado.hojas[0].nombre = "Hoja1";
  GuardarComoElUsuario(ArchivoExcel->Archivo(), [&](const std::filesystem::path& nuevo) {
    EscribirLibroXlsx(renombrado, nuevo, ArchivoExcel->Carpeta());
  });
  try {
    ImportarCargaDeExcel(ArchivoExcel);
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_STREQ(e.what(),
                 "El libro no tiene la hoja \"carga\": no la borre ni le cambie el nombre en la "
                 "aplicación de planillas.");
  }
  EXPECT_NE(ArchivoExcel, nullptr);
}

// The message names the full path the file is expected at, and the workbook stays open for the
// user to save it there.
TEST(Importar, ElArchivoBorradoSeReclama) {
  auto ArchivoExcel = LibroExportado(CargaDePrueba());
  std::filesystem::remove(ArchivoExcel->Archivo());
  try {
    ImportarCargaDeExcel(ArchivoExcel);
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_EQ(std::string(e.what()),
              "No se encuentra el libro " + ArchivoExcel->Archivo().string() +
                  ": guárdelo en la aplicación de planillas con ese nombre y en formato Excel "
                  "(.xlsx).");
  }
  EXPECT_NE(ArchivoExcel, nullptr);
}

// A text file under the workbook's name fails as EntradaSalida, with a message that starts with
// the path and the zip reading error. Saving a real workbook over it with B3 set to 5 then imports
// as curva[0] = 5.
TEST(Importar, UnArchivoQueNoEsUnLibroSeRechazaYSePuedeVolverAGuardar) {
  // The user saved the sheet as text under the workbook's name.
  auto ArchivoExcel = LibroExportado(CargaDePrueba());
  LibroDeCalculo bueno = LeerLibroXlsx(ArchivoExcel->Archivo());
  GuardarComoElUsuario(ArchivoExcel->Archivo(), [](const std::filesystem::path& nuevo) {
    std::ofstream(nuevo) << "Curva de carga [W]\nHora: ;0;1;2\nP[W];0;0;0\n";
  });
  try {
    ImportarCargaDeExcel(ArchivoExcel);
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::EntradaSalida);
    EXPECT_TRUE(std::string(e.what()).starts_with(
        "El archivo " + ArchivoExcel->Archivo().string() +
        " no es un libro de Excel (.xlsx) válido: no es un archivo zip legible ("))
        << e.what();
  }
  ASSERT_NE(ArchivoExcel, nullptr);
  bueno.hojas[0].FijarCelda(3, 2, 5.0);
  GuardarComoElUsuario(ArchivoExcel->Archivo(), [&](const std::filesystem::path& nuevo) {
    EscribirLibroXlsx(bueno, nuevo, ArchivoExcel->Carpeta());
  });
  EXPECT_EQ(ImportarCargaDeExcel(ArchivoExcel).curva[0], 5.0);
}

// An empty pointer is refused with its own message, before any file is touched.
TEST(Importar, SinLibroExportadoNoHayNadaQueImportar) {
  std::unique_ptr<TExcelFile> ArchivoExcel;
  EXPECT_FALLA(ErrorHoja, "No hay un libro exportado que importar.",
               ImportarCargaDeExcel(ArchivoExcel));
}

// The text is the message, then " :::" and the help number (0 when none is given, or when the
// exception is not an ErrorHoja), then a blank line and the advice about leaving cell edit mode.
// ErrorLibroPerdido yields its message alone.
TEST(GuardaDeImportacion, MensajeNumeroDeAyudaYConsejo) {
  const std::string consejo =
      "Fíjese si no está editando una celda en la aplicación de planillas. Si es así, presione "
      "ENTER allí para salir del modo edición de la celda.";
  EXPECT_EQ(TextoDelErrorDeImportacion(ErrorHoja("Falló", ClaseDeError::General, 1234)),
            "Falló :::1234\n\n" + consejo);
  EXPECT_EQ(TextoDelErrorDeImportacion(ErrorHoja("Sin tema")), "Sin tema :::0\n\n" + consejo);
  EXPECT_EQ(TextoDelErrorDeImportacion(std::runtime_error("otro")), "otro :::0\n\n" + consejo);
  // A workbook gone with its application: no cell to leave, no advice.
  EXPECT_EQ(TextoDelErrorDeImportacion(ErrorLibroPerdido("Exporte de nuevo.")),
            "Exporte de nuevo.");
}

// An empty cell reads as 0, an int32 is widened, and a string is parsed in full, so "-2.5e1" gives
// -25. An empty string, letters, a decimal comma, "inf", "nan" and trailing characters such as
// "3x" are each rejected.
TEST(Celdas, NumeroYTextoDeUnaCelda) {
  EXPECT_EQ(NumeroDeCelda(ValorCelda(), "B3"), 0.0);
  EXPECT_EQ(NumeroDeCelda(std::int32_t{7}, "B3"), 7.0);
  EXPECT_EQ(NumeroDeCelda(std::string("-2.5e1"), "B3"), -25.0);
  for (const char* malo : {"", "abc", "1,5", "inf", "nan", "3x"}) {
    EXPECT_FALLA(ErrorHoja, "La celda B3 no contiene un número: \"" + std::string(malo) + "\".",
                 NumeroDeCelda(std::string(malo), "B3"))
        << malo;
  }
  // Numbers are written in their shortest form, so 0.1 gives "0.1", and an empty cell gives an
  // empty string.
  EXPECT_EQ(TextoDeCelda(0.1), "0.1");
  EXPECT_EQ(TextoDeCelda(std::int32_t{-4}), "-4");
  EXPECT_EQ(TextoDeCelda(ValorCelda()), "");
}

}  // namespace
}  // namespace albor
