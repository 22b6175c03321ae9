#include "numeric/archivoregular.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>

#include "comun/carpeta_temporal.h"
#include "comun/con_plazo.h"

namespace albor {
namespace {

using pruebas::CarpetaTemporal;
using pruebas::EnHijoConPlazo;

// Everything but a regular file is refused at once with what it is, and a
// missing or unreachable one with the system's reason: a FIFO nobody writes
// to would block the open for ever, /dev/zero would never end.
TEST(ArchivoRegular, SoloSeAbrenArchivosComunes) {
  CarpetaTemporal c;
  ASSERT_EQ(mkfifo((c / "tubo").c_str(), 0600), 0);
  std::filesystem::create_directory(c / "carpeta");
  std::filesystem::create_symlink("tubo", c / "enlace-al-tubo");
  std::filesystem::create_symlink("bucle", c / "bucle");
  struct Caso {
    std::string ruta;
    std::string esperado;  // "<errno> <cause>"
  };
  const Caso casos[] = {
      {c / "tubo", "0 es una tubería (FIFO)"},
      {c / "enlace-al-tubo", "0 es una tubería (FIFO)"},
      {"/dev/zero", "0 es un dispositivo"},
      {c / "carpeta", "0 es una carpeta"},
      {c / "bucle", std::to_string(ELOOP) + " demasiados niveles de enlaces simbólicos"},
      {c / "falta", std::to_string(ENOENT) + " no existe"},
  };
  for (const auto& caso : casos) {
    const std::string visto = EnHijoConPlazo([&] {
      TArchivoRegular a(caso.ruta);
      std::string leido;
      if (a.Abierto() || a.Leer(leido, std::numeric_limits<std::size_t>::max()))
        return std::string("abierto");
      if (a.Error().what() != "No se puede leer el archivo «" + caso.ruta + "»: " + a.Causa()) {
        return "mensaje: " + std::string(a.Error().what());
      }
      return std::to_string(a.NumeroDeError()) + " " + a.Causa();
    });
    EXPECT_EQ(visto, caso.esperado) << caso.ruta;
  }
}

TEST(ArchivoRegular, LeeHastaElFinOElMaximo) {
  CarpetaTemporal c;
  std::ofstream(c / "datos", std::ios::binary) << "0123456789";
  TArchivoRegular a(c / "datos");
  ASSERT_TRUE(a.Abierto()) << a.Causa();
  EXPECT_EQ(a.Tamanio(), 10u);
  char par[2];
  ASSERT_TRUE(a.LeerEn(par, 2, 8));
  EXPECT_EQ(std::string(par, 2), "89");
  // Past the end: the file ends first, with no system error.
  EXPECT_FALSE(a.LeerEn(par, 2, 9));
  EXPECT_EQ(a.NumeroDeError(), 0);
  EXPECT_EQ(a.Causa(), "termina antes de lo esperado");
  std::string texto;
  ASSERT_TRUE(a.Leer(texto, 4));
  EXPECT_EQ(texto, "0123");
  ASSERT_TRUE(a.Leer(texto, 100));
  EXPECT_EQ(texto, "0123456789");
}

}  // namespace
}  // namespace albor
