// Noise sources and the monthly site factors: the two small data-driven
// services of the solar resource.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stochastic/fddp.h"

namespace albor {

// Delivers one noise value per request: a uniform draw in [0, 1) from the
// study's congruential generator.
class TFuenteDeRuido {
 public:
  explicit TFuenteDeRuido(ContextoAleatorio& azar) : azar_(azar) {}
  TFuenteDeRuido(const TFuenteDeRuido&) = delete;
  TFuenteDeRuido& operator=(const TFuenteDeRuido&) = delete;
  virtual ~TFuenteDeRuido() = default;

  virtual double Muestrear();

 protected:
  ContextoAleatorio& azar_;
};

// The recorded series of directorioDeDatos + "/rn01.dat" read as a ring, in
// runs of `largoDeTirada` consecutive samples that start at random positions.
//
// rn01.dat: base and step as 80-bit extended reals (bytes 0 and 10), the
// number of samples N as a 32-bit integer (byte 20), then N byte codes; a
// sample is code · step + base, formed in extended precision and rounded
// once to a double.
class TFDREAV : public TFuenteDeRuido {
 public:
  static constexpr int32_t MaxMuestras = 10000;

  TFDREAV(ContextoAleatorio& azar, const std::string& directorioDeDatos, int32_t largoDeTirada);

  double Muestrear() override;

  int32_t N() const noexcept { return n_; }
  int32_t Posicion() const noexcept { return posicion_; }
  // The value of sample k (1..N).
  double Muestra(int32_t k) const;

 private:
  std::vector<unsigned char> imagen_;  // the file's first 24 + MaxMuestras bytes
  int32_t largoDeTirada_;
  int32_t restantes_ = 0;
  int32_t posicion_ = 0;
  int32_t n_ = 0;
  long double base_ = 0;
  long double paso_ = 0;
};

// A real of the 6-byte format of mat12.dat: byte 0 the exponent biased by 129
// (0 means the value 0), bytes 1..5 a 39-bit fraction little-endian with the
// sign in the top bit of byte 5.
double Real48ADoble(const unsigned char* p);

// Nearest grid node of a latitude 30..35 [degrees, positive south] (ties
// upward), clamped to 1..21. A NaN is a range error.
int32_t IndiceLatitud(double x);
// The same for a longitude 53.5..58.5 [degrees, positive west].
int32_t IndiceLongitud(double x);

// The 12 monthly factors of a site: the grid value of mat12.dat at the site
// over the value at a reference point, month by month. mat12.dat is looked
// for in the data folder, then as Mat12.dat in the working directory.
class FactoresSitio {
 public:
  static constexpr int BytesPorRegistro = 2646;  // 21 × 21 cells of 6 bytes

  void FijarDirectorios(std::string directorioDeDatos, std::string directorioDeTrabajo);
  // All four in degrees as the scenario holds them.
  void CalcularFactoresMensuales(double longitudRef, double latitudRef, double longitud,
                                 double latitud);
  // m in 1..12.
  double FactorMensual(int m) const;

  std::array<double, 13> FactoresMensuales{};  // 1..12

 private:
  std::array<unsigned char, BytesPorRegistro> LeerMes(int m) const;

  std::string directorioDeDatos_ = ".";
  std::string directorioDeTrabajo_ = ".";
};

}  // namespace albor
