#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ayudas.h"
#include "comun/errores.h"
#include "comun/hijos.h"
#include "spreadsheet/libro.h"

namespace albor {
namespace {

using pruebas::CrearZip;
using pruebas::PartesDeLibro;

class LectorXlsx : public ::testing::Test {
 protected:
  std::filesystem::path Archivo(const std::map<std::string, std::string>& partes) {
    CrearZip(archivo_, partes);
    return archivo_;
  }

  // The reader's refusal of the file, or "" when it read it.
  std::string Rechazo(const std::map<std::string, std::string>& partes,
                      const LimitesDeLectura& limites = {}) {
    try {
      LeerLibroXlsx(Archivo(partes), limites);
      return "";
    } catch (const ErrorHoja& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::EntradaSalida);
      return e.what();
    }
  }

  std::string Malformado(const std::string& causa) const {
    return "El archivo " + archivo_.string() + " no es un libro de Excel (.xlsx) válido: " + causa +
           ".";
  }

  CarpetaPrivada carpeta_;
  std::filesystem::path archivo_ = carpeta_.Camino() / "libro.xlsx";
};

TEST_F(LectorXlsx, TextosCompartidosEnLineaNumerosYCeldasVacias) {
  const std::string compartidos =
      "<si><t>P[W]</t></si>"
      // Rich text: the runs' texts joined; the phonetic guide is no text.
      "<si><r><rPr><b/></rPr><t>Curva </t></r><r><t xml:space=\"preserve\">de carga</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>ignorado</t></rPh></si>";
  const std::string datos =
      R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)"
      R"(<row r="3"><c r="A3" t="s"><v>0</v></c><c r="B3"><v>1.5E2</v></c>)"
      R"(<c r="C3" s="1"/><c t="n"><v> -0.25 </v></c><c r="F3" t="inlineStr"><is><t>12&amp;3</t></is></c></row>)"
      R"(<row><c t="str"><f>A1&amp;""</f><v>fórmula</v></c><c t="b"><v>1</v></c><c t="e"><v>#DIV/0!</v></c></row>)";
  const LibroDeCalculo libro = LeerLibroXlsx(Archivo(PartesDeLibro("carga", datos, compartidos)));
  ASSERT_EQ(libro.hojas.size(), 1u);
  const HojaDeLibro& hoja = libro.hojas[0];
  EXPECT_EQ(hoja.nombre, "carga");
  EXPECT_EQ(hoja.Celda(1, 1), ValorCelda(std::string("Curva de carga")));
  EXPECT_EQ(hoja.Celda(3, 1), ValorCelda(std::string("P[W]")));
  EXPECT_EQ(hoja.Celda(3, 2), ValorCelda(150.0));
  EXPECT_EQ(hoja.Celda(3, 3), ValorCelda());       // styled but empty
  EXPECT_EQ(hoja.Celda(3, 4), ValorCelda(-0.25));  // no reference: the next column
  EXPECT_EQ(hoja.Celda(3, 6), ValorCelda(std::string("12&3")));
  // A row without a number follows the previous one.
  EXPECT_EQ(hoja.Celda(4, 1), ValorCelda(std::string("fórmula")));
  EXPECT_EQ(hoja.Celda(4, 2), ValorCelda(1.0));
  EXPECT_EQ(hoja.Celda(4, 3), ValorCelda(std::string("#DIV/0!")));
  EXPECT_EQ(hoja.celdas.size(), 8u);
}

