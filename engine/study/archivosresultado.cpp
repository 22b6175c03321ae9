#include "study/archivosresultado.h"

#include <cerrno>
#include <string>

#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "numeric/textos.h"

namespace albor {

namespace {

constexpr const char* kFinDeLinea = "\r\n";

// The platform-like text of the failure, with the file it concerns.
[[noreturn]] void FallaDeArchivo(const std::filesystem::path& ruta, int numeroDeError) {
  const ErrorAlbor base = ErrorDeEntradaSalida(numeroDeError);
  throw ErrorAlbor(std::string(base.what()) + ": " + ruta.string(), ClaseDeError::EntradaSalida);
}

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

TArchivoAnual::TArchivoAnual(const std::filesystem::path& carpeta)
    : ruta_(carpeta / NombreArchivoAnual) {
  archivo_ = std::fopen(ruta_.c_str(), "wb");
  if (archivo_ == nullptr) FallaDeArchivo(ruta_, errno);
  Escribir(TextoWindows1252(
      "Déficit y exceso de energía expresados en días equivalentes de energía."));
  Escribir(TextoWindows1252("Déficit\tExceso"));
}

TArchivoAnual::~TArchivoAnual() {
  if (archivo_ != nullptr) std::fclose(archivo_);
}

void TArchivoAnual::Escribir(const std::string& linea) {
  if (archivo_ == nullptr) FallaDeArchivo(ruta_, EBADF);
  EscribirTodo(archivo_, ruta_, linea + kFinDeLinea);
}

void TArchivoAnual::EscribirAnio(double deficitAnio, double excesoAnio) {
  std::string linea = FormatoE(deficitAnio);
  linea.push_back('\t');
  linea.append(FormatoE(excesoAnio));
  Escribir(linea);
}

void TArchivoAnual::Cerrar() {
  if (archivo_ != nullptr) CerrarYVerificar(archivo_, ruta_);
}

std::string EncabezadoResumen() {
  std::string s =
      "Fecha\tCapBat[Ah]\tPPCB[p.u.]\tnP48W[u]\tbetaMín[º]\tbetaMáx[º]\tddd-pne90%\tddd-vm\t"
      "ddd-pne10%\tDem.Prom. [Wh/día]\tdde-pe90%\tdde-vm\tdde-pe10%\tAños de vida de la batería";
  for (int mes = 1; mes <= 12; ++mes) s.append("\t[Wh/día] ").append(std::to_string(mes));
  for (int mes = 1; mes <= 12; ++mes) s.append("\t[º]").append(std::to_string(mes));
  return TextoWindows1252(s);
}

std::string TextoLineaResumen(const TLineaResumen& l) {
  std::string s = TextoWindows1252(l.Fecha);
  const auto campo = [&s](const std::string& texto) {
    s.push_back('\t');
    s.append(texto);
  };
  for (double x : {l.CapBat, l.PPCB, l.nP48W, l.betaMin, l.betaMax}) campo(FormatoW(x, 6, 2));
  for (double x : {l.dddPne90, l.dddVm, l.dddPne10}) campo(FormatoW(x, 8, 2));
  campo(FormatoW(l.DemProm, 12, 2));
  for (double x : {l.ddePe90, l.ddeVm, l.ddePe10}) campo(FormatoW(x, 8, 2));
  campo(FormatoF(l.AniosVidaBateria, 6, 1));
  for (double x : l.EnergiaMes) campo(FormatoF(x, 12, 2));
  for (double x : l.AnguloMes) campo(FormatoF(x, 6, 1));
  return s;
}

void AgregarLineaResumen(const std::filesystem::path& carpeta, const TLineaResumen& linea) {
  const std::filesystem::path ruta = carpeta / NombreArchivoResumen;
  // Formatting first: a value that cannot be written leaves the file as it was.
  const std::string datos = TextoLineaResumen(linea) + kFinDeLinea;
  // Appending needs an existing file that can be written; anything else
  // starts the file anew.
  std::FILE* archivo = std::fopen(ruta.c_str(), "r+b");
  if (archivo != nullptr && std::fseek(archivo, 0, SEEK_END) != 0) {
    std::fclose(archivo);
    archivo = nullptr;
  }
  std::string texto = datos;
  if (archivo == nullptr) {
    archivo = std::fopen(ruta.c_str(), "wb");
    if (archivo == nullptr) FallaDeArchivo(ruta, errno);
    texto = EncabezadoResumen() + kFinDeLinea + datos;
  }
  try {
    EscribirTodo(archivo, ruta, texto);
  } catch (...) {
    std::fclose(archivo);
    throw;
  }
  CerrarYVerificar(archivo, ruta);
}

}  // namespace albor
