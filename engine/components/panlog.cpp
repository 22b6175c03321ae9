#include "components/panlog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "numeric/errores.h"

namespace albor {

namespace {

// "día" in Windows-1252: the í is the single byte 0xED.
constexpr char Encabezado[] =
    "Energia en Joules generada para cada hora de cada d\xED"
    "a.\r\n"
    "D\xED"
    "a\tkDia";

void AgregarEntero(std::string& s, int64_t valor) {
  char texto[24];
  const auto fin = std::to_chars(texto, texto + sizeof texto, valor).ptr;
  s.append(texto, fin);
}

}  // namespace

std::size_t FormatearConUnDecimal(double x, char* texto) {
  // Beyond this q + 0.5 below is no longer exact; std::to_chars handles the
  // rare large or non-finite value, more slowly but just as printf.
  constexpr double Limite = 4e14;
  const double a = std::fabs(x);
  if (!(a < Limite)) {
    return static_cast<std::size_t>(
        std::to_chars(texto, texto + 400, x, std::chars_format::fixed, 1).ptr - texto);
  }
  char* p = texto;
  if (std::signbit(x)) *p++ = '-';
  uint64_t decimas = 0;
  if (a != 0.0) {
    // q = floor(a · 10) of the exact product: fma gives the sign of
    // a · 10 − c without rounding it away, c being an integer or an integer
    // and a half below 2^52.
    double q = std::floor(a * 10.0);
    while (std::fma(a, 10.0, -q) < 0.0) q -= 1.0;
    while (std::fma(a, 10.0, -(q + 1.0)) >= 0.0) q += 1.0;
    const double resto = std::fma(a, 10.0, -(q + 0.5));
    decimas = static_cast<uint64_t>(q);
    if (resto > 0.0 || (resto == 0.0 && decimas % 2 == 1)) ++decimas;
  }
  p = std::to_chars(p, texto + 400, decimas / 10).ptr;
  *p++ = '.';
  *p++ = static_cast<char>('0' + decimas % 10);
  return static_cast<std::size_t>(p - texto);
}

TArchivoPanlog::TArchivoPanlog(std::filesystem::path ruta) : ruta_(std::move(ruta)) {
  descriptor_ = ::open(ruta_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor_ < 0) Fallo(errno);
  buffer_.reserve(VolumenDeVaciado + 1024);
  buffer_.append(Encabezado);
  for (int h = 0; h < 24; ++h) {
    char hora[8];
    std::snprintf(hora, sizeof hora, "\t%2d", h);
    buffer_.append(hora);
  }
  try {
    Vaciar();
  } catch (...) {
    ::close(descriptor_);
    throw;
  }
}

TArchivoPanlog::~TArchivoPanlog() {
  if (descriptor_ < 0) return;
  try {
    Vaciar();
  } catch (...) {
    // The run is already ending; the file is closed all the same.
  }
  ::close(descriptor_);
}

void TArchivoPanlog::AbrirRegistro(const TReloj& reloj) {
  buffer_.append("\r\n");
  AgregarEntero(buffer_, reloj.Anio);
  buffer_.push_back('/');
  AgregarEntero(buffer_, reloj.Mes + 1);
  buffer_.push_back('/');
  AgregarEntero(buffer_, reloj.DiaDelMes);
  buffer_.push_back(' ');
  AgregarEntero(buffer_, reloj.Hora);
  buffer_.push_back(':');
  AgregarEntero(buffer_, reloj.Minuto);
  buffer_.push_back('\t');
  AgregarEntero(buffer_, reloj.DiaDelAnio);
  valoresDelRegistro_ = 0;
  vaciarTrasElPrimerValor_ = reloj.DiaDelAnio == 1 || buffer_.size() >= VolumenDeVaciado ||
                             std::chrono::steady_clock::now() - ultimoVaciado_ >= PlazoDeVaciado;
}

void TArchivoPanlog::AgregarValor(double energia) {
  char texto[400];
  const std::size_t n = FormatearConUnDecimal(energia, texto);
  buffer_.push_back('\t');
  if (n < 12) buffer_.append(12 - n, ' ');
  buffer_.append(texto, n);
  if (++valoresDelRegistro_ == 1 && vaciarTrasElPrimerValor_) Vaciar();
}

void TArchivoPanlog::Vaciar() {
  if (descriptor_ < 0) {
    throw ErrorAlbor("Error de entrada/salida en " + ruta_.string() + ": el archivo está cerrado",
                     ClaseDeError::EntradaSalida);
  }
  Escribir(buffer_.data(), buffer_.size());
  buffer_.clear();
  ultimoVaciado_ = std::chrono::steady_clock::now();
}

void TArchivoPanlog::Cerrar() {
  if (descriptor_ < 0) return;
  const int descriptor = descriptor_;
  try {
    Vaciar();
  } catch (...) {
    descriptor_ = -1;
    ::close(descriptor);
    throw;
  }
  descriptor_ = -1;
  if (::close(descriptor) != 0) Fallo(errno);
}

void TArchivoPanlog::Escribir(const char* datos, std::size_t n) {
  while (n > 0) {
    const ssize_t escritos = ::write(descriptor_, datos, n);
    if (escritos < 0) {
      if (errno == EINTR) continue;
      Fallo(errno);
    }
    if (escritos == 0) Fallo(ENOSPC);
    datos += escritos;
    n -= static_cast<std::size_t>(escritos);
  }
}

void TArchivoPanlog::Fallo(int numeroDeError) const {
  throw ErrorAlbor("Error de entrada/salida en " + ruta_.string() + ": " +
                       ErrorDeEntradaSalida(numeroDeError).what(),
                   ClaseDeError::EntradaSalida);
}

}  // namespace albor
