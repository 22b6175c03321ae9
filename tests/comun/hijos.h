// Running a piece of a test in a child process, so that a crash, a signal or
// a huge allocation shows up as the child's fate instead of taking the test
// program down.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace albor::pruebas {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ConAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool ConAddressSanitizer = true;
#else
inline constexpr bool ConAddressSanitizer = false;
#endif
#else
inline constexpr bool ConAddressSanitizer = false;
#endif

// How long a stop asked for may take to be seen [s]. The sanitizers make
// every simulated hour several times slower and the machine may be busy:
// there the bound only guards against a stop that is never seen.
inline constexpr double SegundosParaDetenerse = ConAddressSanitizer ? 5.0 : 1.0;

struct DestinoDelHijo {
  bool salio = false;  // ended through exit
  int estado = -1;     // its exit status, when it did
  int senal = 0;       // the signal that ended it, otherwise
  long picoKiB = 0;    // its peak resident memory
};

// Waits for `hijo` and reports how it ended.
inline DestinoDelHijo EsperarHijo(pid_t hijo) {
  int estado = 0;
  rusage uso{};
  if (wait4(hijo, &estado, 0, &uso) != hijo) throw std::runtime_error("wait4");
  DestinoDelHijo destino;
  destino.salio = WIFEXITED(estado);
  destino.estado = destino.salio ? WEXITSTATUS(estado) : -1;
  destino.senal = WIFSIGNALED(estado) ? WTERMSIG(estado) : 0;
  destino.picoKiB = uso.ru_maxrss;
  return destino;
}

// Runs `cuerpo` in a child whose address space is limited to `limiteBytes`
// (where AddressSanitizer is absent: it reserves far more than any sane
// limit) and, when `segundosDeCpu` > 0, its processor time too (a child
// that goes beyond it dies by SIGXCPU); the value `cuerpo` returns is the
// child's exit status.
inline DestinoDelHijo EnHijoConMemoriaLimitada(const std::function<int()>& cuerpo,
                                               std::size_t limiteBytes, int segundosDeCpu = 0) {
  const pid_t hijo = fork();
  if (hijo < 0) throw std::runtime_error("fork");
  if (hijo == 0) {
    if (!ConAddressSanitizer) {
      const rlimit limite{limiteBytes, limiteBytes};
      setrlimit(RLIMIT_AS, &limite);
    }
    if (segundosDeCpu > 0) {
      const auto segundos = static_cast<rlim_t>(segundosDeCpu);
      const rlimit limite{segundos, segundos};
      setrlimit(RLIMIT_CPU, &limite);
    }
    int estado = 99;
    try {
      estado = cuerpo();
    } catch (...) {
      estado = 98;
    }
    _exit(estado);
  }
  return EsperarHijo(hijo);
}

// Runs `programa` with `argumentos` in a child: `preparar` runs in the child
// first (to change its folder or its limits); standard output and error go
// to `salida`.
inline DestinoDelHijo EjecutarPrograma(const std::string& programa,
                                       const std::vector<std::string>& argumentos,
                                       const std::string& salida,
                                       const std::function<void()>& preparar) {
  std::vector<char*> argv{const_cast<char*>(programa.c_str())};
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t hijo = fork();
  if (hijo < 0) throw std::runtime_error("fork");
  if (hijo == 0) {
    const int descriptor = open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0) _exit(97);
    dup2(descriptor, 1);
    dup2(descriptor, 2);
    close(descriptor);
    preparar();
    execv(programa.c_str(), argv.data());
    _exit(96);
  }
  return EsperarHijo(hijo);
}

}  // namespace albor::pruebas
