#include "solar/uDTSintetizador.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "numeric/archivoregular.h"
#include "numeric/errores.h"
#include "stochastic/fddp.h"

namespace albor {

namespace {

bool EsSeparador(char c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == ';';
}

ErrorAlbor NoEsEntero(const std::string& t) {
  return ErrorAlbor("'" + t + "' is not a valid integer value", ClaseDeError::Conversion);
}

ErrorAlbor NoEsReal(const std::string& t) {
  return ErrorAlbor("'" + t + "' is not a valid floating point value", ClaseDeError::Conversion);
}

// Blanks around a number are allowed; a leading "+" too.
std::string_view SinBlancos(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') t.remove_prefix(1);
  return t;
}

int32_t AEntero(const std::string& texto) {
  const std::string_view t = SinBlancos(texto);
  int32_t valor = 0;
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), valor);
  if (t.empty() || ec != std::errc() || fin != t.data() + t.size()) throw NoEsEntero(texto);
  return valor;
}

// A decimal real with "." as separator and an optional exponent.
double AReal(const std::string& texto) {
  const std::string_view t = SinBlancos(texto);
  bool digito = false;
  for (char c : t) {
    if (c >= '0' && c <= '9')
      digito = true;
    else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
      throw NoEsReal(texto);
  }
  double valor = 0;
  const auto [fin, ec] =
      std::from_chars(t.data(), t.data() + t.size(), valor, std::chars_format::general);
  if (!digito || ec != std::errc() || fin != t.data() + t.size()) throw NoEsReal(texto);
  return valor;
}

ErrorAlbor ErrorDeFormato(const std::string& ruta) {
  return ErrorAlbor("Línea vacía o fin de archivo inesperado en '" + ruta + "'",
                    ClaseDeError::Rango);
}

// The model file as a character stream with the line and token rules of the
// format.
class Lector {
 public:
  Lector(std::string texto, std::string ruta) : texto_(std::move(texto)), ruta_(std::move(ruta)) {}

  bool AlFinal() const { return pos_ >= texto_.size(); }
  // Bytes not read yet: every value still to come takes at least one.
  std::size_t Restantes() const { return texto_.size() - pos_; }
  const std::string& Ruta() const { return ruta_; }

  // Up to and including a line feed; the line feed, then one carriage return
  // are removed. A line with nothing before its line feed (or a read at the
  // end) is a format error: its carriage return cannot be looked at.
  std::string Linea() {
    const std::size_t inicio = pos_;
    while (pos_ < texto_.size() && texto_[pos_] != '\n') ++pos_;
    std::string linea = texto_.substr(inicio, pos_ - inicio);
    if (pos_ < texto_.size()) ++pos_;  // the line feed
    if (linea.empty()) throw ErrorDeFormato(ruta_);
    if (linea.back() == '\r') linea.pop_back();
    return linea;
  }

  // Lines trimmed of characters of code 32 or less until one is not empty or
  // the file ends.
  std::string LineaNoVacia() {
    std::string linea;
    do {
      linea = Recortar(Linea());
    } while (linea.empty() && !AlFinal());
    return linea;
  }

  static std::string Recortar(const std::string& s) {
    std::size_t a = 0;
    std::size_t b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
    return s.substr(a, b - a);
  }

 private:
  std::string texto_;
  std::string ruta_;
  std::size_t pos_ = 0;
};

// The token and the one separator after it are taken off the line.
std::string Token(std::string& linea) {
  std::size_t a = 0;
  while (a < linea.size() && EsSeparador(linea[a])) ++a;
  std::size_t b = a;
  while (b < linea.size() && !EsSeparador(linea[b])) ++b;
  std::string token = linea.substr(a, b - a);
  linea.erase(0, b < linea.size() ? b + 1 : b);
  return token;
}

int32_t TokenEntero(std::string& linea) { return AEntero(Token(linea)); }
double TokenReal(std::string& linea) { return AReal(Token(linea)); }

