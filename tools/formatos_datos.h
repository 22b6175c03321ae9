// Formats and geometry shared by the data-file generator and its checks.
//
// The four site data files (adatos, ModeloKT.txt, rn01.dat, mat12.dat) are
// written by tools/generar_datos.cpp. This module holds what both the writer
// and the tests that read the committed files back need: the binary layouts,
// the two legacy real formats (48-bit and 80-bit), and the solar geometry of
// the fixed reference site (34.9° S) with the same constants the engine uses,
// so the hourly profiles are built on the very hours the engine will evaluate.
// The model file is read with the engine's own reader (TDTSintetizador).
#pragma once

#include <array>
#include <cstdint>

namespace albor::datos {

// ---- adatos -------------------------------------------------------------

inline constexpr int BytesPorRegistro = 232;
inline constexpr int HorasPorRegistro = 14;  // clock hours 05 … 18 (j + 4)
inline constexpr int RegistrosMaximos = 1280;
inline constexpr std::array<int, 12> DiasPorMes = {95,  43,  74,  86,  153, 113,
                                                   132, 105, 116, 122, 108, 133};

struct RegistroADatos {
  double KTDia = 0.0;
  std::array<double, HorasPorRegistro> FraccionGlobal{};
  std::array<double, HorasPorRegistro> FraccionDirecta{};
};

std::array<std::uint8_t, BytesPorRegistro> CodificarRegistro(const RegistroADatos& r);
RegistroADatos DecodificarRegistro(const std::uint8_t* bytes);

// Record month (1 … 12) of the record at 1-based file position n.
int MesDelRegistro(int n);
// Record month of day of year d (1 … 366): the month the engine searches.
int MesDeRegistroDelDia(int d);
// KT class 1 … 390: 30 bands of 0.04 per month.
int ClaseKT(double kt, int mes);

// ---- 48-bit and 80-bit reals -----------------------------------------------

// 6-byte real: exponent biased by 129 in byte 0 (0 means zero), 39-bit fraction
// in bytes 1 … 5, sign in the top bit of byte 5. Rounds to nearest.
std::array<std::uint8_t, 6> CodificarReal48(double x);
double DecodificarReal48(const std::uint8_t* b);

// 80-bit IEEE extended: 64-bit significand with explicit integer bit, then 15-bit
// exponent biased by 16383 and the sign. Every double is exact in it.
std::array<std::uint8_t, 10> CodificarExtendido(double x);
long double DecodificarExtendido(const std::uint8_t* b);

// ---- mat12.dat grid --------------------------------------------------------

inline constexpr int NodosGrilla = 21;
inline constexpr int BytesPorMes = NodosGrilla * NodosGrilla * 6;  // 2646
double LatitudDelNodo(int i);                                      // positive degrees south
double LongitudDelNodo(int j);                                     // positive degrees west
int IndiceLatitud(double x);
int IndiceLongitud(double x);

// ---- Solar geometry of the reference site (34.9° S) ------------------------

struct GeometriaDia {
  double delta = 0, cosDelta = 0, sinDelta = 0;
  double G0n = 0;                 // scaled extraterrestrial irradiance
  double ws = 0;                  // sunset hour angle [rad]
  double H0 = 0;                  // extraterrestrial daily irradiation on the horizontal [cal/cm²]
  double salida = 0, puesta = 0;  // sunrise and sunset, solar hours
  int primeraHora = 0, horaFin = 0;  // sunlit clock hours: primeraHora ≤ h < horaFin
  double wA = 0, wB = 0;             // [rad]
};

GeometriaDia Geometria(int dia);
// Mid hour angle and width of the sunlit part of clock hour h [rad].
void AngulosDeLaHora(const GeometriaDia& g, int h, double& w, double& dw);
// Extraterrestrial irradiation on the horizontal over that part [cal/cm²].
double I0Hora(const GeometriaDia& g, double w, double dw);

}  // namespace albor::datos
