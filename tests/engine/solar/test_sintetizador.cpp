// The CEGH model file: its grammar with the edge files, and the two deformer
// mappings.
#include <gtest/gtest.h>

#include "accesorios.h"
#include "comun/hijos.h"
#include "numeric/errores.h"
#include "solar/uDTSintetizador.h"
#include "stochastic/fddp.h"

namespace albor {
namespace {

using pruebas::CarpetaTemporal;

// The head of a one-series model with 5 points per deformer, up to the A/B
// rows included; `filaAB` is the single A/B row.
std::string CabeceraUnaSerie(const std::string& filaAB = "1\tKT\t\t0.330000\t\t0.943981\t\n") {
  return "Modelo de prueba\n"
         "NSeries\t1\n"
         "NDeformadores\t1\n"
         "NPuntos\t5\n"
         "NPasosPorCiclo\t7\n"
         "Serie\tKT\n"
         "Funcion deformante\n"
         "D1\tKT\t0.1\t0.2\t0.4\t0.6\t0.75\n"
         "Modelo lineal\n"
         "NEntradas\t1\n"
         "Matrices A y B\n"
         "Fila\tSerie\t\tA1\t\tB1\n"
         "-\t-\t\t-\t\t-\n" +
         filaAB;
}

class PruebaSintetizador : public ::testing::Test {
 protected:
  std::string Escribir(const std::string& texto) {
    const std::string ruta = carpeta / "ModeloKT.txt";
    pruebas::EscribirTexto(ruta, texto);
    return ruta;
  }
  // The message of the error the file raises, and its class.
  std::pair<std::string, ClaseDeError> Error(const std::string& texto) {
    try {
      TDTSintetizador s(Escribir(texto));
    } catch (const ErrorAlbor& e) {
      return {e.what(), e.Clase()};
    }
    return {"(sin error)", ClaseDeError::General};
  }

