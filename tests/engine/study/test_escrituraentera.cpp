// Result files on a full disk and two runs in one folder: a file is replaced
// whole or not at all, a summary line is appended whole or not at all, and a
// run's files are replaced together.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "components/panlog.h"
#include "comun/carpeta_temporal.h"
#include "comun/disco_pequeno.h"
#include "comun/procesos.h"
#include "numeric/errores.h"
#include "study/archivoscsv.h"
#include "study/archivosresultado.h"
#include "study/estudio.h"

namespace albor {
namespace {

namespace fs = std::filesystem;
using pruebas::CarpetaTemporal;
using pruebas::DiscoPequeno;

std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Escribir(const fs::path& ruta, const std::string& texto) {
  std::ofstream(ruta, std::ios::binary) << texto;
}

// Every regular file of the folder, by name, with its content; not the
// filler of a full disk nor the solar module's start-up log.
std::map<std::string, std::string> Contenido(const fs::path& carpeta) {
  std::map<std::string, std::string> archivos;
  for (const auto& e : fs::directory_iterator(carpeta)) {
    const std::string nombre = e.path().filename().string();
    if (nombre == "relleno" || nombre == "log.txt") continue;
    if (e.is_regular_file()) archivos[nombre] = Leer(e.path());
  }
  return archivos;
}

// What an append leaves after each earlier state of the file: the header
// comes first into a missing, empty or cut-header file, and a line cut by an
// earlier failure gets its line end, so the new line is never glued to it.
TEST(AgregarAlArchivo, EncabezadoYLineasEnteras) {
  const std::string h = "Fecha\tValor\r\n", l = "16/12/2026\t1.5\r\n";
  struct Caso {
    const char* antes;
    std::optional<std::string> previo;
    std::string despues;
  };
  const Caso casos[] = {
      {"missing", std::nullopt, h + l},
      {"empty (created on a full disk)", "", h + l},
      {"a cut header", h.substr(0, 7), h + l},
      {"a cut line", h + l.substr(0, 5), h + l.substr(0, 5) + "\r\n" + l},
      {"whole lines", h + l, h + l + l},
  };
  for (const Caso& c : casos) {
    CarpetaTemporal carpeta;
    const fs::path ruta = carpeta / "resumen.xlt";
    if (c.previo) Escribir(ruta, *c.previo);
    AgregarAlArchivo(ruta, h, l);
    EXPECT_EQ(Leer(ruta), c.despues) << c.antes;
  }
}

// On a full disk the summary never gets half a line: a write that only
// partly fits is taken back, and the line fails whole. A file created on the
// full disk gets its header with the first line that fits.
TEST(DiscoLleno, ResumenConEncabezadoYSinMediaLinea) {
  DiscoPequeno disco(64);
  REQUIERE_DISCO(disco);
  const fs::path resumen = disco.Ruta() / NombreArchivoResumen;
  TLineaResumen linea;
  linea.Fecha = "16/12/2026 10:30:00";

  disco.Llenar();
  EXPECT_THROW(AgregarLineaResumen(disco.Ruta(), linea), ErrorAlbor);
  disco.Vaciar();
  AgregarLineaResumen(disco.Ruta(), linea);

  // The rest of the file's last page fills line by line; the line that
  // crosses into a page that cannot be had is the one that fails.
  disco.Llenar();
  int agregadas = 1;
  try {
    for (; agregadas < 1000; ++agregadas) AgregarLineaResumen(disco.Ruta(), linea);
    FAIL() << "the disk never filled";
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(std::string(e.what()), "Disco lleno: " + resumen.string());
  }
  const std::string lineaEntera = TextoLineaResumen(linea) + "\r\n";
  std::string esperado = EncabezadoResumen() + "\r\n";
  for (int i = 0; i < agregadas; ++i) esperado += lineaEntera;
  EXPECT_EQ(Leer(resumen), esperado);
  EXPECT_GT(agregadas, 2) << "the page's slack took some lines";
}

// The writer of every result file (and of the report) on a full disk: the
// error names the file the user asked for, never the partial one, and the
// previous file stays.
TEST(DiscoLleno, ElArchivoAnteriorQuedaYElErrorLoNombra) {
  DiscoPequeno disco(64);
  REQUIERE_DISCO(disco);
  const fs::path informe = disco.Ruta() / "informe.pdf";
  Escribir(informe, "el informe anterior");
  disco.Llenar();
  {
    TArchivoProvisional destino(informe);
    destino.Abrir();
    try {
      destino.Escribir(std::string(128 * 1024, 'x'));
      destino.Confirmar();
      FAIL() << "a full disk took 128 KiB";
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(std::string(e.what()), "Disco lleno: " + informe.string());
    }
  }
  // The panel log, which a run writes beside its name through a writer of
  // its own, names its final file too.
  const fs::path registro = disco.Ruta() / "panlog.xlt";
  try {
    TArchivoPanlog panlog(registro.string() + ".parcial-" + std::to_string(::getpid()));
    FAIL() << "a full disk took the log's header";
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(std::string(e.what()),
              "Error de entrada/salida en " + registro.string() + ": Disco lleno");
  }
  fs::remove(registro.string() + ".parcial-" + std::to_string(::getpid()));
  disco.Vaciar();
  EXPECT_EQ(Contenido(disco.Ruta()),
            (std::map<std::string, std::string>{{"informe.pdf", "el informe anterior"}}));
}

class Anotador : public TObservadorEstudio {
 public:
  void Progreso(int32_t, int32_t) override {}
  void Resultados(const TResultadoEstudio&) override {}
  void Error(const ErrorAlbor& e) override { errores.push_back(e.what()); }
  void ProcesarMensajes() override {}
  std::vector<std::string> errores;
};

TFinDeEstudio Correr(TEntornoAlbor& entorno, const fs::path& carpeta, int32_t paneles,
                     const TOpcionesEstudio& o, Anotador& a) {
  Escenario e;
  e.FijarAniosASimular(3);
  e.NPaneles = paneles;
  return EjecutarEstudio(entorno, e, carpeta, a, o);
}

// A run that fails when its files are whole but the summary cannot take its
// line leaves the whole previous set as it was: the yearly file, the panel
// log, the CSV copies and the summaries (the ".xlt" line taken back when the
// ".csv" one fails), with no partial file left.
TEST(CorridaFallida, ElJuegoAnteriorQuedaEntero) {
  struct Caso {
    const char* obstaculo;
    std::function<void(const fs::path&)> poner;
    bool disco;
  };
  const Caso casos[] = {
      {"albor-sal2.xlt is a folder",
       [](const fs::path& c) {
         fs::remove(c / NombreArchivoResumen);
         fs::create_directory(c / NombreArchivoResumen);
       },
       false},
      {"albor-sal2.csv is a folder",
       [](const fs::path& c) {
         fs::remove(c / NombreResumenCsv);
         fs::create_directory(c / NombreResumenCsv);
       },
       false},
      {"the disk is full", nullptr, true},
  };
  for (const Caso& c : casos) {
    DiscoPequeno disco(4096);
    if (c.disco && !disco.Montado()) continue;  // the superuser's case, above
    CarpetaTemporal local;
    const fs::path carpeta = disco.Montado() ? disco.Ruta() : fs::path(local.ruta());
    TEntornoAlbor entorno(ALBOR_DATOS, carpeta);
    TOpcionesEstudio opciones;
    opciones.ArchivosCsv = true;
    Anotador primera;
    ASSERT_EQ(Correr(entorno, carpeta, 2, opciones, primera), TFinDeEstudio::Completo)
        << c.obstaculo;
    if (c.poner) c.poner(carpeta);
    if (c.disco) disco.Llenar();
    const auto antes = Contenido(carpeta);

    // Other panels: every file of this run would differ.
    Anotador segunda;
    EXPECT_EQ(Correr(entorno, carpeta, 5, opciones, segunda), TFinDeEstudio::Fallido)
        << c.obstaculo;
    ASSERT_EQ(segunda.errores.size(), 1u) << c.obstaculo;
    EXPECT_EQ(segunda.errores[0].find(".parcial-"), std::string::npos) << segunda.errores[0];
    EXPECT_EQ(Contenido(carpeta), antes) << c.obstaculo;
  }
}

// A run finding the folder's lock held says so once on standard error and
// writes nothing until the lock is free; then it runs to the end. A run
// waiting can still be cancelled.
TEST(DosCorridas, LaSegundaEsperaALaPrimera) {
  CarpetaTemporal carpeta;
  TEntornoAlbor entorno(ALBOR_DATOS, carpeta.ruta());
  std::optional<TBloqueoDeCarpeta> otra(std::in_place, carpeta.ruta(), nullptr);

  std::atomic<bool> cancelar{false};
  TOpcionesEstudio cancelable;
  cancelable.Cancelar = &cancelar;
  Anotador cancelada;
  std::atomic<int> fin{-1};
  ::testing::internal::CaptureStderr();
  std::thread corrida(
      [&] { fin = static_cast<int>(Correr(entorno, carpeta.ruta(), 2, cancelable, cancelada)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(fin, -1) << "it waits";
  cancelar = true;
  corrida.join();
  EXPECT_EQ(fin, static_cast<int>(TFinDeEstudio::Cancelado));

  Anotador a;
  std::thread espera([&] { fin = static_cast<int>(Correr(entorno, carpeta.ruta(), 2, {}, a)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(fs::path(carpeta.ruta()) / NombreArchivoAnual));
  otra.reset();
  espera.join();
  const std::string avisos = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fin, static_cast<int>(TFinDeEstudio::Completo));
  EXPECT_TRUE(fs::exists(fs::path(carpeta.ruta()) / NombreArchivoAnual));
  const std::string aviso =
      "Esperando a que termine otra corrida en la carpeta " + carpeta.ruta() + "\n";
  EXPECT_EQ(avisos, aviso + aviso) << "once for each run that waited";
}

}  // namespace
}  // namespace albor