TEST_F(LectorXlsx, LibrosMalFormadosSeRechazanDiciendoPorQue) {
  auto partes = [](auto cambiar) {
    auto p = PartesDeLibro("carga", R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    cambiar(p);
    return p;
  };
  using Partes = std::map<std::string, std::string>;
  // Each case: what is wrong with the archive → the cause the message gives.
  const std::pair<Partes, std::string> casos[] = {
      {partes([](Partes& p) { p.erase("xl/workbook.xml"); }), "falta la parte xl/workbook.xml"},
      {partes([](Partes& p) { p.erase("xl/worksheets/hoja1.xml"); }),
       "falta la parte xl/worksheets/hoja1.xml"},
      {PartesDeLibro("carga", R"(<row r="1"><c r="A0"><v>1</v></c></row>)"),
       "hoja \"carga\": referencia de celda \"A0\""},
      {PartesDeLibro("carga", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"),
       "hoja \"carga\": referencia de celda \"XFE1\""},
      {PartesDeLibro("carga", R"(<row r="1"><c r="A1"><v>1,5</v></c></row>)"),
       "hoja \"carga\": número \"1,5\""},
      {PartesDeLibro("carga", R"(<row r="1"><c r="A1" t="s"><v>3</v></c></row>)",
                     "<si><t>a</t></si>"),
       "hoja \"carga\": índice de texto compartido 3 fuera de la tabla"},
      {PartesDeLibro("carga", R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)",
                     "<si><t>a</t></si>"),
       "hoja \"carga\": índice de texto compartido \"-1\""},
      {PartesDeLibro("carga", R"(<row r="1"><c r="A1" t="q"><v>1</v></c></row>)"),
       "hoja \"carga\": tipo de celda \"q\""},
      {PartesDeLibro("carga", R"(<row r="1"><c r="A1"><v>1</v></row>)"),
       "XML incorrecto en xl/worksheets/hoja1.xml, línea 1: mismatched tag"},
  };
  for (const auto& [p, causa] : casos) EXPECT_EQ(Rechazo(p), Malformado(causa)) << causa;
}

TEST_F(LectorXlsx, UnArchivoQueNoEsZipSeRechaza) {
  { std::ofstream(archivo_) << "P[W];1;2;3\n"; }
  try {
    LeerLibroXlsx(archivo_);
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    const std::string inicio = "El archivo " + archivo_.string() +
                               " no es un libro de Excel (.xlsx) válido: no es un archivo zip "
                               "legible (";
    EXPECT_TRUE(std::string(e.what()).starts_with(inicio)) << e.what();
  }
  EXPECT_FALLA(ErrorHoja,
               "No se puede leer el libro " + (carpeta_.Camino() / "no-existe.xlsx").string() +
                   ": no existe",
               LeerLibroXlsx(carpeta_.Camino() / "no-existe.xlsx"));
}

TEST_F(LectorXlsx, NingunaDeclaracionDeTipoNiEntidadSeAdmite) {
  // Expanding entities ("billion laughs") and an external entity that would
  // read a file of the system: both stop at the document type declaration.
  const std::string risas =
      R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "jajajajaja"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>)"
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheets><sheet name="&b;" id="rId7"/></sheets></workbook>)";
  const std::string externa =
      R"(<?xml version="1.0"?><!DOCTYPE w SYSTEM "file:///etc/passwd">)"
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)";
  for (const auto& libroXml : {risas, externa}) {
    auto partes = PartesDeLibro("carga", "");
    partes["xl/workbook.xml"] = libroXml;
    EXPECT_EQ(Rechazo(partes),
              Malformado("xl/workbook.xml declara un tipo de documento (DTD), que no se admite"));
  }
}

