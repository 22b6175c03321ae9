// albor-cli: runs a study from a scenario file without a window.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/argumentos.h"
#include "cli/progreso.h"
#include "cli/salida.h"
#include "numeric/errores.h"
#include "scenario/archivoescenario.h"
#include "scenario/escenario.h"
#include "solar/IT4.h"
#include "study/estudio.h"

namespace {

using namespace albor;
namespace fs = std::filesystem;

class ObservadorDeTerminal : public TObservadorEstudio {
 public:
  explicit ObservadorDeTerminal(int anios) : barra_(stderr, anios) {}
  // The window's bar stands one ahead of the year hooks seen (it is full one
  // year early); the terminal shows the years done.
  void Progreso(int32_t posicion) override { barra_.Avanzar(posicion - 1); }
  void Resultados(const TResultadosEstudio& r) override { resultados = r; }
  void Error(const std::string& informe) override { error = informe; }
  void Terminar() { barra_.Terminar(); }

  TResultadosEstudio resultados;
  std::string error;

 private:
  cli::TBarraDeProgreso barra_;
};

int Ejecutar(const cli::TOrden& orden) {
  Escenario escenario;
  fs::path carpetaResultados = fs::current_path();
  // Start-up comes first, as in the program: the solar module opens its
  // profile file and log.txt gains its line in the folder we started in.
  const fs::path carpetaDatos = orden.datos ? fs::absolute(*orden.datos) : fs::path(DirectorioDelPrograma());
  std::unique_ptr<TEntornoAlbor> entorno;
  try {
    entorno = std::make_unique<TEntornoAlbor>(carpetaDatos, fs::current_path());
    if (orden.escenario) {
      // As after reading it in the program: results land beside the file.
      carpetaResultados = fs::absolute(*orden.escenario).parent_path();
      TransferirEscenario(escenario, *orden.escenario, TModoArchivo::Lectura);
    }
  } catch (const ErrorAlbor& e) {
    std::cerr << "albor-cli: " << e.Informe() << '\n';
    return 1;
  }
  if (orden.anios) escenario.FijarAniosASimular(*orden.anios);

  ObservadorDeTerminal observador(escenario.AniosASimular());
  const bool bien = EjecutarEstudio(*entorno, escenario, carpetaResultados, observador);
  observador.Terminar();
  if (!bien) {
    std::cerr << "albor-cli: " << observador.error << '\n';
    return 1;
  }
  std::cout << (orden.json ? cli::TextoJson(observador.resultados) : cli::TextoResultados(observador.resultados));
  return 0;
}

int Nuevo(const cli::TOrden& orden) {
  try {
    Escenario escenario;
    TransferirEscenario(escenario, *orden.escenario, TModoArchivo::Escritura);
  } catch (const ErrorAlbor& e) {
    std::cerr << "albor-cli: " << e.Informe() << '\n';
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
    case cli::TOrden::Tipo::Ayuda:
      std::cout << cli::TextoDeAyuda();
      return 0;
    case cli::TOrden::Tipo::Nuevo:
      return Nuevo(*lectura.orden);
    case cli::TOrden::Tipo::Ejecutar:
      return Ejecutar(*lectura.orden);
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
