// The terminal progress bar of albor-cli: years done of the total, time
// elapsed and time left, redrawn in place on standard error.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace albor::cli {

// One line of the bar, without the carriage return that redraws it.
std::string TextoDeProgreso(int hechos, int total, double segundosTranscurridos);

// Time as m:ss, or h:mm:ss from one hour on.
std::string TextoDeDuracion(double segundos);

class TBarraDeProgreso {
 public:
  // Draws nothing unless `destino` is a terminal.
  TBarraDeProgreso(std::FILE* destino, int total);
  void Avanzar(int hechos);
  // Ends the line so that what follows starts on a fresh one.
  void Terminar();

 private:
  std::FILE* destino_;
  int total_;
  bool activa_;
  bool dibujada_ = false;
  std::chrono::steady_clock::time_point inicio_;
};

}  // namespace albor::cli
