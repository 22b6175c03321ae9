// generar-datos: writes the four site data files of Albor from published
// statistics of the solar climate of Uruguay, and prints the figures that show
// how well they follow them.
//
//   generar-datos <folder>      writes adatos, ModeloKT.txt, rn01.dat, mat12.dat
//
// Everything is deterministic: the data are drawn from this program's own
// generator and the figures from the engine's, all with fixed seeds, so a
// second run writes the same bytes.
//
// Sources (see data/README.md for the full method):
// - monthly GHI of eight ground stations 2018–2021 (Uruguayan solar energy
//   laboratory network, as published with A. Laguarda et al.'s daily
//   benchmarking study) and the least-squares planes fitted to them;
// - daily clearness-index statistics of the same stations (KT = H / H0 with a
//   solar constant of 1367 W/m²);
// - Collares-Pereira M., Rabl A. (1979) "The average distribution of solar
//   radiation — correlations between diffuse and hemispherical and between
//   daily and hourly insolation values", Solar Energy 22, 155–164 (r_t);
// - Liu B.Y.H., Jordan R.C. (1960) "The interrelationship and characteristic
//   distribution of direct, diffuse and total solar radiation", Solar Energy
//   4(3), 1–19 (r_d);
// - Erbs D.G., Klein S.A., Duffie J.A. (1982) "Estimation of the diffuse
//   radiation fraction for hourly, daily and monthly-average global radiation",
//   Solar Energy 28(4), 293–302;
// - Graham V.A., Hollands K.G.T. (1990) "A method to generate synthetic hourly
//   solar radiation globally", Solar Energy 44(6), 333–341 (hour-to-hour
//   correlation of kt).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "formatos_datos.h"
#include "solar/IT4.h"
#include "solar/fdsol_ktcegh.h"
#include "solar/fuentesol.h"
#include "solar/uDTSintetizador.h"
#include "stochastic/fddp.h"

using namespace albor::datos;

namespace {

// ==== Published figures ======================================================

struct Estacion {
  const char* nombre;
  double lat, lon;             // degrees, negative south and west
  std::array<double, 12> ghi;  // monthly mean daily GHI [kWh/m²/day]
  double anual;
};

const std::array<Estacion, 8> Estaciones = {{
    {"Artigas",
     -30.40,
     -56.51,
     {6.79, 6.88, 5.63, 4.37, 2.90, 2.50, 2.88, 3.66, 4.51, 5.92, 7.12, 8.06},
     5.10},
    {"Salto",
     -31.28,
     -57.92,
     {6.89, 7.10, 5.77, 4.43, 3.22, 2.57, 2.87, 3.95, 4.69, 6.29, 7.49, 8.05},
     5.28},
    {"Tacuarembo",
     -31.74,
     -55.98,
     {6.77, 6.62, 5.42, 3.99, 2.85, 2.21, 2.62, 3.40, 4.12, 5.72, 6.67, 7.54},
     4.83},
    {"Treinta y Tres",
     -33.26,
     -54.48,
     {6.85, 6.39, 5.05, 3.70, 2.85, 2.07, 2.38, 3.17, 4.17, 5.59, 6.65, 7.37},
     4.69},
    {"Colonia",
     -34.34,
     -57.69,
     {7.22, 6.81, 5.23, 3.89, 2.82, 2.19, 2.49, 3.52, 4.47, 5.64, 6.89, 7.59},
     4.90},
    {"Rocha",
     -34.49,
     -54.32,
     {6.92, 6.15, 5.03, 3.43, 2.68, 1.96, 2.28, 3.01, 4.18, 5.47, 6.52, 7.24},
     4.57},
    {"Las Brujas",
     -34.67,
     -56.34,
     {7.10, 6.56, 5.19, 3.57, 2.69, 1.98, 2.32, 3.20, 4.35, 5.61, 6.82, 7.44},
     4.74},
    {"Montevideo",
     -34.92,
     -56.17,
     {7.45, 6.55, 5.39, 3.77, 2.81, 2.19, 2.40, 3.35, 4.51, 5.88, 6.96, 7.77},
     4.92},
}};
constexpr int Tacuarembo = 2;

// Published least-squares planes GHI = a + b·lat + c·lon (negative degrees).
constexpr std::array<double, 12> PlanoA = {-2.042, -1.546, 2.045,  1.576, 1.473,  0.393,
                                           2.254,  -3.110, -2.752, 1.784, -0.835, 2.994};
constexpr std::array<double, 12> PlanoB = {-0.1201, 0.0652, 0.0881,  0.1476, 0.0532, 0.0852,
                                           0.1089,  0.0821, -0.0006, 0.0656, 0.0547, 0.0852};
constexpr std::array<double, 12> PlanoC = {-0.0901, -0.1840, -0.1106, -0.1283, -0.0560, -0.0826,
                                           -0.0691, -0.1644, -0.1265, -0.1095, -0.1698, -0.1328};

struct EstadisticaKT {
  double media, sd, q05, q50, q95, p30;
};
constexpr std::array<EstadisticaKT, 12> KTPublicado = {{
    {.585, .179, .18, .66, .76, .11},
    {.607, .157, .23, .67, .75, .07},
    {.579, .158, .23, .63, .75, .08},
    {.542, .173, .18, .59, .73, .12},
    {.524, .196, .13, .60, .73, .17},
    {.469, .202, .12, .51, .72, .25},
    {.501, .208, .11, .56, .74, .21},
    {.532, .205, .11, .61, .74, .18},
    {.521, .211, .11, .59, .75, .20},
    {.559, .204, .13, .64, .76, .16},
    {.590, .188, .18, .67, .76, .12},
    {.622, .158, .28, .68, .77, .06},
}};

// Annual quantiles of daily KT at p = 0, 0.05, …, 1.
constexpr std::array<double, 21> CuantilesColonia = {
    0.013, 0.150, 0.230, 0.310, 0.387, 0.448, 0.505, 0.543, 0.580, 0.612, 0.639,
    0.663, 0.681, 0.696, 0.709, 0.721, 0.730, 0.736, 0.743, 0.753, 0.780};
constexpr std::array<double, 21> CuantilesMontevideo = {
    0.018, 0.188, 0.281, 0.349, 0.413, 0.470, 0.521, 0.548, 0.577, 0.606, 0.629,
    0.650, 0.670, 0.685, 0.700, 0.709, 0.721, 0.730, 0.741, 0.752, 0.782};

// Cloudy spells (KT < 0.3) of 1 … 5 days, out of 1119 spells.
constexpr std::array<int, 5> RachasNubladas = {823, 184, 67, 28, 12};
constexpr int TotalRachas = 1119;

constexpr double AutocorrelacionGaussiana = 0.33;  // lag-1, pooled over the stations
constexpr double CorrelacionHoraria = 0.54;        // hour to hour, Graham & Hollands
constexpr const char* NombresDeMes[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                                          "jul", "ago", "set", "oct", "nov", "dic"};

// Default site and reference point of the monthly factors [positive degrees].
constexpr double LatSitio = 31.7, LonSitio = 56.0, LatRef = 34.25, LonRef = 57.75;
constexpr double WhPorCal = 11.62;  // [Wh/m²] per [cal/cm²], as the engine converts

// ==== Small numerics ==========================================================

// splitmix64: small, fast and the same on every platform.
class Aleatorio {
 public:
  explicit Aleatorio(std::uint64_t semilla) : s_(semilla) {}
  std::uint64_t Siguiente() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniforme() { return static_cast<double>(Siguiente() >> 11) * 0x1p-53; }  // [0, 1)
  double Normal() {  // Box–Muller, one value per call
    const double u1 = 1.0 - Uniforme();
    const double u2 = Uniforme();
    return std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }
  template <class T>
  void Barajar(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i)
      std::swap(v[i - 1], v[static_cast<std::size_t>(Uniforme() * static_cast<double>(i))]);
  }