  CarpetaTemporal carpeta;
};

TEST_F(PruebaSintetizador, ModeloConSeccionDeReduccion) {
  const TDTSintetizador s(Escribir(CabeceraUnaSerie() + "NFilasReduccion\t1\n"
                                                        "R1\t2\tKT\t2\tx0\t0.6390\n"
                                                        "L1\t0.6390\t0.5\n"));
  EXPECT_EQ(s.NSeries, 1);
  EXPECT_EQ(s.NDeformadores, 1);
  EXPECT_EQ(s.NPuntos, 5);
  EXPECT_EQ(s.EnteroCabecera, 7);
  EXPECT_EQ(s.NombresSeries, std::vector<std::string>{"KT"});
  EXPECT_EQ(s.Deformadores[0][0], (TDAofNReal{0.1, 0.2, 0.4, 0.6, 0.75}));
  EXPECT_EQ(s.NEntradas, 1);
  EXPECT_EQ(s.MatrizA->Valor(1, 1), 0.33);
  EXPECT_EQ(s.MatrizB->Valor(1, 1), 0.943981);
  EXPECT_EQ(s.NFilasReduccion, 1);
  EXPECT_EQ(s.CantidadesFila, TDAofNInt{2});
  EXPECT_EQ(s.NombresFila, TDAofString{"KT"});
  EXPECT_EQ(s.MatrizR->Valor(1, 1), 2);
  EXPECT_EQ(s.ValoresIniciales, TDAofNReal{0.639});
  EXPECT_EQ(s.ListasFila[0], (TDAofNReal{0.639, 0.5}));
  EXPECT_EQ(s.MatrizRInv->Valor(1, 1), 0.5);  // 2 / 2²
}

// Two series and two inputs: A/B rows of tab fields, A[i, j] each followed
// by a tab, one separating field after the last A, then B.
// Windows line ends; blank lines where a non-empty line is looked for.
TEST_F(PruebaSintetizador, DosSeriesConFinDeLineaCRLF) {
  const TDTSintetizador s(
      Escribir("Modelo\r\nNSeries\t2\r\nNDeformadores\t2\r\nNPuntos\t3\r\nX\t0\r\n"
               "\r\n  \r\nSerie\tA\r\nfunciones\r\nD1\tA\t1\t2\t3\r\nD2\tA\t4\t5\t6\r\n"
               "Serie\tB\r\nfunciones\r\nD1\tB\t7\t8\t9\r\nD2\tB\t10\t11\t12\r\n"
               "\r\nModelo lineal\r\nNEntradas;2\r\nMatrices\r\nFila\r\n-\r\n"
               "1\tA\t\t0.5\t0.25\t\t1.5\t2.5\t\r\n"
               "2\tB\t\t-0.1\t0.9\t\t-1e-1\t3E0\t\r\n"
               "\r\n\r\nNFilasReduccion 2\r\n"
               "R1 1 A 1 0 x 0.7\r\nL1 0.7\r\n"
               "R2 0 B 0 2 x 0.2\r\nL2\r\n"));
  EXPECT_EQ(s.NombresSeries, (TDAofString{"A", "B"}));
  EXPECT_EQ(s.Deformadores[1][1], (TDAofNReal{10, 11, 12}));
  EXPECT_EQ(s.MatrizA->Valor(1, 1), 0.5);
  EXPECT_EQ(s.MatrizA->Valor(1, 2), 0.25);
  EXPECT_EQ(s.MatrizA->Valor(2, 1), -0.1);
  EXPECT_EQ(s.MatrizA->Valor(2, 2), 0.9);
  EXPECT_EQ(s.MatrizB->Valor(1, 1), 1.5);
  EXPECT_EQ(s.MatrizB->Valor(1, 2), 2.5);
  EXPECT_EQ(s.MatrizB->Valor(2, 1), -0.1);
  EXPECT_EQ(s.MatrizB->Valor(2, 2), 3);
  EXPECT_EQ(s.NFilasReduccion, 2);
  EXPECT_EQ(s.ValoresIniciales, (TDAofNReal{0.7, 0.2}));
  EXPECT_EQ(s.MatrizRInv->Valor(2, 2), 0.5);
  EXPECT_TRUE(s.ListasFila[1].empty());
}

// Without a reduction section: after the A/B rows either only empty lines
// (CR LF, or blanks) or a single further non-empty last line.
TEST_F(PruebaSintetizador, SinSeccionDeReduccion) {
  for (const std::string cola : {"\r\n \r\n\t\r\n", "fin", "\r\nNFilasReduccion\t1\n"}) {
    const TDTSintetizador s(Escribir(CabeceraUnaSerie() + cola));
    EXPECT_EQ(s.NFilasReduccion, 0);
    EXPECT_EQ(s.ValoresIniciales, TDAofNReal{0.0});
    EXPECT_EQ(s.MatrizR, nullptr);
  }
}

// Files that fail, with the text and class of their error.
TEST_F(PruebaSintetizador, ArchivosQueFallan) {
  struct Caso {
    std::string que;
    std::string texto;
    std::string mensaje;
    ClaseDeError clase;
  };
  const std::string lineaVacia =
      "Línea vacía o fin de archivo inesperado en '" + (carpeta / "ModeloKT.txt") + "'";
  // A value that is not a number is told with its file: a cut file leaves
  // an empty one.
  const std::string enElArchivo = " en '" + (carpeta / "ModeloKT.txt") + "'";
  const std::vector<Caso> casos{
      {"termina con la última fila A/B", CabeceraUnaSerie(), lineaVacia, ClaseDeError::Rango},
      {"línea en blanco LF en una línea obligatoria",
       CabeceraUnaSerie() + "\n\nNFilasReduccion\t0\n", lineaVacia, ClaseDeError::Rango},
      {"valor A sin tabulador después", CabeceraUnaSerie("1\tKT\t\t0.33\n") + "fin",
       "'' is not a valid floating point value" + enElArchivo, ClaseDeError::Conversion},
      {"entero no válido",
       [] {
         std::string t = CabeceraUnaSerie();
         t.replace(t.find("NPuntos\t5"), 9, "NPuntos\t5x");
         return t;
       }(),
       "'5x' is not a valid integer value" + enElArchivo, ClaseDeError::Conversion},
      {"real no válido",
       [] {
         std::string t = CabeceraUnaSerie();
         t.replace(t.find("0.943981"), 8, "0.9a");
         return t + "fin";
       }(),
       "'0.9a' is not a valid floating point value" + enElArchivo, ClaseDeError::Conversion},
      {"más filas de reducción que series", CabeceraUnaSerie() + "NFilasReduccion\t2\nR1\n",
       "TDTSintetizador: NFilasReduccion = 2 es mayor que NSeries", ClaseDeError::Rango},
  };
  for (const auto& c : casos) {
    const auto [mensaje, clase] = Error(c.texto);
    EXPECT_EQ(mensaje, c.mensaje) << c.que;
    EXPECT_EQ(clase, c.clase) << c.que;
  }
  // Commas separate tokens: "0,75" reads as 0 and 75, so the fifth point is
  // 0 and the 75 left over is ignored; with a comma earlier in the row too
  // few numbers are left for the last point.
  const std::string fila = "D1\tKT\t0.1\t0.2\t0.4\t0.6\t0.75";
  std::string t = CabeceraUnaSerie();
  t.replace(t.find(fila), fila.size(), "D1\tKT\t0.1\t0.2\t0.4\t0.6\t0,75");
  const TDTSintetizador s(Escribir(t + "fin"));
  EXPECT_EQ(s.Deformadores[0][0], (TDAofNReal{0.1, 0.2, 0.4, 0.6, 0}));
  t = CabeceraUnaSerie();
  t.replace(t.find(fila), fila.size(), "D1\tKT\t0.1\t0.2\t0,4");
  EXPECT_EQ(Error(t + "fin").first, "'' is not a valid floating point value" + enElArchivo);

  const std::string falta = carpeta / "no-existe.txt";
  try {
    TDTSintetizador s(falta);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(std::string(e.what()), "No se encuentra el archivo " + falta);
  }
}

// Counts far beyond what the file holds are refused from the bytes the file
// has, never by first asking for the memory they claim: each file is read in
// a child whose address space is limited to 512 MB (16 GB is what the
// largest count would ask for).
TEST_F(PruebaSintetizador, ConteosEnormesSeRechazanSinReservarMemoria) {
  constexpr std::size_t limite = 512u << 20;
  struct Caso {
    std::string que;
    std::string texto;
    std::string mensaje;
  };
  const std::string ruta = carpeta / "ModeloKT.txt";
  std::string cabecera = CabeceraUnaSerie();
  const auto cambiar = [](std::string t, const std::string& de, const std::string& a) {
    t.replace(t.find(de), de.size(), a);
    return t;
  };
  const std::vector<Caso> casos{
      {"77 bytes con NPuntos máximo",
       "Modelo\nNSeries\t1\nNDeformadores\t1\nNPuntos\t2147483647\nE\t0\nS\tKT\nx\nD1\tKT\t0.1\t0."
       "2\n",
       "'' is not a valid floating point value en '" + ruta + "'"},
      {"NPuntos de 2·10⁸", cambiar(cabecera, "NPuntos\t5", "NPuntos\t200000000"),
       "'' is not a valid floating point value en '" + ruta + "'"},
      {"NEntradas máximo", cambiar(cabecera, "NEntradas\t1", "NEntradas\t2147483647") + "fin",
       "TDTSintetizador: las matrices A y B: 1 × 2147483648 valores no caben en los 29 bytes "
       "que quedan de '" +
           ruta + "'"},
      {"lista de reducción máxima",
       cabecera + "NFilasReduccion\t1\nR1\t2147483647\tKT\t2\tx0\t0.6390\nL1\t0.6390\t0.5\n",
       "'' is not a valid floating point value en '" + ruta + "'"},
  };
  ASSERT_EQ(casos[0].texto.size(), 77u);
  for (const auto& c : casos) {
    Escribir(c.texto);
    const auto destino = pruebas::EnHijoConMemoriaLimitada(
        [&] {
          try {
            TDTSintetizador s(ruta);
          } catch (const ErrorAlbor& e) {
            return e.what() == c.mensaje ? 0 : 1;
          }
          return 2;
        },
        limite);
    EXPECT_TRUE(destino.salio && destino.estado == 0)
        << c.que << ": estado " << destino.estado << ", señal " << destino.senal;
    EXPECT_LT(destino.picoKiB, static_cast<long>(limite / 1024)) << c.que;
  }
}

// (n − 1) · Phi(0) = 2.5 for n = 6 and 1.5 for n = 4: both round to the even 2.
TEST(Deformadores, ValorDesdeGaussianoRedondeaAlPar) {
  EXPECT_EQ(ValorDesdeGaussiano({10, 11, 12, 13, 14, 15}, 0), 12);
  EXPECT_EQ(ValorDesdeGaussiano({10, 11, 12, 13}, 0), 12);
  EXPECT_EQ(ValorDesdeGaussiano({10, 11, 12, 13}, 5), 13);
  EXPECT_EQ(ValorDesdeGaussiano({10, 11, 12, 13}, -5), 10);
  EXPECT_EQ(ValorDesdeGaussiano({7}, 1), 7);
}

TEST(Deformadores, GaussianoDesdeValor) {
  const TDAofNReal D{0.1, 0.2, 0.4, 0.6, 0.75};
  EXPECT_EQ(GaussianoDesdeValor(D, 0.2), -3.69);  // at or below D[1]: PhiInversa(0)
  EXPECT_EQ(GaussianoDesdeValor(D, -1), -3.69);
  EXPECT_EQ(GaussianoDesdeValor(D, 0.8), 3.69);  // above every point: PhiInversa(1)
  EXPECT_EQ(GaussianoDesdeValor(D, 0.3), PhiInversa(0.25));
  EXPECT_EQ(GaussianoDesdeValor(D, 0.75), PhiInversa(0.75));
  EXPECT_EQ(GaussianoDesdeValor(D, 0.5), 0.0);
}

}  // namespace
}  // namespace albor
