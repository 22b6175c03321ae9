// The study driver: turns a scenario into one run of the simulation kernel
// and into results.
//
// A program (or a test) first builds a TEntornoAlbor, the state the old
// program set up once at start-up: the random generators seeded with 31, the
// solar module with its irradiance profile file open, the ambient
// temperature of the battery model. Every run then goes through
// EjecutarEstudio, which does what the main window's "Ejecutar" does: reseed
// both generators with 31 and run the study, reporting progress, results
// and errors to an observer. Each environment serves one run at a time;
// studies on separate threads each use their own environment.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "scenario/escenario.h"
#include "solar/fuentesol.h"
#include "stochastic/fddp.h"

namespace albor {

// The six figures of the main window's results box: the raw values and the
// texts the box shows.
struct TResultadosEstudio {
  double DiasDeficitEsperados = 0;      // [days of average-day energy per year]
  double DiasDeficitNoExcedidos90 = 0;  // 0.9 quantile of the yearly deficits
  double DiasExcesoEsperados = 0;
  double DiasExcesoExcedidos90 = 0;     // 0.1 quantile of the yearly excesses
  double AniosVidaBateria = 0;          // [years]
  double EnergiaDelDiaMedio = 0;        // [Wh]

  std::string eDDDEsperados;
  std::string eDDDpne90;
  std::string eDDEEsperados;
  std::string eDDEpe90;
  std::string eBatDeg_med;
  std::string lblEnergiaDelDiaMedio;    // "Energía del día medio [Wh]:" + the figure
};

// How a run talks to whoever started it. Every call comes from the thread
// that runs the study.
class TObservadorEstudio {
 public:
  virtual ~TObservadorEstudio() = default;
  // Before every simulated hour: the place to let a window handle its
  // pending messages.
  virtual void ProcesarMensajes() {}
  // The progress bar's position at each year change (its maximum is the
  // number of years of the run).
  virtual void Progreso(int32_t posicion) { (void)posicion; }
  virtual void Resultados(const TResultadosEstudio& resultados) { (void)resultados; }
  // A failed run, reported once as "<class name>: <message>".
  virtual void Error(const std::string& informe) { (void)informe; }
};

struct TOpcionesEstudio {
  // Write the hourly panel log panlog.xlt (the program always does; the
  // benchmark measures the run without it too).
  bool RegistroDePaneles = true;
};

class TEntornoAlbor {
 public:
  // Start-up, in the program's order: the shared uniform generator seeded
  // with 31, the ambient temperature of 15.0 ºC, the solar module opened on
  // `carpetaDatos` (adatos, ModeloKT.txt, rn01.dat, mat12.dat; by default the
  // program's own folder) with "hola-inicio" appended to log.txt in
  // `carpetaTrabajo`. Fails when adatos cannot be opened.
  explicit TEntornoAlbor(const std::filesystem::path& carpetaDatos,
                         const std::filesystem::path& carpetaTrabajo = ".");
  TEntornoAlbor(const TEntornoAlbor&) = delete;
  TEntornoAlbor& operator=(const TEntornoAlbor&) = delete;

  const std::filesystem::path& CarpetaDatos() const noexcept { return carpetaDatos_; }

  ContextoAleatorio azar;
  ContextoSolar solar{azar};
  double TemperaturaAmbiente = 15.0;  // [ºC]

 private:
  std::filesystem::path carpetaDatos_;
};

// "Ejecutar": SemillaEntera := 31 and MadreUniforme reseeded with 31, then
// the study of `escenario` with its result files (and the panel log) in
// `carpetaResultados`. Errors are caught and reported to the observer once;
// the answer tells whether the run ended normally.
bool EjecutarEstudio(TEntornoAlbor& entorno, const Escenario& escenario,
                     const std::filesystem::path& carpetaResultados, TObservadorEstudio& observador,
                     const TOpcionesEstudio& opciones = {});

}  // namespace albor
