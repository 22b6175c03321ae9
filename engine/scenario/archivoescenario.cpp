#include "scenario/archivoescenario.h"

#include <cerrno>
#include <charconv>
#include <system_error>

#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {
namespace {

constexpr int kFin = -1;
constexpr int kCtrlZ = 26;
// Longest token taken for a value; the rest of a longer one is skipped with
// its line.
constexpr std::size_t kLargoReal = 64;
constexpr std::size_t kLargoEntero = 32;

ErrorAlbor EntradaNumericaInvalida() {
  return ErrorAlbor("Invalid numeric input", ClaseDeError::EntradaSalida);
}

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// The number syntax of the file, independent of any locale: an optional sign,
// digits with at most one "." and at least one digit, and for reals an
// optional exponent "E" or "e" with an optional sign and at least one digit.
// Anything else ("0,001", "yes", "nan", "0x1p3") is not a number.
bool EsNumeroValido(std::string_view t, bool admiteReal) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digitos = 0;
  while (i < t.size() && EsDigito(t[i])) ++i, ++digitos;
  if (admiteReal && i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && EsDigito(t[i])) ++i, ++digitos;
  }
  if (digitos == 0) return false;
  if (admiteReal && i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digitosExponente = 0;
    while (i < t.size() && EsDigito(t[i])) ++i, ++digitosExponente;
    if (digitosExponente == 0) return false;
  }
  return i == t.size();
}

// from_chars takes no leading "+".
std::string_view SinMas(std::string_view t) { return !t.empty() && t[0] == '+' ? t.substr(1) : t; }

double ConvertirReal(std::string_view t) {
  if (!EsNumeroValido(t, true)) throw EntradaNumericaInvalida();
  const std::string_view s = SinMas(t);
  double valor = 0.0;
  const auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), valor);
  if (ec == std::errc::result_out_of_range) {
    // Too small a magnitude becomes a signed zero; too large one is an error.
    // The decimal exponent of the value decides which: digits before the
    // first nonzero one count against it, digits before the point for it.
    const std::size_t e = s.find_first_of("Ee");
    const std::string_view mantisa = s.substr(0, e);
    long exponente = 0;
    if (e != std::string_view::npos) {
      const std::string_view x = SinMas(s.substr(e + 1));
      // An exponent too long for a long is far beyond either end.
      if (x.size() > 15) {
        exponente = x[0] == '-' ? -1000000 : 1000000;
      } else {
        std::from_chars(x.data(), x.data() + x.size(), exponente);
      }
    }
    const std::size_t punto = mantisa.find('.');
    const std::size_t primero = mantisa.find_first_of("123456789");
    if (primero == std::string_view::npos) return mantisa[0] == '-' ? -0.0 : 0.0;
    const long posicion = static_cast<long>(punto == std::string_view::npos ? mantisa.size() : punto) -
                          static_cast<long>(primero);
    if (exponente + posicion <= 0) return mantisa[0] == '-' ? -0.0 : 0.0;
    throw EntradaNumericaInvalida();
  }
  if (ec != std::errc() || fin != s.data() + s.size()) throw EntradaNumericaInvalida();
  return valor;
}

int32_t ConvertirEntero(std::string_view t) {
  if (!EsNumeroValido(t, false)) throw EntradaNumericaInvalida();
  const std::string_view s = SinMas(t);
  int32_t valor = 0;
  const auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), valor);
  // A value beyond the 32-bit range does not convert.
  if (ec != std::errc() || fin != s.data() + s.size()) throw EntradaNumericaInvalida();
  return valor;
}

}  // namespace

TArchivoEscenario::TArchivoEscenario(const std::filesystem::path& NombreArchivo, TModoArchivo modo)
    : modoArchivo_(modo) {
  if (modo != TModoArchivo::Lectura && modo != TModoArchivo::Escritura) {
    throw ErrorAlbor("TransferirEscenario: modo " + std::to_string(static_cast<int>(modo)) +
                         " fuera de rango 0..1",
                     ClaseDeError::Rango);
  }
  // Binary: the file's CR LF line ends are written and read as they are.
  errno = 0;
  archivo_.reset(std::fopen(NombreArchivo.c_str(), modo == TModoArchivo::Lectura ? "rb" : "wb"));
  if (!archivo_) throw ErrorDeEntradaSalida(errno);
}

int TArchivoEscenario::LeerCaracter() {
  if (finDeArchivo_) return kFin;
  errno = 0;
  const int c = std::getc(archivo_.get());
  if (c == EOF) {
    if (std::ferror(archivo_.get())) throw ErrorDeEntradaSalida(errno);
    finDeArchivo_ = true;
    return kFin;
  }
  // Ctrl-Z ends a text file just as its true end does.
  if (c == kCtrlZ) {
    finDeArchivo_ = true;
    return kFin;
  }
  return c;
}