// `n` real tokens of the line. The list grows with the tokens actually read,
// never from the count alone: a line too short for it fails at its first
// empty token, whatever the count claims.
TDAofNReal TokensReales(std::string& linea, int32_t n) {
  TDAofNReal valores;
  valores.reserve(std::min(static_cast<std::size_t>(n), linea.size() / 2 + 1));
  for (int32_t i = 0; i < n; ++i) valores.push_back(TokenReal(linea));
  return valores;
}

// A matrix of filas × columnas values is allocated only when the rest of the
// file can hold that many, each value taking at least one byte; the product is
// formed in a wider type, so no count can wrap it around.
void VerificarQueCabe(const Lector& f, int64_t filas, int64_t columnas, const std::string& que) {
  const auto restantes = static_cast<int64_t>(f.Restantes());
  if (filas > 0 && columnas > restantes / filas) {
    throw ErrorAlbor("TDTSintetizador: " + que + ": " + std::to_string(filas) + " × " +
                         std::to_string(columnas) + " valores no caben en los " +
                         std::to_string(restantes) + " bytes que quedan de '" + f.Ruta() + "'",
                     ClaseDeError::Rango);
  }
}

void SaltarCampos(std::string& linea, int n) {
  for (int i = 0; i < n; ++i) {
    const std::size_t tab = linea.find('\t');
    if (tab != std::string::npos) linea.erase(0, tab + 1);
  }
}

// The text before the first tab, empty when there is none.
double CampoTab(const std::string& linea) {
  const std::size_t tab = linea.find('\t');
  return AReal(tab == std::string::npos ? std::string() : linea.substr(0, tab));
}

void VerificarCuenta(int32_t n, int32_t minimo, const char* nombre) {
  if (n < minimo) {
    throw ErrorAlbor(std::string("TDTSintetizador: ") + nombre + " = " + std::to_string(n) +
                         " debe ser al menos " + std::to_string(minimo),
                     ClaseDeError::Rango);
  }
}

}  // namespace

