// The terminal progress bar of albor-cli: years (or a sweep's cases) done of
// the total, time elapsed and time left, redrawn in place on standard error.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace albor::cli {

// One line of the bar, without the carriage return that redraws it.
// `unidad` names what is counted.
std::string TextoDeProgreso(int hechos, int total, double segundosTranscurridos,
                            const std::string& unidad = "años");

class TBarraDeProgreso {
 public:
  // Draws nothing unless `destino` is a terminal.
  TBarraDeProgreso(std::FILE* destino, int total, std::string unidad = "años");
  void Avanzar(int hechos);
  // Ends the line so that what follows starts on a fresh one.
  void Terminar();

 private:
  std::FILE* destino_;
  int total_;
  std::string unidad_;
  bool activa_;
  bool dibujada_ = false;
  std::chrono::steady_clock::time_point inicio_;
};

}  // namespace albor::cli
