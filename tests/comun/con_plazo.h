// Running a piece of a test in a child process with a deadline, so that a
// call that would block or spin for ever (an open of a FIFO, a read of
// /dev/zero) fails the test instead of hanging it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace albor::pruebas {

// What `cuerpo` returns, computed in a child that SIGALRM ends after
// `segundos`; "excepción: <what>" when it throws, and "(sin terminar en
// <segundos> s)" when the deadline comes first.
inline std::string EnHijoConPlazo(const std::function<std::string()>& cuerpo,
                                  unsigned segundos = 10) {
  int tubo[2];
  if (pipe(tubo) != 0) throw std::runtime_error("pipe");
  const pid_t hijo = fork();
  if (hijo < 0) throw std::runtime_error("fork");
  if (hijo == 0) {
    close(tubo[0]);
    alarm(segundos);
    std::string resultado;
    try {
      resultado = cuerpo();
    } catch (const std::exception& e) {
      resultado = std::string("excepción: ") + e.what();
    }
    for (std::size_t escritos = 0; escritos < resultado.size();) {
      const ssize_t n = write(tubo[1], resultado.data() + escritos, resultado.size() - escritos);
      if (n <= 0) break;
      escritos += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(tubo[1]);
  std::string resultado;
  char bloque[4096];
  ssize_t n;
  while ((n = read(tubo[0], bloque, sizeof bloque)) > 0)
    resultado.append(bloque, static_cast<std::size_t>(n));
  close(tubo[0]);
  int estado = 0;
  waitpid(hijo, &estado, 0);
  if (WIFSIGNALED(estado)) {
    return WTERMSIG(estado) == SIGALRM ? "(sin terminar en " + std::to_string(segundos) + " s)"
                                       : "(señal " + std::to_string(WTERMSIG(estado)) + ")";
  }
  return resultado;
}

}  // namespace albor::pruebas
