// The spreadsheet application the user edits the workbook in, and the
// private folder the workbook lives in meanwhile.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace albor {

enum class TipoDeAplicacion {
  LibreOffice,     // soffice: started with a profile of its own, so the program owns the process
  Predeterminada,  // xdg-open: the desktop's handler for .xlsx files
  Otra,            // any program that takes the workbook's path as its last argument
};

struct AplicacionDePlanillas {
  std::filesystem::path programa;
  // Placed after the program's own options and before the workbook's path.
  std::vector<std::string> argumentos;
  TipoDeAplicacion tipo = TipoDeAplicacion::Otra;
  // LibreOffice only: its user profile folder. Empty: a fresh one inside the
  // workbook's private folder, removed with it.
  std::filesystem::path perfil;

  // The whole command line for the workbook.
  std::vector<std::string> LineaDeOrdenes(const std::filesystem::path& libro,
                                          const std::filesystem::path& carpetaPrivada) const;
};

// LibreOffice Calc when "soffice" is on the search path (a list of folders
// separated by ':'), otherwise the desktop's default handler "xdg-open".
// Throws ErrorHoja when there is neither.
AplicacionDePlanillas BuscarAplicacionDePlanillas(std::string_view caminoDeBusqueda);
AplicacionDePlanillas BuscarAplicacionDePlanillas();  // on $PATH

// "file://" followed by the absolute path, percent-encoded.
std::string UrlDeArchivo(const std::filesystem::path& archivo);

// A folder only this user can enter (mode 0700) with a name nobody can
// guess or create first, under $XDG_RUNTIME_DIR when that is a private
// folder of this user, otherwise under the system's temporary folder.
// Removed with everything in it on destruction.
class CarpetaPrivada {
 public:
  CarpetaPrivada();
  ~CarpetaPrivada();
  CarpetaPrivada(const CarpetaPrivada&) = delete;
  CarpetaPrivada& operator=(const CarpetaPrivada&) = delete;

  const std::filesystem::path& Camino() const noexcept { return camino_; }
  // Leaves the folder in place on destruction (an application still uses it).
  void Conservar() noexcept { conservar_ = true; }

 private:
  std::filesystem::path camino_;
  bool conservar_ = false;
};

// A child process started by the program, in a process group of its own so
// that ending it also ends whatever it started (LibreOffice's launcher runs
// the application as its child). Only this group is ever signalled.
class ProcesoDeAplicacion {
 public:
  // Throws ErrorHoja when the program cannot be started.
  explicit ProcesoDeAplicacion(const std::vector<std::string>& lineaDeOrdenes);
  ~ProcesoDeAplicacion();
  ProcesoDeAplicacion(const ProcesoDeAplicacion&) = delete;
  ProcesoDeAplicacion& operator=(const ProcesoDeAplicacion&) = delete;

  pid_t Id() const noexcept { return id_; }
  // Whether the process the program started is still running.
  bool EnMarcha();
  // Asks the group to end, waits up to `gracia` for the started process,
  // then kills what is left of the group and reaps the started process.
  void Terminar(std::chrono::milliseconds gracia) noexcept;
  // Lets the process run on, no longer the program's to end.
  void Soltar() noexcept { id_ = -1; }

 private:
  pid_t id_ = -1;
  bool recogido_ = false;
};

}  // namespace albor
