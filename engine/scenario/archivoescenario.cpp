#include "scenario/archivoescenario.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "numeric/archivoregular.h"
#include "numeric/carpetas.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {
namespace {

constexpr int kFin = -1;
constexpr int kCtrlZ = 26;
// Longest token taken for a value; a longer one is refused, never cut.
constexpr std::size_t kLargoReal = 64;
constexpr std::size_t kLargoEntero = 32;

ErrorAlbor EntradaNumericaInvalida(std::string_view ficha, bool real) {
  return ErrorAlbor(std::string("se esperaba ") + (real ? "un número" : "un número entero") +
                        " y se encontró «" + std::string(ficha) + "»",
                    ClaseDeError::EntradaSalida);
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
  if (!EsNumeroValido(t, true)) throw EntradaNumericaInvalida(t, true);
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
    const long posicion =
        static_cast<long>(punto == std::string_view::npos ? mantisa.size() : punto) -
        static_cast<long>(primero);
    if (exponente + posicion <= 0) return mantisa[0] == '-' ? -0.0 : 0.0;
    throw ErrorAlbor("el número «" + std::string(t) + "» es demasiado grande",
                     ClaseDeError::EntradaSalida);
  }
  if (ec != std::errc() || fin != s.data() + s.size()) throw EntradaNumericaInvalida(t, true);
  return valor;
}

int32_t ConvertirEntero(std::string_view t) {
  if (!EsNumeroValido(t, false)) throw EntradaNumericaInvalida(t, false);
  const std::string_view s = SinMas(t);
  int32_t valor = 0;
  const auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), valor);
  if (ec == std::errc::result_out_of_range) {
    throw ErrorAlbor("el entero «" + std::string(t) + "» está fuera del rango de 32 bits",
                     ClaseDeError::EntradaSalida);
  }
  if (ec != std::errc() || fin != s.data() + s.size()) throw EntradaNumericaInvalida(t, false);
  return valor;
}

// Creates or truncates the file for writing without ever waiting: the open
// does not wait for a reader, so a FIFO with none is refused at once, and a
// FIFO or a socket is never written (a save would block until some other
// program read it). A device is written as before (/dev/null, a terminal);
// only its open no longer waits. Nothing (errno set) when the open fails for
// the system's reason; what the file is, through `noSePuede`, otherwise.
template <class FNoSePuede>
std::FILE* AbrirParaEscribir(const std::filesystem::path& ruta, const FNoSePuede& noSePuede) {
  const int descriptor =
      ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  struct stat datos {};
  if (descriptor < 0) {
    const int numero = errno;
    // ENXIO: a FIFO without a reader, or a socket, which open cannot write.
    if (numero == ENXIO && ::stat(ruta.c_str(), &datos) == 0 &&
        (S_ISFIFO(datos.st_mode) || S_ISSOCK(datos.st_mode))) {
      throw noSePuede(ClaseDeArchivoNoRegular(datos.st_mode));
    }
    errno = numero;
    return nullptr;
  }
  const auto cerrar = [descriptor] {
    const int numero = errno;
    ::close(descriptor);
    errno = numero;
  };
  if (::fstat(descriptor, &datos) != 0) {
    cerrar();
    return nullptr;
  }
  if (S_ISFIFO(datos.st_mode) || S_ISSOCK(datos.st_mode)) {
    cerrar();
    throw noSePuede(ClaseDeArchivoNoRegular(datos.st_mode));
  }
  // The writes themselves block as a plain open's would.
  const int banderas = ::fcntl(descriptor, F_GETFL);
  if (banderas < 0 || ::fcntl(descriptor, F_SETFL, banderas & ~O_NONBLOCK) != 0) {
    cerrar();
    return nullptr;
  }
  std::FILE* const archivo = ::fdopen(descriptor, "wb");
  if (archivo == nullptr) cerrar();
  return archivo;
}

}  // namespace

