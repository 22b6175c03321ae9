#include "study/archivosresultado.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "components/panelsolar.h"

#include "numeric/carpetas.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "numeric/textos.h"
#include "study/archivoscsv.h"
#include "study/barrido.h"

namespace albor {

namespace {

constexpr const char* kFinDeLinea = "\r\n";

void EscribirTodo(std::FILE* archivo, const std::filesystem::path& ruta, const std::string& texto) {
  errno = 0;
  if (std::fwrite(texto.data(), 1, texto.size(), archivo) != texto.size()) {
    FallaDeArchivo(ruta, errno != 0 ? errno : EIO);
  }
}

void CerrarYVerificar(std::FILE*& archivo, const std::filesystem::path& ruta) {
  errno = 0;
  const bool bien = std::fflush(archivo) == 0;
  const int numero = errno;
  const bool cerrado = std::fclose(archivo) == 0;
  archivo = nullptr;
  if (!bien || !cerrado) FallaDeArchivo(ruta, numero != 0 ? numero : (errno != 0 ? errno : EIO));
}

}  // namespace

void FallaDeArchivo(const std::filesystem::path& ruta, int numeroDeError) {
  const ErrorAlbor base = ErrorDeEntradaSalida(numeroDeError);
  throw ErrorAlbor(std::string(base.what()) + ": " + ruta.string(), ClaseDeError::EntradaSalida);
}

TArchivoProvisional::TArchivoProvisional(std::filesystem::path definitivo)
    : definitivo_(std::move(definitivo)), provisional_(RutaProvisional(definitivo_)) {
  // A run killed outright (SIGKILL, a power cut) left its partial files for
  // good; the next run in the folder is the first to know they are waste.
  BorrarParcialesHuerfanos(definitivo_.has_parent_path() ? definitivo_.parent_path()
                                                         : std::filesystem::path("."));
}

namespace {

// The process number of a partial file named "<nombre>.parcial-<digits>"
// for one of the result files; none for any other name.
std::optional<pid_t> ProcesoDelParcial(const std::string& nombreDelArchivo) {
  static const std::string kMarca = ".parcial-";
  const std::size_t marca = nombreDelArchivo.rfind(kMarca);
  if (marca == std::string::npos) return std::nullopt;
  const std::string_view definitivo(nombreDelArchivo.data(), marca);
  const std::string_view numero = std::string_view(nombreDelArchivo).substr(marca + kMarca.size());
  const std::string_view resultados[] = {NombreArchivoAnual,
                                         TPanelSolar::RegistroPorOmision.c_str(), NombreAnualCsv,
                                         NombreRegistroCsv, NombreArchivoBarrido};
  if (std::find(std::begin(resultados), std::end(resultados), definitivo) == std::end(resultados)) {
    return std::nullopt;
  }
  if (numero.empty() || numero.size() > 9 ||
      !std::all_of(numero.begin(), numero.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  pid_t pid = 0;
  std::from_chars(numero.data(), numero.data() + numero.size(), pid);
  if (pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

int BorrarParcialesHuerfanos(const std::filesystem::path& carpeta) {
  int borrados = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin;
       it.increment(ec)) {
    const std::optional<pid_t> pid = ProcesoDelParcial(it->path().filename().string());
    if (!pid || ::kill(*pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignorado;
    if (!it->is_regular_file(ignorado) || it->is_symlink(ignorado)) continue;
    if (std::filesystem::remove(it->path(), ignorado)) ++borrados;
  }
  return borrados;
}

TArchivoProvisional::~TArchivoProvisional() {
  if (confirmado_) return;
  std::error_code ignorado;
  std::filesystem::remove(provisional_, ignorado);
}

void TArchivoProvisional::Confirmar() {
  if (std::rename(provisional_.c_str(), definitivo_.c_str()) != 0) {
    FallaDeArchivo(definitivo_, errno);
  }
  confirmado_ = true;
}

TArchivoAnual::TArchivoAnual(const std::filesystem::path& carpeta)
    : destino_(carpeta / NombreArchivoAnual) {
  archivo_ = std::fopen(destino_.Provisional().c_str(), "wb");
  if (archivo_ == nullptr) FallaDeArchivo(destino_.Definitivo(), errno);
  Escribir(
      TextoWindows1252("Déficit y exceso de energía expresados en días equivalentes de energía."));
  Escribir(TextoWindows1252("Déficit\tExceso"));
}

TArchivoAnual::~TArchivoAnual() {
  if (archivo_ != nullptr) std::fclose(archivo_);
}

void TArchivoAnual::Escribir(const std::string& linea) {
  if (archivo_ == nullptr) FallaDeArchivo(destino_.Definitivo(), EBADF);
  EscribirTodo(archivo_, destino_.Definitivo(), linea + kFinDeLinea);
}

void TArchivoAnual::EscribirAnio(double deficitAnio, double excesoAnio) {
  std::string linea = FormatoE(deficitAnio);
  linea.push_back('\t');
  linea.append(FormatoE(excesoAnio));
  Escribir(linea);
}

void TArchivoAnual::Confirmar() {
  if (archivo_ != nullptr) CerrarYVerificar(archivo_, destino_.Definitivo());
  destino_.Confirmar();
}

std::string EncabezadoResumen() {
  std::string s =
      "Fecha\tCapBat[Ah]\tPPCB[p.u.]\tnP48W[u]\tbetaMín[º]\tbetaMáx[º]\tddd-pne90%\tddd-vm\t"
      "ddd-pne10%\tDem.Prom. [Wh/día]\tdde-pe90%\tdde-vm\tdde-pe10%\tAños de vida de la batería";
  for (int mes = 1; mes <= 12; ++mes) s.append("\t[Wh/día] ").append(std::to_string(mes));
  for (int mes = 1; mes <= 12; ++mes) s.append("\t[º]").append(std::to_string(mes));
  return TextoWindows1252(s);
}

std::vector<std::string> CamposDeLaLineaResumen(const TLineaResumen& l) {
  std::vector<std::string> campos;
  campos.reserve(37);
  for (double x : {l.CapBat, l.PPCB, l.nP48W, l.betaMin, l.betaMax}) {
    campos.push_back(FormatoW(x, 6, 2));
  }
  for (double x : {l.dddPne90, l.dddVm, l.dddPne10}) campos.push_back(FormatoW(x, 8, 2));
  campos.push_back(FormatoW(l.DemProm, 12, 2));
  for (double x : {l.ddePe90, l.ddeVm, l.ddePe10}) campos.push_back(FormatoW(x, 8, 2));
  campos.push_back(l.AniosVidaBateria ? FormatoF(*l.AniosVidaBateria, 6, 1) : std::string());
  for (double x : l.EnergiaMes) campos.push_back(FormatoF(x, 12, 2));
  for (double x : l.AnguloMes) campos.push_back(FormatoF(x, 6, 1));
  return campos;
}

std::string TextoLineaResumen(const TLineaResumen& l) {
  std::string s = TextoWindows1252(l.Fecha);
  for (const std::string& campo : CamposDeLaLineaResumen(l)) s.append("\t").append(campo);
  return s;
}

void EscribirArchivoCompleto(const std::filesystem::path& definitivo, const std::string& texto) {
  TArchivoProvisional destino(definitivo);
  std::FILE* archivo = std::fopen(destino.Provisional().c_str(), "wb");
  if (archivo == nullptr) FallaDeArchivo(definitivo, errno);
  errno = 0;
  if (std::fwrite(texto.data(), 1, texto.size(), archivo) != texto.size()) {
    const int numero = errno != 0 ? errno : EIO;
    std::fclose(archivo);
    FallaDeArchivo(definitivo, numero);
  }
  CerrarYVerificar(archivo, definitivo);
  destino.Confirmar();
}

void AgregarAlArchivo(const std::filesystem::path& ruta, const std::string& encabezado,
                      const std::string& datos) {
  std::string texto = datos;
  int descriptor = ::open(ruta.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (descriptor < 0 && errno == ENOENT) {
    // A new file: the header and the first line in one write. Another run
    // creating it at the same moment makes this one append instead.
    descriptor = ::open(ruta.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      texto = encabezado + datos;
    } else if (errno == EEXIST) {
      descriptor = ::open(ruta.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
  }
  if (descriptor < 0) FallaDeArchivo(ruta, errno);
  // One write in append mode puts the whole line at the end at once.
  const ssize_t escritos = ::write(descriptor, texto.data(), texto.size());
  const int numero = errno;
  const bool cerrado = ::close(descriptor) == 0;
  if (escritos < 0) FallaDeArchivo(ruta, numero);
  if (static_cast<std::size_t>(escritos) != texto.size()) FallaDeArchivo(ruta, ENOSPC);
  if (!cerrado) FallaDeArchivo(ruta, errno);
}

void AgregarLineaResumen(const std::filesystem::path& carpeta, const TLineaResumen& linea) {
  // Formatting first: a value that cannot be written leaves the file as it was.
  AgregarAlArchivo(carpeta / NombreArchivoResumen, EncabezadoResumen() + kFinDeLinea,
                   TextoLineaResumen(linea) + kFinDeLinea);
}

}  // namespace albor
