// Running albor-cli as a child process in the command-line tests.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace albor::pruebas {

inline std::string LeerArchivo(const std::filesystem::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Starts albor-cli with `argumentos`, its standard output to `salida` and its
// standard error to `errores`.
inline pid_t LanzarCli(std::vector<std::string> argumentos, const std::filesystem::path& salida,
                       const std::filesystem::path& errores = "/dev/null") {
  argumentos.insert(argumentos.begin(), ALBOR_CLI);
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    std::freopen(salida.c_str(), "w", stdout);
    std::freopen(errores.c_str(), "w", stderr);
    std::vector<char*> argv;
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(ALBOR_CLI, argv.data());
    std::_Exit(121);
  }
  return hijo;
}

// The child's exit status; -1 when a signal ended it.
inline int EsperarCli(pid_t hijo) {
  int estado = 0;
  ::waitpid(hijo, &estado, 0);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

}  // namespace albor::pruebas
