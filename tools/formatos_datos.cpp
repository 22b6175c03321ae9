/*
 * Encodes and decodes the binary pieces of the site data files and computes the reference site's
 * solar geometry. A record is KTDia followed by 14 global and 14 direct hourly fractions, each a
 * little-endian double; the 6-byte and 10-byte real codecs split a double with frexp and pack its
 * fraction, exponent and sign. Geometria works out a day's sunlit span once, and AngulosDeLaHora
 * and I0Hora then turn each clock hour into an angle span and its extraterrestrial irradiation.
 */
#include "formatos_datos.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace albor::datos {

namespace {

// Writes the low byte first whatever the host's byte order; LeerDouble reads them back in the same
// order.
void PonerDouble(std::uint8_t* p, double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  for (int k = 0; k < 8; ++k) p[k] = static_cast<std::uint8_t>(bits >> (8 * k));
}

double LeerDouble(const std::uint8_t* p) {
  std::uint64_t bits = 0;
  for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(p[k]) << (8 * k);
  return std::bit_cast<double>(bits);
}

// Constants of the reference site, written as the engine writes them
// (π taken as 3.141592).
constexpr double Latitud = -0.60911978222222222225;  // -34.9° [rad]
constexpr double UnaHora = 0.26179933333333333333;   // [rad]

// Uses acos(x) = π/2 − atan(x / √(1 − x²)) with the same truncated π as the constants.
double Arccos(double x) { return 1.570796 - std::atan(x / std::sqrt(1 - x * x)); }
double Tan(double x) { return std::sin(x) / std::cos(x); }

}  // namespace

std::array<std::uint8_t, BytesPorRegistro> CodificarRegistro(const RegistroADatos& r) {
  std::array<std::uint8_t, BytesPorRegistro> b{};
  PonerDouble(b.data(), r.KTDia);
  // Offsets: KTDia at 0, global fractions at 8 … 119, direct ones at 120 … 231, filling all 232
  // bytes.
  for (int j = 0; j < HorasPorRegistro; ++j) {
    PonerDouble(b.data() + 8 + 8 * j, r.FraccionGlobal[j]);
    PonerDouble(b.data() + 120 + 8 * j, r.FraccionDirecta[j]);
  }
  return b;
}

RegistroADatos DecodificarRegistro(const std::uint8_t* b) {
  RegistroADatos r;
  r.KTDia = LeerDouble(b);
  for (int j = 0; j < HorasPorRegistro; ++j) {
    r.FraccionGlobal[j] = LeerDouble(b + 8 + 8 * j);
    r.FraccionDirecta[j] = LeerDouble(b + 120 + 8 * j);
  }
  return r;
}

// Walks the cumulative month counts, which add up to 1280: n = 100 passes January's 95 and falls
// within February's 138, giving 2. Any n ≤ 0 gives 1; n > 1280 throws.
int MesDelRegistro(int n) {
  int limite = 0;
  for (int m = 0; m < 12; ++m) {
    limite += DiasPorMes[m];
    if (n <= limite) return m + 1;
  }
  throw std::out_of_range("registro fuera de los 1280");
}

int MesDeRegistroDelDia(int d) {
  // Day 366 is fixed to 12 because the formula would give 13 (366 / 30.45 + 1 ≈ 13.02); day 31
  // gives 2, day 365 gives 12.
  return d == 366 ? 12 : static_cast<int>(std::trunc(d / 30.45 + 1));
}

int ClaseKT(double kt, int mes) {
  // Bands of 0.04 in kt, numbered from 1 and shifted by 30 per month: kt = 0.5 in month 2 gives
  // trunc(13.5) + 30 = 43.
  return static_cast<int>(std::trunc(kt / 2 / 0.02 + 1)) + 30 * (mes - 1);
}

std::array<std::uint8_t, 6> CodificarReal48(double x) {
  std::array<std::uint8_t, 6> b{};
  if (x == 0) return b;
  if (!std::isfinite(x)) throw std::range_error("real de 6 bytes: valor no finito");
  int E = 0;
  const double m = std::frexp(std::fabs(x), &E);  // |x| = m · 2^E, m in [0.5, 1)
  // |x| = (1 + f / 2^39) · 2^(e − 129) with 1 + f / 2^39 = 2m, e = E + 128.
  auto f = static_cast<std::uint64_t>(std::llround((2 * m - 1) * 0x1p39));
  // When 2m − 1 rounds up to 1 the fraction no longer fits in 39 bits; it becomes 0 and the
  // exponent grows by one instead.
  if (f == (std::uint64_t{1} << 39)) {  // rounded up to the next power of two
    f = 0;
    ++E;
  }
  const int e = E + 128;
  if (e < 1 || e > 255) throw std::range_error("real de 6 bytes: exponente fuera de rango");
  // Example: x = −3 has m = 0.75 and E = 2, so f = 2^38 and e = 130; the bytes are 130, 0, 0, 0,
  // 0, 0xC0.
  b[0] = static_cast<std::uint8_t>(e);
  b[1] = static_cast<std::uint8_t>(f);
  b[2] = static_cast<std::uint8_t>(f >> 8);
  b[3] = static_cast<std::uint8_t>(f >> 16);
  b[4] = static_cast<std::uint8_t>(f >> 24);
  b[5] = static_cast<std::uint8_t>(((f >> 32) & 0x7F) | (x < 0 ? 0x80 : 0));
  return b;
}

