// Whole studies as a user waits for them: albor-cli ejecutar as its own
// process in a fresh folder, start-up, every result file and the panel log
// included (the default scenario: 100 years, CEGH).
//
// Variants, run in paired rounds (pareado.h): the albor-cli built with this
// benchmark with the panel log and with --sin-registro-horario, and with
// --base another albor-cli (say, one built from an earlier commit) ahead of
// them, so that the ratios compare against it. Prints each variant's median
// time, its paired ratio to the first, and its peak memory.
//
//   bench_estudio [--rondas N] [--anios N] [--base ALBOR_CLI]
//                 [--instrucciones] [--paralelo]
//
// --instrucciones also counts each variant's instructions once under
// callgrind (valgrind must be installed): the figure that does not move with
// the machine's load. --paralelo also runs rounds of one study alone against
// two at once and prints the throughput speed-up of the second (2 · t1 / t2),
// left to the scheduler and with each study on a processor of its own.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pareado.h"
#include "solar/IT4.h"

namespace {

namespace fs = std::filesystem;
using namespace albor;
using namespace albor::bench;

struct TPrograma {
  std::string nombre;
  std::vector<std::string> argumentos;  // argumentos[0] is the program
};

struct TProceso {
  pid_t pid = -1;
  fs::path carpeta;
};

[[noreturn]] void Fallar(const std::string& texto) {
  std::fprintf(stderr, "bench_estudio: %s\n", texto.c_str());
  std::exit(1);
}

fs::path CarpetaNueva() {
  char plantilla[] = "/tmp/albor-bench-estudio-XXXXXX";
  if (::mkdtemp(plantilla) == nullptr) Fallar("no se puede crear una carpeta temporal");
  return plantilla;
}

// Starts the program in a fresh folder with its standard output and error
// in salida.txt and errores.txt there; with a processor (>= 0), on that
// processor alone.
TProceso Lanzar(const std::vector<std::string>& argumentos, int procesador = -1) {
  TProceso proceso{-1, CarpetaNueva()};
  const std::string salida = (proceso.carpeta / "salida.txt").string();
  const std::string errores = (proceso.carpeta / "errores.txt").string();
  std::vector<char*> argv;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  proceso.pid = ::fork();
  if (proceso.pid < 0) Fallar("fork falló");
  if (proceso.pid == 0) {
    if (procesador >= 0) {
      cpu_set_t uno;
      CPU_ZERO(&uno);
      CPU_SET(procesador, &uno);
      if (::sched_setaffinity(0, sizeof uno, &uno) != 0) ::_exit(126);
    }
    if (::chdir(proceso.carpeta.c_str()) != 0) ::_exit(126);
    const int out = ::open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return proceso;
}

// Waits for the process; its peak memory [kB] goes to maxRss and its
// processor time, user and system [s], to cpu. A failed run stops the
// benchmark with its error output.
void Esperar(TProceso& proceso, long* maxRss = nullptr, double* cpu = nullptr) {
  int estado = 0;
  rusage uso{};
  if (::wait4(proceso.pid, &estado, 0, &uso) < 0) Fallar("wait4 falló");
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
    std::ifstream errores(proceso.carpeta / "errores.txt");
    std::stringstream texto;
    texto << errores.rdbuf();
    Fallar("el estudio terminó mal (estado " + std::to_string(estado) + "): " + texto.str());
  }
  if (maxRss != nullptr) *maxRss = uso.ru_maxrss;
  if (cpu != nullptr) {
    *cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec);
  }
}

// Removes the run's folder and waits for the file system to finish with
// what the run wrote and left: its write-back must not fall in the next
// timed run.
void Borrar(const TProceso& proceso) {
  std::error_code ec;
  fs::remove_all(proceso.carpeta, ec);
  ::sync();
}

// Wall time of one whole run [s], from before fork to after its exit.
double Correr(const TPrograma& programa, long* maxRss, double* cpu = nullptr, int procesador = -1) {
  const auto inicio = std::chrono::steady_clock::now();
  TProceso p = Lanzar(programa.argumentos, procesador);
  Esperar(p, maxRss, cpu);
  const double t = Segundos(inicio);
  Borrar(p);
  return t;
}

// Instructions of one run under callgrind, from its "Collected" line.
long long Instrucciones(const TPrograma& programa) {
  std::vector<std::string> argumentos{"/usr/bin/valgrind", "--tool=callgrind",
                                      "--callgrind-out-file=/dev/null"};
  argumentos.insert(argumentos.end(), programa.argumentos.begin(), programa.argumentos.end());
  if (!fs::exists(argumentos[0])) Fallar("--instrucciones necesita valgrind en /usr/bin");
  TProceso p = Lanzar(argumentos);
  Esperar(p);
  std::ifstream errores(p.carpeta / "errores.txt");
  std::stringstream texto;
  texto << errores.rdbuf();
  Borrar(p);
  std::smatch m;
  const std::string s = texto.str();
  if (!std::regex_search(s, m, std::regex("Collected : ([0-9]+)")))
    Fallar("callgrind no dio su cuenta");
  return std::stoll(m[1]);
}

}  // namespace

