// A hundred-year study with and without the panels' hourly log: the whole
// plant of the default scenario (sun source, panels, load, battery bank
// with its wear) on the kernel, as the study driver builds it. Prints the
// best of a few runs of each and their ratio; the log is meant to cost at
// most half as much again as the study without it.
//
//   bench_panlog [years] [runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "components/bateria.h"
#include "components/demht.h"
#include "components/panelsolar.h"
#include "kernel/nucleo.h"
#include "scenario/escenario.h"
#include "solar/fdsol_ktcegh.h"
#include "solar/fuentesol.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

struct Medida {
  double segundos;
  double deficit;  // [J] unserved over the run, so the two runs can be compared
};

Medida Correr(int anios, const fs::path& carpeta, bool conRegistro) {
  const Escenario e;
  Nucleo n;
  ContextoAleatorio azar;
  azar.SemillaEntera = 31;
  ContextoSolar solar(azar);
  solar.it4.IT_Init(DirectorioDelPrograma(), carpeta.string());
  std::unique_ptr<TFuenteDeSol> sol;
  std::unique_ptr<TPanelSolar> paneles;
  std::unique_ptr<TDemHT> demanda;
  std::unique_ptr<TBateriaHD> bateria;
  double deficit = 0.0;

  n.AniosASimular = anios + 1;  // the first year change comes at the first step
  n.ProcInicioSimulacion = [&] {
    n.SegundosPorPaso = 3600.0;
    n.ProcPaso = [&] { n.AvanzarHora(); };
    if (e.UsarModeloCEGH) {
      sol = std::make_unique<TFDSol_ktcegh>(n, "Sol", e.Latitud, e.Longitud, solar);
    } else {
      sol = std::make_unique<FuenteAnilloRuidoso>(n, "Sol", e.Latitud, e.Longitud, solar);
    }
    const double c = e.NPaneles * e.PotenciaPicoPorPanel / 48.0;
    std::optional<fs::path> registro;
    if (conRegistro) registro = carpeta / "panlog.xlt";
    paneles =
        std::make_unique<TPanelSolar>(n, "Paneles", c * 0.36, *sol, e.Angulo, c * 48.0, registro);
    demanda = std::make_unique<TDemHT>(
        n, "Demanda", std::span<const double, 24>(e.CurvaDeCarga.begin(), 24),
        std::span<const double, 12>(e.FactoresEstacionales.begin(), 12), 0.001, 8);
    bateria = std::make_unique<TBateriaHD>(
        n, "Batería", e.Capacidad, e.TemperaturaNominal, e.CoeficienteTermico, e.ImaxRecarga,
        e.ImaxDescarga, e.Tension, e.ProfundidadPermitida, e.RendimientoCarga,
        e.VidaUtil_Profundidad1, e.VidaUtil_Profundidad2, e.VidaUtil_Ciclos1, e.VidaUtil_Ciclos2);
    n.Despachador(Periodo::CadaHora)->AgregarTarea([&] { n.DespachoHorario(); });
    n.Despachador(Periodo::CadaAnio)->AgregarTarea([&] { n.TareaAnual(); });
  };
  n.ProcFinDeAnio = [&] {
    deficit += demanda->TotalDemandaNoAtendida(8);
    if (bateria->desgaste >= bateria->A) bateria->ReiniciarDesgaste();
    bateria->ocurrencias().Limpiar();
  };
  n.ProcFinSimulacion = [&] {
    paneles->CerrarRegistro();
    bateria.reset();
    demanda.reset();
    paneles.reset();
    sol.reset();
  };
  const auto inicio = std::chrono::steady_clock::now();
  n.Simular();
  const std::chrono::duration<double> t = std::chrono::steady_clock::now() - inicio;
  return {t.count(), deficit};
}

}  // namespace
}  // namespace albor

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const int anios = argc > 1 ? std::atoi(argv[1]) : 100;
  const int corridas = argc > 2 ? std::atoi(argv[2]) : 3;
  char plantilla[] = "/tmp/albor-bench-panlog-XXXXXX";
  if (::mkdtemp(plantilla) == nullptr) return 1;
  const fs::path carpeta = plantilla;

  double sin = 1e300, con = 1e300, deficitSin = 0, deficitCon = 0;
  std::uintmax_t bytes = 0;
  try {
    // Alternated, so that both see the same machine.
    for (int k = 0; k < corridas; ++k) {
      const auto a = albor::Correr(anios, carpeta, false);
      const auto b = albor::Correr(anios, carpeta, true);
      sin = std::min(sin, a.segundos);
      con = std::min(con, b.segundos);
      deficitSin = a.deficit;
      deficitCon = b.deficit;
      bytes = fs::file_size(carpeta / "panlog.xlt");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fs::remove_all(carpeta);
    return 1;
  }
  fs::remove_all(carpeta);
  std::printf("estudio de %d años, la mejor de %d corridas\n", anios, corridas);
  std::printf("  sin registro:  %8.3f s\n", sin);
  std::printf("  con registro:  %8.3f s  (panlog.xlt: %.1f MB)\n", con, bytes / 1e6);
  std::printf("  razón:         %8.3f  (meta: a lo sumo 1.5)\n", con / sin);
  std::printf("  mismo déficit en ambas: %s\n", deficitSin == deficitCon ? "sí" : "no");
  return 0;
}