// Skips characters with codes up to 32, then takes the characters up to the
// next such one, at most largoMaximo of them. Nothing when the file ends first.
std::optional<std::string> TArchivoEscenario::LeerFicha(std::size_t largoMaximo) {
  int c = LeerCaracter();
  while (c != kFin && c <= ' ') c = LeerCaracter();
  if (c == kFin) return std::nullopt;
  std::string ficha;
  while (true) {
    ficha.push_back(static_cast<char>(c));
    if (ficha.size() == largoMaximo) break;
    c = LeerCaracter();
    if (c == kFin) break;
    if (c <= ' ') {
      // The character that ends the token may be the line feed that ends the
      // line; it is left for SaltarRestoDeLinea.
      std::ungetc(c, archivo_.get());
      break;
    }
  }
  return ficha;
}

// Up to and including the next line feed: a CR LF pair or a lone LF ends a
// line, a lone CR does not.
void TArchivoEscenario::SaltarRestoDeLinea() {
  int c = LeerCaracter();
  while (c != kFin && c != '\n') c = LeerCaracter();
}

void TArchivoEscenario::EscribirLinea(std::string_view texto) {
  errno = 0;
  std::fwrite(texto.data(), 1, texto.size(), archivo_.get());
  std::fwrite("\r\n", 1, 2, archivo_.get());
  if (std::ferror(archivo_.get())) throw ErrorDeEntradaSalida(errno);
}

void TArchivoEscenario::TransferirReal(double& valor) {
  if (modoArchivo_ == TModoArchivo::Escritura) {
    EscribirLinea(FormatoE(valor));
    return;
  }
  const std::optional<std::string> ficha = LeerFicha(kLargoReal);
  const double leido = ficha ? ConvertirReal(*ficha) : 0.0;
  SaltarRestoDeLinea();
  valor = leido;
}

void TArchivoEscenario::TransferirEntero(int32_t& valor) {
  if (modoArchivo_ == TModoArchivo::Escritura) {
    EscribirLinea(std::to_string(valor));
    return;
  }
  const std::optional<std::string> ficha = LeerFicha(kLargoEntero);
  const int32_t leido = ficha ? ConvertirEntero(*ficha) : 0;
  SaltarRestoDeLinea();
  valor = leido;
}

void TArchivoEscenario::TransferirBooleano(bool& valor) {
  int32_t entero = valor ? 1 : 0;
  TransferirEntero(entero);
  valor = entero != 0;
}

void TArchivoEscenario::Cerrar() {
  if (!archivo_) return;
  std::FILE* const f = archivo_.release();
  errno = 0;
  const bool fallo = modoArchivo_ == TModoArchivo::Escritura && (std::fflush(f) != 0 || std::ferror(f));
  const int numero = errno;
  if (std::fclose(f) != 0 && !fallo) throw ErrorDeEntradaSalida(errno);
  if (fallo) throw ErrorDeEntradaSalida(numero);
}

void TransferirEscenario(Escenario& escenario, const std::filesystem::path& NombreArchivo,
                         TModoArchivo modo) {
  TArchivoEscenario archivo(NombreArchivo, modo);
  Escenario& e = escenario;

  archivo.TransferirReal(e.Latitud);
  archivo.TransferirReal(e.Longitud);
  for (int h = 0; h <= 23; ++h) archivo.TransferirReal(e.CurvaDeCarga[h]);
  for (int m = 0; m <= 11; ++m) archivo.TransferirReal(e.FactoresEstacionales[m]);
  archivo.TransferirReal(e.Capacidad);
  archivo.TransferirReal(e.CoeficienteTermico);
  archivo.TransferirReal(e.TemperaturaNominal);
  archivo.TransferirReal(e.ImaxDescarga);
  archivo.TransferirReal(e.ImaxRecarga);
  archivo.TransferirReal(e.Tension);
  archivo.TransferirReal(e.ProfundidadPermitida);
  archivo.TransferirReal(e.RendimientoCarga);
  archivo.TransferirReal(e.VidaUtil_Profundidad1);
  archivo.TransferirReal(e.VidaUtil_Ciclos1);
  archivo.TransferirReal(e.VidaUtil_Profundidad2);
  archivo.TransferirReal(e.VidaUtil_Ciclos2);
  archivo.TransferirEntero(e.NPaneles);
  archivo.TransferirReal(e.PotenciaPicoPorPanel);
  archivo.TransferirReal(e.Angulo);
  archivo.TransferirEntero(e.UnAnguloPorMes);
  for (int i = 1; i <= 12; ++i) archivo.TransferirReal(e.AngulosMensuales[i]);
  int32_t anios = e.AniosASimular();
  archivo.TransferirEntero(anios);
  e.FijarAniosASimular(anios);
  archivo.TransferirEntero(e.DiasDeDeficitPermitidos);
  if (modo == TModoArchivo::Lectura) {
    // The last value never fails a read: any fault in reading it selects the
    // CEGH model (a file that merely ends before it reads 0, false).
    try {
      archivo.TransferirBooleano(e.UsarModeloCEGH);
    } catch (...) {
      e.UsarModeloCEGH = true;
    }
  } else {
    archivo.TransferirBooleano(e.UsarModeloCEGH);
  }
  archivo.Cerrar();
}

}  // namespace albor
