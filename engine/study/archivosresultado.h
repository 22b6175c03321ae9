// The two tab-separated result files of a study, written in the working
// folder for a spreadsheet to open: the yearly file "ddye.xlt", rewritten by
// every run, and the summary file "albor-sal2.xlt", which gains one line per
// completed run. Both are Windows-1252 text with CR LF line ends.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace albor {

inline constexpr const char* NombreArchivoAnual = "ddye.xlt";
inline constexpr const char* NombreArchivoResumen = "albor-sal2.xlt";

// The error of a failed operation on a result file: the text of `errno`,
// ": " and the file.
[[noreturn]] void FallaDeArchivo(const std::filesystem::path& ruta, int numeroDeError);

// A result file written beside its final name ("<name>.parcial-<pid>") and
// renamed onto it only by Confirmar: a run that fails or is cancelled
// leaves the previous file whole, and a reader never sees half a run. Every
// write and the close are checked; a failure names the final file, never the
// partial one, with the system's reason. An unconfirmed partial file is
// removed when the object goes; those of a process killed before it could
// remove them are removed when the next one is created in the same folder
// (BorrarParcialesHuerfanos).
class TArchivoProvisional {
 public:
  explicit TArchivoProvisional(std::filesystem::path definitivo);
  TArchivoProvisional(const TArchivoProvisional&) = delete;
  TArchivoProvisional& operator=(const TArchivoProvisional&) = delete;
  ~TArchivoProvisional();

  const std::filesystem::path& Provisional() const noexcept { return provisional_; }
  const std::filesystem::path& Definitivo() const noexcept { return definitivo_; }

  // Creates (or empties) the partial file and opens it for writing.
  void Abrir();
  // Writes all of `datos`, however many calls the system needs.
  void Escribir(std::string_view datos);
  // Closes the file; a failed close (a delayed write error) is an error too.
  void Cerrar();
  // Closes the file if it is open and renames it onto its final name.
  void Confirmar();

  // The same steps for a caller with errors of its own: the errno of the
  // failure, or 0.
  [[nodiscard]] int IntentarAbrir() noexcept;
  [[nodiscard]] int IntentarEscribir(std::string_view datos) noexcept;
  [[nodiscard]] int IntentarCerrar() noexcept;
  [[nodiscard]] int IntentarConfirmar() noexcept;

 private:
  std::filesystem::path definitivo_;
  std::filesystem::path provisional_;
  int descriptor_ = -1;
  bool confirmado_ = false;
};

// Closes every partial file, then renames each onto its final name, all of
// them or none: the previous file of each name is kept aside
// ("<name>.anterior-<pid>") until every rename is done, and when one fails
// the files renamed before it are put back, so the folder holds the
// previous run's whole set. The error names the final file whose close or
// rename failed, with the system's reason.
void ConfirmarJuntos(const std::vector<TArchivoProvisional*>& archivos);

// A line appended to a file that can still be taken back: the file's size
// before it. Deshacer truncates the file back to that size.
class TLineaAgregada {
 public:
  TLineaAgregada() = default;
  TLineaAgregada(std::filesystem::path ruta, long long tamanoAnterior)
      : ruta_(std::move(ruta)), tamanoAnterior_(tamanoAnterior) {}
  void Deshacer() const noexcept;

 private:
  std::filesystem::path ruta_;
  long long tamanoAnterior_ = -1;
};

// The lock that keeps two runs from putting their files in one folder at
// the same time: an advisory lock (flock) on the hidden file ".albor.bloqueo"
// of the folder, held while the object lives. When another run holds it,
// "Esperando a que termine otra corrida en la carpeta <folder>" goes once to
// standard error, and `mientrasEspera` is called about every 50 ms until the
// lock is free (it may throw to give up). A folder where the lock file cannot
// be made gets no lock: the run's own files cannot be written there either,
// and their error names them.
class TBloqueoDeCarpeta {
 public:
  TBloqueoDeCarpeta(const std::filesystem::path& carpeta,
                    const std::function<void()>& mientrasEspera);
  TBloqueoDeCarpeta(const TBloqueoDeCarpeta&) = delete;
  TBloqueoDeCarpeta& operator=(const TBloqueoDeCarpeta&) = delete;
  ~TBloqueoDeCarpeta();

