// The site data files and the start-up log are used only when they are what
// they should be: a FIFO, a device or a folder in their place is refused at
// once with a message naming the file and what it is, never waited on or read
// without end; every other failure names its file and its true cause.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "accesorios.h"
#include "comun/con_plazo.h"
#include "numeric/errores.h"
#include "solar/IT4.h"
#include "solar/fuentesruido.h"
#include "solar/uDTSintetizador.h"

namespace albor {
namespace {

namespace fs = std::filesystem;
using pruebas::CarpetaTemporal;

struct Carpetas {
  std::string datos;
  std::string trabajo;
};

std::string Iniciar(const Carpetas& c) {
  ContextoAleatorio azar;
  IT4 it4(azar);
  it4.IT_Init(c.datos, c.trabajo);
  return "iniciado";
}

std::string Ruido(const Carpetas& c) {
  ContextoAleatorio azar;
  TFDREAV ruido(azar, c.datos, 3);
  return "creado";
}

std::string Factores(const Carpetas& c) {
  FactoresSitio factores;
  factores.FijarDirectorios(c.datos, c.trabajo);
  factores.CalcularFactoresMensuales(57.75, 34.25, 56.0, 31.7);
  return "calculados";
}

std::string Modelo(const Carpetas& c) {
  TDTSintetizador modelo(c.datos + "/ModeloKT.txt");
  return "leído";
}

void Tubo(const std::string& ruta) { ASSERT_EQ(mkfifo(ruta.c_str(), 0600), 0) << ruta; }

TEST(ArchivosDeDatos, SoloArchivosComunesYCausasVerdaderas) {
  struct Caso {
    const char* que;
    std::function<void(const Carpetas&)> preparar;
    std::function<std::string(const Carpetas&)> usar;
    // The message; "{d}" and "{t}" stand for the data and working folders.
    std::string mensaje;
  };
  const std::vector<Caso> casos{
      // The folder's size was read as that of the file: 9223372036854775807 bytes.
      {"carpeta adatos", [](const Carpetas& c) { fs::create_directory(c.datos + "/adatos"); },
       Iniciar,
       "Error!!, uidad: it4,  IT_Init, no puede abrir archivo '{d}/adatos': es una carpeta"},
      {"adatos FIFO", [](const Carpetas& c) { Tubo(c.datos + "/adatos"); }, Iniciar,
       "Error!!, uidad: it4,  IT_Init, no puede abrir archivo '{d}/adatos': es una tubería (FIFO)"},
      {"adatos en un ciclo de enlaces",
       [](const Carpetas& c) { fs::create_symlink("adatos", c.datos + "/adatos"); }, Iniciar,
       "Error!!, uidad: it4,  IT_Init, no puede abrir archivo '{d}/adatos': demasiados niveles de "
       "enlaces simbólicos"},
      {"log.txt FIFO",
       [](const Carpetas& c) {
         pruebas::EscribirAdatos(c.datos, pruebas::RegistrosCentrales());
         Tubo(c.trabajo + "/log.txt");
       },
       Iniciar, "No se puede escribir «{t}/log.txt»: es una tubería (FIFO)"},
      {"log.txt en una carpeta que no deja escribir",
       [](const Carpetas& c) {
         pruebas::EscribirAdatos(c.datos, pruebas::RegistrosCentrales());
         fs::create_directory(c.trabajo + "/log.txt");
       },
       Iniciar, "No se puede escribir «{t}/log.txt»: es una carpeta"},
      {"rn01.dat FIFO", [](const Carpetas& c) { Tubo(c.datos + "/rn01.dat"); }, Ruido,
       "No se puede leer el archivo «{d}/rn01.dat»: es una tubería (FIFO)"},
      {"rn01.dat dispositivo",
       [](const Carpetas& c) { fs::create_symlink("/dev/zero", c.datos + "/rn01.dat"); }, Ruido,
       "No se puede leer el archivo «{d}/rn01.dat»: es un dispositivo"},
      {"mat12.dat FIFO", [](const Carpetas& c) { Tubo(c.datos + "/mat12.dat"); }, Factores,
       "No se puede leer el archivo «{d}/mat12.dat»: es una tubería (FIFO)"},
      {"Mat12.dat de la carpeta de trabajo FIFO",
       [](const Carpetas& c) { Tubo(c.trabajo + "/Mat12.dat"); }, Factores,
       "No se puede leer el archivo «{t}/Mat12.dat»: es una tubería (FIFO)"},
      {"ModeloKT.txt FIFO", [](const Carpetas& c) { Tubo(c.datos + "/ModeloKT.txt"); }, Modelo,
       "No se puede leer el archivo «{d}/ModeloKT.txt»: es una tubería (FIFO)"},
      {"ModeloKT.txt carpeta",
       [](const Carpetas& c) { fs::create_directory(c.datos + "/ModeloKT.txt"); }, Modelo,
       "No se puede leer el archivo «{d}/ModeloKT.txt»: es una carpeta"},
  };
  for (const auto& caso : casos) {
    CarpetaTemporal datos;
    CarpetaTemporal trabajo;
    const Carpetas c{datos.ruta(), trabajo.ruta()};
    caso.preparar(c);
    std::string esperado = caso.mensaje;
    for (const auto& [marca, carpeta] : {std::pair{"{d}", c.datos}, {"{t}", c.trabajo}}) {
      const auto p = esperado.find(marca);
      if (p != std::string::npos) esperado.replace(p, 3, carpeta);
    }
    EXPECT_EQ(pruebas::EnHijoConPlazo([&] { return caso.usar(c); }), "excepción: " + esperado)
        << caso.que;
  }
}

// With no descriptor left, the message names the file and says so; it used
// to say the file was not there.
TEST(ArchivosDeDatos, DemasiadosArchivosAbiertos) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  // The sanitizers' own checks open files (the process's memory map) and,
  // with no descriptor left, report a fault of their own.
  GTEST_SKIP() << "sin descriptores los sanitizadores no pueden hacer sus propias comprobaciones";
#endif
  CarpetaTemporal datos;
  pruebas::EscribirAdatos(datos.ruta(), pruebas::RegistrosCentrales());
  pruebas::EscribirRn01(datos.ruta(), 0, 1, 1, {1});
  const Carpetas c{datos.ruta(), datos.ruta()};
  const auto sinDescriptores = [](const std::function<std::string()>& usar) {
    return pruebas::EnHijoConPlazo([&] {
      // Descriptors 0 to 2 stay; every new one would be 3 or above.
      const rlimit limite{3, 3};
      setrlimit(RLIMIT_NOFILE, &limite);
      return usar();
    });
  };
  EXPECT_EQ(sinDescriptores([&] { return Iniciar(c); }),
            "excepción: Error!!, uidad: it4,  IT_Init, no puede abrir archivo '" + c.datos +
                "/adatos': demasiados archivos abiertos");
  EXPECT_EQ(sinDescriptores([&] { return Ruido(c); }),
            "excepción: No se puede leer el archivo «" + c.datos +
                "/rn01.dat»: demasiados archivos abiertos");
}

}  // namespace
}  // namespace albor