 private:
  std::uint64_t s_;
};

double Normal01(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

double InversaNormal01(double p) {
  double lo = -9, hi = 9;
  for (int k = 0; k < 100; ++k) {
    const double mid = (lo + hi) / 2;
    (Normal01(mid) < p ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// Monotone piecewise-cubic interpolation (Fritsch & Carlson 1980), used for
// quantile functions so they never decrease between their knots.
class CubicaMonotona {
 public:
  CubicaMonotona(std::vector<double> x, std::vector<double> y)
      : x_(std::move(x)), y_(std::move(y)) {
    const std::size_t n = x_.size();
    std::vector<double> h(n - 1), d(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      h[i] = x_[i + 1] - x_[i];
      d[i] = (y_[i + 1] - y_[i]) / h[i];
    }
    m_.assign(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
      if (d[i - 1] * d[i] <= 0) continue;
      const double w1 = 2 * h[i] + h[i - 1], w2 = h[i] + 2 * h[i - 1];
      m_[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
    }
    m_[0] = Extremo(h[0], h.size() > 1 ? h[1] : h[0], d[0], d.size() > 1 ? d[1] : d[0]);
    m_[n - 1] =
        Extremo(h[n - 2], n > 2 ? h[n - 3] : h[n - 2], d[n - 2], n > 2 ? d[n - 3] : d[n - 2]);
  }

  double operator()(double t) const {
    if (t <= x_.front()) return y_.front();
    if (t >= x_.back()) return y_.back();
    const std::size_t i =
        static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.end(), t) - x_.begin()) - 1;
    const double h = x_[i + 1] - x_[i], s = (t - x_[i]) / h;
    const double h00 = (1 + 2 * s) * (1 - s) * (1 - s), h10 = s * (1 - s) * (1 - s);
    const double h01 = s * s * (3 - 2 * s), h11 = s * s * (s - 1);
    return h00 * y_[i] + h10 * h * m_[i] + h01 * y_[i + 1] + h11 * h * m_[i + 1];
  }

  // The t where the function reaches v (the function must be non-decreasing).
  double Inversa(double v) const {
    double lo = x_.front(), hi = x_.back();
    for (int k = 0; k < 80; ++k) {
      const double mid = (lo + hi) / 2;
      ((*this)(mid) < v ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
  }

 private:
  static double Extremo(double h0, double h1, double d0, double d1) {
    double m = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
    if (m * d0 <= 0) return 0.0;
    if (d0 * d1 <= 0 && std::fabs(m) > 3 * std::fabs(d0)) return 3 * d0;
    return m;
  }
  std::vector<double> x_, y_, m_;
};

double Media(const std::vector<double>& v) {
  return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double Desvio(const std::vector<double>& v) {
  const double m = Media(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  return std::sqrt(s / static_cast<double>(v.size() - 1));
}

// Empirical quantile by linear interpolation between order statistics.
double Cuantil(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const double pos = p * static_cast<double>(v.size() - 1);
  const auto i = static_cast<std::size_t>(pos);
  if (i + 1 >= v.size()) return v.back();
  return v[i] + (pos - static_cast<double>(i)) * (v[i + 1] - v[i]);
}

double Fraccion(const std::vector<double>& v, double umbral) {
  return static_cast<double>(
             std::count_if(v.begin(), v.end(), [&](double x) { return x < umbral; })) /
         static_cast<double>(v.size());
}

// Normal scores: each value replaced by Φ⁻¹((rank − 0.5) / n), ties sharing their mean rank.
std::vector<double> PuntajesNormales(const std::vector<double>& v) {
  const std::size_t n = v.size();
  std::vector<std::size_t> orden(n);
  std::iota(orden.begin(), orden.end(), 0);
  std::sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  std::vector<double> z(n);
  for (std::size_t i = 0; i < n;) {
    std::size_t k = i;
    while (k + 1 < n && v[orden[k + 1]] == v[orden[i]]) ++k;
    const double rango = (static_cast<double>(i + k) / 2 + 0.5) / static_cast<double>(n);
    const double zi = InversaNormal01(rango);
    for (std::size_t t = i; t <= k; ++t) z[orden[t]] = zi;
    i = k + 1;
  }
  return z;
}

double Correlacion(const std::vector<double>& a, const std::vector<double>& b) {
  const double ma = Media(a), mb = Media(b);
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

double AutocorrelacionDesfase(const std::vector<double>& z, std::size_t k) {
  return Correlacion(std::vector<double>(z.begin(), z.end() - static_cast<std::ptrdiff_t>(k)),
                     std::vector<double>(z.begin() + static_cast<std::ptrdiff_t>(k), z.end()));
}

// Lengths of the runs of consecutive values below the threshold, 1 … 5 and over.
std::array<int, 6> Rachas(const std::vector<double>& kt, double umbral) {
  std::array<int, 6> r{};
  int largo = 0;
  for (std::size_t i = 0; i <= kt.size(); ++i) {
    if (i < kt.size() && kt[i] < umbral) {
      ++largo;
    } else if (largo > 0) {
      ++r[std::min(largo, 6) - 1];
      largo = 0;
    }
  }
  return r;
}

// ==== The sun sources' daily rules ============================================
// The random generators, the normal table, the deformer mapping, the base
// curves, the day's pick of a profile and the 90 % cap are the engine's own
// (stochastic/fddp.h, solar/uDTSintetizador.h, solar/fuentesol.h,
// solar/fdsol_ktcegh.h, solar/IT4.h): the scale of rn01.dat is fitted through
// them, so the file holds what a study will read.

// The sun sources' base curves [cal/cm²], from the engine.
using albor::H0Ajustada;
using albor::RadiacionBaseAnillo;

// Extraterrestrial daily irradiation on the horizontal at a site, the way KT
// was measured (true π, Cooper's declination, 1367 W/m²) [kWh/m²].
double H0Sitio(double latGrados, int d) {
  const double pi = 3.141592653589793;
  const double lat = latGrados * pi / 180;
  const double dec = 23.45 * pi / 180 * std::sin(2 * pi * (284 + d) / 365);
  const double ws = std::acos(-std::tan(lat) * std::tan(dec));
  return 24 / pi * 1.367 * (1 + 0.033 * std::cos(2 * pi * d / 365)) *
         (std::cos(lat) * std::cos(dec) * std::sin(ws) + ws * std::sin(lat) * std::sin(dec));
}

// Where the engine's profile picker writes its start-up log while the
// generator runs: a folder of its own, removed at the end.
class CarpetaTemporal {
 public:
  CarpetaTemporal()
      : ruta_(std::filesystem::temp_directory_path() /
              ("generar-datos-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(ruta_);
  }
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  ~CarpetaTemporal() {
    std::error_code ignorado;
    std::filesystem::remove_all(ruta_, ignorado);
  }
  std::string Ruta() const { return ruta_.string(); }

 private:
  std::filesystem::path ruta_;
};

// The profile file just written, as the studies will read it.
struct Perfiles {
  std::string carpeta;  // holds adatos
  std::string trabajo;  // the picker's log
  // What the 90 % cap took away and what was left, accumulated over every
  // day evaluated [cal/cm²].
  mutable double recortado = 0, enPlano = 0;
};

// One simulation's days on the horizontal plane, drawing its profiles from
// the simulation's own generator through the engine's picker.
class DiasHorizontales {
 public:
  DiasHorizontales(const Perfiles& p, albor::ContextoAleatorio& azar) : p_(p), it4_(azar) {
    it4_.IT_Init(p.carpeta, p.trabajo);
    it4_.IT_FijarPlano(0);
  }

  // The day's global horizontal irradiation after the record pick, the hour
  // selection and the 90 % extraterrestrial cap; on a horizontal plane the
  // transposition returns exactly the capped hourly global values [cal/cm²].
  double Dia(int d, double H) {
    it4_.DiaActual = static_cast<std::uint16_t>(d);
    it4_.MesRegistro = static_cast<std::uint8_t>(MesDeRegistroDelDia(d));
    it4_.SortearRegistro(H);
    it4_.HorasDeSol();
    const albor::RegistroADatos& r = it4_.RegistroActual;
    double total = 0, bruto = 0;
    for (int j = 1; j <= HorasPorRegistro; ++j) {
      const int h = j + 4;
      if (h < it4_.PrimeraHora || h >= it4_.HoraFin) continue;
      double ig = H * r.FraccionGlobal[static_cast<std::size_t>(j)];
      double ib = ig * r.FraccionDirecta[static_cast<std::size_t>(j)];
      double id = ig - ib;
      const albor::IT4::Angulos a = it4_.AngulosDeLaHora(h);
      bruto += ig;
      it4_.AcotarAExtraterrestre(d, ig, ib, id, a.deltaOmega, a.omega);
      total += ig;
    }
    p_.recortado += bruto - total;
    p_.enPlano += total;
    return total;
  }

 private:
  const Perfiles& p_;
  albor::IT4 it4_;
};

// Thirty calendar years from 1992, as a run starting on 1992-01-01 sees them.
struct DiaCalendario {
  int diaDelAnio, mes;  // 1 … 366, 1 … 12
};

std::vector<DiaCalendario> Calendario(int anios) {
  std::vector<DiaCalendario> dias;
  for (int a = 1992; a < 1992 + anios; ++a) {
    const bool bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    const int largos[12] = {31, bisiesto ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int d = 0;
    for (int m = 0; m < 12; ++m)
      for (int k = 0; k < largos[m]; ++k) dias.push_back({++d, m + 1});
  }
  return dias;
}

// What one sun source produced at the default site, day by day.
struct Serie {
  std::vector<double> ghi;  // [kWh/m²/day]
  std::vector<int> mes;
  std::vector<int> dia;
};

struct ResumenMensual {
  std::array<double, 12> ghi{}, p30{}, sdKT{};
  double anual = 0, rho1 = 0;
};

ResumenMensual Resumir(const Serie& s) {
  ResumenMensual r;
  std::array<std::vector<double>, 12> kt, g;
  std::array<std::vector<std::size_t>, 12> pos;
  std::vector<double> ktSitio(s.ghi.size());
  for (std::size_t i = 0; i < s.ghi.size(); ++i) {
    ktSitio[i] = s.ghi[i] / H0Sitio(-LatSitio, s.dia[i]);
    const int m = s.mes[i] - 1;
    kt[m].push_back(ktSitio[i]);
    g[m].push_back(s.ghi[i]);
    pos[m].push_back(i);
  }
  // Lag-1 autocorrelation in Gaussian space, with normal scores taken within
  // each calendar month so the seasons do not count as persistence.
  std::vector<double> z(s.ghi.size());
  for (int m = 0; m < 12; ++m) {
    r.ghi[m] = Media(g[m]);
    r.p30[m] = Fraccion(kt[m], 0.3);
    r.sdKT[m] = Desvio(kt[m]);
    const auto zm = PuntajesNormales(kt[m]);
    for (std::size_t k = 0; k < zm.size(); ++k) z[pos[m][k]] = zm[k];
  }
  r.anual = Media(s.ghi);
  r.rho1 = AutocorrelacionDesfase(z, 1);
  return r;
}

// ==== mat12.dat ================================================================

struct Plano {
  double a, b, c, rms;
};

// Least-squares plane through the eight stations for month m.
Plano AjustarPlano(int m) {
  double s[3][4] = {};
  for (const auto& e : Estaciones) {
    const double x[3] = {1, e.lat, e.lon};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) s[i][j] += x[i] * x[j];
      s[i][3] += x[i] * e.ghi[m];
    }
  }
  for (int i = 0; i < 3; ++i) {  // Gauss–Jordan with partial pivoting
    int p = i;
    for (int k = i + 1; k < 3; ++k)
      if (std::fabs(s[k][i]) > std::fabs(s[p][i])) p = k;
    std::swap(s[i], s[p]);
    for (int k = 0; k < 3; ++k) {
      if (k == i) continue;
      const double f = s[k][i] / s[i][i];
      for (int j = i; j < 4; ++j) s[k][j] -= f * s[i][j];
    }
  }
  Plano pl{s[0][3] / s[0][0], s[1][3] / s[1][1], s[2][3] / s[2][2], 0};
  double sr = 0;
  for (const auto& e : Estaciones) {
    const double r = e.ghi[m] - (pl.a + pl.b * e.lat + pl.c * e.lon);
    sr += r * r;
  }
  pl.rms = std::sqrt(sr / Estaciones.size());
  return pl;
}

double DistanciaAlSegmento(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  double t = ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// Convex hull of the stations (lon, lat), counter-clockwise (Andrew's monotone chain).
std::vector<std::array<double, 2>> Envolvente() {
  std::vector<std::array<double, 2>> p;
  for (const auto& e : Estaciones) p.push_back({e.lon, e.lat});
  std::sort(p.begin(), p.end());
  auto cruz = [](const auto& o, const auto& a, const auto& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
  };
  std::vector<std::array<double, 2>> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cruz(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cruz(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

double DistanciaFueraDeLaEnvolvente(const std::vector<std::array<double, 2>>& h, double lon,
                                    double lat) {
  bool dentro = true;
  double dmin = 1e9;
  for (std::size_t i = 0; i < h.size(); ++i) {
    const auto& a = h[i];
    const auto& b = h[(i + 1) % h.size()];
    if ((b[0] - a[0]) * (lat - a[1]) - (b[1] - a[1]) * (lon - a[0]) < 0) dentro = false;
    dmin = std::min(dmin, DistanciaAlSegmento(lon, lat, a[0], a[1], b[0], b[1]));
  }
  return dentro ? 0.0 : dmin;
}

// Residual correction of the field: each station's departure from the plane,
// weighted by exp(−d² / 2L²) against a plane weight, so the field passes close
// to every isolated station, averages stations that disagree within a few tens
// of kilometres (Las Brujas and Montevideo) and is the plane far from them.
constexpr double EscalaResiduos = 0.6;  // L [degrees]
constexpr double PesoDelPlano = 0.03;

double PlanoPublicado(int m, double lat, double lon) {
  return PlanoA[m] + PlanoB[m] * lat + PlanoC[m] * lon;
}

// Monthly mean daily GHI at a point (negative degrees) [kWh/m²/day].
double Campo(int m, double lat, double lon) {
  constexpr double cosLat = 0.8387;  // cos 33°: a degree of longitude is shorter
  double num = 0, den = PesoDelPlano;
  for (const auto& e : Estaciones) {
    const double dy = lat - e.lat, dx = (lon - e.lon) * cosLat;
    const double w = std::exp(-(dx * dx + dy * dy) / (2 * EscalaResiduos * EscalaResiduos));
    num += w * (e.ghi[m] - PlanoPublicado(m, e.lat, e.lon));
    den += w;
  }
  return PlanoPublicado(m, lat, lon) + num / den;
}

// Grid of month m [kWh/m²/day], cell (i, j) at grid[i−1][j−1].
using Grilla = std::array<std::array<double, NodosGrilla>, NodosGrilla>;

std::array<Grilla, 12> GenerarMat12(const std::string& carpeta, std::array<double, 12>& factores) {
  std::printf("== mat12.dat: monthly mean daily GHI on the 21 x 21 grid [kWh/m2/day]\n");
  std::printf(
      "Least-squares planes GHI = a + b*lat + c*lon (negative degrees), refitted here vs "
      "published:\n");
  std::printf(" mes        a        b        c    rms | published a        b        c\n");
  std::array<Grilla, 12> grillas{};
  std::array<Plano, 12> planos{};
  for (int m = 0; m < 12; ++m) {
    planos[m] = AjustarPlano(m);
    const Plano& p = planos[m];
    std::printf(" %s %8.3f %8.4f %8.4f  %5.3f |     %8.3f %8.4f %8.4f\n", NombresDeMes[m], p.a, p.b,
                p.c, p.rms, PlanoA[m], PlanoB[m], PlanoC[m]);
    for (int i = 1; i <= NodosGrilla; ++i)
      for (int j = 1; j <= NodosGrilla; ++j)
        grillas[m][i - 1][j - 1] = Campo(m, -LatitudDelNodo(i), -LongitudDelNodo(j));
  }
  std::printf(
      "Field = published plane + the stations' residuals spread over a Gaussian neighbourhood\n");
  std::printf(
      " (scale %.2f deg, plane weight %.2f): plane only beyond ~1.5 deg from every station.\n",
      EscalaResiduos, PesoDelPlano);

  // How far the planes are carried beyond the stations.
  const auto h = Envolvente();
  int fuera = 0;
  double maxDist = 0, latMax = 0, lonMax = 0;
  for (int i = 1; i <= NodosGrilla; ++i)
    for (int j = 1; j <= NodosGrilla; ++j) {
      const double d = DistanciaFueraDeLaEnvolvente(h, -LongitudDelNodo(j), -LatitudDelNodo(i));
      if (d > 0) ++fuera;
      if (d > maxDist) {
        maxDist = d;
        latMax = LatitudDelNodo(i);
        lonMax = LongitudDelNodo(j);
      }
    }
  std::printf(
      "Grid nodes outside the stations' convex hull: %d of %d; farthest %.2f deg away (%.2f S, "
      "%.2f W)\n",
      fuera, NodosGrilla * NodosGrilla, maxDist, latMax, lonMax);
  double gmin = 1e9, gmax = -1e9;
  for (const auto& g : grillas)
    for (const auto& fila : g)
      for (double v : fila) gmin = std::min(gmin, v), gmax = std::max(gmax, v);
  std::printf("Grid values range %.2f … %.2f kWh/m2/day\n", gmin, gmax);

  // Write: 12 records, rows by latitude index, cells by longitude index.
  std::vector<std::uint8_t> bytes;
  double peorIda = 0;
  for (const auto& g : grillas)
    for (const auto& fila : g)
      for (double v : fila) {
        const auto b = CodificarReal48(v);
        const double vuelta = DecodificarReal48(b.data());
        peorIda = std::max(peorIda, std::fabs(vuelta - v) / std::fabs(v));
        if (CodificarReal48(vuelta) != b)
          throw std::logic_error("real de 6 bytes: la vuelta no coincide");
        bytes.insert(bytes.end(), b.begin(), b.end());
      }
  if (peorIda > 0x1p-40) throw std::logic_error("real de 6 bytes: error de redondeo excesivo");
  std::ofstream f(carpeta + "/mat12.dat", std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("no se pudo escribir mat12.dat");
  std::printf(
      "Written %zu bytes; worst 6-byte round-trip relative error %.2e (bound 2^-40 = %.2e)\n",
      bytes.size(), peorIda, 0x1p-40);

  // Read back the cells the engine reads, as the engine locates them.
  auto celda = [&](int m, int i, int j) {
    return DecodificarReal48(bytes.data() + BytesPorMes * m + 126 * (i - 1) + 6 * (j - 1));
  };
  std::printf(
      "Stations: measured vs published plane vs field at the nearest grid node (index rule):\n");
  std::printf(" %-15s", "station");
  for (int m = 0; m < 12; ++m) std::printf("   %s", NombresDeMes[m]);
  std::printf("\n");
  for (const auto& e : Estaciones) {
    const int i = IndiceLatitud(-e.lat), j = IndiceLongitud(-e.lon);
    std::printf(" %-15s", e.nombre);
    for (int m = 0; m < 12; ++m) std::printf(" %5.2f", e.ghi[m]);
    std::printf("  measured\n %-15s", "");
    for (int m = 0; m < 12; ++m) std::printf(" %5.2f", PlanoPublicado(m, e.lat, e.lon));
    std::printf("  published plane\n %-15s", "");
    for (int m = 0; m < 12; ++m) std::printf(" %5.2f", celda(m, i, j));
    std::printf("  node (%d,%d)\n", i, j);
  }

  const int iS = IndiceLatitud(LatSitio), jS = IndiceLongitud(LonSitio);
  const int iR = IndiceLatitud(LatRef), jR = IndiceLongitud(LonRef);
  std::printf("Monthly factors for the default site %.2f S %.2f W (node %d,%d = %.2f S %.2f W)\n",
              LatSitio, LonSitio, iS, jS, LatitudDelNodo(iS), LongitudDelNodo(jS));
  std::printf("against the reference %.2f S %.2f W (node %d,%d = %.2f S %.2f W):\n", LatRef, LonRef,
              iR, jR, LatitudDelNodo(iR), LongitudDelNodo(jR));
  std::printf(" factor   ");
  for (int m = 0; m < 12; ++m) {
    factores[m] = celda(m, iS, jS) / celda(m, iR, jR);
    std::printf(" %5.3f", factores[m]);
  }
  std::printf("\n Tac/Col  ");
  for (int m = 0; m < 12; ++m)
    std::printf(" %5.3f", Estaciones[Tacuarembo].ghi[m] / Estaciones[4].ghi[m]);
  std::printf("  (measured ratio Tacuarembo / Colonia)\n\n");
  return grillas;
}

// ==== adatos ====================================================================

// Quantile function of daily KT in one month: monotone cubic through the
// published quantiles, P(KT < 0.3), a lower end of 0.02 and an upper bound of
// 0.79 (or q95 + 0.03 when lower), with two free knots (between P(KT<0.3) and
// the median, and at p = 0.75) chosen to match the published mean and sd.
CubicaMonotona CuantilDelMes(const EstadisticaKT& e, double libre1, double libre2) {
  const double pa = (e.p30 + 0.5) / 2;
  const double tope = std::min(0.79, e.q95 + 0.03);
  return CubicaMonotona({0, 0.05, e.p30, pa, 0.5, 0.75, 0.95, 1},
                        {0.02, e.q05, 0.30, libre1, e.q50, libre2, e.q95, tope});
}

void Momentos(const CubicaMonotona& q, double& media, double& sd) {
  constexpr int n = 2000;
  double s = 0, s2 = 0;
  for (int k = 0; k < n; ++k) {
    const double v = q((k + 0.5) / n);
    s += v;
    s2 += v * v;
  }
  media = s / n;
  sd = std::sqrt(std::max(0.0, s2 / n - media * media));
}

CubicaMonotona AjustarMes(const EstadisticaKT& e) {
  double lo1 = 0.301, hi1 = e.q50 - 0.001, lo2 = e.q50 + 0.001, hi2 = e.q95 - 0.001;
  double mejor1 = (lo1 + hi1) / 2, mejor2 = (lo2 + hi2) / 2, mejorError = 1e9;
  for (int ronda = 0; ronda < 4; ++ronda) {
    constexpr int pasos = 30;
    for (int a = 0; a <= pasos; ++a)
      for (int b = 0; b <= pasos; ++b) {
        const double v1 = lo1 + (hi1 - lo1) * a / pasos, v2 = lo2 + (hi2 - lo2) * b / pasos;
        double m = 0, s = 0;
        Momentos(CuantilDelMes(e, v1, v2), m, s);
        const double err = (m - e.media) * (m - e.media) + (s - e.sd) * (s - e.sd);
        if (err < mejorError) mejorError = err, mejor1 = v1, mejor2 = v2;
      }
    const double w1 = (hi1 - lo1) / 8, w2 = (hi2 - lo2) / 8;
    lo1 = std::max(0.301, mejor1 - w1), hi1 = std::min(e.q50 - 0.001, mejor1 + w1);
    lo2 = std::max(e.q50 + 0.001, mejor2 - w2), hi2 = std::min(e.q95 - 0.001, mejor2 + w2);
  }
  return CuantilDelMes(e, mejor1, mejor2);
}

// KT values of one month, by stratified sampling: the records first take the
// quantiles at evenly spaced probabilities (i − 0.5) / n, which fixes how many
// fall in each 0.04 band; a band over 30 hands its surplus to its less crowded
// neighbour, the two centre bands keep at least one record each, and inside a
// band the records sit at evenly spaced conditional probabilities.
std::vector<double> KTDelMes(const CubicaMonotona& q, int n) {
  constexpr int bandas = 20;  // 0 … 0.80
  std::array<double, bandas + 1> F{};
  for (int b = 0; b <= bandas; ++b) F[b] = b == 0 ? 0.0 : (b == bandas ? 1.0 : q.Inversa(0.04 * b));
  std::array<int, bandas> c{};
  for (int i = 0; i < n; ++i) ++c[std::min(bandas - 1, static_cast<int>(q((i + 0.5) / n) / 0.04))];
  for (;;) {
    const auto b = static_cast<int>(std::max_element(c.begin(), c.end()) - c.begin());
    if (c[b] <= 30) break;
    const int vecina =
        (b == 0) ? 1 : (b == bandas - 1 ? b - 1 : (c[b - 1] <= c[b + 1] ? b - 1 : b + 1));
    ++c[vecina];
    --c[b];
  }
  for (int b : {11, 12})  // bands 12 and 13 of the engine: KT in [0.44, 0.52)
    if (c[b] == 0) {
      ++c[b];
      --*std::max_element(c.begin(), c.end());
    }
  std::vector<double> kt;
  for (int b = 0; b < bandas; ++b)
    for (int k = 0; k < c[b]; ++k) {
      const double t = (k + 0.5) / c[b];
      kt.push_back(F[b + 1] - F[b] > 1e-9 ? q(F[b] + t * (F[b + 1] - F[b])) : 0.04 * (b + t));
    }
  return kt;
}

// Hourly diffuse fraction of Erbs et al. (1982).
double FraccionDifusaErbs(double kt) {
  if (kt <= 0.22) return 1.0 - 0.09 * kt;
  if (kt <= 0.80)
    return 0.9511 - 0.1604 * kt + 4.388 * kt * kt - 16.638 * kt * kt * kt +
           12.336 * kt * kt * kt * kt;
  return 0.165;
}

// Daily diffuse fraction of Erbs et al. (1982), for checking the daily sums.
double FraccionDifusaDiariaErbs(double kt, double ws) {
  if (ws < 81.4 * 3.141592653589793 / 180)
    return kt < 0.715 ? 1.0 - 0.2727 * kt + 2.4495 * kt * kt - 11.9514 * kt * kt * kt +
                            9.3879 * kt * kt * kt * kt
                      : 0.143;
  return kt < 0.722 ? 1.0 + 0.2832 * kt - 2.5557 * kt * kt + 0.8448 * kt * kt * kt : 0.175;
}

// Relative hour-to-hour spread of hourly kt about the day's mean profile: small
// on clear days, large on broken-cloud and overcast days.
double VariabilidadHoraria(double kt) {
  return 0.05 + 0.45 * std::clamp((0.75 - kt) / 0.35, 0.0, 1.0);
}

// Lag-1 correlation of the log-fluctuations; higher than the target for hourly
// kt because scaling each day back to a sum of 1 takes some of it away.
constexpr double CorrelacionRuido = 0.80;

constexpr double TopeHorario = 0.85;  // hourly kt ceiling of the records (the engine caps at 0.9)

struct Hora {
  double w1, w2, i0;  // sunlit span [rad], extraterrestrial [cal/cm²]
};

// One record: the day's clearness index, the month's shortest day (so every
// hour with a share is sunlit on every day that may draw the record).
RegistroADatos GenerarRegistro(double kt, const GeometriaDia& g, Aleatorio& azar,
                               std::vector<double>& ktHora, std::vector<double>& ktMedia) {
  const double ws = g.ws, cws = std::cos(ws);
  // Collares-Pereira & Rabl: r_t ∝ (a + b cos ω)(cos ω − cos ωs); integrated over
  // the sunlit part of each hour.
  const double a = 0.409 + 0.5016 * std::sin(ws - 1.047),
               b = 0.6609 - 0.4767 * std::sin(ws - 1.047);
  auto primitiva = [&](double w) {
    return a * std::sin(w) - a * cws * w + b * (w / 2 + std::sin(2 * w) / 4) -
           b * cws * std::sin(w);
  };
  std::array<Hora, HorasPorRegistro> horas{};
  std::array<double, HorasPorRegistro> base{};
  double suma = 0;
  for (int j = 1; j <= HorasPorRegistro; ++j) {
    const int h = j + 4;
    if (h < g.primeraHora || h >= g.horaFin) continue;
    double w = 0, dw = 0;
    AngulosDeLaHora(g, h, w, dw);
    horas[j - 1] = {w - dw / 2, w + dw / 2, I0Hora(g, w, dw)};
    base[j - 1] = primitiva(w + dw / 2) - primitiva(w - dw / 2);
    suma += base[j - 1];
  }
  for (double& v : base) v /= suma;

  // Hour-to-hour fluctuation: lognormal factors with AR(1) logs.
  const double sigma = VariabilidadHoraria(kt);
  std::array<double, HorasPorRegistro> fr{};
  std::array<bool, HorasPorRegistro> fijo{};
  double z = azar.Normal();
  suma = 0;
  for (int j = 0; j < HorasPorRegistro; ++j) {
    z = CorrelacionRuido * z + std::sqrt(1 - CorrelacionRuido * CorrelacionRuido) * azar.Normal();
    fr[j] = base[j] * std::exp(sigma * z - sigma * sigma / 2);
    suma += fr[j];
  }
  for (double& v : fr) v /= suma;
  // Hours above the ceiling are held at it and the rest share what is left.
  const double diario = kt * g.H0;  // [cal/cm²]
  for (int vuelta = 0; vuelta < 50; ++vuelta) {
    bool cambio = false;
    for (int j = 0; j < HorasPorRegistro; ++j)
      if (fr[j] > 0 && !fijo[j] && fr[j] * diario > TopeHorario * horas[j].i0) {
        fr[j] = TopeHorario * horas[j].i0 / diario;
        fijo[j] = true;
        cambio = true;
      }
    if (!cambio) break;
    double libre = 1, sueltas = 0;
    for (int j = 0; j < HorasPorRegistro; ++j) {
      if (fijo[j])
        libre -= fr[j];
      else
        sueltas += fr[j];
    }
    for (int j = 0; j < HorasPorRegistro; ++j)
      if (!fijo[j]) fr[j] *= libre / sueltas;
  }
  suma = std::accumulate(fr.begin(), fr.end(), 0.0);
  RegistroADatos r;
  r.KTDia = kt;
  for (int j = 0; j < HorasPorRegistro; ++j) {
    if (base[j] == 0) continue;
    r.FraccionGlobal[j] = fr[j] / suma;
    const double kth = r.FraccionGlobal[j] * diario / horas[j].i0;
    r.FraccionDirecta[j] = 1 - FraccionDifusaErbs(kth);
    // Whole hours only: the partial sunrise and sunset hours say little about clouds.
    if (horas[j].w2 - horas[j].w1 > 0.2617) {
      ktHora.push_back(kth);
      ktMedia.push_back(base[j] * diario / horas[j].i0);
    } else {
      ktHora.push_back(std::numeric_limits<double>::quiet_NaN());
      ktMedia.push_back(std::numeric_limits<double>::quiet_NaN());
    }
  }
  return r;
}

void GenerarAdatos(const std::string& carpeta) {
  std::printf("== adatos: %d daily records of hourly global and beam fractions\n",
              RegistrosMaximos);
  Aleatorio azar(20181231);
  std::vector<RegistroADatos> todos;
  std::array<int, 391> ocupacion{};
  std::printf("Daily KT per month, records vs published (8 stations 2018-2021):\n");
  std::printf(
      " mes   n   mean         sd          q05        q50        q95        P(KT<.3)   median-mean "
      " max\n");
  struct Grupo {
    double lo, hi;
    std::vector<double> rel{}, difusa{}, difusaErbs{};
  };
  std::array<Grupo, 5> grupos{};
  const double cortes[6] = {0, 0.2, 0.35, 0.5, 0.65, 1};
  for (int k = 0; k < 5; ++k) grupos[k].lo = cortes[k], grupos[k].hi = cortes[k + 1];
  std::vector<double> d1, d2;  // consecutive hourly kt anomalies
  for (int m = 1; m <= 12; ++m) {
    const int n = DiasPorMes[m - 1];
    const auto& e = KTPublicado[m - 1];
    const CubicaMonotona q = AjustarMes(e);
    std::vector<double> kt = KTDelMes(q, n);
    if (static_cast<int>(kt.size()) != n) throw std::logic_error("cantidad de registros del mes");
    std::printf(
        " %s %3d  %.3f/%.3f  %.3f/%.3f  %.2f/%.2f  %.2f/%.2f  %.2f/%.2f  %.2f/%.2f  %+.3f  %.3f\n",
        NombresDeMes[m - 1], n, Media(kt), e.media, Desvio(kt), e.sd, Cuantil(kt, 0.05), e.q05,
        Cuantil(kt, 0.5), e.q50, Cuantil(kt, 0.95), e.q95, Fraccion(kt, 0.3), e.p30,
        Cuantil(kt, 0.5) - Media(kt), *std::max_element(kt.begin(), kt.end()));
    azar.Barajar(kt);

    // The month's shortest day among those whose record month is m.
    int corto = 0;
    for (int d = 1; d <= 366; ++d)
      if (MesDeRegistroDelDia(d) == m && (corto == 0 || Geometria(d).ws < Geometria(corto).ws))
        corto = d;
    const GeometriaDia g = Geometria(corto);
    for (double k : kt) {
      std::vector<double> kh, km;
      RegistroADatos r = GenerarRegistro(k, g, azar, kh, km);
      ++ocupacion[ClaseKT(k, m)];
      for (auto& gr : grupos)
        if (k >= gr.lo && k < gr.hi) {
          double difusa = 0;
          for (int j = 0; j < HorasPorRegistro; ++j)
            difusa += r.FraccionGlobal[j] * (1 - r.FraccionDirecta[j]);
          gr.difusa.push_back(difusa);
          gr.difusaErbs.push_back(FraccionDifusaDiariaErbs(k, g.ws));
          for (std::size_t j = 0; j < kh.size(); ++j)
            if (!std::isnan(kh[j])) gr.rel.push_back(kh[j] / km[j] - 1);
        }
      for (std::size_t j = 0; j + 1 < kh.size(); ++j)
        if (!std::isnan(kh[j]) && !std::isnan(kh[j + 1])) {
          d1.push_back(kh[j] - km[j]);
          d2.push_back(kh[j + 1] - km[j + 1]);
        }
      todos.push_back(r);
    }
  }
  int maxOcupacion = 0, claseMax = 0;
  for (int c = 1; c <= 390; ++c)
    if (ocupacion[c] > maxOcupacion) maxOcupacion = ocupacion[c], claseMax = c;
  std::printf("Fullest KT class: %d records (class %d, month %d band %d); limit 30\n", maxOcupacion,
              claseMax, (claseMax - 1) / 30 + 1, (claseMax - 1) % 30 + 1);
  std::printf("Records in the centre bands 12 | 13 (KT 0.44-0.48 | 0.48-0.52) per month:");
  for (int m = 0; m < 12; ++m)
    std::printf(" %d|%d", ocupacion[30 * m + 12], ocupacion[30 * m + 13]);
  std::printf(
      "\nHourly kt about the day's mean profile, by daily KT (relative sd grows with "
      "cloudiness);\n");
  std::printf("daily diffuse fraction of the records vs Erbs' daily correlation:\n");
  for (const auto& gr : grupos)
    std::printf(
        " KT %.2f-%.2f  days %4zu  relative sd of hourly kt %.3f  diffuse fraction %.3f (Erbs "
        "daily %.3f)\n",
        gr.lo, std::min(gr.hi, 0.8), gr.difusa.size(), Desvio(gr.rel), Media(gr.difusa),
        Media(gr.difusaErbs));
  std::printf(
      "Hour-to-hour correlation of hourly kt anomalies: %.2f (Graham & Hollands: about %.2f)\n",
      Correlacion(d1, d2), CorrelacionHoraria);

  std::vector<std::uint8_t> bytes;
  for (const auto& r : todos) {
    const auto b = CodificarRegistro(r);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  std::ofstream f(carpeta + "/adatos", std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("no se pudo escribir adatos");
  std::printf("Written %zu bytes\n\n", bytes.size());
}

// ==== ModeloKT.txt ==============================================================

std::string NumeroFijo(double v, int decimales) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimales, v);
  return b;
}

albor::TDTSintetizador GenerarModelo(const std::string& carpeta,
                                     const CubicaMonotona& cuantilAnual) {
  std::printf("== ModeloKT.txt: CEGH model of the daily clearness index\n");
  std::vector<double> d(101);
  for (int k = 0; k <= 100; ++k) d[k] = std::round(cuantilAnual(k / 100.0) * 1e4) / 1e4;
  const double a = AutocorrelacionGaussiana, b = std::sqrt(1 - a * a);
  const double inicial = d[50];

  // Every line holds at least one character: the reader treats a bare line
  // feed as a format error. Fields that the grammar skips end in a tab.
  std::ostringstream t;
  t << "Modelo CEGH del indice de claridad diario KT (cuantiles anuales de Colonia)\n";
  t << "NSeries\t1\n";
  t << "NDeformadores\t1\n";
  t << "NPuntos\t101\n";
  t << "NPasosPorCiclo\t1\n";
  t << "Serie\tKT\n";
  t << "Funcion deformante: cuantiles de KT a p = k/100, k = 0..100\n";
  t << "D1\tKT\t";
  for (int k = 0; k <= 100; ++k) t << NumeroFijo(d[k], 4) << (k < 100 ? "\t" : "\n");
  t << "Modelo lineal en el espacio gaussiano: X(k+1) = A X(k) + B R(k)\n";
  t << "NEntradas\t1\n";
  t << "Matrices A y B\n";
  t << "Fila\tSerie\t\tA1\t\tB1\n";
  t << "-\t-\t\t-\t\t-\n";
  t << "1\tKT\t\t" << NumeroFijo(a, 6) << "\t\t" << NumeroFijo(b, 6) << "\t\n";
  t << "NFilasReduccion\t1\n";
  t << "R1\t1\tKT\t1\tx0\t" << NumeroFijo(inicial, 4) << "\n";
  t << "L1\t" << NumeroFijo(inicial, 4) << "\n";
  const std::string texto = t.str();

  std::ofstream f(carpeta + "/ModeloKT.txt", std::ios::binary);
  f << texto;
  f.close();
  if (!f) throw std::runtime_error("no se pudo escribir ModeloKT.txt");
  std::printf("Written %zu bytes\n", texto.size());

  // Prove the file follows the grammar: read it back with the synthesizer's reader.
  albor::TDTSintetizador m(carpeta + "/ModeloKT.txt");
  const double a1 = m.MatrizA->Valor(1, 1), b1 = m.MatrizB->Valor(1, 1);
  bool igual = m.NSeries == 1 && m.NDeformadores == 1 && m.NPuntos == 101 && m.NEntradas == 1 &&
               m.NombresSeries == std::vector<std::string>{"KT"} && m.NFilasReduccion == 1 &&
               a1 == std::stod(NumeroFijo(a, 6)) && b1 == std::stod(NumeroFijo(b, 6)) &&
               m.ValoresIniciales[0] == std::stod(NumeroFijo(inicial, 4));
  for (int k = 0; k <= 100; ++k) igual = igual && m.Deformadores[0][0][k] == d[k];
  for (int k = 0; k < 100; ++k) igual = igual && d[k] <= d[k + 1];
  if (!igual) throw std::logic_error("ModeloKT.txt no se lee como se escribió");
  std::printf(
      "Read back by the grammar: NSeries %d, NDeformadores %d, NPuntos %d, NEntradas %d, series "
      "'%s',\n",
      m.NSeries, m.NDeformadores, m.NPuntos, m.NEntradas, m.NombresSeries[0].c_str());
  std::printf(
      " A[1,1] = %.6f, B[1,1] = %.6f (A^2 + B^2 = %.6f), reduction rows %d, initial value %.4f\n",
      a1, b1, a1 * a1 + b1 * b1, m.NFilasReduccion, m.ValoresIniciales[0]);
  std::printf(
      " deformer D[0], D[5], D[25], D[50], D[75], D[95], D[100] = %.4f %.4f %.4f %.4f %.4f %.4f "
      "%.4f\n",
      d[0], d[5], d[25], d[50], d[75], d[95], d[100]);
  std::printf(" deformer vs published quantiles (p: Colonia / Montevideo / D):");
  for (int k = 0; k <= 20; k += 4)
    std::printf(" %.2f: %.3f/%.3f/%.3f", k * 0.05, CuantilesColonia[k], CuantilesMontevideo[k],
                d[5 * k]);
  std::printf("\n");

  // A long series from the model itself, with the synthesizer's own mapping.
  albor::Tf_ddpMadreUniformeRand3 madre(7);
  albor::Tf_ddp_GaussianaNormal normal(madre, 0);
  double x = albor::GaussianoDesdeValor(d, inicial);
  std::vector<double> serie;
  for (int i = 0; i < 200000; ++i) {
    double eps = 0;
    do eps = normal.ValorAlAzar();
    while (!(eps > -3.69 && eps < 3.69));
    x = a * x + b * eps;
    serie.push_back(albor::ValorDesdeGaussiano(d, x));
  }
  const auto z = PuntajesNormales(serie);
  std::printf(
      "Synthetic series of 200000 days from the model: mean KT %.3f, sd %.3f, P(KT<0.3) %.3f;\n",
      Media(serie), Desvio(serie), Fraccion(serie, 0.3));
  std::printf(
      " lag-1 autocorrelation in Gaussian space %.3f (measured 0.24-0.37, pooled 0.33), lag-2 %.3f "
      "(lag-1 squared %.3f)\n",
      AutocorrelacionDesfase(z, 1), AutocorrelacionDesfase(z, 2),
      AutocorrelacionDesfase(z, 1) * AutocorrelacionDesfase(z, 1));
  const auto r = Rachas(serie, 0.3);
  const int total = std::accumulate(r.begin(), r.end(), 0);
  std::printf(" cloudy spells (KT<0.3) of 1,2,3,4,5 days per 1119 spells: ");
  for (int k = 0; k < 5; ++k) std::printf(" %.0f", 1119.0 * r[k] / total);
  std::printf("   measured:");
  for (int k = 0; k < 5; ++k) std::printf(" %d", RachasNubladas[k]);
  std::printf(" (of %d)\n", TotalRachas);

  std::printf("\n");
  return m;
}

// ==== rn01.dat and the predictions ===============================================

struct Ruido {
  long double base = 0, paso = 0;
  std::vector<std::uint8_t> codigos;
};

Serie SimularAnillo(const Perfiles& p, const Ruido& ruido, const std::array<double, 12>& factores,
                    int anios) {
  albor::ContextoAleatorio azar;
  azar.SemillaEntera = 31;
  DiasHorizontales sol(p, azar);
  const auto n = static_cast<std::int32_t>(ruido.codigos.size());
  std::int32_t quedan = 0, pos = 0;
  auto muestrear = [&] {
    if (quedan == 0) {
      pos = albor::SorteoEntero(azar, n) + 1;
      quedan = 3;
    } else {
      pos = pos < n ? pos + 1 : 1;
    }
    --quedan;
    return static_cast<double>(ruido.codigos[pos - 1] * ruido.paso + ruido.base);
  };
  auto dia = [&](int d, int mes) {
    const double h = (muestrear() + 1) * RadiacionBaseAnillo(d) * factores[mes - 1];
    return sol.Dia(d, h) * WhPorCal / 1000;
  };
  dia(365, 12);  // the constructor's own day, one hour before the run starts
  Serie s;
  for (const auto& c : Calendario(anios)) {
    s.ghi.push_back(dia(c.diaDelAnio, c.mes));
    s.mes.push_back(c.mes);
    s.dia.push_back(c.diaDelAnio);
  }
  return s;
}

Serie SimularCEGH(const Perfiles& p, const albor::TDTSintetizador& m,
                  const std::array<double, 12>& factores, int anios) {
  albor::ContextoAleatorio azar;
  azar.SemillaEntera = 31;
  DiasHorizontales sol(p, azar);
  albor::Tf_ddp_GaussianaNormal normal(azar.MadreUniforme, 0);
  const auto& d = m.Deformadores[0][0];
  const double a = m.MatrizA->Valor(1, 1), b = m.MatrizB->Valor(1, 1);
  double x = albor::GaussianoDesdeValor(d, m.ValoresIniciales[0]);
  auto dia = [&](int di, int mes) {
    double eps = 0;
    do eps = normal.ValorAlAzar();
    while (!(eps > -3.69 && eps < 3.69));
    x = a * x + b * eps;
    const double kt = albor::ValorDesdeGaussiano(d, x);
    const double h = H0Ajustada(di) * kt * factores[mes - 1];
    return sol.Dia(di, h) * WhPorCal / 1000;
  };
  dia(365, 12);
  Serie s;
  for (const auto& c : Calendario(anios)) {
    s.ghi.push_back(dia(c.diaDelAnio, c.mes));
    s.mes.push_back(c.mes);
    s.dia.push_back(c.diaDelAnio);
  }
  return s;
}

Ruido GenerarRn01(const std::string& carpeta, const CubicaMonotona& cuantilAnual, const Perfiles& p,
                  const std::array<double, 12>& factores) {
  std::printf("== rn01.dat: daily relative deviations from the ring source's base curve\n");
  constexpr int N = 7305;  // 20 years of days
  const double ktMin = CuantilesColonia.front(), ktMax = CuantilesColonia.back();
  Aleatorio azar(19920101);
  std::vector<double> kt;
  double x = azar.Normal();
  for (int i = 0; i < N; ++i) {
    x = AutocorrelacionGaussiana * x +
        std::sqrt(1 - AutocorrelacionGaussiana * AutocorrelacionGaussiana) * azar.Normal();
    kt.push_back(cuantilAnual(Normal01(x)));
  }
  // r = c · KT − 1: one code per day on a linear scale between the lowest and
  // highest KT; the scale c sets the mean and is fitted below.
  Ruido ruido;
  for (double k : kt)
    ruido.codigos.push_back(
        static_cast<std::uint8_t>(std::lround((k - ktMin) / (ktMax - ktMin) * 255)));
  const double objetivo = Estaciones[Tacuarembo].anual;
  double c = 1 / 0.74;
  double base = 0, paso = 0;
  for (int vuelta = 0; vuelta < 8; ++vuelta) {
    base = c * ktMin - 1;
    paso = c * (ktMax - ktMin) / 255;
    // Through the 80-bit format, as the engine will read them.
    ruido.base = DecodificarExtendido(CodificarExtendido(base).data());
    ruido.paso = DecodificarExtendido(CodificarExtendido(paso).data());
    const double anual = Media(SimularAnillo(p, ruido, factores, 30).ghi);
    c *= objetivo / anual;
  }
  std::vector<double> r;
  for (auto k : ruido.codigos) r.push_back(static_cast<double>(k * ruido.paso + ruido.base));
  std::vector<double> uno(r);
  for (double& v : uno) v += 1;
  std::printf("N = %d days, base = %.10f, step = %.10f (80-bit extended, exact doubles)\n", N, base,
              paso);
  std::printf(
      "r: mean %.4f, min %.4f, max %.4f; (r+1): coefficient of variation %.3f, lag-1 "
      "autocorrelation %.3f\n",
      Media(r), *std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end()),
      Desvio(uno) / Media(uno), AutocorrelacionDesfase(r, 1));

  std::vector<std::uint8_t> bytes;
  const auto b = CodificarExtendido(base), s = CodificarExtendido(paso);
  bytes.insert(bytes.end(), b.begin(), b.end());
  bytes.insert(bytes.end(), s.begin(), s.end());
  for (int k = 0; k < 4; ++k)
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(N) >> (8 * k)));
  bytes.insert(bytes.end(), ruido.codigos.begin(), ruido.codigos.end());
#if defined(__x86_64__) || defined(__i386__)
  {  // On x86 the native long double is the same 80-bit format.
    long double nativo = 0;
    std::memcpy(&nativo, bytes.data(), 10);
    if (nativo != static_cast<long double>(base))
      throw std::logic_error("real de 10 bytes distinto del nativo");
  }
#endif
  std::ofstream f(carpeta + "/rn01.dat", std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("no se pudo escribir rn01.dat");
  std::printf("Written %zu bytes\n\n", bytes.size());
  return ruido;
}

// Long-run monthly means without sampling noise: the mean clearness index (or
// noise factor) times the month's mean base curve and factor [kWh/m²/day].
std::array<double, 12> Esperado(double media, double (*curva)(int),
                                const std::array<double, 12>& factores) {
  std::array<double, 12> suma{}, n{};
  for (const auto& c : Calendario(30)) {
    suma[c.mes - 1] += curva(c.diaDelAnio) * factores[c.mes - 1];
    n[c.mes - 1] += 1;
  }
  std::array<double, 12> e{};
  for (int m = 0; m < 12; ++m) e[m] = media * suma[m] / n[m] * WhPorCal / 1000;
  return e;
}

void ImprimirPrediccion(const Perfiles& p, const albor::TDTSintetizador& modelo, const Ruido& ruido,
                        const std::array<double, 12>& factores) {
  constexpr int anios = 30;
  std::printf(
      "== Predicted monthly mean daily GHI at the default site, horizontal plane [kWh/m2/day]\n");
  std::printf(
      "   30y: %d synthetic years through the sun sources' daily rules, on the engine's "
      "generators\n",
      anios);
  std::printf(
      "        (seeds 31 as in a run, 1992-2021); long run: expected value, no sampling noise\n");
  p.recortado = p.enPlano = 0;
  const ResumenMensual cegh = Resumir(SimularCEGH(p, modelo, factores, anios));
  const ResumenMensual anillo = Resumir(SimularAnillo(p, ruido, factores, anios));
  const double recorte = p.recortado / (p.recortado + p.enPlano);

  // Mean of the synthesizer's KT: the rounding of 100·Φ(x) gives the two end
  // points of the deformer half the weight of the others.
  const auto& d = modelo.Deformadores[0][0];
  double ktMedio = 0;
  for (std::size_t k = 0; k < d.size(); ++k)
    ktMedio += d[k] * ((k == 0 || k + 1 == d.size()) ? 0.5 : 1.0);
  ktMedio /= static_cast<double>(d.size() - 1);
  double rMedio = 0;
  for (auto c : ruido.codigos) rMedio += static_cast<double>(c * ruido.paso + ruido.base) + 1;
  rMedio /= static_cast<double>(ruido.codigos.size());
  const auto ec = Esperado(ktMedio, H0Ajustada, factores),
             ea = Esperado(rMedio, RadiacionBaseAnillo, factores);

  const auto& t = Estaciones[Tacuarembo];
  std::printf(" mes  Tacuarembo |  CEGH 30y  diff  long run | ring 30y  diff  long run\n");
  double peorCEGH = 0, peorAnillo = 0, anualEc = 0, anualEa = 0, dias = 0;
  const int largos[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 0; m < 12; ++m) {
    const double dc = cegh.ghi[m] / t.ghi[m] - 1, da = anillo.ghi[m] / t.ghi[m] - 1;
    peorCEGH = std::max(peorCEGH, std::fabs(dc));
    peorAnillo = std::max(peorAnillo, std::fabs(da));
    anualEc += ec[m] * largos[m];
    anualEa += ea[m] * largos[m];
    dias += largos[m];
    std::printf(" %s    %5.2f    |  %5.2f  %+6.1f%%  %+6.1f%%  |  %5.2f  %+6.1f%%  %+6.1f%%\n",
                NombresDeMes[m], t.ghi[m], cegh.ghi[m], 100 * dc, 100 * (ec[m] / t.ghi[m] - 1),
                anillo.ghi[m], 100 * da, 100 * (ea[m] / t.ghi[m] - 1));
  }
  std::printf(" year    %5.2f    |  %5.2f  %+6.1f%%  %+6.1f%%  |  %5.2f  %+6.1f%%  %+6.1f%%\n",
              t.anual, cegh.anual, 100 * (cegh.anual / t.anual - 1),
              100 * (anualEc / dias / t.anual - 1), anillo.anual,
              100 * (anillo.anual / t.anual - 1), 100 * (anualEa / dias / t.anual - 1));
  std::printf(
      " 30y worst month: CEGH %.1f%% (target 15%%), ring %.1f%% (target 20%%); annual target 5%%\n",
      100 * peorCEGH, 100 * peorAnillo);
  std::printf(
      " share of the horizontal irradiation removed by the 90%% extraterrestrial cap: %.5f%%\n",
      100 * recorte);
  std::printf(" mean KT of the model %.4f; mean noise factor r + 1 = %.4f\n", ktMedio, rMedio);
  std::printf(
      "Daily KT at the site (GHI / H0 at 31.7 S, 1367 W/m2), 30 synthetic years vs measured (8 "
      "stations):\n");
  std::printf(" mes  P(KT<0.3) meas  CEGH  ring | sd KT meas  CEGH   ring\n");
  for (int m = 0; m < 12; ++m)
    std::printf(" %s            %.2f  %.2f  %.2f |      %.3f  %.3f  %.3f\n", NombresDeMes[m],
                KTPublicado[m].p30, cegh.p30[m], anillo.p30[m], KTPublicado[m].sd, cegh.sdKT[m],
                anillo.sdKT[m]);
  std::printf(
      " lag-1 autocorrelation of daily KT in Gaussian space (normal scores within each month):\n");
  std::printf("   CEGH %.3f, ring %.3f; measured 0.24-0.37 by station, 0.33 pooled\n", cegh.rho1,
              anillo.rho1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: generar-datos <carpeta>\n");
    return 2;
  }
  try {
    const std::string carpeta = argv[1];
    std::array<double, 12> factores{};
    GenerarMat12(carpeta, factores);
    GenerarAdatos(carpeta);
    const CarpetaTemporal temporal;
    const Perfiles perfiles{carpeta, temporal.Ruta()};
    // The CEGH model and the noise series describe KT at the factors' reference
    // point, next to Colonia: its published annual quantiles, joined smoothly.
    std::vector<double> p(21);
    for (int k = 0; k <= 20; ++k) p[k] = 0.05 * k;
    const CubicaMonotona cuantilAnual(
        p, std::vector<double>(CuantilesColonia.begin(), CuantilesColonia.end()));
    const albor::TDTSintetizador modelo = GenerarModelo(carpeta, cuantilAnual);
    const Ruido ruido = GenerarRn01(carpeta, cuantilAnual, perfiles, factores);
    ImprimirPrediccion(perfiles, modelo, ruido, factores);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generar-datos: %s\n", e.what());
    return 1;
  }
  return 0;
}
