#include "study/archivosresultado.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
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

// The yearly file goes to the system in pieces of about this size.
constexpr std::size_t kVolumenAnual = 64 * 1024;

// A final file's previous version, kept aside while a set is replaced.
constexpr const char* kMarcaAnterior = ".anterior-";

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
  std::size_t marca = std::string::npos;
  std::size_t largo = 0;
  for (const std::string_view m :
       {std::string_view(".parcial-"), std::string_view(kMarcaAnterior)}) {
    const std::size_t encontrada = nombreDelArchivo.rfind(m);
    if (encontrada != std::string::npos && (marca == std::string::npos || encontrada > marca)) {
      marca = encontrada;
      largo = m.size();
    }
  }
  if (marca == std::string::npos) return std::nullopt;
  const std::string_view definitivo(nombreDelArchivo.data(), marca);
  const std::string_view numero = std::string_view(nombreDelArchivo).substr(marca + largo);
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
  if (descriptor_ >= 0) ::close(descriptor_);
  if (confirmado_) return;
  std::error_code ignorado;
  std::filesystem::remove(provisional_, ignorado);
}

int TArchivoProvisional::IntentarAbrir() noexcept {
  if (descriptor_ >= 0) return 0;
  descriptor_ = ::open(provisional_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return descriptor_ < 0 ? errno : 0;
}

int TArchivoProvisional::IntentarEscribir(std::string_view datos) noexcept {
  if (datos.empty()) return 0;
  if (descriptor_ < 0) return EBADF;
  while (!datos.empty()) {
    const ssize_t escritos = ::write(descriptor_, datos.data(), datos.size());
    if (escritos < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // No progress on a regular file: nothing more fits.
    if (escritos == 0) return ENOSPC;
    datos.remove_prefix(static_cast<std::size_t>(escritos));
  }
  return 0;
}

int TArchivoProvisional::IntentarCerrar() noexcept {
  if (descriptor_ < 0) return 0;
  const int descriptor = descriptor_;
  descriptor_ = -1;
  // Some file systems report a delayed write error only here.
  return ::close(descriptor) != 0 ? errno : 0;
}

int TArchivoProvisional::IntentarConfirmar() noexcept {
  if (const int numero = IntentarCerrar(); numero != 0) return numero;
  if (std::rename(provisional_.c_str(), definitivo_.c_str()) != 0) return errno;
  confirmado_ = true;
  return 0;
}

void TArchivoProvisional::Abrir() {
  if (const int numero = IntentarAbrir(); numero != 0) FallaDeArchivo(definitivo_, numero);
}

void TArchivoProvisional::Escribir(std::string_view datos) {
  if (const int numero = IntentarEscribir(datos); numero != 0) FallaDeArchivo(definitivo_, numero);
}

void TArchivoProvisional::Cerrar() {
  if (const int numero = IntentarCerrar(); numero != 0) FallaDeArchivo(definitivo_, numero);
}

void TArchivoProvisional::Confirmar() {
  if (const int numero = IntentarConfirmar(); numero != 0) FallaDeArchivo(definitivo_, numero);
}

namespace {

// Keeps the previous file of `definitivo`, if any, under `respaldo`: a
// second name when the file system has them (the final name never goes
// missing), else the file itself moved aside. A folder in its place is not
// moved: the rename onto it fails and names it. The errno of a failure, or 0.
int ApartarAnterior(const std::filesystem::path& definitivo, const std::filesystem::path& respaldo,
                    bool& apartado) noexcept {
  apartado = false;
  struct stat datos {};
  if (::lstat(definitivo.c_str(), &datos) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(datos.st_mode)) return 0;
  ::unlink(respaldo.c_str());  // one left by this very process number
  if (::link(definitivo.c_str(), respaldo.c_str()) != 0 &&
      std::rename(definitivo.c_str(), respaldo.c_str()) != 0) {
    return errno;
  }
  apartado = true;
  return 0;
}

// Puts the previous file back under its name, or removes the new one when
// there was none. Nothing more can be done about a failure here: the
// caller is already reporting the error that made it undo.
void Restituir(const std::filesystem::path& definitivo, const std::filesystem::path& respaldo,
               bool apartado) noexcept {
  if (apartado) {
    // Two names of one file: rename does nothing, the second name goes.
    std::rename(respaldo.c_str(), definitivo.c_str());
    ::unlink(respaldo.c_str());
  } else {
    ::unlink(definitivo.c_str());
  }
}

}  // namespace

void ConfirmarJuntos(const std::vector<TArchivoProvisional*>& archivos) {
  // A write error the close reports costs no rename.
  for (TArchivoProvisional* archivo : archivos) archivo->Cerrar();
  struct THecho {
    std::filesystem::path definitivo;
    std::filesystem::path respaldo;
    bool apartado = false;
  };
  std::vector<THecho> hechos;
  const std::string marca = kMarcaAnterior + std::to_string(::getpid());
  for (TArchivoProvisional* archivo : archivos) {
    THecho hecho{archivo->Definitivo(), archivo->Definitivo().string() + marca};
    int numero = ApartarAnterior(hecho.definitivo, hecho.respaldo, hecho.apartado);
    if (numero == 0) {
      numero = archivo->IntentarConfirmar();
      if (numero != 0 && hecho.apartado) Restituir(hecho.definitivo, hecho.respaldo, true);
    }
    if (numero != 0) {
      for (auto h = hechos.rbegin(); h != hechos.rend(); ++h) {
        Restituir(h->definitivo, h->respaldo, h->apartado);
      }
      FallaDeArchivo(archivo->Definitivo(), numero);
    }
    hechos.push_back(std::move(hecho));
  }
  for (const THecho& hecho : hechos) {
    if (hecho.apartado) ::unlink(hecho.respaldo.c_str());
  }
}

void TLineaAgregada::Deshacer() const noexcept {
  if (tamanoAnterior_ < 0) return;
  // Nothing else can be done about a failure here: the caller is already
  // reporting the error that made it take the line back.
  [[maybe_unused]] const int r = ::truncate(ruta_.c_str(), static_cast<off_t>(tamanoAnterior_));
}

TBloqueoDeCarpeta::TBloqueoDeCarpeta(const std::filesystem::path& carpeta,
                                     const std::function<void()>& mientrasEspera) {
  descriptor_ =
      ::open((carpeta / NombreDelArchivo).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (descriptor_ < 0) return;
  bool avisado = false;
  while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return;  // a file system without locks: go on as before
    if (!avisado) {
      std::fprintf(stderr, "Esperando a que termine otra corrida en la carpeta %s\n",
                   carpeta.string().c_str());
      std::fflush(stderr);
      avisado = true;
    }
    // Polled rather than blocked on, so a waiting run can still be cancelled.
    try {
      if (mientrasEspera) mientrasEspera();
    } catch (...) {
      ::close(descriptor_);
      descriptor_ = -1;
      throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TBloqueoDeCarpeta::~TBloqueoDeCarpeta() {
  // The file stays: removing it would let a third run lock a new file while
  // a second still waits on the old one.
  if (descriptor_ >= 0) ::close(descriptor_);
}

TArchivoAnual::TArchivoAnual(const std::filesystem::path& carpeta)
    : destino_(carpeta / NombreArchivoAnual) {
  destino_.Abrir();
  Escribir(
      TextoWindows1252("Déficit y exceso de energía expresados en días equivalentes de energía."));
  Escribir(TextoWindows1252("Déficit\tExceso"));
  Vaciar();
}

void TArchivoAnual::Escribir(const std::string& linea) {
  pendiente_.append(linea).append(kFinDeLinea);
  if (pendiente_.size() >= kVolumenAnual) Vaciar();
}

void TArchivoAnual::Vaciar() {
  destino_.Escribir(pendiente_);
  pendiente_.clear();
}

void TArchivoAnual::EscribirAnio(double deficitAnio, double excesoAnio) {
  std::string linea = FormatoE(deficitAnio);
  linea.push_back('\t');
  linea.append(FormatoE(excesoAnio));
  Escribir(linea);
}

void TArchivoAnual::Cerrar() {
  Vaciar();
  destino_.Cerrar();
}

void TArchivoAnual::Confirmar() {
  Cerrar();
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
  destino.Abrir();
  destino.Escribir(texto);
  destino.Confirmar();
}

namespace {

// The descriptor of a summary file, closed when it goes.
struct TDescriptor {
  int numero = -1;
  ~TDescriptor() {
    if (numero >= 0) ::close(numero);
  }
};

}  // namespace

TLineaAgregada AgregarAlArchivo(const std::filesystem::path& ruta, const std::string& encabezado,
                                const std::string& datos) {
  TDescriptor d;
  d.numero = ::open(ruta.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (d.numero < 0 && errno == EACCES) {
    // A file the user may append to but not read: its start and its last
    // line end cannot be looked at, and the line goes at the end as it is.
    d.numero = ::open(ruta.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (d.numero < 0 && errno == ENOENT) {
    // Another run creating it at the same moment makes this one open it.
    d.numero = ::open(ruta.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  }
  if (d.numero < 0) FallaDeArchivo(ruta, errno);
  struct stat estado {};
  if (::fstat(d.numero, &estado) != 0) FallaDeArchivo(ruta, errno);
  off_t anterior = estado.st_size;

  std::string texto;
  if (anterior < static_cast<off_t>(encabezado.size())) {
    // Empty, or possibly a header cut by a full disk: the header is written
    // again from the start.
    std::string inicio(static_cast<std::size_t>(anterior), '\0');
    const ssize_t leidos = ::pread(d.numero, inicio.data(), inicio.size(), 0);
    if (leidos == static_cast<ssize_t>(inicio.size()) && encabezado.starts_with(inicio)) {
      if (anterior > 0 && ::ftruncate(d.numero, 0) != 0) FallaDeArchivo(ruta, errno);
      anterior = 0;
    }
  }
  if (anterior == 0) {
    texto = encabezado;
  } else {
    char ultimo = '\n';
    if (::pread(d.numero, &ultimo, 1, anterior - 1) == 1 && ultimo != '\n') texto = kFinDeLinea;
  }
  texto += datos;

  // One write in append mode puts the whole text at the end at once.
  const ssize_t escritos = ::write(d.numero, texto.data(), texto.size());
  const int numero = escritos < 0 ? errno : ENOSPC;
  if (escritos != static_cast<ssize_t>(texto.size())) {
    // Whole or not at all: a part written is taken back.
    if (escritos > 0) {
      [[maybe_unused]] const int r = ::ftruncate(d.numero, anterior);
    }
    FallaDeArchivo(ruta, numero);
  }
  const int descriptor = d.numero;
  d.numero = -1;
  if (::close(descriptor) != 0) {
    const int error = errno;
    TLineaAgregada(ruta, anterior).Deshacer();
    FallaDeArchivo(ruta, error);
  }
  return TLineaAgregada(ruta, anterior);
}

TLineaAgregada AgregarLineaResumen(const std::filesystem::path& carpeta,
                                   const TLineaResumen& linea) {
  // Formatting first: a value that cannot be written leaves the file as it was.
  return AgregarAlArchivo(carpeta / NombreArchivoResumen, EncabezadoResumen() + kFinDeLinea,
                          TextoLineaResumen(linea) + kFinDeLinea);
}

}  // namespace albor
