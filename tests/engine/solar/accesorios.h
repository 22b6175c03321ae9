// Small data files written by the tests themselves into a temporary folder.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comun/carpeta_temporal.h"

#include "solar/IT4.h"
#include "stochastic/fddp.h"

namespace albor::pruebas {

inline void EscribirBytes(const std::string& ruta, const std::vector<unsigned char>& bytes) {
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void EscribirTexto(const std::string& ruta, const std::string& texto) {
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  f << texto;
}

template <class T>
void AgregarBytes(std::vector<unsigned char>& b, const T& x, std::size_t n = sizeof(T)) {
  const auto* p = reinterpret_cast<const unsigned char*>(&x);
  b.insert(b.end(), p, p + n);
}

// A profile of one day: the global shares of clock hours 7..16 (j = 3..12),
// which lie inside the sunlit hours of every day at 34.9° S, summing to 1,
// each hour with beam share 0.6.
inline RegistroADatos RegistroTipico(double kt) {
  RegistroADatos r;
  r.KTDia = kt;
  const std::array<double, 10> reparto{0.03, 0.07, 0.10, 0.13, 0.17, 0.17, 0.13, 0.10, 0.07, 0.03};
  for (std::size_t j = 3; j <= 12; ++j) {
    r.FraccionGlobal[j] = reparto[j - 3];
    r.FraccionDirecta[j] = 0.6;
  }
  return r;
}

// The 1280 records of a full adatos file, month by month, each with the
// clearness index ktDeRegistro(month, position within the month 0..).
inline std::vector<RegistroADatos> RegistrosPorMes(
    const std::function<RegistroADatos(int mes, int k)>& registro) {
  std::vector<RegistroADatos> v;
  int mes = 1;
  int k = 0;
  for (int32_t n = 1; n <= IT4::MaxRegistros; ++n) {
    if (n > IT4::LimitesDeMes[static_cast<std::size_t>(mes - 1)]) {
      ++mes;
      k = 0;
    }
    v.push_back(registro(mes, k++));
  }
  return v;
}

// Every record in the centre band of its month, spread over bands 12 and 13
// (and 11, 14... for the crowded months) so that no class exceeds 30 records.
inline RegistroADatos RegistroCentral(int k) {
  static constexpr std::array<double, 6> kts{0.45, 0.49, 0.41, 0.53, 0.37, 0.57};
  return RegistroTipico(kts[static_cast<std::size_t>(k / 30)]);
}

inline std::vector<RegistroADatos> RegistrosCentrales() {
  return RegistrosPorMes([](int, int k) { return RegistroCentral(k); });
}

inline void EscribirAdatos(const std::string& carpeta,
                           const std::vector<RegistroADatos>& registros) {
  std::vector<unsigned char> b;
  for (const auto& r : registros) {
    AgregarBytes(b, r.KTDia);
    for (std::size_t j = 1; j <= 14; ++j) AgregarBytes(b, r.FraccionGlobal[j]);
    for (std::size_t j = 1; j <= 14; ++j) AgregarBytes(b, r.FraccionDirecta[j]);
  }
  EscribirBytes(carpeta + "/adatos", b);
}

// rn01.dat with base and step as 80-bit reals; `nDeclarado` is the header's
// sample count, which may differ from the codes actually written.
inline void EscribirRn01(const std::string& carpeta, long double base, long double paso,
                         int32_t nDeclarado, const std::vector<unsigned char>& codigos) {
  std::vector<unsigned char> b;
  AgregarBytes(b, base, 10);
  AgregarBytes(b, paso, 10);
  AgregarBytes(b, nDeclarado);
  b.insert(b.end(), codigos.begin(), codigos.end());
  EscribirBytes(carpeta + "/rn01.dat", b);
}

// The 6-byte real of x (0 for 0).
inline std::array<unsigned char, 6> Real48(double x) {
  std::array<unsigned char, 6> r{};
  if (x == 0) return r;
  int exp2 = 0;
  const double m = std::frexp(std::fabs(x), &exp2);  // m in [0.5, 1)
  const auto fraccion = static_cast<uint64_t>(std::ldexp(2 * m - 1, 39));
  r[0] = static_cast<unsigned char>(exp2 - 1 + 129);
  for (int i = 0; i < 5; ++i)
    r[static_cast<std::size_t>(1 + i)] = static_cast<unsigned char>(fraccion >> (8 * i));
  r[5] = static_cast<unsigned char>((r[5] & 0x7F) | (x < 0 ? 0x80 : 0));
  return r;
}

// mat12.dat (or another name) with the value valor(month, i, j) in each cell.
inline void EscribirMat12(const std::string& ruta,
                          const std::function<double(int, int, int)>& valor, int meses = 12) {
  std::vector<unsigned char> b;
  for (int m = 1; m <= meses; ++m)
    for (int i = 1; i <= 21; ++i)
      for (int j = 1; j <= 21; ++j) {
        const auto r = Real48(valor(m, i, j));
        b.insert(b.end(), r.begin(), r.end());
      }
  EscribirBytes(ruta, b);
}

// An IT4 opened on an adatos file written for the test (by default one
// record in each month's centre bands).
class ConIT4 : public ::testing::Test {
 protected:
  void Iniciar(const std::vector<RegistroADatos>& registros) {
    EscribirAdatos(carpeta.ruta(), registros);
    it4.IT_Init(carpeta.ruta(), carpeta.ruta());
  }
  void SetUp() override { Iniciar(RegistrosCentrales()); }

  CarpetaTemporal carpeta;
  ContextoAleatorio azar;
  IT4 it4{azar};
};

}  // namespace albor::pruebas
