// Waiting on child processes in tests that start a real application.
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace albor::pruebas {

inline bool ProcesoVivo(pid_t id) {
  if (id <= 0 || kill(id, 0) != 0) return false;
  // A zombie that nobody reaps (no init in a container) is dead all the same.
  std::ifstream estado("/proc/" + std::to_string(id) + "/stat");
  std::string linea;
  std::getline(estado, linea);
  const auto parentesis = linea.rfind(')');
  return parentesis == std::string::npos || parentesis + 2 >= linea.size() ||
         linea[parentesis + 2] != 'Z';
}

// Waits up to `limite` for `condicion`; true when it came.
inline bool Esperar(const std::function<bool()>& condicion, std::chrono::milliseconds limite) {
  const auto fin = std::chrono::steady_clock::now() + limite;
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The load the program starts with: 165 Wh a day, 20 % more in the
// southern summer months.

// Debian's Python, the one python3-uno serves (the scripts that drive
// LibreOffice through UNO run with it).
inline const std::filesystem::path Python = "/usr/bin/python3";

// `texto` quoted for the shell.
inline std::string Citar(const std::string& texto) {
  std::string citado = "'";
  for (const char c : texto) {
    if (c == '\'') {
      citado += "'\\''";
    } else {
      citado += c;
    }
  }
  return citado + "'";
}

}  // namespace albor::pruebas
