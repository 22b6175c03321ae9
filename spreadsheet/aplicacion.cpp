#include "spreadsheet/aplicacion.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "spreadsheet/errorhoja.h"

extern char** environ;

namespace albor {

namespace {

bool EsEjecutable(const std::filesystem::path& camino) {
  std::error_code error;
  return std::filesystem::is_regular_file(camino, error) && access(camino.c_str(), X_OK) == 0;
}

std::filesystem::path BuscarEnCamino(std::string_view caminoDeBusqueda, const char* programa) {
  std::size_t inicio = 0;
  while (inicio <= caminoDeBusqueda.size()) {
    const auto fin = std::min(caminoDeBusqueda.find(':', inicio), caminoDeBusqueda.size());
    const std::string_view carpeta = caminoDeBusqueda.substr(inicio, fin - inicio);
    // An empty entry would mean the working folder: never run a program from there.
    if (!carpeta.empty() && carpeta.front() == '/') {
      const auto candidato = std::filesystem::path(carpeta) / programa;
      if (EsEjecutable(candidato)) return candidato;
    }
    inicio = fin + 1;
  }
  return {};
}

std::filesystem::path BaseDeTemporales() {
  // $XDG_RUNTIME_DIR is the user's own, but only trust it when it is.
  if (const char* const runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    struct stat estado;
    if (stat(runtime, &estado) == 0 && S_ISDIR(estado.st_mode) && estado.st_uid == geteuid() &&
        (estado.st_mode & 077) == 0) {
      return runtime;
    }
  }
  std::error_code error;
  auto base = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : base;
}

std::string Aleatorio() {
  unsigned char bytes[12];
  std::size_t leidos = 0;
  while (leidos < sizeof bytes) {
    const ssize_t n = getrandom(bytes + leidos, sizeof bytes - leidos, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ErrorHoja(
          std::string("No se pudo obtener un nombre aleatorio: ") + TextoDeErrorDelSistema(errno),
          ClaseDeError::EntradaSalida);
    }
    leidos += static_cast<std::size_t>(n);
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string texto;
  for (const unsigned char b : bytes) {
    texto += hex[b >> 4];
    texto += hex[b & 15];
  }
  return texto;
}

}  // namespace

std::vector<std::string> AplicacionDePlanillas::LineaDeOrdenes(
    const std::filesystem::path& libro, const std::filesystem::path& carpetaPrivada) const {
  std::vector<std::string> linea{programa.string()};
  if (tipo == TipoDeAplicacion::LibreOffice) {
    // A profile of its own keeps this LibreOffice from handing the workbook
    // to one the user already runs and exiting: the process started is then
    // the one that shows the workbook, and the one ended on closing.
    const auto carpetaDePerfil = perfil.empty() ? carpetaPrivada / "perfil" : perfil;
    linea.push_back("-env:UserInstallation=" + UrlDeArchivo(carpetaDePerfil));
    linea.push_back("--norestore");
    linea.push_back("--nologo");
  }
  linea.insert(linea.end(), argumentos.begin(), argumentos.end());
  linea.push_back(libro.string());
  return linea;
}

AplicacionDePlanillas BuscarAplicacionDePlanillas(std::string_view caminoDeBusqueda) {
  if (auto soffice = BuscarEnCamino(caminoDeBusqueda, "soffice"); !soffice.empty()) {
    return {soffice, {}, TipoDeAplicacion::LibreOffice, {}};
  }
  if (auto xdg = BuscarEnCamino(caminoDeBusqueda, "xdg-open"); !xdg.empty()) {
    return {xdg, {}, TipoDeAplicacion::Predeterminada, {}};
  }
  throw ErrorHoja(
      "No hay una aplicación de planillas instalada: instale LibreOffice Calc (paquete "
      "libreoffice-calc) o una aplicación que abra archivos .xlsx.");
}

AplicacionDePlanillas BuscarAplicacionDePlanillas() {
  const char* const camino = std::getenv("PATH");
  return BuscarAplicacionDePlanillas(camino ? camino : "/usr/local/bin:/usr/bin:/bin");
}

std::string UrlDeArchivo(const std::filesystem::path& archivo) {
  const std::string camino = std::filesystem::absolute(archivo).lexically_normal().string();
  std::string url = "file://";
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const unsigned char c : camino) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

CarpetaPrivada::CarpetaPrivada() {
  std::string plantilla = (BaseDeTemporales() / ("albor-" + Aleatorio() + "-XXXXXX")).string();
  if (!mkdtemp(plantilla.data())) {
    throw ErrorHoja("No se pudo crear una carpeta temporal para el libro en " + plantilla + ": " +
                        TextoDeErrorDelSistema(errno),
                    ClaseDeError::EntradaSalida);
  }
  camino_ = plantilla;
}

CarpetaPrivada::~CarpetaPrivada() {
  if (conservar_) return;
  std::error_code error;
  std::filesystem::remove_all(camino_, error);
}

ProcesoDeAplicacion::ProcesoDeAplicacion(const std::vector<std::string>& lineaDeOrdenes) {
  std::vector<char*> argv;
  for (const auto& argumento : lineaDeOrdenes) argv.push_back(const_cast<char*>(argumento.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t atributos;
  posix_spawn_file_actions_t acciones;
  posix_spawnattr_init(&atributos);
  posix_spawn_file_actions_init(&acciones);
  // Own process group, a clean signal state, and nothing of the program's
  // open files: the application's chatter goes nowhere.
  posix_spawnattr_setflags(&atributos,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&atributos, 0);
  sigset_t senales;
  sigemptyset(&senales);
  posix_spawnattr_setsigmask(&atributos, &senales);
  sigfillset(&senales);
  sigdelset(&senales, SIGKILL);
  sigdelset(&senales, SIGSTOP);
  posix_spawnattr_setsigdefault(&atributos, &senales);
  posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&acciones, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&acciones, 3);

  const int error = posix_spawn(&id_, argv[0], &acciones, &atributos, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  posix_spawnattr_destroy(&atributos);
  if (error != 0) {
    id_ = -1;
    throw ErrorHoja("No se pudo iniciar la aplicación de planillas " + lineaDeOrdenes.front() +
                        ": " + TextoDeErrorDelSistema(error),
                    ClaseDeError::EntradaSalida);
  }
}

ProcesoDeAplicacion::~ProcesoDeAplicacion() { Terminar(std::chrono::seconds(3)); }

bool ProcesoDeAplicacion::EnMarcha() {
  if (id_ <= 0 || recogido_) return false;
  // Looked at, not reaped: until Terminar reaps it, the started process's
  // id (which is also its group's) cannot be given to another process, so
  // signalling the group can never reach a process the program did not start.
  siginfo_t informe{};
  int r;
  do {
    r = waitid(P_PID, static_cast<id_t>(id_), &informe, WEXITED | WNOHANG | WNOWAIT);
  } while (r < 0 && errno == EINTR);
  if (r < 0) {
    // Already reaped by someone else (a host program that ignores SIGCHLD):
    // the id may be reused, so the group is never signalled again.
    recogido_ = true;
    return false;
  }
  return informe.si_pid == 0;
}

void ProcesoDeAplicacion::Terminar(std::chrono::milliseconds gracia) noexcept {
  if (id_ <= 0) return;
  if (!recogido_) {
    kill(-id_, SIGTERM);
    const auto limite = std::chrono::steady_clock::now() + gracia;
    while (EnMarcha() && std::chrono::steady_clock::now() < limite) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Whatever of the group outlived the request, or the started process
    // itself (LibreOffice's launcher leaves the application behind if it
    // goes first), ends now.
    if (!recogido_) kill(-id_, SIGKILL);
    int estado = 0;
    while (!recogido_ && waitpid(id_, &estado, 0) < 0 && errno == EINTR) {
    }
    recogido_ = true;
  }
  id_ = -1;
}

}  // namespace albor
