#include "solar/fuentesruido.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "kernel/calendario.h"
#include "numeric/archivoregular.h"
#include "numeric/errores.h"

namespace albor {

static_assert(std::numeric_limits<long double>::digits == 64,
              "rn01.dat stores base and step as 80-bit extended reals");
static_assert(std::endian::native == std::endian::little);

double TFuenteDeRuido::Muestrear() { return SorteoReal(azar_); }

namespace {

long double LeerExtendido(const unsigned char* p) {
  long double x = 0;  // the padding bytes above the 80 bits stay zero
  std::memcpy(&x, p, 10);
  return x;
}

}  // namespace

TFDREAV::TFDREAV(ContextoAleatorio& azar, const std::string& directorioDeDatos,
                 int32_t largoDeTirada)
    : TFuenteDeRuido(azar), largoDeTirada_(largoDeTirada) {
  if (largoDeTirada < 1) {
    throw ErrorAlbor("TFDREAV: el largo de tirada debe ser al menos 1", ClaseDeError::Rango);
  }
  TArchivoRegular archivo(directorioDeDatos + "/rn01.dat");
  if (archivo.NumeroDeError() == ENOENT) {
    throw ErrorAlbor("No puedo encontrar el archivo rn01.dat", ClaseDeError::EntradaSalida);
  }
  // Only the header and the most samples a series may hold are ever used:
  // what lies beyond is not read, so a huge file costs no memory.
  std::string contenido;
  if (!archivo.Leer(contenido, 24 + MaxMuestras)) throw archivo.Error();
  imagen_.assign(contenido.begin(), contenido.end());
  if (imagen_.size() < 24) {
    throw ErrorAlbor("El archivo rn01.dat tiene " + std::to_string(imagen_.size()) +
                         " bytes, menos que su cabecera de 24",
                     ClaseDeError::EntradaSalida);
  }
  base_ = LeerExtendido(imagen_.data());
  paso_ = LeerExtendido(imagen_.data() + 10);
  std::memcpy(&n_, imagen_.data() + 20, sizeof n_);
  if (n_ < 1 || n_ > MaxMuestras) {
    throw ErrorAlbor(
        "El archivo rn01.dat anuncia " + std::to_string(n_) + " muestras; deben ser de 1 a 10000",
        ClaseDeError::Rango);
  }
  // The series is never read past the image: a file shorter than its header
  // says is refused whole.
  if (imagen_.size() < 24 + static_cast<std::size_t>(n_)) {
    throw ErrorAlbor("El archivo rn01.dat anuncia " + std::to_string(n_) + " muestras y trae " +
                         std::to_string(imagen_.size() - 24),
                     ClaseDeError::EntradaSalida);
  }
  if (!std::isfinite(base_) || !std::isfinite(paso_)) {
    throw ErrorAlbor("El archivo rn01.dat tiene una base o un paso no numéricos",
                     ClaseDeError::OperacionInvalida);
  }
}

double TFDREAV::Muestra(int32_t k) const {
  if (k < 1 || k > n_) throw ErrorAlbor("TFDREAV: muestra fuera de la serie", ClaseDeError::Rango);
  const long double codigo = imagen_[static_cast<std::size_t>(23 + k)];
  return static_cast<double>(codigo * paso_ + base_);
}

double TFDREAV::Muestrear() {
  if (restantes_ == 0) {
    posicion_ = SorteoEntero(azar_, n_) + 1;
    restantes_ = largoDeTirada_;
  } else {
    posicion_ = posicion_ < n_ ? posicion_ + 1 : 1;
  }
  const double valor = Muestra(posicion_);
  --restantes_;
  return valor;
}

double Real48ADoble(const unsigned char* p) {
  const int e = p[0];
  if (e == 0) return 0.0;
  const uint64_t fraccion = uint64_t{p[1]} | (uint64_t{p[2]} << 8) | (uint64_t{p[3]} << 16) |
                            (uint64_t{p[4]} << 24) | (uint64_t{p[5] & 0x7Fu} << 32);
  // 40 significant bits fit a double exactly.
  const double mantisa = 1.0 + std::ldexp(static_cast<double>(fraccion), -39);
  const double valor = std::ldexp(mantisa, e - 129);
  return (p[5] & 0x80u) != 0 ? -valor : valor;
}

namespace {

int32_t IndiceDeGrilla(double x, double origen, const char* que) {
  const double i = std::trunc((x - origen) / 0.25 + 1.5);
  if (std::isnan(i)) {
    throw ErrorAlbor(std::string(que) + " no numérica", ClaseDeError::Rango);
  }
  if (i < 1) return 1;
  if (i > 21) return 21;
  return static_cast<int32_t>(i);
}

}  // namespace

int32_t IndiceLatitud(double x) { return IndiceDeGrilla(x, 30, "IndiceLatitud: latitud"); }
int32_t IndiceLongitud(double x) { return IndiceDeGrilla(x, 53.5, "IndiceLongitud: longitud"); }

void FactoresSitio::FijarDirectorios(std::string directorioDeDatos,
                                     std::string directorioDeTrabajo) {
  directorioDeDatos_ = std::move(directorioDeDatos);
  directorioDeTrabajo_ = std::move(directorioDeTrabajo);
}

std::array<unsigned char, FactoresSitio::BytesPorRegistro> FactoresSitio::LeerMes(int m) const {
  // The working folder's copy stands in only for a missing file; a file
  // that is there and cannot be read is reported as it is.
  auto archivo = std::make_unique<TArchivoRegular>(directorioDeDatos_ + "/mat12.dat");
  if (archivo->NumeroDeError() == ENOENT) {
    archivo = std::make_unique<TArchivoRegular>(directorioDeTrabajo_ + "/Mat12.dat");
  }
  if (archivo->NumeroDeError() == ENOENT) {
    // "ERROR: " and this text: two blanks after the colon are intended.
    ErrorFatal(" No encuentro MAT12.DAT");
  }
  if (!archivo->Abierto()) throw archivo->Error();
  std::array<unsigned char, BytesPorRegistro> registro{};
  if (!archivo->LeerEn(registro.data(), BytesPorRegistro,
                       static_cast<std::size_t>(m - 1) * BytesPorRegistro)) {
    if (archivo->NumeroDeError() != 0) throw archivo->Error();
    throw ErrorAlbor("El archivo '" + archivo->Ruta().string() +
                         "' termina antes del registro del mes " + std::to_string(m),
                     ClaseDeError::EntradaSalida);
  }
  return registro;
}

void FactoresSitio::CalcularFactoresMensuales(double longitudRef, double latitudRef,
                                              double longitud, double latitud) {
  const int32_t iS = IndiceLatitud(latitud);
  const int32_t jS = IndiceLongitud(longitud);
  const int32_t iR = IndiceLatitud(latitudRef);
  const int32_t jR = IndiceLongitud(longitudRef);
  auto celda = [](const std::array<unsigned char, BytesPorRegistro>& r, int32_t i, int32_t j) {
    return Real48ADoble(r.data() + 126 * (i - 1) + 6 * (j - 1));
  };
  std::array<double, 13> factores{};
  for (int m = 1; m <= 12; ++m) {
    const auto registro = LeerMes(m);
    const double sitio = celda(registro, iS, jS);
    const double referencia = celda(registro, iR, jR);
    if (referencia == 0) {
      throw ErrorAlbor("mat12.dat: la celda de referencia (" + std::to_string(iR) + ", " +
                           std::to_string(jR) + ") del mes " + std::to_string(m) +
                           " vale 0; el factor del sitio sería una división por cero",
                       ClaseDeError::DivisionPorCero);
    }
    factores[static_cast<std::size_t>(m)] = sitio / referencia;
  }
  FactoresMensuales = factores;
}

double FactoresSitio::FactorMensual(int m) const {
  if (m < 1 || m > 12) throw ErrorAlbor("FactorMensual: mes fuera de 1..12", ClaseDeError::Rango);
  return FactoresMensuales[static_cast<std::size_t>(m)];
}

}  // namespace albor
