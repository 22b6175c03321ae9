// Sun position, extraterrestrial irradiance, the Erbs diffuse fraction, the
// SHA-256 of source files and the coordinate texts of a site.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>

#include "numeric/errores.h"
#include "solar/posicionsolar.h"
#include "solar/seriemedida.h"
#include "solar/sha256.h"

namespace albor {
namespace {

constexpr double Pi = std::numbers::pi;

std::int64_t Utc(int anio, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  using namespace std::chrono;
  const sys_days fecha{year{anio} / month{static_cast<unsigned>(mes)} /
                       day{static_cast<unsigned>(dia)}};
  return fecha.time_since_epoch().count() * 86400 + hora * 3600 + minuto * 60 + segundo;
}

// Against almanac values: the declination at the 2024 solstices (±23.44°),
// the equation of time at its extremes (−14.2 min on 11 February, +16.4 min
// on 3 November) and the eccentricity factor at perihelion and aphelion
// ((1/0.98329)² and (1/1.01671)²). Spencer's series is good to about 0.04°
// and 0.6 min. NaN: not checked in that row.
TEST(PosicionSolar, TerminosDeSpencerContraElAlmanaque) {
  const double X = std::nan("");
  struct Caso {
    std::int64_t momento;
    double declinacion;  // [°]
    double ecuacion;     // [min]
    double excentricidad;
  };
  const Caso casos[] = {
      {Utc(2024, 6, 20, 21), 23.44, X, X}, {Utc(2024, 12, 21, 9), -23.44, X, X},
      {Utc(2024, 2, 11, 12), X, -14.2, X}, {Utc(2024, 11, 3, 12), X, 16.4, X},
      {Utc(2024, 1, 3, 0), X, X, 1.03426}, {Utc(2024, 7, 5, 5), X, X, 0.96741},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(TextoUTC(c.momento));
    const TerminosSolares t = TerminosSolaresEn(c.momento);
    if (!std::isnan(c.declinacion)) {
      EXPECT_NEAR(t.Declinacion * 180 / Pi, c.declinacion, 0.1);
    }
    if (!std::isnan(c.ecuacion)) {
      EXPECT_NEAR(t.EcuacionDelTiempo, c.ecuacion, 0.6);
    }
    if (!std::isnan(c.excentricidad)) {
      EXPECT_NEAR(t.Excentricidad, c.excentricidad, 0.001);
    }
  }
}

// Apparent noon at Greenwich on 3 November comes 16.4 min before 12:00 UTC;
// at 56.2° W on 1 January, 56.2/15 h after it plus 3.3 min (E = −3.3 min).
TEST(PosicionSolar, MediodiaSolar) {
  EXPECT_NEAR(MediodiaSolarUTC(Utc(2024, 11, 3), 0.0), Utc(2024, 11, 3, 11, 43, 36), 40);
  EXPECT_NEAR(MediodiaSolarUTC(Utc(2024, 1, 1, 5), -56.2), Utc(2024, 1, 1, 15, 48, 6), 40);
  EXPECT_NEAR(AnguloHorario(MediodiaSolarUTC(Utc(2024, 5, 1), 8.0), 8.0), 0.0, 1e-3);
}

// The 24 hourly means of a day add up to the day's extraterrestrial
// irradiation on the horizontal, H0 = (24/π) Gsc E0 (cos φ cos δ sin ωs +
// ωs sin φ sin δ) [Wh/m²] (Duffie & Beckman, eq. 1.10.3), δ and E0 taken at
// noon: the hours' clipping at sunrise and sunset and their wrap around
// midnight (polar day) must lose nothing and count nothing twice.
TEST(PosicionSolar, HorasExtraterrestresSumanElDia) {
  struct Caso {
    double latitud, longitud;
    std::int64_t dia;
  };
  const Caso casos[] = {
      {0.0, 0.0, Utc(2024, 3, 20)},     {-34.9, -56.2, Utc(2024, 1, 15)},
      {60.0, 25.0, Utc(2024, 6, 21)},   {80.0, 15.0, Utc(2024, 6, 21)},  // sun up all day
      {-80.0, 120.0, Utc(2024, 6, 21)},                                  // polar night
      {45.0, 8.0, Utc(2024, 9, 1)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.latitud);
    // The solar day: from one apparent midnight to the next.
    const std::int64_t desde = MediodiaSolarUTC(c.dia + 43200, c.longitud) - 43200;
    double suma = 0.0;
    for (int h = 0; h < 24; ++h)
      suma += ExtraterrestreHorizontalMedia(desde + h * 3600, 3600, c.latitud, c.longitud);
    const TerminosSolares t = TerminosSolaresEn(desde + 43200);
    const double fi = c.latitud * Pi / 180;
    const double ws = std::acos(std::clamp(-std::tan(fi) * std::tan(t.Declinacion), -1.0, 1.0));
    const double h0 = 24 / Pi * ConstanteSolar * t.Excentricidad *
                      (std::cos(fi) * std::cos(t.Declinacion) * std::sin(ws) +
                       ws * std::sin(fi) * std::sin(t.Declinacion));
    EXPECT_NEAR(suma, h0, 0.003 * h0 + 1e-9);
  }
  // Midnight at the equator: the sun is down all the hour.
  EXPECT_EQ(ExtraterrestreHorizontalMedia(Utc(2024, 3, 20, 0), 3600, 0.0, 0.0), 0.0);
}

// Erbs et al. (1982), eq. 1, by hand: at kt = 0.5, 0.9511 − 0.0802 + 1.097 −
// 2.07975 + 0.771 = 0.65915; at 0.7, 0.9511 − 0.11228 + 2.15012 − 5.706834 +
// 2.9618736 = 0.2439796; at 0.8 the polynomial gives 0.1652696 and the
// constant branch 0.165 takes over just above.
TEST(PosicionSolar, FraccionDifusaDeErbs) {
  const std::pair<double, double> casos[] = {{0.0, 1.0},      {0.1, 0.991},     {0.22, 0.9802},
                                             {0.5, 0.65915},  {0.7, 0.2439796}, {0.8, 0.1652696},
                                             {0.8001, 0.165}, {1.2, 0.165},     {-0.3, 1.0}};
  for (const auto& [kt, kd] : casos) EXPECT_NEAR(FraccionDifusaErbs(kt), kd, 1e-7) << kt;
}

// FIPS 180-4 examples: the empty message, "abc" (one block) and the
// 56-byte message whose padding needs a second block.
TEST(Sha256, EjemplosDeLaNorma) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Coordenadas, TextosValidos) {
  struct Caso {
    const char* texto;
    EjeDeCoordenada eje;
    double valor;
  };
  const Caso casos[] = {
      {"-33.5", EjeDeCoordenada::Latitud, -33.5},    {"33.5S", EjeDeCoordenada::Latitud, -33.5},
      {" 33.5 s ", EjeDeCoordenada::Latitud, -33.5}, {"12.25N", EjeDeCoordenada::Latitud, 12.25},
      {"90N", EjeDeCoordenada::Latitud, 90.0},       {"+70.6", EjeDeCoordenada::Longitud, 70.6},
      {"70.6W", EjeDeCoordenada::Longitud, -70.6},   {"70.6O", EjeDeCoordenada::Longitud, -70.6},
      {"8E", EjeDeCoordenada::Longitud, 8.0},        {"-180", EjeDeCoordenada::Longitud, -180.0},
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(CoordenadaDeTexto(c.texto, c.eje), c.valor) << c.texto;
}

TEST(Coordenadas, TextosRechazados) {
  const std::string latitudNoValida =
      "»; escriba grados con signo, norte positivo (-33.5), o con N o S (33.5S)";
  const std::string longitudNoValida =
      "»; escriba grados con signo, este positivo (-70.6), o con E, W u O (70.6W)";
  struct Caso {
    const char* texto;
    EjeDeCoordenada eje;
    std::string mensaje;
  };
  const Caso casos[] = {
      {"-33.5S", EjeDeCoordenada::Latitud, "latitud no válida: «-33.5S" + latitudNoValida},
      {"33.5E", EjeDeCoordenada::Latitud, "latitud no válida: «33.5E" + latitudNoValida},
      {"", EjeDeCoordenada::Latitud, "latitud no válida: «" + latitudNoValida},
      {"S", EjeDeCoordenada::Latitud, "latitud no válida: «S" + latitudNoValida},
      {"33,5", EjeDeCoordenada::Latitud, "latitud no válida: «33,5" + latitudNoValida},
      {"nan", EjeDeCoordenada::Latitud, "latitud no válida: «nan" + latitudNoValida},
      {"1e400", EjeDeCoordenada::Longitud, "longitud no válida: «1e400" + longitudNoValida},
      {"70.6N", EjeDeCoordenada::Longitud, "longitud no válida: «70.6N" + longitudNoValida},
      {"91", EjeDeCoordenada::Latitud, "latitud fuera de rango: «91»; debe estar entre 90S y 90N"},
      {"180.5W", EjeDeCoordenada::Longitud,
       "longitud fuera de rango: «180.5W»; debe estar entre 180W y 180E"},
  };
  for (const Caso& c : casos) {
    try {
      CoordenadaDeTexto(c.texto, c.eje);
      ADD_FAILURE() << "aceptó «" << c.texto << "»";
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.what(), c.mensaje);
    }
  }
}

}  // namespace
}  // namespace albor
