// albor-cli: runs a study from a scenario file without a window.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/argumentos.h"
#include "cli/barrido.h"
#include "cli/dimensionar.h"
#include "cli/progreso.h"
#include "cli/salida.h"
#include "cli/seriescsv.h"
#include "components/panelsolar.h"
#include "numeric/carpetas.h"
#include "numeric/errores.h"
#include "scenario/archivoescenario.h"
#include "scenario/escenario.h"
#include "study/archivoscsv.h"
#include "study/archivosresultado.h"
#include "study/estudio.h"
#include "study/validacion.h"

namespace {

using namespace albor;
namespace fs = std::filesystem;

// Set by SIGINT, SIGTERM and SIGHUP: the run stops within one simulated hour.
std::atomic<bool> interrumpido{false};

extern "C" void AlInterrumpir(int) { interrumpido.store(true); }

void CapturarInterrupciones() {
  struct sigaction accion {};
  accion.sa_handler = AlInterrumpir;
  sigemptyset(&accion.sa_mask);
  for (const int senial : {SIGINT, SIGTERM, SIGHUP}) sigaction(senial, &accion, nullptr);
}

class ObservadorDeTerminal : public TObservadorEstudio {
 public:
  explicit ObservadorDeTerminal(int anios) : barra_(stderr, anios) {}
  void Progreso(int32_t aniosHechos, int32_t) override { barra_.Avanzar(aniosHechos); }
  void Resultados(const TResultadoEstudio& r) override { resultado = r; }
  void Series(const TSeriesEstudio& s) override { series = s; }
  void Error(const ErrorAlbor& e) override { error = e.what(); }
  void Terminar() { barra_.Terminar(); }

  TResultadoEstudio resultado;
  TSeriesEstudio series;
  std::string error;

