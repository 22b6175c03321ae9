// The study driver: turns a scenario into one run of the simulation kernel
// and into results.
//
// A program (or a test) first builds a TEntornoAlbor, the state the old
// program set up once at start-up: the random generators seeded with 31, the
// solar module with its irradiance profile file open, the ambient
// temperature of the battery model. Every run then goes through
// EjecutarEstudio, which does what the main window's "Ejecutar" does: check
// the scenario, reseed both generators with 31 and run the study, reporting
// progress, the result record and errors to an observer. Each environment serves one run at a time;
// studies on separate threads each use their own environment.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "numeric/errores.h"
#include "scenario/escenario.h"
#include "solar/fuentesol.h"
#include "stochastic/fddp.h"
#include "study/resultado.h"
#include "study/series.h"

namespace albor {

// How a run talks to whoever started it. Every call comes from the thread
// that runs the study.
class TObservadorEstudio {
 public:
  virtual ~TObservadorEstudio() = default;
  // Before every simulated hour: the place to let a window handle its
  // pending messages.
  virtual void ProcesarMensajes() {}
  // At each year change: the years done of the run's `total` (the first
  // comes at the very first step, with the empty first year).
  virtual void Progreso(int32_t aniosHechos, int32_t total) {
    (void)aniosHechos;
    (void)total;
  }
  virtual void Resultados(const TResultadoEstudio& resultado) { (void)resultado; }
  // Right after Resultados: the yearly samples, the monthly balance and the
  // sample week, for charts and exports.
  virtual void Series(const TSeriesEstudio& series) { (void)series; }
  // A failed run, reported once. Its class names the kind of fault for a
  // log; its message is what the user reads.
  virtual void Error(const ErrorAlbor& error) { (void)error; }
};

struct TOpcionesEstudio {
  // Write the hourly panel log panlog.xlt (the program always does; the
  // benchmark measures the run without it too).
  bool RegistroDePaneles = true;
  // Also write the result tables as UTF-8 CSV with ISO dates (ddye.csv,
  // albor-sal2.csv and, with the log, panlog.csv).
  bool ArchivosCsv = false;
  // Write the result files at all: the yearly file ddye.xlt, the summary
  // line of albor-sal2.xlt and the panel log. A sweep's members write none
  // (the sweep writes its own table); the numbers are the same either way.
  bool ArchivosDeResultados = true;
  // Set from any thread (or a signal handler) to stop the run within one
  // simulated hour; the result files of the previous run stay as they were.
  const std::atomic<bool>* Cancelar = nullptr;
  // Clear every hour through the kernel's general clearing instead of the
  // study's own; the results are the same to the bit (the tests compare
  // the two).
  bool DespachoDelNucleo = false;
};

enum class TFinDeEstudio { Completo, Fallido, Cancelado };

// The refusal of the measured-years sun with data that have none.
inline constexpr const char* MensajeSinAniosMedidos =
    "El modelo del sol «Años medidos» necesita los datos de un sitio importado de una serie "
    "medida; los datos de Uruguay que trae Albor no tienen años medidos";

class TEntornoAlbor {
 public:
  // Start-up, in the program's order: the shared uniform generator seeded
  // with 31, the ambient temperature of 15.0 ºC, the solar module opened on
  // `carpetaDatos` (adatos, ModeloKT.txt, rn01.dat, mat12.dat; by default the
  // program's own folder) with "hola-inicio" appended to log.txt in
  // `carpetaTrabajo`. Fails when adatos cannot be opened.
  explicit TEntornoAlbor(const std::filesystem::path& carpetaDatos,
                         const std::filesystem::path& carpetaTrabajo = ".");
  // A site folder's environment: the site's data, read once and kept for
  // every study it serves; no IT4 file is opened.
  explicit TEntornoAlbor(DatosSitio sitio, const std::filesystem::path& carpetaDatos = {});
  TEntornoAlbor(const TEntornoAlbor&) = delete;
  TEntornoAlbor& operator=(const TEntornoAlbor&) = delete;

  const std::filesystem::path& CarpetaDatos() const noexcept { return carpetaDatos_; }

  ContextoAleatorio azar;
  ContextoSolar solar{azar};
  double TemperaturaAmbiente = 15.0;  // [ºC]

 private:
  std::filesystem::path carpetaDatos_;
};

// "Ejecutar": the scenario checked, SemillaEntera := 31 and MadreUniforme
// reseeded with 31, then the study of `escenario` with its result files (and
// the panel log) in `carpetaResultados`. The yearly file and the panel log
// are written beside their final names and take them only when the run
// completes, so a failed or cancelled run leaves the previous ones in place.
// Errors are caught and reported to the observer once.
TFinDeEstudio EjecutarEstudio(TEntornoAlbor& entorno, const Escenario& escenario,
                              const std::filesystem::path& carpetaResultados,
                              TObservadorEstudio& observador,
                              const TOpcionesEstudio& opciones = {});

}  // namespace albor
