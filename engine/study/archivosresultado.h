// The two tab-separated result files of a study, written in the working
// folder for a spreadsheet to open: the yearly file "ddye.xlt", rewritten by
// every run, and the summary file "albor-sal2.xlt", which gains one line per
// completed run. Both are Windows-1252 text with CR LF line ends.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace albor {

inline constexpr const char* NombreArchivoAnual = "ddye.xlt";
inline constexpr const char* NombreArchivoResumen = "albor-sal2.xlt";

// "ddye.xlt": two header lines, then one line per year hook with the year's
// deficit and excess [days of average-day energy]. Open from creation to
// Cerrar (or destruction).
class TArchivoAnual {
 public:
  // Creates or truncates the file in `carpeta` and writes its header.
  explicit TArchivoAnual(const std::filesystem::path& carpeta);
  TArchivoAnual(const TArchivoAnual&) = delete;
  TArchivoAnual& operator=(const TArchivoAnual&) = delete;
  ~TArchivoAnual();

  void EscribirAnio(double deficitAnio, double excesoAnio);
  // Closes the file, reporting a failed final write.
  void Cerrar();

 private:
  void Escribir(const std::string& linea);

  std::filesystem::path ruta_;
  std::FILE* archivo_ = nullptr;
};

// The values of one summary line, in the order of its 38 columns.
struct TLineaResumen {
  std::string Fecha;                   // date-time text of the line
  double CapBat = 0;                   // [Ah]
  double PPCB = 0;                     // [p.u.]
  double nP48W = 0;                    // panels counted as 48 W panels
  double betaMin = 0, betaMax = 0;     // smallest and largest monthly tilt [deg]
  double dddPne90 = 0, dddVm = 0, dddPne10 = 0;  // deficit [days]
  double DemProm = 0;                  // average day [Wh/day]
  double ddePe90 = 0, ddeVm = 0, ddePe10 = 0;    // excess [days]
  double AniosVidaBateria = 0;         // [years]
  std::array<double, 12> EnergiaMes{};  // [Wh/day], January first
  std::array<double, 12> AnguloMes{};   // [deg], January first
};

// Appends the line to "albor-sal2.xlt" in `carpeta`; a file that cannot be
// opened for appending (missing, or anything else) is created, truncating
// whatever is there, with the header line first.
void AgregarLineaResumen(const std::filesystem::path& carpeta, const TLineaResumen& linea);

// The header and a data line without their line end (exposed for tests).
std::string EncabezadoResumen();
std::string TextoLineaResumen(const TLineaResumen& linea);

}  // namespace albor
