// Where the programs look for the files they read at run time: the build
// folder (data beside the program) and an installed tree (bin/ and
// share/albor/) must both work, the first winning when both hold the data.
#include "numeric/carpetas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "accesorios.h"

namespace albor::pruebas {
namespace {

namespace fs = std::filesystem;

TEST(CarpetaDeDatos, TablaDeCasos) {
  struct Caso {
    const char* pregunta;
    bool datosJunto;       // adatos beside the program
    bool datosInstalados;  // adatos in ../share/albor
    const char* esperada;  // relative to the temporary root
  };
  const Caso casos[] = {
      {"carpeta de compilación", true, false, "bin"},
      {"árbol instalado", false, true, "share/albor"},
      {"ambas: gana la del programa", true, true, "bin"},
      {"ninguna: la del programa, que el error nombrará", false, false, "bin"},
  };
  for (const Caso& c : casos) {
    CarpetaTemporal raiz;
    const fs::path programa = fs::path(raiz.ruta()) / "bin";
    const fs::path instalada = fs::path(raiz.ruta()) / "share/albor";
    fs::create_directories(programa);
    fs::create_directories(instalada);
    if (c.datosJunto) EscribirTexto((programa / "adatos").string(), "x");
    if (c.datosInstalados) EscribirTexto((instalada / "adatos").string(), "x");
    EXPECT_EQ(CarpetaDeDatos(programa), fs::path(raiz.ruta()) / c.esperada) << c.pregunta;
  }
}

TEST(CarpetaDeDatos, UnaCarpetaLlamadaAdatosNoCuenta) {
  CarpetaTemporal raiz;
  const fs::path programa = fs::path(raiz.ruta()) / "bin";
  fs::create_directories(programa / "adatos");
  fs::create_directories(fs::path(raiz.ruta()) / "share/albor");
  EscribirTexto(raiz / "share/albor/adatos", "x");
  EXPECT_EQ(CarpetaDeDatos(programa), fs::path(raiz.ruta()) / "share/albor");
}

// This test program has the data files copied beside it by the build.
TEST(CarpetaDeDatos, LaDelProgramaEnCurso) { EXPECT_EQ(CarpetaDeDatos(), DirectorioDelPrograma()); }

}  // namespace
}  // namespace albor::pruebas