TDTSintetizador::TDTSintetizador(const std::string& ruta) try {
  TArchivoRegular archivo(ruta);
  if (archivo.NumeroDeError() == ENOENT) throw ErrorAlbor("No se encuentra el archivo " + ruta);
  std::string texto;
  if (!archivo.Leer(texto, std::numeric_limits<std::size_t>::max())) throw archivo.Error();
  Lector f(std::move(texto), ruta);

  std::string l = f.Linea();  // title
  l = f.Linea();
  Token(l);
  NSeries = TokenEntero(l);
  l = f.Linea();
  Token(l);
  NDeformadores = TokenEntero(l);
  l = f.Linea();
  Token(l);
  NPuntos = TokenEntero(l);
  l = f.Linea();
  Token(l);
  EnteroCabecera = TokenEntero(l);
  VerificarCuenta(NSeries, 1, "NSeries");
  VerificarCuenta(NDeformadores, 1, "NDeformadores");
  VerificarCuenta(NPuntos, 1, "NPuntos");

  for (int32_t s = 0; s < NSeries; ++s) {
    l = f.LineaNoVacia();
    Token(l);
    NombresSeries.push_back(Token(l));
    f.Linea();
    TDAOfFuncionDeformante deformadores;
    for (int32_t k = 0; k < NDeformadores; ++k) {
      l = f.Linea();
      SaltarCampos(l, 2);
      deformadores.push_back(TokensReales(l, NPuntos));
    }
    Deformadores.push_back(std::move(deformadores));
  }

  f.LineaNoVacia();  // section heading
  l = f.Linea();
  Token(l);
  NEntradas = TokenEntero(l);
  VerificarCuenta(NEntradas, 1, "NEntradas");
  f.Linea();
  f.LineaNoVacia();
  f.Linea();

  VerificarQueCabe(f, NSeries, int64_t{NSeries} + NEntradas, "las matrices A y B");
  MatrizA = std::make_unique<TMatR>(NSeries, NSeries);
  MatrizB = std::make_unique<TMatR>(NSeries, NEntradas);
  for (int32_t i = 1; i <= NSeries; ++i) {
    l = f.Linea();
    SaltarCampos(l, 3);
    for (int32_t j = 1; j <= NSeries - 1; ++j) {
      MatrizA->FijarValor(i, j, CampoTab(l));
      SaltarCampos(l, 1);
    }
    MatrizA->FijarValor(i, NSeries, CampoTab(l));
    SaltarCampos(l, 2);  // the tab after A and one separating field
    for (int32_t j = 1; j <= NEntradas; ++j) {
      MatrizB->FijarValor(i, j, CampoTab(l));
      SaltarCampos(l, 1);
    }
  }

  ValoresIniciales.assign(static_cast<std::size_t>(NSeries), 0.0);
  l = f.LineaNoVacia();
  if (f.AlFinal()) {
    NFilasReduccion = 0;
    return;
  }
  Token(l);
  NFilasReduccion = TokenEntero(l);
  VerificarCuenta(NFilasReduccion, 0, "NFilasReduccion");
  if (NFilasReduccion > NSeries) {
    throw ErrorAlbor("TDTSintetizador: NFilasReduccion = " + std::to_string(NFilasReduccion) +
                         " es mayor que NSeries",
                     ClaseDeError::Rango);
  }
  VerificarQueCabe(f, NFilasReduccion, NSeries, "la matriz de reducción");
  MatrizR = std::make_unique<TMatR>(NFilasReduccion, NSeries);
  for (int32_t r = 1; r <= NFilasReduccion; ++r) {
    l = f.Linea();
    Token(l);
    const int32_t cantidad = TokenEntero(l);
    VerificarCuenta(cantidad, 0, "CantidadesFila");
    CantidadesFila.push_back(cantidad);
    NombresFila.push_back(Token(l));
    for (int32_t j = 1; j <= NSeries; ++j) MatrizR->FijarValor(r, j, TokenReal(l));
    Token(l);
    ValoresIniciales[static_cast<std::size_t>(r - 1)] = TokenReal(l);
    l = f.Linea();
    Token(l);
    ListasFila.push_back(TokensReales(l, cantidad));
  }
  MatrizRInv = std::make_unique<TMatR>(NSeries, NFilasReduccion);
  for (int32_t r = 1; r <= NFilasReduccion; ++r) {
    const double norma2 = MatrizR->Fila(r).SumaDeCuadrados();
    if (norma2 == 0) {
      throw ErrorAlbor("TDTSintetizador: la fila de reducción " + std::to_string(r) +
                           " es nula (división por cero)",
                       ClaseDeError::DivisionPorCero);
    }
    for (int32_t j = 1; j <= NSeries; ++j)
      MatrizRInv->FijarValor(j, r, MatrizR->Valor(r, j) / norma2);
  }
} catch (const ErrorAlbor& e) {
  // A value that is not a number, most often the empty one where the file
  // was cut, is told with the file it was found in.
  if (e.Clase() != ClaseDeError::Conversion) throw;
  throw ErrorAlbor(std::string(e.what()) + " en '" + ruta + "'", ClaseDeError::Conversion);
}

double ValorDesdeGaussiano(const TDAofNReal& D, double x) {
  if (D.empty()) throw ErrorAlbor("ValorDesdeGaussiano: deformador vacío", ClaseDeError::Rango);
  const double u = Phi(x);
  // std::nearbyint in the default rounding mode takes halves to the even integer.
  const double k = std::nearbyint(static_cast<double>(D.size() - 1) * u);
  return D[static_cast<std::size_t>(k)];
}

double GaussianoDesdeValor(const TDAofNReal& D, double v) {
  if (D.empty()) throw ErrorAlbor("GaussianoDesdeValor: deformador vacío", ClaseDeError::Rango);
  const std::size_t n = D.size();
  std::size_t k = 0;
  while (k < n - 1 && D[k + 1] < v) ++k;
  const double p = k < n - 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 1.0;
  return PhiInversa(p);
}

}  // namespace albor