 private:
  cli::TBarraDeProgreso barra_;
};

// Every place the run will write, checked before it starts: a folder or
// file it cannot use fails at once and costs nothing, neither a rewritten
// yearly file nor a summary line.
void VerificarDestinos(const cli::TOrden& orden, const fs::path& carpetaResultados) {
  VerificarCarpetaEscribible(carpetaResultados, "La carpeta de resultados");
  std::vector<fs::path> archivos = {NombreArchivoAnual, NombreArchivoResumen};
  if (orden.registroHorario) archivos.push_back(TPanelSolar::RegistroPorOmision);
  if (orden.csv) {
    archivos.insert(archivos.end(), {NombreAnualCsv, NombreResumenCsv});
    if (orden.registroHorario) archivos.push_back(NombreRegistroCsv);
  }
  for (const fs::path& nombre : archivos) {
    VerificarArchivoEscribible(carpetaResultados / nombre, "El archivo de resultados");
  }
  if (orden.series) cli::PrepararCarpetaDeSeries(*orden.series);
}

int Ejecutar(const cli::TOrden& orden) {
  Escenario escenario;
  fs::path carpetaResultados;
  std::unique_ptr<TEntornoAlbor> entorno;
  try {
    const fs::path carpetaDatos =
        orden.datos ? fs::absolute(*orden.datos) : fs::path(CarpetaDeDatos());
    if (orden.datos) VerificarCarpeta(carpetaDatos, "La carpeta de datos");
    // As after reading it in the program: results land beside the file.
    carpetaResultados =
        orden.escenario ? fs::absolute(*orden.escenario).parent_path() : fs::current_path();
    VerificarDestinos(orden, carpetaResultados);
    // Start-up comes first, as in the program: the solar module opens its
    // profile file and log.txt gains its line in the folder we started in.
    entorno = std::make_unique<TEntornoAlbor>(carpetaDatos, fs::current_path());
    if (orden.escenario) escenario = LeerEscenario(*orden.escenario);
  } catch (const ErrorAlbor& e) {
    std::cerr << "albor-cli: " << e.what() << '\n';
    return 1;
  }
  if (const auto error = cli::AplicarFijados(orden, escenario)) {
    std::cerr << "albor-cli: " << *error << "\nPruebe 'albor-cli --help'.\n";
    return 2;
  }
  if (orden.anios) escenario.FijarAniosASimular(*orden.anios);

  ObservadorDeTerminal observador(escenario.AniosASimular());
  TOpcionesEstudio opciones;
  opciones.Cancelar = &interrumpido;
  opciones.ArchivosCsv = orden.csv;
  opciones.RegistroDePaneles = orden.registroHorario;
  CapturarInterrupciones();
  const TFinDeEstudio fin =
      EjecutarEstudio(*entorno, escenario, carpetaResultados, observador, opciones);
  observador.Terminar();
  switch (fin) {
    case TFinDeEstudio::Completo: break;
    case TFinDeEstudio::Cancelado:
      std::cerr << "albor-cli: estudio interrumpido; los archivos de resultados anteriores de "
                << carpetaResultados.string() << " quedan como estaban.\n";
      return 130;
    case TFinDeEstudio::Fallido: std::cerr << "albor-cli: " << observador.error << '\n'; return 1;
  }
  if (orden.series) {
    try {
      cli::EscribirSeriesCsv(observador.series, *orden.series);
    } catch (const ErrorAlbor& e) {
      std::cerr << "albor-cli: " << e.what() << '\n';
      return 1;
    }
  }
  if (orden.json) cli::AvisarSiNoEsUtf8(carpetaResultados);
  const TOrigenDelSol sol = OrigenDelSol(*entorno, escenario);
  std::cout << (orden.json
                    ? cli::TextoJson(escenario, observador.resultado, carpetaResultados, &sol)
                    : cli::TextoDelBanco(escenario, observador.resultado) +
                          cli::TextoResultados(observador.resultado, carpetaResultados, &sol));
  return 0;
}

int Nuevo(const cli::TOrden& orden) {
  const fs::path& archivo = *orden.escenario;
  std::error_code ec;
  if (!orden.forzar && fs::exists(fs::symlink_status(archivo, ec))) {
    std::cerr << "albor-cli: " << archivo.string()
              << " ya existe; no se reemplaza (use --forzar para reemplazarlo).\n";
    return 1;
  }
  try {
    Escenario escenario;
    TransferirEscenario(escenario, archivo, TModoArchivo::Escritura);
  } catch (const ErrorAlbor& e) {
    std::cerr << "albor-cli: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

int Principal(int argc, char** argv) {
  const std::vector<std::string> argumentos(argv + 1, argv + argc);
  const cli::TLecturaDeOrden lectura = cli::LeerOrden(argumentos);
  if (!lectura.orden) {
    std::cerr << "albor-cli: " << lectura.error << "\nPruebe 'albor-cli --help'.\n";
    return 2;
  }
  switch (lectura.orden->tipo) {
    case cli::TOrden::Tipo::Ayuda: std::cout << cli::TextoDeAyuda(); return 0;
    case cli::TOrden::Tipo::Version: std::cout << "albor-cli " << ALBOR_VERSION << '\n'; return 0;
    case cli::TOrden::Tipo::Nuevo: return Nuevo(*lectura.orden);
    case cli::TOrden::Tipo::Ejecutar: return Ejecutar(*lectura.orden);
    case cli::TOrden::Tipo::Sitio: return cli::ImportarSitio(lectura.orden->sitio);
    case cli::TOrden::Tipo::Aparatos: return cli::Aparatos(lectura.orden->aparatos);
    case cli::TOrden::Tipo::Barrido:
      CapturarInterrupciones();
      return cli::Barrer(*lectura.orden, interrumpido);
    case cli::TOrden::Tipo::Dimensionar:
      CapturarInterrupciones();
      return cli::Dimensionar(*lectura.orden, interrumpido);
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Beyond a file-size limit a write fails with EFBIG and is reported; the
  // signal would kill the run without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // Whatever escapes is reported and ends the run with status 1, never in
  // std::terminate and a core dump.
  try {
    return Principal(argc, argv);
  } catch (const std::exception& fallo) {
    std::cerr << "albor-cli: " << albor::TextoDeFallo(fallo) << '\n';
  } catch (...) {
    std::cerr << "albor-cli: error inesperado\n";
  }
  return 1;
}