TEST_F(LectorXlsx, LosArchivosDemasiadoGrandesSeRechazanAntesDeLeerlos) {
  // A sheet of 2 MiB of blanks: a few kilobytes compressed.
  const std::string relleno(2u << 20, ' ');
  const auto partes =
      PartesDeLibro("carga", relleno + R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
  ASSERT_EQ(Rechazo(partes), "");
  const auto excesivo = [&](const std::string& que, std::uint64_t limite) {
    return "El archivo " + archivo_.string() + " es demasiado grande para leerlo: " + que +
           " supera el límite de " + std::to_string(limite) + ".";
  };
  LimitesDeLectura limites;
  limites.tamanioDeEntrada = 1u << 20;
  const auto tamanio =
      2u * 1024 * 1024 + partes.at("xl/worksheets/hoja1.xml").size() - relleno.size();
  EXPECT_EQ(Rechazo(partes, limites),
            excesivo("la entrada xl/worksheets/hoja1.xml (" + std::to_string(tamanio) + " bytes)",
                     1u << 20));
  limites = {};
  limites.tamanioTotal = 1u << 20;
  EXPECT_EQ(Rechazo(partes, limites), excesivo("el contenido descomprimido", 1u << 20));
  limites = {};
  limites.entradasDelArchivo = 4;
  EXPECT_EQ(Rechazo(partes, limites), excesivo("la cantidad de entradas (5)", 4));
  limites = {};
  limites.tamanioDelArchivo = 100;
  const auto bytes = std::filesystem::file_size(archivo_);
  EXPECT_EQ(Rechazo(partes, limites),
            excesivo("el archivo (" + std::to_string(bytes) + " bytes)", 100));
  limites = {};
  limites.celdas = 2;
  EXPECT_EQ(
      Rechazo(PartesDeLibro("carga", R"(<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c></row>)"),
              limites),
      excesivo("la cantidad de celdas", 2));
}

TEST_F(LectorXlsx, UnaBombaZipNoPasaDeLosLimitesPorOmision) {
  // 80 MiB of blanks inflate from about 80 KiB: more than one entry may
  // hold, refused from the archive's directory before inflating a byte.
  const std::string relleno(80u << 20, ' ');
  auto partes = PartesDeLibro("carga", "");
  partes["xl/worksheets/hoja1.xml"].insert(partes["xl/worksheets/hoja1.xml"].size() - 30, relleno);
  CrearZip(archivo_, partes);
  EXPECT_LT(std::filesystem::file_size(archivo_), 1u << 20);
  try {
    LeerLibroXlsx(archivo_);
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_NE(std::string(e.what()).find("es demasiado grande para leerlo: la entrada "
                                         "xl/worksheets/hoja1.xml"),
              std::string::npos)
        << e.what();
  }
}

// Two archives of a few kilobytes that once cost gigabytes or minutes, read
// in a child limited to 512 MB and 20 s of processor time (a child that
// runs over dies by SIGXCPU; either is far above what a sound reading
// takes).
TEST_F(LectorXlsx, LasBombasDeTextosCompartidosYDeColumnasSeLeenAcotadas) {
  constexpr std::size_t memoria = 512u << 20;
  constexpr int segundos = 20;
  // One text of 1 MiB, used by 2000 cells: 2 GB were it copied into each.
  std::string celdas = "<row>";
  for (int i = 0; i < 2000; ++i) celdas += R"(<c t="s"><v>0</v></c>)";
  celdas += "</row>";
  CrearZip(archivo_,
           PartesDeLibro("carga", celdas, "<si><t>" + std::string(1u << 20, 'x') + "</t></si>"));
  EXPECT_LT(std::filesystem::file_size(archivo_), 16u << 10);
  const std::string esperado = "El archivo " + archivo_.string() +
                               " es demasiado grande para leerlo: lo que el libro ocupa en memoria "
                               "supera el límite de " +
                               std::to_string(LimitesDeLectura{}.bytesEnMemoria) + ".";
  auto destino = pruebas::EnHijoConMemoriaLimitada(
      [&] {
        try {
          LeerLibroXlsx(archivo_);
        } catch (const ErrorHoja& e) {
          return e.what() == esperado ? 0 : 1;
        }
        return 2;
      },
      memoria, segundos);
  EXPECT_TRUE(destino.salio && destino.estado == 0) << destino.estado << " " << destino.senal;
  EXPECT_LT(destino.picoKiB, static_cast<long>(memoria / 1024));

  // 200000 widths of every column, then one of columns C to E: the ranges
  // A:B, C:E and F:XFD, whatever the count of columns each element names.
  std::string columnas;
  for (int i = 0; i < 200000; ++i) columnas += R"(<col min="1" max="16384" width="9"/>)";
  columnas += R"(<col min="3" max="5" width="2"/>)";
  CrearZip(archivo_, PartesDeLibro("carga", columnas));
  EXPECT_LT(std::filesystem::file_size(archivo_), 64u << 10);
  destino = pruebas::EnHijoConMemoriaLimitada(
      [&] {
        const auto tramos = LeerLibroXlsx(archivo_).hojas.at(0).anchos.Tramos();
        const bool bien = tramos.size() == 3 && tramos[0].primera == 1 && tramos[0].ultima == 2 &&
                          tramos[0].ancho == 9 && tramos[1].primera == 3 && tramos[1].ultima == 5 &&
                          tramos[1].ancho == 2 && tramos[2].primera == 6 &&
                          tramos[2].ultima == MaximaColumnaDeHoja && tramos[2].ancho == 9;
        return bien ? 0 : 1;
      },
      memoria, segundos);
  EXPECT_TRUE(destino.salio && destino.estado == 0) << destino.estado << " " << destino.senal;
}

// The shared-string table counts against the same memory limit as the
// cells; and 300000 sheets that all name the last of 300000 relationships
// are matched by id, not by a walk through every relationship for each
// sheet (9·10¹⁰ comparisons, far beyond the child's 20 s of processor time).
TEST_F(LectorXlsx, LaTablaDeTextosYLasRelacionesSeCuentanYSeIndexan) {
  std::string textos;
  for (int i = 0; i < 1000; ++i) textos += "<si><t>x</t></si>";
  LimitesDeLectura limites;
  limites.bytesEnMemoria = 16u << 10;
  EXPECT_EQ(Rechazo(PartesDeLibro("carga", "", textos), limites),
            "El archivo " + archivo_.string() +
                " es demasiado grande para leerlo: lo que el libro ocupa en memoria supera el "
                "límite de 16384.");

  auto partes = PartesDeLibro("carga", "");
  std::string hojas, relaciones;
  for (int i = 0; i < 300000; ++i) {
    hojas += R"(<sheet name="h" r:id="rZ"/>)";
    relaciones += "<Relationship Id=\"r" + std::to_string(i) +
                  R"(" Type="a/worksheet" Target="worksheets/hoja1.xml"/>)";
  }
  relaciones += R"(<Relationship Id="rZ" Type="a/chartsheet" Target="charts/c.xml"/>)";
  partes["xl/workbook.xml"] =
      std::string(R"(<workbook xmlns=")") + pruebas::EspacioPrincipal +
      R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)" +
      hojas + "</sheets></workbook>";
  partes["xl/_rels/workbook.xml.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
      relaciones + "</Relationships>";
  CrearZip(archivo_, partes);
  const auto destino = pruebas::EnHijoConMemoriaLimitada(
      [&] { return LeerLibroXlsx(archivo_).hojas.empty() ? 0 : 1; }, 512u << 20, 20);
  EXPECT_TRUE(destino.salio && destino.estado == 0) << destino.estado << " " << destino.senal;
}

