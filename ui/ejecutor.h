// The study as the main window sees it: something that runs one scenario
// and reports its progress and results to an observer. The window implements
// the observer; the study driver implements the runner. Neither side knows
// the other's types.
#pragma once

#include <string>

#include "scenario/escenario.h"

namespace albor {

// The six texts of the results box, already formatted by the study.
struct ResultadosDeEstudio {
  std::string DDDEsperados;        // expected deficit days
  std::string DDDpne90;            // deficit days not exceeded with probability 90 %
  std::string DDEEsperados;        // expected excess days
  std::string DDEpe90;             // excess days exceeded with probability 90 %
  std::string BatDeg_med;          // expected battery life [years]
  std::string EnergiaDelDiaMedio;  // whole caption of the average day's energy
};

class ObservadorDeEstudio {
 public:
  virtual ~ObservadorDeEstudio() = default;
  // Position of the progress bar: simulated years so far.
  virtual void Progreso(int posicion) = 0;
  // Called between simulation steps, as often as the run likes; the window
  // lets its toolkit process pending messages here, throttled by time.
  virtual void ProcesarPendientes() = 0;
  virtual void Resultados(const ResultadosDeEstudio& resultados) = 0;
  // A failed run, reported once as "<class name>: <message>".
  virtual void ErrorDeEstudio(const std::string& informe) = 0;
};

class EjecutorDeEstudio {
 public:
  virtual ~EjecutorDeEstudio() = default;
  // Runs one study of `escenario` from its fixed seeds to its final report,
  // catching its own errors and reporting them through `observador`.
  virtual void Ejecutar(const Escenario& escenario, ObservadorDeEstudio& observador) = 0;
};

}  // namespace albor
