#include "components/panlog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

// Writes valor and then `despues` at p; returns the end.
char* EscribirEntero(char* p, int64_t valor, char despues) {
  p = std::to_chars(p, p + 24, valor).ptr;
  *p++ = despues;
  return p;
}

}  // namespace

namespace {

// Beyond this q + 0.5 below is no longer exact; std::to_chars handles the
// rare large or non-finite value, more slowly but just as printf.
constexpr double LimiteDeDecimas = 4e14;

// a · 10 rounded to an integer, an exact tie to even, for 0 ≤ a < 4e14.
[[gnu::always_inline]] inline uint64_t Decimas(double a) {
  // The rounded product t lies within half an ulp of the exact one, and
  // t − floor(t) is exact; unless that fraction lies within a few ulp of
  // one half, t rounds the way the exact product does.
  const double t = a * 10.0;
  const double q = static_cast<double>(static_cast<uint64_t>(t));  // floor: 0 ≤ t < 2^63
  const double fraccion = t - q;
  const double margen = t * 0x1p-50;
  if (fraccion < 0.5 - margen) return static_cast<uint64_t>(q);
  if (fraccion > 0.5 + margen) return static_cast<uint64_t>(q) + 1;
  // Near a tie: q = floor(a · 10) of the exact product, fma giving the sign
  // of a · 10 − c without rounding it away, c being an integer or an
  // integer and a half below 2^52.
  double r = q;
  while (std::fma(a, 10.0, -r) < 0.0) r -= 1.0;
  while (std::fma(a, 10.0, -(r + 1.0)) >= 0.0) r += 1.0;
  const double resto = std::fma(a, 10.0, -(r + 0.5));
  uint64_t decimas = static_cast<uint64_t>(r);
  if (resto > 0.0 || (resto == 0.0 && decimas % 2 == 1)) ++decimas;
  return decimas;
}

// Writes decimas / 10, ".", decimas % 10 and a leading "-" when negativo so
// that the text ends just before `fin`; returns where it begins. At most 18
// characters below 4e14.
[[gnu::always_inline]] inline char* EscribirDecimasHaciaAtras(uint64_t decimas, bool negativo,
                                                              char* fin) {
  char* p = fin;
  *--p = static_cast<char>('0' + decimas % 10);
  *--p = '.';
  // Two digits at a time from a table of 00..99.
  static constexpr auto Pares = [] {
    std::array<char, 200> pares{};
    for (int i = 0; i < 100; ++i) {
      pares[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
      pares[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pares;
  }();
  uint64_t entero = decimas / 10;
  while (entero >= 100) {
    const std::size_t par = 2 * static_cast<std::size_t>(entero % 100);
    entero /= 100;
    *--p = Pares[par + 1];
    *--p = Pares[par];
  }
  if (entero >= 10) {
    const std::size_t par = 2 * static_cast<std::size_t>(entero);
    *--p = Pares[par + 1];
    *--p = Pares[par];
  } else {
    *--p = static_cast<char>('0' + entero);
  }
  if (negativo) *--p = '-';
  return p;
}

}  // namespace

std::size_t FormatearConUnDecimal(double x, char* texto) {
  const double a = std::fabs(x);
  if (!(a < LimiteDeDecimas)) {
    return static_cast<std::size_t>(
        std::to_chars(texto, texto + 400, x, std::chars_format::fixed, 1).ptr - texto);
  }
  char numero[24];
  char* const fin = numero + sizeof numero;
  const char* const inicio = EscribirDecimasHaciaAtras(Decimas(a), std::signbit(x), fin);
  const auto n = static_cast<std::size_t>(fin - inicio);
  std::memcpy(texto, inicio, n);
  return n;
}

namespace {

// The name the user knows: a run writes the log beside it as
// "<name>.parcial-<pid>", a name that must not reach a message.
std::string NombreParaElUsuario(const std::filesystem::path& ruta) {
  const std::string texto = ruta.string();
  const std::size_t marca = texto.rfind(".parcial-");
  if (marca == std::string::npos || marca + 9 == texto.size()) return texto;
  const bool numero = std::all_of(texto.begin() + static_cast<std::ptrdiff_t>(marca + 9),
                                  texto.end(), [](char c) { return c >= '0' && c <= '9'; });
  return numero ? texto.substr(0, marca) : texto;
}

}  // namespace

TArchivoPanlog::TArchivoPanlog(std::filesystem::path ruta) : ruta_(std::move(ruta)) {
  descriptor_ = ::open(ruta_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor_ < 0) Fallo(errno);
  Crecer(VolumenDeVaciado + 16 * 1024);
  Agregar(Encabezado, sizeof Encabezado - 1);
  for (int h = 0; h < 24; ++h) {
    char hora[8];
    const int n = std::snprintf(hora, sizeof hora, "\t%2d", h);
    Agregar(hora, static_cast<std::size_t>(n));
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
  // "\r\n", five integers of at most 11 characters each with their
  // separators, and the day of the year.
  char* const inicio = Reservar(2 + 6 * 24);
  char* p = inicio;
  *p++ = '\r';
  *p++ = '\n';
  p = EscribirEntero(p, reloj.Anio, '/');
  p = EscribirEntero(p, reloj.Mes + 1, '/');
  p = EscribirEntero(p, reloj.DiaDelMes, ' ');
  p = EscribirEntero(p, reloj.Hora, ':');
  p = EscribirEntero(p, reloj.Minuto, '\t');
  p = std::to_chars(p, p + 24, reloj.DiaDelAnio).ptr;
  usados_ += static_cast<std::size_t>(p - inicio);
  valoresDelRegistro_ = 0;
  vaciarTrasElPrimerValor_ = reloj.DiaDelAnio == 1 || usados_ >= VolumenDeVaciado ||
                             std::chrono::steady_clock::now() - ultimoVaciado_ >= PlazoDeVaciado;
}

void TArchivoPanlog::AgregarValor(double energia) {
  const double a = std::fabs(energia);
  // Below 10^10 tenths the text fits the 12 columns, sign included.
  uint64_t decimas;
  if (a == 0.0 && !std::signbit(energia)) {
    // Every night hour.
    std::memcpy(Reservar(13), "\t         0.0", 13);
    usados_ += 13;
  } else if (a < LimiteDeDecimas && (decimas = Decimas(a)) < 10'000'000'000) [[likely]] {
    // A tab and twelve blanks, then the value written backwards over the
    // blanks from the field's end.
    char* const campo = Reservar(13);
    std::memcpy(campo, "\t            ", 13);
    EscribirDecimasHaciaAtras(decimas, std::signbit(energia), campo + 13);
    usados_ += 13;
  } else {
    char texto[400];
    const std::size_t n = FormatearConUnDecimal(energia, texto);
    char* p = Reservar(13 + n);
    *p++ = '\t';
    const std::size_t relleno = n < 12 ? 12 - n : 0;
    std::memset(p, ' ', relleno);
    std::memcpy(p + relleno, texto, n);
    usados_ += 1 + relleno + n;
  }
  if (++valoresDelRegistro_ == 1 && vaciarTrasElPrimerValor_) Vaciar();
}

void TArchivoPanlog::Crecer(std::size_t n) {
  const std::size_t capacidad = std::max(2 * capacidad_, usados_ + n);
  auto nuevo = std::make_unique_for_overwrite<char[]>(capacidad);
  if (usados_ > 0) std::memcpy(nuevo.get(), buffer_.get(), usados_);
  buffer_ = std::move(nuevo);
  capacidad_ = capacidad;
}

void TArchivoPanlog::Agregar(const char* texto, std::size_t n) {
  std::memcpy(Reservar(n), texto, n);
  usados_ += n;
}

void TArchivoPanlog::Vaciar() {
  if (descriptor_ < 0) {
    throw ErrorAlbor(
        "Error de entrada/salida en " + NombreParaElUsuario(ruta_) + ": el archivo está cerrado",
        ClaseDeError::EntradaSalida);
  }
  Escribir(buffer_.get(), usados_);
  usados_ = 0;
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
  throw ErrorAlbor("Error de entrada/salida en " + NombreParaElUsuario(ruta_) + ": " +
                       ErrorDeEntradaSalida(numeroDeError).what(),
                   ClaseDeError::EntradaSalida);
}

}  // namespace albor