double DecodificarReal48(const std::uint8_t* b) {
  if (b[0] == 0) return 0.0;
  const std::uint64_t f = std::uint64_t{b[1]} | std::uint64_t{b[2]} << 8 |
                          std::uint64_t{b[3]} << 16 | std::uint64_t{b[4]} << 24 |
                          std::uint64_t{b[5] & 0x7Fu} << 32;
  // (2^39 + f) has 40 bits, so the double holds it exactly.
  const double v = std::ldexp(static_cast<double>((std::uint64_t{1} << 39) + f), b[0] - 129 - 39);
  return (b[5] & 0x80) ? -v : v;
}

std::array<std::uint8_t, 10> CodificarExtendido(double x) {
  std::array<std::uint8_t, 10> b{};
  if (x == 0) return b;
  if (!std::isfinite(x)) throw std::range_error("real de 10 bytes: valor no finito");
  int E = 0;
  const double m = std::frexp(std::fabs(x), &E);
  // With m in [0.5, 1) this stays below 2^64 with the top bit set and keeps all 53 bits of the
  // double: x = 1 gives 2^63 and exponent 16383.
  const auto mantisa = static_cast<std::uint64_t>(std::ldexp(m, 64));  // integer bit is bit 63
  const int exponente = E - 1 + 16383;
  for (int k = 0; k < 8; ++k) b[k] = static_cast<std::uint8_t>(mantisa >> (8 * k));
  b[8] = static_cast<std::uint8_t>(exponente);
  b[9] = static_cast<std::uint8_t>(((exponente >> 8) & 0x7F) | (x < 0 ? 0x80 : 0));
  return b;
}

long double DecodificarExtendido(const std::uint8_t* b) {
  std::uint64_t mantisa = 0;
  for (int k = 0; k < 8; ++k) mantisa |= static_cast<std::uint64_t>(b[k]) << (8 * k);
  const int exponente = b[8] | ((b[9] & 0x7F) << 8);
  if (exponente == 0 && mantisa == 0) return 0.0L;
  if (exponente == 0x7FFF) throw std::range_error("real de 10 bytes: infinito o NaN");
  const long double v = std::ldexp(static_cast<long double>(mantisa), exponente - 16383 - 63);
  return (b[9] & 0x80) ? -v : v;
}

double LatitudDelNodo(int i) { return 30 + 0.25 * (i - 1); }
double LongitudDelNodo(int j) { return 53.5 + 0.25 * (j - 1); }

int IndiceLatitud(double x) {
  // Rounds to the nearest node, then clamps to 1 … 21: x = 34.9 gives trunc(21.1) = 21 (35°), x =
  // 30.1 gives 1.
  const int i = static_cast<int>(std::trunc((x - 30) / 0.25 + 1.5));
  return i < 1 ? 1 : (i > NodosGrilla ? NodosGrilla : i);
}

int IndiceLongitud(double x) {
  const int j = static_cast<int>(std::trunc((x - 53.5) / 0.25 + 1.5));
  return j < 1 ? 1 : (j > NodosGrilla ? NodosGrilla : j);
}

GeometriaDia Geometria(int dia) {
  GeometriaDia g;
  g.delta = 0.40927962444444444446 * std::sin(6.283184 * (dia + 284) / 365.25);
  g.cosDelta = std::cos(g.delta);
  g.sinDelta = std::sin(g.delta);
  g.G0n = 5221.5564592728782096 * (1 + 0.033 * std::cos(6.283184 * dia / 365.25));
  g.ws = Arccos(-Tan(Latitud) * Tan(g.delta));
  g.H0 = 0.17200191113234591495 * g.G0n *
         (std::cos(Latitud) * g.cosDelta * std::sin(g.ws) + g.ws * std::sin(Latitud) * g.sinDelta);
  const double n = 7.6394388577511019895 * g.ws;  // day length [h]
  g.salida = 12 - n / 2;
  g.puesta = 12 + n / 2;
  // horaFin is one past trunc(puesta), so h < horaFin includes the hour holding sunset; salida 6.3
  // and puesta 17.7 give hours 6 … 17.
  g.primeraHora = static_cast<int>(std::trunc(g.salida));
  g.horaFin = static_cast<int>(std::trunc(g.puesta + 1));
  g.wA = (std::trunc(g.salida) + 1 - 12) * UnaHora;
  g.wB = (std::trunc(g.puesta) - 12) * UnaHora;
  return g;
}

void AngulosDeLaHora(const GeometriaDia& g, int h, double& w, double& dw) {
  double w1 = 0, w2 = 0;
  // The first hour runs from sunrise (−ws) to wA, the sunset hour from wB to ws, and the rest are
  // whole hours counted on from wA, so the spans tile −ws … ws without gaps: with primeraHora 6, h
  // = 8 spans −4 to −3 hours of angle.
  if (h == g.primeraHora) {
    w1 = -g.ws;
    w2 = g.wA;
  } else if (h == static_cast<int>(std::trunc(g.puesta))) {
    w1 = g.wB;
    w2 = g.ws;
  } else {
    w1 = (h - g.primeraHora - 1) * UnaHora + g.wA;
    w2 = w1 + UnaHora;
  }
  w = (w1 + w2) / 2;
  dw = w2 - w1;
}

double I0Hora(const GeometriaDia& g, double w, double dw) {
  // 2·sin(dw/2)·cos(w) equals sin(w2) − sin(w1), the integral of cos over the span. Because the
  // spans tile −ws … ws, the sines telescope, and since this factor is half the one in H0, the sum
  // over the sunlit hours equals H0 up to rounding.
  return (std::sin(dw / 2) * std::cos(Latitud) * g.cosDelta * 2 * std::cos(w) +
          dw * std::sin(Latitud) * g.sinDelta) *
         0.08600095556617295748 * g.G0n;
}

}  // namespace albor::datos