TArchivoEscenario::TArchivoEscenario(const std::filesystem::path& NombreArchivo, TModoArchivo modo,
                                     const std::filesystem::path& nombreEnMensajes)
    : modoArchivo_(modo) {
  if (modo != TModoArchivo::Lectura && modo != TModoArchivo::Escritura) {
    throw ErrorAlbor("TransferirEscenario: modo " + std::to_string(static_cast<int>(modo)) +
                         " fuera de rango 0..1",
                     ClaseDeError::Rango);
  }
  const auto noSePuede = [&](const std::string& causa) {
    return ErrorAlbor(
        std::string(modo == TModoArchivo::Lectura ? "No se puede abrir" : "No se puede crear") +
            " el archivo de escenario «" +
            (nombreEnMensajes.empty() ? NombreArchivo : nombreEnMensajes).string() + "»: " + causa,
        ClaseDeError::EntradaSalida);
  };
  // Binary: the file's CR LF line ends are written and read as they are.
  errno = 0;
  if (modo == TModoArchivo::Lectura) {
    // Only a regular file: a FIFO would block and a device never end.
    TArchivoRegular regular(NombreArchivo);
    if (!regular.Abierto()) throw noSePuede(regular.Causa());
    archivo_.reset(::fdopen(regular.Descriptor(), "rb"));
    if (archivo_) regular.Soltar();
  } else {
    archivo_.reset(AbrirParaEscribir(NombreArchivo, noSePuede));
  }
  if (!archivo_) throw noSePuede(TextoDeErrorDelSistema(errno));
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
  if (c == '\n') ++linea_;
  return c;
}