// Widths over ranges that overlap: each new range cuts the ones it meets.
TEST(AnchosDeColumnas, LosTramosSeCortanDondeSeSuperponen) {
  AnchosDeColumnas anchos;
  anchos.Fijar(1, 10, 5);
  anchos.Fijar(4, 6, 7);
  anchos.Fijar(6, 12, 8);
  anchos.Fijar(2, 1, 3);  // empty: nothing changes
  std::vector<std::tuple<int, int, double>> tramos;
  for (const auto& t : anchos.Tramos()) tramos.emplace_back(t.primera, t.ultima, t.ancho);
  EXPECT_EQ(tramos, (std::vector<std::tuple<int, int, double>>{{1, 3, 5}, {4, 5, 7}, {6, 12, 8}}));
  EXPECT_EQ(anchos.De(5), 7);
  EXPECT_EQ(anchos.De(13), std::nullopt);
  anchos.Fijar(1, MaximaColumnaDeHoja, 1);
  ASSERT_EQ(anchos.Tramos().size(), 1u);
  EXPECT_FALLA(ErrorHoja, "Las columnas 0 a 3 están fuera del intervalo 1 a 16384.",
               anchos.Fijar(0, 3, 1));
  EXPECT_FALLA(ErrorHoja, "Las columnas 1 a 16385 están fuera del intervalo 1 a 16384.",
               anchos.Fijar(1, MaximaColumnaDeHoja + 1, 1));
}

TEST(ReferenciasDeCeldas, LetrasYNumeroDeFila) {
  std::int32_t f = 0, c = 0;
  ASSERT_TRUE(ReferenciaDeCelda("B3", f, c));
  EXPECT_EQ(f, 3);
  EXPECT_EQ(c, 2);
  ASSERT_TRUE(ReferenciaDeCelda("xfd1048576", f, c));
  EXPECT_EQ(f, MaximaFilaDeHoja);
  EXPECT_EQ(c, MaximaColumnaDeHoja);
  ASSERT_TRUE(ReferenciaDeCelda("AA10", f, c));
  EXPECT_EQ(c, 27);
  for (const char* mala : {"", "A", "3", "A0", "A1048577", "XFE1", "B-3", "B3 ", "$B$3"}) {
    EXPECT_FALSE(ReferenciaDeCelda(mala, f, c)) << mala;
  }
}

}  // namespace
}  // namespace albor