int main(int argc, char** argv) {
  int rondas = 11;
  std::string anios;
  std::string base;
  bool instrucciones = false;
  bool paralelo = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rondas" && i + 1 < argc) {
      rondas = std::atoi(argv[++i]);
    } else if (a == "--anios" && i + 1 < argc) {
      anios = argv[++i];
    } else if (a == "--base" && i + 1 < argc) {
      base = fs::absolute(argv[++i]).string();
    } else if (a == "--instrucciones") {
      instrucciones = true;
    } else if (a == "--paralelo") {
      paralelo = true;
    } else {
      std::fprintf(stderr,
                   "uso: bench_estudio [--rondas N] [--anios N] [--base ALBOR_CLI] "
                   "[--instrucciones] [--paralelo]\n");
      return 2;
    }
  }
  if (rondas < 1) Fallar("--rondas necesita al menos 1");

  // Every variant reads the data files copied beside this benchmark.
  const std::string datos = DirectorioDelPrograma();
  const auto orden = [&](const std::string& programa, std::vector<std::string> extra) {
    std::vector<std::string> a{programa, "ejecutar", "--datos", datos};
    if (!anios.empty()) a.insert(a.end(), {"--anios", anios});
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  std::vector<TPrograma> programas;
  if (!base.empty()) programas.push_back({"base", orden(base, {})});
  programas.push_back({"albor-cli", orden(ALBOR_CLI_RUTA, {})});
  programas.push_back(
      {"albor-cli --sin-registro-horario", orden(ALBOR_CLI_RUTA, {"--sin-registro-horario"})});

  std::printf("estudio por defecto%s%s, proceso entero (arranque incluido), %d rondas pareadas\n",
              anios.empty() ? "" : ", años: ", anios.c_str(), rondas);
  std::vector<long> memoria(programas.size(), 0);
  // Processor time moves less than wall time when other work shares the
  // machine, though it still grows with a slower clock or a colder cache.
  std::vector<std::vector<double>> cpu(programas.size());
  std::vector<TVariante> variantes;
  for (std::size_t v = 0; v < programas.size(); ++v) {
    variantes.push_back({programas[v].nombre, [&, v] {
                           long rss = 0;
                           double segundos = 0;
                           const double t = Correr(programas[v], &rss, &segundos);
                           memoria[v] = std::max(memoria[v], rss);
                           cpu[v].push_back(segundos);
                           return t;
                         }});
  }
  std::printf("tiempo de reloj:\n");
  InformarPareado(variantes, CorrerPareado(variantes, rondas));
  for (std::size_t v = 0; v < programas.size(); ++v) {
    std::printf(
        "  %-32s procesador (usuario + sistema) mediana %.1f ms, mínimo %.1f ms, "
        "memoria máxima %.1f MB\n",
        programas[v].nombre.c_str(), 1e3 * Cuantil(cpu[v], 0.5), 1e3 * Cuantil(cpu[v], 0.0),
        static_cast<double>(memoria[v]) / 1024.0);
  }

  if (instrucciones) {
    std::printf("instrucciones (callgrind, proceso entero):\n");
    for (const auto& p : programas) {
      std::printf("  %-32s %14lld\n", p.nombre.c_str(), Instrucciones(p));
    }
  }

  if (paralelo) {
    // One study alone against two at once, paired round by round: left to
    // the system's scheduler, and with each study held on a processor of
    // its own. The first is what a user gets; the second is the program's
    // own scaling, apart from where the scheduler starts two short
    // processes (on some machines both on the same processor, for a good
    // part of their 60 ms).
    const TPrograma& uno = programas[base.empty() ? 0 : 1];
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    if (::sched_getaffinity(0, sizeof permitidos, &permitidos) != 0) Fallar("sched_getaffinity");
    std::vector<int> procesadores;
    for (int c = 0; c < CPU_SETSIZE && procesadores.size() < 2; ++c) {
      if (CPU_ISSET(c, &permitidos)) procesadores.push_back(c);
    }
    for (const bool fijados : {false, true}) {
      if (fijados && procesadores.size() < 2) break;
      const int a = fijados ? procesadores[0] : -1;
      const int b = fijados ? procesadores[1] : -1;
      std::vector<double> aceleraciones;
      for (int r = 0; r < rondas; ++r) {
        const double solo = Correr(uno, nullptr, nullptr, a);
        const auto inicio = std::chrono::steady_clock::now();
        TProceso pa = Lanzar(uno.argumentos, a);
        TProceso pb = Lanzar(uno.argumentos, b);
        Esperar(pa);
        Esperar(pb);
        const double dos = Segundos(inicio);
        Borrar(pa);
        Borrar(pb);
        aceleraciones.push_back(2 * solo / dos);
      }
      std::printf(
          "dos estudios a la vez frente a uno (%s, %s): rendimiento %.2f× (10 %%-90 %%: "
          "%.2f-%.2f)\n",
          uno.nombre.c_str(),
          fijados ? "cada uno en su procesador" : "procesadores a elección del sistema",
          Cuantil(aceleraciones, 0.5), Cuantil(aceleraciones, 0.1), Cuantil(aceleraciones, 0.9));
    }
  }
  return 0;
}
