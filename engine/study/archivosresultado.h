// The two tab-separated result files of a study, written in the working
// folder for a spreadsheet to open: the yearly file "ddye.xlt", rewritten by
// every run, and the summary file "albor-sal2.xlt", which gains one line per
// completed run. Both are Windows-1252 text with CR LF line ends.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace albor {

inline constexpr const char* NombreArchivoAnual = "ddye.xlt";
inline constexpr const char* NombreArchivoResumen = "albor-sal2.xlt";

// The error of a failed operation on a result file: the text of `errno`,
// ": " and the file.
[[noreturn]] void FallaDeArchivo(const std::filesystem::path& ruta, int numeroDeError);

// A result file written beside its final name ("<name>.parcial-<pid>") and
// renamed onto it only by Confirmar: a run that fails or is cancelled
// leaves the previous file whole, and a reader never sees half a run. An
// unconfirmed partial file is removed when the object goes; those of a
// process killed before it could remove them are removed when the next one
// is created in the same folder (BorrarParcialesHuerfanos).
class TArchivoProvisional {
 public:
  explicit TArchivoProvisional(std::filesystem::path definitivo);
  TArchivoProvisional(const TArchivoProvisional&) = delete;
  TArchivoProvisional& operator=(const TArchivoProvisional&) = delete;
  ~TArchivoProvisional();

  const std::filesystem::path& Provisional() const noexcept { return provisional_; }
  const std::filesystem::path& Definitivo() const noexcept { return definitivo_; }
  // Renames the written file onto its final name.
  void Confirmar();

 private:
  std::filesystem::path definitivo_;
  std::filesystem::path provisional_;
  bool confirmado_ = false;
};

// Removes from `carpeta` the partial result files of processes that no
// longer exist: only regular files named "<result file>.parcial-<pid>",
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
// from creation; Confirmar closes it and puts it in place.
class TArchivoAnual {
 public:
  // Creates the partial file in `carpeta` and writes its header.
  explicit TArchivoAnual(const std::filesystem::path& carpeta);
  TArchivoAnual(const TArchivoAnual&) = delete;
  TArchivoAnual& operator=(const TArchivoAnual&) = delete;
  ~TArchivoAnual();

  void EscribirAnio(double deficitAnio, double excesoAnio);
  // Closes the file, reporting a failed final write, and renames it onto
  // "ddye.xlt".
  void Confirmar();

 private:
  void Escribir(const std::string& linea);

  TArchivoProvisional destino_;
  std::FILE* archivo_ = nullptr;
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

// Appends the line to "albor-sal2.xlt" in `carpeta` with one write in append
// mode, so that runs in the same folder never lose each other's lines; a
// missing file is created with the header line first. An existing file that
// cannot be appended to is an error: it is never truncated.
void AgregarLineaResumen(const std::filesystem::path& carpeta, const TLineaResumen& linea);

// Appends `datos` to the file at `ruta` with one write in append mode; a
// missing file is created with `encabezado` written first in the same write.
// An existing file that cannot be appended to is an error, never truncated.
void AgregarAlArchivo(const std::filesystem::path& ruta, const std::string& encabezado,
                      const std::string& datos);

// The 37 values of a summary line after its date, formatted as the file
// writes them (padded to their widths; an empty life column without one).
std::vector<std::string> CamposDeLaLineaResumen(const TLineaResumen& linea);

// The header and a data line without their line end (exposed for tests).
std::string EncabezadoResumen();
std::string TextoLineaResumen(const TLineaResumen& linea);

}  // namespace albor