  static constexpr const char* NombreDelArchivo = ".albor.bloqueo";

 private:
  int descriptor_ = -1;
};

// Removes from `carpeta` the partial result files of processes that no
// longer exist: only regular files named "<result file>.parcial-<pid>" (or
// ".anterior-<pid>", a previous file kept aside by ConfirmarJuntos),
// with the name of a file a run writes beside its final name and the number
// of a process that kill(pid, 0) finds gone. A partial file of a run going
// on in the same folder stays. Failures are ignored: the files are only
// waste. Returns how many were removed.
int BorrarParcialesHuerfanos(const std::filesystem::path& carpeta);
// Writes the whole `texto` as the file `definitivo` through a provisional
// file: the previous file stays whole until the new one is; errors name
// `definitivo`.
void EscribirArchivoCompleto(const std::filesystem::path& definitivo, const std::string& texto);

// "ddye.xlt": two header lines, then one line per year hook with the year's
// deficit and excess [days of average-day energy]. Written beside its name
// from creation; Cerrar closes it whole, Confirmar puts it in place.
class TArchivoAnual {
 public:
  // Creates the partial file in `carpeta` and writes its header.
  explicit TArchivoAnual(const std::filesystem::path& carpeta);
  TArchivoAnual(const TArchivoAnual&) = delete;
  TArchivoAnual& operator=(const TArchivoAnual&) = delete;

  void EscribirAnio(double deficitAnio, double excesoAnio);
  // Writes what is left and closes the partial file, reporting a failure.
  void Cerrar();
  // Cerrar, then renames the file onto "ddye.xlt".
  void Confirmar();
  TArchivoProvisional& Destino() noexcept { return destino_; }

 private:
  void Escribir(const std::string& linea);
  void Vaciar();

  TArchivoProvisional destino_;
  std::string pendiente_;  // written, not yet handed to the system
};

// The values of one summary line, in the order of its 38 columns.
struct TLineaResumen {
  std::string Fecha;                             // date-time text of the line
  double CapBat = 0;                             // [Ah]
  double PPCB = 0;                               // [p.u.]
  double nP48W = 0;                              // panels counted as 48 W panels
  double betaMin = 0, betaMax = 0;               // smallest and largest monthly tilt [deg]
  double dddPne90 = 0, dddVm = 0, dddPne10 = 0;  // deficit [days]
  double DemProm = 0;                            // average day [Wh/day]
  double ddePe90 = 0, ddeVm = 0, ddePe10 = 0;    // excess [days]
  std::optional<double> AniosVidaBateria;        // [years]; none: an empty column
  std::array<double, 12> EnergiaMes{};           // [Wh/day], January first
  std::array<double, 12> AnguloMes{};            // [deg], January first
};

// Appends the line to "albor-sal2.xlt" in `carpeta` (see AgregarAlArchivo).
TLineaAgregada AgregarLineaResumen(const std::filesystem::path& carpeta,
                                   const TLineaResumen& linea);

// Appends `datos` (whole lines) to the file at `ruta` whole or not at all: one
// write on a descriptor in append mode, its byte count checked, and on a
// short write the file truncated back to its size before, so no half line
// stays. A file that is missing, empty or holds only a cut header gets
// `encabezado` first, in the same write; a file whose last line lacks its
// end gets one first, so the new line is never glued to it. An existing file
// that cannot be appended to is an error, never truncated.
TLineaAgregada AgregarAlArchivo(const std::filesystem::path& ruta, const std::string& encabezado,
                                const std::string& datos);

// The 37 values of a summary line after its date, formatted as the file
// writes them (padded to their widths; an empty life column without one).
std::vector<std::string> CamposDeLaLineaResumen(const TLineaResumen& linea);

// The header and a data line without their line end (exposed for tests).
std::string EncabezadoResumen();
std::string TextoLineaResumen(const TLineaResumen& linea);

}  // namespace albor