// Skips characters with codes up to 32, then takes the characters up to the
// next such one; more than largoMaximo of them is an error. Nothing when the
// file ends first.
std::optional<std::string> TArchivoEscenario::LeerFicha(std::size_t largoMaximo) {
  int c = LeerCaracter();
  while (c != kFin && c <= ' ') c = LeerCaracter();
  lineaDelValor_ = linea_;
  if (c == kFin) return std::nullopt;
  std::string ficha;
  while (true) {
    if (ficha.size() == largoMaximo) {
      throw ErrorAlbor(
          "un valor de más de " + std::to_string(largoMaximo) + " caracteres («" + ficha + "…»)",
          ClaseDeError::EntradaSalida);
    }
    ficha.push_back(static_cast<char>(c));
    c = LeerCaracter();
    if (c == kFin) break;
    if (c <= ' ') {
      // The character that ends the token may be the line feed that ends the
      // line; it is left for SaltarRestoDeLinea, uncounted.
      if (c == '\n') --linea_;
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
  faltoElValor_ = !ficha;
  // The line is passed before the value is judged, so that a reader who
  // forgives a bad value takes the next one from the next line.
  SaltarRestoDeLinea();
  valor = ficha ? ConvertirReal(*ficha) : 0.0;
}

void TArchivoEscenario::TransferirEntero(int32_t& valor) {
  if (modoArchivo_ == TModoArchivo::Escritura) {
    EscribirLinea(std::to_string(valor));
    return;
  }
  const std::optional<std::string> ficha = LeerFicha(kLargoEntero);
  faltoElValor_ = !ficha;
  SaltarRestoDeLinea();  // as for a real
  valor = ficha ? ConvertirEntero(*ficha) : 0;
}

void TArchivoEscenario::TransferirBooleano(bool& valor) {
  int32_t entero = valor ? 1 : 0;
  TransferirEntero(entero);
  valor = entero != 0;
}

std::optional<std::string_view> TArchivoEscenario::SigueUnaEtiqueta() {
  int c = LeerCaracter();
  while (c != kFin && c <= ' ') c = LeerCaracter();
  lineaDelValor_ = linea_;
  if (c == kFin) return std::nullopt;
  // Looked at and put back: the file is a regular one, so it can seek.
  std::ungetc(c, archivo_.get());
  const long inicio = std::ftell(archivo_.get());
  std::size_t largo = 0;
  for (const std::string_view etiqueta : LineasDeTexto) largo = std::max(largo, etiqueta.size());
  std::string cabeza(largo, '\0');
  cabeza.resize(std::fread(cabeza.data(), 1, cabeza.size(), archivo_.get()));
  if (inicio < 0 || std::fseek(archivo_.get(), inicio, SEEK_SET) != 0) {
    throw ErrorDeEntradaSalida(errno);
  }
  for (const std::string_view etiqueta : LineasDeTexto) {
    if (cabeza.starts_with(etiqueta)) return etiqueta;
  }
  return std::string_view();
}

std::string TArchivoEscenario::LeerSitio() {
  std::string linea;
  for (int c = LeerCaracter(); c != kFin && c != '\n'; c = LeerCaracter()) {
    if (linea.size() == kLargoReal + LineaDeSitio.size()) {
      throw ErrorAlbor(
          "el nombre del sitio tiene más de " + std::to_string(kLargoReal) + " caracteres",
          ClaseDeError::EntradaSalida);
    }
    linea.push_back(static_cast<char>(c));
  }
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  return linea.substr(std::min(linea.size(), LineaDeSitio.size()));
}

std::string TArchivoEscenario::LeerLineaDeTexto(std::string_view etiqueta) {
  std::string linea;
  for (int c = LeerCaracter(); c != kFin && c != '\n'; c = LeerCaracter()) {
    linea.push_back(static_cast<char>(c));
  }
  if (!linea.empty() && linea.back() == '\r') linea.pop_back();
  return linea.substr(std::min(linea.size(), etiqueta.size()));
}

void TArchivoEscenario::EscribirSitio(const std::string& sitio) {
  EscribirLinea(std::string(LineaDeSitio) + sitio);
}

void TArchivoEscenario::EscribirLineaDeTexto(std::string_view etiqueta, std::string_view texto) {
  EscribirLinea(std::string(etiqueta) + std::string(texto));
}

void TArchivoEscenario::Cerrar() {
  if (!archivo_) return;
  std::FILE* const f = archivo_.release();
  errno = 0;
  const bool fallo =
      modoArchivo_ == TModoArchivo::Escritura && (std::fflush(f) != 0 || std::ferror(f));
  const int numero = errno;
  if (std::fclose(f) != 0 && !fallo) throw ErrorDeEntradaSalida(errno);
  if (fallo) throw ErrorDeEntradaSalida(numero);
}

std::string CodificarTexto(std::string_view texto) {
  static constexpr char kCifras[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(texto.size());
  for (const char c : texto) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '%' || c == ';') {
      s += '%';
      s += kCifras[u >> 4];
      s += kCifras[u & 15];
    } else {
      s += c;
    }
  }
  return s;
}

namespace {

int ValorHexadecimal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string DecodificarTexto(std::string_view codificado) {
  std::string s;
  s.reserve(codificado.size());
  for (std::size_t i = 0; i < codificado.size(); ++i) {
    if (codificado[i] != '%') {
      s += codificado[i];
      continue;
    }
    const int alto = i + 1 < codificado.size() ? ValorHexadecimal(codificado[i + 1]) : -1;
    const int bajo = i + 2 < codificado.size() ? ValorHexadecimal(codificado[i + 2]) : -1;
    if (alto < 0 || bajo < 0) {
      throw ErrorAlbor("«" + std::string(codificado.substr(i, 3)) +
                           "» no es un código válido: tras «%» van dos cifras hexadecimales",
                       ClaseDeError::EntradaSalida);
    }
    s += static_cast<char>(alto * 16 + bajo);
    i += 2;
  }
  return s;
}

std::string LineaDeAparatoDe(const TAparato& a) {
  std::string horas;
  for (const bool h : a.Horas) horas += h ? '1' : '0';
  return CodificarTexto(a.Nombre) + ";" + FormatoCorto(a.Potencia) + ";" +
         std::to_string(a.Cantidad) + ";" + FormatoCorto(a.HorasDeUso) + ";" + horas + ";" +
         (a.CA ? "CA" : "CC");
}

TAparato AparatoDeLinea(std::string_view linea) {
  std::vector<std::string_view> datos;
  for (std::size_t inicio = 0;;) {
    const std::size_t fin = linea.find(';', inicio);
    datos.push_back(linea.substr(inicio, fin - inicio));
    if (fin == std::string_view::npos) break;
    inicio = fin + 1;
  }
  if (datos.size() != 6) {
    throw ErrorAlbor("el aparato tiene " + std::to_string(datos.size()) +
                         " datos separados por «;» y debe tener 6: nombre;potencia;cantidad;"
                         "horas de uso;horas del día;CA o CC",
                     ClaseDeError::EntradaSalida);
  }
  TAparato a;
  a.Nombre = DecodificarTexto(datos[0]);
  const auto enElAparato = [&a](const std::string& problema) {
    return ErrorAlbor("Aparato «" + a.Nombre + "»: " + problema, ClaseDeError::EntradaSalida);
  };
  const auto dato = [&](const char* cual, auto convertir, std::string_view texto) {
    try {
      return convertir(texto);
    } catch (const ErrorAlbor& error) {
      throw enElAparato(std::string(cual) + ": " + error.what());
    }
  };
  a.Potencia = dato("la potencia", ConvertirReal, datos[1]);
  a.Cantidad = dato("la cantidad", ConvertirEntero, datos[2]);
  a.HorasDeUso = dato("las horas de uso", ConvertirReal, datos[3]);
  const std::string_view horas = datos[4];
  if (horas.size() != 24 || horas.find_first_not_of("01") != std::string_view::npos) {
    throw enElAparato(
        "las horas del día deben ser 24 caracteres 0 o 1, la hora 0 primero, y se encontró «" +
        std::string(horas) + "»");
  }
  for (std::size_t h = 0; h < 24; ++h) a.Horas[h] = horas[h] == '1';
  if (datos[5] != "CA" && datos[5] != "CC") {
    throw enElAparato("el tipo debe ser CA o CC y se encontró «" + std::string(datos[5]) + "»");
  }
  a.CA = datos[5] == "CA";
  if (const auto problema = RevisarAparato(a)) throw enElAparato(*problema);
  return a;
}

namespace {

// One value of the field's kind between the file and `x`.
void Transferir(TArchivoEscenario& archivo, TTipoDeCampo tipo, double& x) {
  switch (tipo) {
    case TTipoDeCampo::Real: archivo.TransferirReal(x); return;
    case TTipoDeCampo::Entero: {
      int32_t entero = static_cast<int32_t>(x);
      archivo.TransferirEntero(entero);
      x = entero;
      return;
    }
    case TTipoDeCampo::Booleano: {
      bool b = x != 0;
      archivo.TransferirBooleano(b);
      x = b ? 1 : 0;
      return;
    }
  }
}

std::string Citado(const std::filesystem::path& ruta) { return "«" + ruta.string() + "»"; }

// The values every file holds: those of the first files, before the fields
// added later, which a shorter file leaves at their defaults.
std::size_t ValoresObligatorios() {
  const std::vector<TCampoEscenario>& campos = CamposDeEscenario();
  return static_cast<std::size_t>(std::count_if(
      campos.begin(), campos.end(),
      [](const TCampoEscenario& c) { return c.SiFalta != TSiFaltaElValor::PorOmision; }));
}

bool SigueUnaLineaDeTexto(TArchivoEscenario& archivo) {
  const std::optional<std::string_view> etiqueta = archivo.SigueUnaEtiqueta();
  return etiqueta && !etiqueta->empty();
}

}  // namespace

Escenario LeerArchivoEscenario(const std::filesystem::path& NombreArchivo,
                               std::vector<TCampoLeido>* lineas, std::string* sitio) {
  const std::string clase = ClaseDeArchivoNoRegular(NombreArchivo);
  if (!clase.empty()) {
    throw ErrorAlbor(Citado(NombreArchivo) + " " + clase + ", no un archivo de escenario",
                     ClaseDeError::EntradaSalida);
  }
  TArchivoEscenario archivo(NombreArchivo, TModoArchivo::Lectura);

  // Read into a copy: the caller's scenario changes only with a whole file.
  Escenario e;
  std::vector<TCampoLeido> leidos;
  const std::vector<TCampoEscenario>& campos = CamposDeEscenario();
  std::size_t numero = 0;
  for (const TCampoEscenario& campo : campos) {
    ++numero;
    double x = campo.Valor(e);
    // A file with lines of text was written with every field of its day;
    // one added since comes after them, and takes its default.
    if (campo.SiFalta == TSiFaltaElValor::PorOmision && SigueUnaLineaDeTexto(archivo)) {
      campo.Fijar(e, campo.PorOmision);
      leidos.push_back({campo.Nombre, archivo.LineaDelValor()});
      continue;
    }
    bool ilegible = false;
    try {
      Transferir(archivo, campo.Tipo, x);
    } catch (const ErrorAlbor& error) {
      if (!campo.SiIlegible) {
        throw ErrorAlbor(NombreArchivo.string() + ", línea " +
                             std::to_string(archivo.LineaDelValor()) + " (" + campo.Titulo +
                             "): " + error.what(),
                         ClaseDeError::EntradaSalida);
      }
      x = *campo.SiIlegible;
      ilegible = true;
    }
    if (!ilegible && archivo.FaltoElValor()) {
      switch (campo.SiFalta) {
        case TSiFaltaElValor::Cero: x = 0; break;
        case TSiFaltaElValor::PorOmision: x = campo.PorOmision; break;
        case TSiFaltaElValor::Error:
          if (numero == 1) {
            throw ErrorAlbor("El archivo de escenario " + Citado(NombreArchivo) +
                                 " está vacío: no tiene ningún valor",
                             ClaseDeError::EntradaSalida);
          }
          throw ErrorAlbor(
              NombreArchivo.string() + ", línea " + std::to_string(archivo.LineaDelValor()) +
                  ": el archivo termina antes del valor " + std::to_string(numero) + " de " +
                  std::to_string(ValoresObligatorios()) + " (" + campo.Titulo + ")",
              ClaseDeError::EntradaSalida);
      }
    }
    campo.Fijar(e, x);
    leidos.push_back({campo.Nombre, archivo.LineaDelValor()});
  }
  std::string nombreDelSitio;
  bool hayCliente = false;
  bool hayLugar = false;
  bool haySitio = false;
  try {
    while (const std::optional<std::string_view> etiqueta = archivo.SigueUnaEtiqueta()) {
      const auto unaVez = [&](bool& visto) {
        if (visto) {
          throw ErrorAlbor("la línea «" + std::string(*etiqueta) + "» está repetida",
                           ClaseDeError::EntradaSalida);
        }
        visto = true;
      };
      if (*etiqueta == LineaDeSitio) {
        unaVez(haySitio);
        nombreDelSitio = archivo.LeerSitio();
      } else if (*etiqueta == LineaDeCliente) {
        unaVez(hayCliente);
        e.Cliente = DecodificarTexto(archivo.LeerLineaDeTexto(*etiqueta));
      } else if (*etiqueta == LineaDeLugar) {
        unaVez(hayLugar);
        e.Lugar = DecodificarTexto(archivo.LeerLineaDeTexto(*etiqueta));
      } else if (*etiqueta == LineaDeAparato) {
        e.Aparatos.push_back(AparatoDeLinea(archivo.LeerLineaDeTexto(*etiqueta)));
      } else {
        archivo.SaltarLinea();
      }
    }
  } catch (const ErrorAlbor& error) {
    throw ErrorAlbor(NombreArchivo.string() + ", línea " + std::to_string(archivo.LineaDelValor()) +
                         ": " + error.what(),
                     ClaseDeError::EntradaSalida);
  }
  archivo.Cerrar();
  if (sitio != nullptr) *sitio = std::move(nombreDelSitio);
  if (lineas != nullptr) *lineas = std::move(leidos);
  return e;
}

namespace {

// Fields added to the format later are written only up to the last one that
// holds other than its default: a scenario that uses none of them is saved
// in the older, shorter form, byte for byte, and reads back the same since a
// short file gives those fields their defaults.
std::size_t CamposAEscribir(const Escenario& escenario, const std::string& sitio) {
  const std::vector<TCampoEscenario>& campos = CamposDeEscenario();
  std::size_t n = campos.size();
  // The lines of text come after every field, so that none is read in its
  // place.
  if (!sitio.empty() || !escenario.Cliente.empty() || !escenario.Lugar.empty() ||
      !escenario.Aparatos.empty()) {
    return n;
  }
  while (n > 0 && campos[n - 1].SiFalta == TSiFaltaElValor::PorOmision &&
         campos[n - 1].Valor(escenario) == campos[n - 1].PorOmision) {
    --n;
  }
  return n;
}

void EscribirCampos(const Escenario& escenario, TArchivoEscenario&& archivo,
                    const std::string& sitio) {
  const std::vector<TCampoEscenario>& campos = CamposDeEscenario();
  const std::size_t n = CamposAEscribir(escenario, sitio);
  for (std::size_t i = 0; i < n; ++i) {
    double x = campos[i].Valor(escenario);
    Transferir(archivo, campos[i].Tipo, x);
  }
  if (!sitio.empty()) archivo.EscribirSitio(sitio);
  if (!escenario.Cliente.empty()) {
    archivo.EscribirLineaDeTexto(LineaDeCliente, CodificarTexto(escenario.Cliente));
  }
  if (!escenario.Lugar.empty()) {
    archivo.EscribirLineaDeTexto(LineaDeLugar, CodificarTexto(escenario.Lugar));
  }
  for (const TAparato& a : escenario.Aparatos) {
    archivo.EscribirLineaDeTexto(LineaDeAparato, LineaDeAparatoDe(a));
  }
  archivo.Cerrar();
}

}  // namespace

namespace {

[[noreturn]] void NoSePuedeCrear(const std::filesystem::path& NombreArchivo, int numero) {
  throw ErrorAlbor("No se puede crear el archivo de escenario " + Citado(NombreArchivo) + ": " +
                       TextoDeErrorDelSistema(numero),
                   ClaseDeError::EntradaSalida);
}

// Whether `destino`, which the save would replace by renaming a new file
// onto it, must be rewritten in place instead: a device or a pipe (nothing to
// keep), a link to nothing yet (its target is what gets created), and a file
// the rename would change in ways nobody asked for: one with other names
// (hard links), one owned by someone else (the new file would be the
// saver's), one in a folder the user cannot write (nothing can be made
// beside it).
bool SeEscribeEnSuLugar(const std::filesystem::path& NombreArchivo,
                        const std::filesystem::path& destino,
                        const std::filesystem::file_status& estado) {
  std::error_code ec;
  if (!std::filesystem::exists(estado)) {
    return std::filesystem::is_symlink(std::filesystem::symlink_status(NombreArchivo, ec));
  }
  if (!std::filesystem::is_regular_file(estado)) return true;
  struct stat datos {};
  if (::stat(destino.c_str(), &datos) == 0 && (datos.st_nlink > 1 || datos.st_uid != ::geteuid())) {
    return true;
  }
  const std::filesystem::path carpeta =
      destino.has_parent_path() ? destino.parent_path() : std::filesystem::path(".");
  return ::access(carpeta.c_str(), W_OK) != 0;
}

}  // namespace

void TransferirEscenario(Escenario& escenario, const std::filesystem::path& NombreArchivo,
                         TModoArchivo modo, const std::string& sitio) {
  if (modo == TModoArchivo::Lectura) {
    escenario = LeerArchivoEscenario(NombreArchivo);
    return;
  }
  // Refused before the file is touched: a file it could not read back.
  for (const TAparato& a : escenario.Aparatos) {
    if (const auto problema = RevisarAparato(a)) {
      throw ErrorAlbor("Aparato «" + a.Nombre + "»: " + *problema, ClaseDeError::Rango);
    }
  }
  std::error_code ec;
  const std::filesystem::file_status estado = std::filesystem::status(NombreArchivo, ec);
  // Written beside its name (through a link, beside the file it names) and
  // renamed onto it only when whole, so a save that fails half-way (a full
  // disk) leaves the previous file as it was.
  std::filesystem::path destino = NombreArchivo;
  if (std::filesystem::is_regular_file(estado)) {
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(NombreArchivo, ec))) {
      destino = std::filesystem::canonical(NombreArchivo, ec);
      if (ec) destino = NombreArchivo;
    }
    // The rename would replace a file the user may not write.
    if (::access(destino.c_str(), W_OK) != 0) NoSePuedeCrear(NombreArchivo, errno);
  }
  if (SeEscribeEnSuLugar(NombreArchivo, destino, estado)) {
    EscribirCampos(escenario, TArchivoEscenario(NombreArchivo, modo), sitio);
    return;
  }
  const std::filesystem::path provisional = RutaProvisional(destino);
  struct TBorrarSiQueda {
    const std::filesystem::path& ruta;
    bool hecho = false;
    ~TBorrarSiQueda() {
      std::error_code ignorado;
      if (!hecho) std::filesystem::remove(ruta, ignorado);
    }
  } borrar{provisional};
  TArchivoEscenario archivo(provisional, modo, NombreArchivo);
  // The file's mode before its content: a private scenario is never readable
  // by others, not even beside its name.
  if (std::filesystem::exists(estado)) {
    std::filesystem::permissions(provisional, estado.permissions(), ec);
    if (ec) NoSePuedeCrear(NombreArchivo, ec.value());
  }
  EscribirCampos(escenario, std::move(archivo), sitio);
  if (std::rename(provisional.c_str(), destino.c_str()) != 0) NoSePuedeCrear(NombreArchivo, errno);
  borrar.hecho = true;
}

}  // namespace albor
