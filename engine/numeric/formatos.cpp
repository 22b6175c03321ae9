#include "numeric/formatos.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "numeric/errores.h"

namespace albor {
namespace {

// A finite double as its exact decimal expansion:
// value = ±d0.d1d2... × 10^exponente, with no leading or trailing zero digit.
// Zero has no digits.
struct TDecimal {
  bool negativo = false;
  std::string digitos;
  int exponente = 0;
};

// The longest exact expansion of a double has 767 significant digits (the
// smallest subnormal), so 766 digits after the first one never round.
constexpr int kDigitosExactos = 766;

void VerificarFinito(double x) {
  if (!std::isfinite(x)) {
    throw ErrorAlbor("Invalid floating point operation", ClaseDeError::OperacionInvalida);
  }
}

TDecimal Descomponer(double x) {
  VerificarFinito(x);
  TDecimal r;
  r.negativo = std::signbit(x);
  if (x == 0.0) return r;
  char texto[kDigitosExactos + 16];
  const auto [fin, ec] = std::to_chars(texto, texto + sizeof texto, std::fabs(x),
                                       std::chars_format::scientific, kDigitosExactos);
  if (ec != std::errc()) {
    throw ErrorAlbor("Invalid floating point operation", ClaseDeError::OperacionInvalida);
  }
  // "d.ddd...e±XX"
  const std::string_view s(texto, static_cast<std::size_t>(fin - texto));
  const std::size_t e = s.find('e');
  r.digitos.reserve(e);
  r.digitos.push_back(s[0]);
  r.digitos.append(s.substr(2, e - 2));
  const std::size_t ultimo = r.digitos.find_last_not_of('0');
  r.digitos.resize(ultimo + 1);
  const std::string_view exponente = s.substr(e + 1);
  const char* inicio = exponente.data() + (exponente[0] == '+' ? 1 : 0);
  std::from_chars(inicio, exponente.data() + exponente.size(), r.exponente);
  return r;
}

// Keeps the first m significant digits (m may be zero or negative), rounding
// the rest away: half or more of the last kept place rounds up in magnitude,
// which on an exact expansion is "halfway away from zero".
void Redondear(TDecimal& d, int m) {
  if (d.digitos.empty() || m >= static_cast<int>(d.digitos.size())) return;
  if (m < 0) {
    d.digitos.clear();
  } else {
    const bool subir = d.digitos[static_cast<std::size_t>(m)] >= '5';
    d.digitos.resize(static_cast<std::size_t>(m));
    if (subir) {
      int i = m - 1;
      while (i >= 0 && d.digitos[static_cast<std::size_t>(i)] == '9') {
        d.digitos[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i < 0) {
        d.digitos.insert(d.digitos.begin(), '1');
        ++d.exponente;
      } else {
        ++d.digitos[static_cast<std::size_t>(i)];
      }
    }
    const std::size_t ultimo = d.digitos.find_last_not_of('0');
    d.digitos.resize(ultimo == std::string::npos ? 0 : ultimo + 1);
  }
  if (d.digitos.empty()) d.exponente = 0;
}

// Number of significant digits that d decimals keep.
int DigitosHastaDecimal(const TDecimal& d, int decimales) { return d.exponente + decimales + 1; }

int DigitosAntesDelPunto(const TDecimal& d) {
  return d.digitos.empty() || d.exponente < 0 ? 0 : d.exponente + 1;
}

char DigitoEn(const TDecimal& d, int indice) {
  return indice >= 0 && indice < static_cast<int>(d.digitos.size())
             ? d.digitos[static_cast<std::size_t>(indice)]
             : '0';
}

// d already rounded to at most `decimales` decimals.
std::string TextoFijo(const TDecimal& d, int decimales) {
  std::string s;
  if (d.negativo && !d.digitos.empty()) s.push_back('-');
  const int enteros = DigitosAntesDelPunto(d);
  if (enteros == 0) {
    s.push_back('0');
  } else {
    for (int i = 0; i < enteros; ++i) s.push_back(DigitoEn(d, i));
  }
  if (decimales > 0) {
    s.push_back('.');
    for (int k = 1; k <= decimales; ++k) s.push_back(DigitoEn(d, d.exponente + k));
  }
  return s;
}

// The exponent form shared by FormatoF and FormatoFijo.
std::string TextoCientifico(TDecimal d, int precision) {
  Redondear(d, precision);
  std::string s;
  if (d.negativo && !d.digitos.empty()) s.push_back('-');
  s.push_back(DigitoEn(d, 0));
  if (d.digitos.size() > 1) {
    s.push_back('.');
    s.append(d.digitos, 1, std::string::npos);
  }
  s.push_back('E');
  s.push_back(d.exponente < 0 ? '-' : '+');
  const int magnitud = std::abs(d.exponente);
  if (magnitud < 10) s.push_back('0');
  s.append(std::to_string(magnitud));
  return s;
}

void VerificarCifras(int precision, int decimales) {
  if (precision < 1 || decimales < 0) {
    throw ErrorAlbor("Formato de número: precisión " + std::to_string(precision) + " o decimales " +
                         std::to_string(decimales) + " fuera de rango",
                     ClaseDeError::Rango);
  }
}

}  // namespace

std::string FormatoE(double x) {
  TDecimal d = Descomponer(x);
  Redondear(d, 15);
  if (d.digitos.empty()) return " 0.00000000000000E+0000";
  std::string s;
  s.reserve(23);
  s.push_back(d.negativo ? '-' : ' ');
  s.push_back(d.digitos[0]);
  s.push_back('.');
  for (int i = 1; i < 15; ++i) s.push_back(DigitoEn(d, i));
  s.push_back('E');
  s.push_back(d.exponente < 0 ? '-' : '+');
  const std::string magnitud = std::to_string(std::abs(d.exponente));
  s.append(4 - magnitud.size(), '0');
  s.append(magnitud);
  return s;
}

std::string FormatoW(double x, int w, int d) {
  VerificarCifras(1, d);
  TDecimal v = Descomponer(x);
  Redondear(v, DigitosHastaDecimal(v, d));
  std::string s = TextoFijo(v, d);
  if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  return s;
}

std::string FormatoF(double x, int p, int d) {
  VerificarCifras(p, d);
  const TDecimal exacto = Descomponer(x);
  TDecimal v = exacto;
  Redondear(v, DigitosHastaDecimal(v, d));
  if (DigitosAntesDelPunto(v) > p) return TextoCientifico(exacto, p);
  return TextoFijo(v, d);
}

std::string FormatoCorto(double x) {
  VerificarFinito(x);
  char texto[32];
  const auto fin = std::to_chars(texto, texto + sizeof texto, x).ptr;
  return std::string(texto, fin);
}

std::string TextoDeValor(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "infinito" : "-infinito";
  return FormatoCorto(x);
}

std::string FormatoFijo(double x, int precision, int decimales) {
  VerificarCifras(precision, decimales);
  const TDecimal exacto = Descomponer(x);
  TDecimal v = exacto;
  const int hastaDecimal = DigitosHastaDecimal(v, decimales);
  Redondear(v, precision < hastaDecimal ? precision : hastaDecimal);
  if (DigitosAntesDelPunto(v) > precision) return TextoCientifico(exacto, precision);
  return TextoFijo(v, decimales);
}

// ---------------------------------------------------------------------------
// Date and time

namespace {

struct TLiberarLocalidad {
  void operator()(locale_t l) const noexcept { freelocale(l); }
};
using TLocalidad = std::unique_ptr<std::remove_pointer_t<locale_t>, TLiberarLocalidad>;

TLocalidad AbrirLocalidad(const std::string& nombre) {
  TLocalidad l(newlocale(LC_TIME_MASK, nombre.c_str(), static_cast<locale_t>(nullptr)));
  if (!l) l.reset(newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr)));
  if (!l) throw ErrorAlbor("No se puede abrir la configuración regional", ClaseDeError::General);
  return l;
}

// Length of the conversion that starts at patron[i] == '%': flags, width and
// the E/O modifiers of glibc, then the conversion letter.
std::size_t LargoDeConversion(const std::string& patron, std::size_t i) {
  std::size_t j = i + 1;
  while (j < patron.size() && std::string_view("_-0^#").find(patron[j]) != std::string_view::npos) {
    ++j;
  }
  while (j < patron.size() && patron[j] >= '0' && patron[j] <= '9') ++j;
  if (j < patron.size() && (patron[j] == 'E' || patron[j] == 'O')) ++j;
  return j < patron.size() ? j + 1 - i : patron.size() - i;
}

// The short date pattern with "/" as its date separator. The separator is the
// first literal character of the pattern that is neither a letter, a digit
// nor a blank ("." in "%d.%m.%Y", "-" in "%Y-%m-%d"); every literal
// occurrence of it becomes "/". The compound %D and %F are spelled out first.
std::string FechaConBarra(const std::string& patron) {
  std::string expandido;
  for (std::size_t i = 0; i < patron.size();) {
    if (patron[i] == '%') {
      const std::size_t largo = LargoDeConversion(patron, i);
      const std::string conversion = patron.substr(i, largo);
      if (conversion == "%D") {
        expandido += "%m/%d/%y";
      } else if (conversion == "%F") {
        expandido += "%Y-%m-%d";
      } else {
        expandido += conversion;
      }
      i += largo;
    } else {
      expandido.push_back(patron[i++]);
    }
  }
  char separador = '\0';
  std::string resultado;
  for (std::size_t i = 0; i < expandido.size();) {
    if (expandido[i] == '%') {
      const std::size_t largo = LargoDeConversion(expandido, i);
      resultado += expandido.substr(i, largo);
      i += largo;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(expandido[i++]);
    const bool esSeparador = c < 128 && c > ' ' && !std::isalnum(c);
    if (separador == '\0' && esSeparador) separador = static_cast<char>(c);
    resultado.push_back(
        separador != '\0' && static_cast<char>(c) == separador ? '/' : static_cast<char>(c));
  }
  return resultado;
}

std::string Strftime(const std::string& patron, const std::tm& momento, locale_t localidad) {
  if (patron.empty()) return {};
  // strftime answers 0 both for an empty result and for a short buffer.
  for (std::size_t largo = 128; largo <= 65536; largo *= 4) {
    std::string s(largo, '\0');
    const std::size_t n = strftime_l(s.data(), s.size(), patron.c_str(), &momento, localidad);
    if (n > 0) {
      s.resize(n);
      return s;
    }
  }
  return {};
}

}  // namespace

TFormatosDeFechaHora FormatosRegionales() {
  TFormatosDeFechaHora f;
  // The empty name stands for the locale the environment sets (LC_ALL,
  // LC_TIME, LANG); an environment naming a locale that is not installed
  // leaves the C formats.
  locale_t entorno = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
  if (entorno == static_cast<locale_t>(nullptr)) return f;
  const TLocalidad localidad(entorno);
  f.FechaCorta = nl_langinfo_l(D_FMT, entorno);
  f.HoraLarga = nl_langinfo_l(T_FMT, entorno);
  f.Localidad = "";
  return f;
}

std::string TextoFechaHora(const std::tm& momento, const TFormatosDeFechaHora& formatos) {
  const TLocalidad localidad = AbrirLocalidad(formatos.Localidad);
  std::string texto = Strftime(FechaConBarra(formatos.FechaCorta), momento, localidad.get());
  if (momento.tm_hour != 0 || momento.tm_min != 0 || momento.tm_sec != 0) {
    texto += ' ';
    texto += Strftime(formatos.HoraLarga, momento, localidad.get());
  }
  return texto;
}

std::string TextoFechaHoraActual() {
  const std::time_t ahora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm momento{};
  localtime_r(&ahora, &momento);
  return TextoFechaHora(momento, FormatosRegionales());
}

}  // namespace albor
