// Readers of measured hourly weather series: each format on a small piece of
// a real public file (tests/data/clima/README.md), the time conventions, the
// repairs and gaps, and every refusal's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "comun/carpeta_temporal.h"
#include "numeric/errores.h"
#include "solar/lectoresclima.h"
#include "solar/posicionsolar.h"
#include "solar/seriemedida.h"
#include "solar/sha256.h"

namespace albor {
namespace {

using pruebas::CarpetaTemporal;

const std::string Clima = ALBOR_DATOS_CLIMA;

std::int64_t Utc(int anio, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  using namespace std::chrono;
  const sys_days fecha{year{anio} / month{static_cast<unsigned>(mes)} /
                       day{static_cast<unsigned>(dia)}};
  return fecha.time_since_epoch().count() * 86400 + hora * 3600 + minuto * 60 + segundo;
}

std::string Contenido(const std::string& archivo) {
  std::ifstream f(Clima + "/" + archivo, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> LineasDe(const std::string& texto) {
  std::vector<std::string> lineas;
  std::istringstream s(texto);
  for (std::string l; std::getline(s, l);) lineas.push_back(l);
  return lineas;
}

std::string Unir(const std::vector<std::string>& lineas) {
  std::string t;
  for (const std::string& l : lineas) t += l + "\n";
  return t;
}

// Replaces field `campo` (0-based) of line `linea` (1-based) of a CSV text.
std::string CambiarCampo(const std::string& texto, int linea, int campo, const std::string& valor) {
  auto lineas = LineasDe(texto);
  std::string& l = lineas[static_cast<std::size_t>(linea - 1)];
  std::size_t inicio = 0;
  for (int i = 0; i < campo; ++i) inicio = l.find(',', inicio) + 1;
  const std::size_t fin = l.find(',', inicio);
  l.replace(inicio, fin == std::string::npos ? std::string::npos : fin - inicio, valor);
  return Unir(lineas);
}

SerieMedida SerieDeTexto(const std::string& texto, const std::string& nombre,
                         const OpcionesDeLectura& opciones = {}) {
  std::vector<LecturaDeArchivo> lecturas;
  lecturas.push_back(LeerArchivoClima(texto, nombre, opciones));
  return ArmarSerie(std::move(lecturas), opciones);
}

const HoraMedida& HoraQueEmpieza(const SerieMedida& s, std::int64_t inicio) {
  for (const HoraMedida& h : s.Horas) {
    if (h.Inicio == inicio) return h;
  }
  throw std::runtime_error("no hay hora que empiece el " + TextoUTC(inicio));
}

const DiaDeSerie& DiaDel(const SerieMedida& s, int anio, int mes, int dia) {
  for (const DiaDeSerie& d : s.Dias) {
    if (d.Anio == anio && d.Mes == mes && d.Dia == dia) return d;
  }
  throw std::runtime_error("no está el día");
}

// The distance [min] between the irradiance-weighted centre of the clearest
// usable day (highest ratio of global to extraterrestrial irradiation) and
// that day's apparent solar noon.
double DesvioDelMediodiaEnDiaClaro(const SerieMedida& s) {
  double mejor = -1.0, desvio = 1e9;
  for (const DiaDeSerie& d : s.Dias) {
    if (!d.Utilizable) continue;
    double g = 0, g0 = 0, momento = 0;
    for (std::size_t i = d.PrimeraHora; i < d.PrimeraHora + d.NumeroDeHoras; ++i) {
      const HoraMedida& h = s.Horas[i];
      g += h.Ghi;
      g0 += ExtraterrestreHorizontalMedia(h.Inicio, 3600, s.Sitio.Latitud, s.Sitio.Longitud);
      momento += h.Ghi * static_cast<double>(h.Inicio + 1800);
    }
    if (g <= 0 || g / g0 <= mejor) continue;
    mejor = g / g0;
    const double centro = momento / g;
    desvio = (centro - static_cast<double>(
                           MediodiaSolarUTC(static_cast<std::int64_t>(centro), s.Sitio.Longitud))) /
             60.0;
  }
  return desvio;
}

// ---- The readers on their fixtures ------------------------------------------

// Each fixture: its format recognised, its site, one record at a known
// stamp (line and values read off the file by eye; the start of its hour in
// UTC worked out from the format's convention), twelve usable days and the
// alignment of a clear day with the sun.
TEST(LectoresClima, CadaFormatoEnSuArchivo) {
  struct Caso {
    const char* archivo;
    FormatoClima formato;
    double latitud, longitud, zona, elevacion;
    std::int64_t inicio;  // of the known record's hour
    double ghi, dhi, dni, temperatura;
    std::size_t dias;
  };
  // PVGIS typical year: stamped 12:00 UTC, centred 0.1761 h (634 s) later.
  const std::int64_t pvgis = Utc(2009, 3, 1, 12) + 634 - 1800;
  const Caso casos[] = {
      // line 21: 1995,5,1,13 = 12:00-13:00 at UTC+1.
      {"amsterdam-mayo.epw", FormatoClima::Epw, 52.30, 4.77, 1.0, -2.0, Utc(1995, 5, 1, 11), 785,
       151, 799, 17.2, 12},
      // line 15: 04/01/1980 13:00 = 12:00-13:00 at UTC-5.
      {"greensboro-abril.csv", FormatoClima::Tmy3, 36.1, -79.95, -5.0, 273, Utc(1980, 4, 1, 17),
       835, 127, 829, 16.7, 12},
      // line 31: 20090301:1200.
      {"pvgis-tmy-marzo.csv", FormatoClima::PvgisCsv, 45.0, 8.0, std::nan(""), 250, pvgis, 92, 92,
       0, 9.82, 12},
      {"pvgis-tmy-marzo.json", FormatoClima::PvgisJson, 45.0, 8.0, std::nan(""), 250, pvgis, 92, 92,
       0, 9.82, 12},
      // PVGIS's EPW, line 21: 2009,3,1,13 is the hour of the CSV's 12:00 UTC record.
      {"pvgis-tmy-marzo.epw", FormatoClima::Epw, 45.0, 8.0, 1.0, 250, pvgis, 92, 92, 0, 9.82, 12},
      // line 17: 2017,6,1,13,30 at UTC-7, the centre of 13:00-14:00 local.
      {"psm3-junio.csv", FormatoClima::Nsrdb, 40.53, -108.54, -7.0, 2168, Utc(2017, 6, 1, 20), 180,
       168, 13, 21.1, 12},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.archivo);
    const std::string texto = Contenido(c.archivo);
    EXPECT_EQ(ReconocerFormatoClima(texto), c.formato);
    const SerieMedida s = LeerSerieMedida({Clima + "/" + c.archivo}, {});
    EXPECT_DOUBLE_EQ(s.Sitio.Latitud, c.latitud);
    EXPECT_DOUBLE_EQ(s.Sitio.Longitud, c.longitud);
    EXPECT_DOUBLE_EQ(s.Sitio.Elevacion, c.elevacion);
    if (std::isnan(c.zona)) {
      EXPECT_TRUE(std::isnan(s.Sitio.ZonaHoraria));
    } else {
      EXPECT_DOUBLE_EQ(s.Sitio.ZonaHoraria, c.zona);
    }
    ASSERT_EQ(s.Sitio.Archivos.size(), 1u);
    EXPECT_EQ(s.Sitio.Archivos[0].Nombre, c.archivo);
    EXPECT_EQ(s.Sitio.Archivos[0].Sha256.size(), 64u);
    const HoraMedida& h = HoraQueEmpieza(s, c.inicio);
    EXPECT_EQ(h.Origen, OrigenDeHora::Medida);
    EXPECT_DOUBLE_EQ(h.Ghi, c.ghi);
    EXPECT_DOUBLE_EQ(h.Dhi, c.dhi);
    EXPECT_DOUBLE_EQ(h.Dni, c.dni);
    ASSERT_TRUE(h.Temperatura);
    EXPECT_DOUBLE_EQ(*h.Temperatura, c.temperatura);
    EXPECT_FALSE(s.DifusaEstimada);
    EXPECT_FALSE(s.AnioTipico);
    EXPECT_EQ(s.Dias.size(), c.dias);
    for (const DiaDeSerie& d : s.Dias) EXPECT_TRUE(d.Utilizable) << d.Dia << ": " << d.Motivo;
    EXPECT_LT(std::abs(DesvioDelMediodiaEnDiaClaro(s)), 15.0);
  }
}

// The PVGIS files are cut at UTC midnights: the first local day (UTC+1 by
// the longitude) lacks only its first, dark, hour, which is completed; the
// thirteenth, one hour long, is dropped and said so.
TEST(LectoresClima, BordesDeUnaSerieEnUTC) {
  const SerieMedida s = LeerSerieMedida({Clima + "/pvgis-tmy-marzo.csv"}, {});
  EXPECT_EQ(s.HorasNocturnasCompletadas, 1);
  EXPECT_EQ(s.Dias.front().Dia, 1);
  EXPECT_EQ(s.Dias.back().Dia, 12);
  EXPECT_NE(std::find(s.Avisos.begin(), s.Avisos.end(),
                      "se descarta el día 2009-03-13, incompleto en el borde de la serie"),
            s.Avisos.end());
}

// A PVGIS hourly series on a horizontal plane: the record stamped 11:10 UTC
// stands for the hour centred there; the global is the sum of the beam,
// diffuse and reflected columns (2.11 + 0.94 + 0.03 on line 21), the diffuse
// its own column, and there is no beam normal column. The JSON layout
// without components gives only the global, G(i). (The public files are on
// a 30° plane and a tracker; here their slope is set to 0.)
TEST(LectoresClima, SerieHorariaPvgisHorizontal) {
  std::string csv = Contenido("pvgis-serie-inclinada.csv");
  csv.replace(csv.find("Slope: 30 deg."), 14, "Slope: 0 deg.");
  const LecturaDeArchivo l = LeerArchivoClima(csv, "serie.csv", {});
  ASSERT_EQ(l.Registros.size(), 14u);
  const RegistroLeido& r = l.Registros[11];
  EXPECT_EQ(r.Linea, 21);
  EXPECT_EQ(r.Inicio, Utc(2016, 1, 1, 10, 40));
  EXPECT_DOUBLE_EQ(r.Ghi, 2.11 + 0.94 + 0.03);
  EXPECT_DOUBLE_EQ(r.Dhi, 0.94);
  EXPECT_TRUE(l.TieneDhi);
  EXPECT_FALSE(l.TieneDni);
  EXPECT_FALSE(l.AnioTipico);
  EXPECT_DOUBLE_EQ(l.Latitud, 45.0);

  std::string json = Contenido("pvgis-serie-seguidor.json");
  const std::string seguidor =
      R"("two_axis": {"slope": {"value": "-", "optimal": "-"}, "azimuth": {"value": "-", "optimal": "-"}})";
  json.replace(json.find(seguidor), seguidor.size(), R"("fixed": {"slope": {"value": 0}})");
  const LecturaDeArchivo j = LeerArchivoClima(json, "serie.json", {});
  ASSERT_EQ(j.Registros.size(), 10u);
  EXPECT_EQ(j.Registros[9].Inicio, Utc(2013, 1, 1, 8, 40));
  EXPECT_DOUBLE_EQ(j.Registros[9].Ghi, 423.28);
  EXPECT_FALSE(j.TieneDhi);
  EXPECT_FALSE(j.TieneDni);
  EXPECT_TRUE(j.TieneTemperatura);
}

// NSRDB stamps in UTC ("Time Zone" 0) read the same hours as the local
// ones, and the days still run in the site's "Local Time Zone" (−7): the
// same twelve whole days, none cut at UTC midnight.
TEST(LectoresClima, NsrdbEnUTCConDiasLocales) {
  auto lineas = LineasDe(Contenido("psm3-junio.csv"));
  lineas[1] = lineas[1].replace(lineas[1].find(",-7,2168,"), 9, ",0,2168,");
  for (std::size_t k = 3; k < lineas.size(); ++k) {
    int anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, leido = 0;
    std::sscanf(lineas[k].c_str(), "%d,%d,%d,%d,%d%n", &anio, &mes, &dia, &hora, &minuto, &leido);
    hora += 7;
    if (hora >= 24) {
      hora -= 24;
      ++dia;  // within June: the file ends on the 12th
    }
    lineas[k] = std::to_string(anio) + "," + std::to_string(mes) + "," + std::to_string(dia) + "," +
                std::to_string(hora) + "," + std::to_string(minuto) + lineas[k].substr(leido);
  }
  const SerieMedida s = SerieDeTexto(Unir(lineas), "psm3-utc.csv");
  EXPECT_DOUBLE_EQ(s.Sitio.ZonaHoraria, -7.0);
  EXPECT_DOUBLE_EQ(HoraQueEmpieza(s, Utc(2017, 6, 1, 20)).Ghi, 180.0);
  ASSERT_EQ(s.Dias.size(), 12u);
  EXPECT_EQ(s.Dias.front().Dia, 1);
  for (const DiaDeSerie& d : s.Dias) EXPECT_TRUE(d.Utilizable);
}

// Each format's missing-value code, put in place of one daylight value,
// becomes a one-hour gap that is interpolated and counted.
TEST(LectoresClima, CodigosDeValorFaltante) {
  struct Caso {
    const char* archivo;
    int linea, campo;
    const char* codigo;
    std::int64_t inicio;
  };
  const Caso casos[] = {
      {"amsterdam-mayo.epw", 21, 13, "9999", Utc(1995, 5, 1, 11)},
      {"amsterdam-mayo.epw", 21, 15, "999999", Utc(1995, 5, 1, 11)},
      {"greensboro-abril.csv", 15, 5, "99", Utc(1980, 4, 1, 17)},  // the GHI source flag
      {"greensboro-abril.csv", 15, 4, "-9900", Utc(1980, 4, 1, 17)},
      {"psm3-junio.csv", 17, 6, "-9999", Utc(2017, 6, 1, 20)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.archivo) + " " + c.codigo);
    const SerieMedida s =
        SerieDeTexto(CambiarCampo(Contenido(c.archivo), c.linea, c.campo, c.codigo), c.archivo);
    const HoraMedida& h = HoraQueEmpieza(s, c.inicio);
    const HoraMedida& antes = HoraQueEmpieza(s, c.inicio - 3600);
    const HoraMedida& despues = HoraQueEmpieza(s, c.inicio + 3600);
    EXPECT_EQ(h.Origen, OrigenDeHora::Interpolada);
    EXPECT_DOUBLE_EQ(h.Ghi, (antes.Ghi + despues.Ghi) / 2);
    EXPECT_EQ(s.HorasInterpoladas, 1);
  }
}

// A typical year: months from different years go to one nominal year, and
// a PVGIS record stamped 31 December 23:00 UTC (already 1 January at the
// site, UTC+1) wraps around to the year's first hour. A whole synthetic
// year of clear hours (0.7 of the extraterrestrial) in PVGIS's layout.
TEST(LectoresClima, AnioTipicoEnvuelveSusBordes) {
  std::string texto =
      "Latitude (decimal degrees): 45.000\nLongitude (decimal degrees): 8.000\n"
      "Elevation (m): 250.0\nIrradiance Time Offset (h): 0.1761\n"
      "time(UTC),T2m,G(h),Gb(n),Gd(h)\n";
  for (std::int64_t t = Utc(2001, 1, 1); t < Utc(2002, 1, 1); t += 3600) {
    const std::int64_t inicio = t + 634 - 1800;
    const double g = 0.7 * ExtraterrestreHorizontalMedia(inicio, 3600, 45.0, 8.0);
    const std::string utc = TextoUTC(t);  // "2001-MM-DD HH:MM UTC"
    const int mes = std::stoi(utc.substr(5, 2));
    char linea[160];
    std::snprintf(linea, sizeof linea, "%04d%s%s:%s%s,10.0,%.2f,0.0,%.2f\n", 2004 + mes,
                  utc.substr(5, 2).c_str(), utc.substr(8, 2).c_str(), utc.substr(11, 2).c_str(),
                  utc.substr(14, 2).c_str(), g, g);
    texto += linea;
  }
  const SerieMedida s = SerieDeTexto(texto, "tmy.csv");
  EXPECT_TRUE(s.AnioTipico);
  EXPECT_EQ(s.Horas.size(), 8760u);
  ASSERT_EQ(s.Dias.size(), 365u);
  EXPECT_EQ(s.Dias.front().Anio, 2001);
  EXPECT_EQ(s.Dias.front().Dia, 1);
  EXPECT_EQ(s.Dias.back().Mes, 12);
  EXPECT_EQ(s.Dias.back().Dia, 31);
  EXPECT_EQ(s.HorasNocturnasCompletadas, 0);
  EXPECT_EQ(s.Horas.front().Inicio, Utc(2001, 12, 31, 23) + 634 - 1800 - 365 * 86400);
  for (const DiaDeSerie& d : s.Dias) ASSERT_TRUE(d.Utilizable);
}

// ---- The plain CSV ---------------------------------------------------------

// A synthetic site at 34.9° S, 56.2° W, UTC−3: `dias` days of clear hours
// from local midnight of 1 January 2024, ghi 0.7 of the hour's
// extraterrestrial mean, dhi 0.2 of it, dni from G = D + B·cos θz, 20 °C.
constexpr double LatitudSintetica = -34.9, LongitudSintetica = -56.2;

OpcionesDeLectura OpcionesSinteticas() {
  OpcionesDeLectura o;
  o.Latitud = LatitudSintetica;
  o.Longitud = LongitudSintetica;
  o.ZonaHoraria = -3.0;
  return o;
}

std::string Sello(std::int64_t t) {
  const std::string u = TextoUTC(t);
  return u.substr(0, 16) + "Z";
}

std::string CsvSintetico(int dias, std::int64_t desde = Utc(2024, 1, 1, 3),
                         const std::string& columnas = "fecha,ghi,dhi,dni,temperatura") {
  std::string t = columnas + "\n";
  for (int k = 0; k < dias * 24; ++k) {
    const std::int64_t inicio = desde + k * 3600;
    const double g0 =
        ExtraterrestreHorizontalMedia(inicio, 3600, LatitudSintetica, LongitudSintetica);
    const double gn = ExtraterrestreNormal(inicio + 1800);
    const double ghi = 0.7 * g0;
    char linea[160];
    if (columnas == "fecha,ghi") {
      std::snprintf(linea, sizeof linea, "%s,%.3f\n", Sello(inicio).c_str(), ghi);
    } else {
      const double dni = g0 > 0 ? 0.8 * ghi / (g0 / gn) : 0.0;
      std::snprintf(linea, sizeof linea, "%s,%.3f,%.3f,%.3f,20\n", Sello(inicio).c_str(), ghi,
                    0.2 * ghi, dni);
    }
    t += linea;
  }
  return t;
}

// Hour k of the synthetic file is on line k + 2; hour 12 is local noon's.
std::string CambiarLinea(const std::string& texto, int linea, const std::string& nueva) {
  auto lineas = LineasDe(texto);
  lineas[static_cast<std::size_t>(linea - 1)] = nueva;
  return Unir(lineas);
}

TEST(CsvPropio, ZonasYMarcasDeLaFecha) {
  struct Caso {
    const char* fecha;
    MarcaHoraria marca;
    std::int64_t inicio;
  };
  const Caso casos[] = {
      {"2024-01-01T12:00Z", MarcaHoraria::Inicio, Utc(2024, 1, 1, 12)},
      {"2024-01-01 14:00+02:00", MarcaHoraria::Inicio, Utc(2024, 1, 1, 12)},
      {"2024-01-01T07:30-0430", MarcaHoraria::Inicio, Utc(2024, 1, 1, 12)},
      {"2024-01-01T09:00", MarcaHoraria::Inicio, Utc(2024, 1, 1, 12)},  // --zona-horaria -3
      {"2024-01-01T12:30:00Z", MarcaHoraria::Centro, Utc(2024, 1, 1, 12)},
      {"2024-01-01T13:00Z", MarcaHoraria::Fin, Utc(2024, 1, 1, 12)},
      {"2024-01-01T00:00Z", MarcaHoraria::Fin, Utc(2023, 12, 31, 23)},
  };
  for (const Caso& c : casos) {
    OpcionesDeLectura o = OpcionesSinteticas();
    o.Marca = c.marca;
    const LecturaDeArchivo l =
        LeerArchivoClima(std::string("fecha,ghi\n") + c.fecha + ",0\n", "a.csv", o);
    ASSERT_EQ(l.Registros.size(), 1u);
    EXPECT_EQ(l.Registros[0].Inicio, c.inicio) << c.fecha;
  }
}

TEST(CsvPropio, AnioBisiestoYAnioSinSuUltimaHora) {
  const OpcionesDeLectura o = OpcionesSinteticas();
  // 2024: 8784 hours, 29 February among its 366 days.
  const SerieMedida bisiesto = SerieDeTexto(CsvSintetico(366, Utc(2024, 1, 1, 3)), "2024.csv", o);
  EXPECT_EQ(bisiesto.Horas.size(), 8784u);
  EXPECT_EQ(bisiesto.Dias.size(), 366u);
  EXPECT_TRUE(DiaDel(bisiesto, 2024, 2, 29).Utilizable);
  // 2023 without its last hour: 8759 records; the dark hour is completed.
  std::string sinUltima = CsvSintetico(365, Utc(2023, 1, 1, 3));
  sinUltima.erase(sinUltima.rfind('\n', sinUltima.size() - 2) + 1);
  const SerieMedida anio = SerieDeTexto(sinUltima, "2023.csv", o);
  EXPECT_EQ(anio.Horas.size(), 8760u);
  EXPECT_EQ(anio.HorasNocturnasCompletadas, 1);
  EXPECT_EQ(anio.Horas.back().Origen, OrigenDeHora::Nocturna);
  EXPECT_TRUE(anio.Dias.back().Utilizable);
}

// Two yearly files, given in either order, make one series; each file's
// name and SHA-256 is kept in time order.
TEST(CsvPropio, VariosArchivosHacenUnaSerie) {
  CarpetaTemporal carpeta;
  const std::string primero = CsvSintetico(31, Utc(2024, 1, 1, 3));
  const std::string segundo = CsvSintetico(29, Utc(2024, 2, 1, 3));
  std::ofstream(carpeta / "enero.csv") << primero;
  std::ofstream(carpeta / "febrero.csv") << segundo;
  const SerieMedida s =
      LeerSerieMedida({carpeta / "febrero.csv", carpeta / "enero.csv"}, OpcionesSinteticas());
  EXPECT_EQ(s.Horas.size(), 60u * 24u);
  EXPECT_EQ(s.Dias.size(), 60u);
  ASSERT_EQ(s.Sitio.Archivos.size(), 2u);
  EXPECT_EQ(s.Sitio.Archivos[0].Nombre, "enero.csv");
  EXPECT_EQ(s.Sitio.Archivos[1].Nombre, "febrero.csv");
  EXPECT_EQ(s.Sitio.Archivos[0].Sha256, Sha256Hex(primero));
}

// Gaps: up to two daylight hours interpolated linearly and counted on their
// day; three leave the day out, listed with why; missing dark hours are
// zero irradiance.
TEST(CsvPropio, HuecosInterpoladosODiasFuera) {
  const std::string base = CsvSintetico(31);
  const OpcionesDeLectura o = OpcionesSinteticas();
  {
    // Hours 12 and 13 of 1 January (lines 14, 15) without ghi.
    const SerieMedida s =
        SerieDeTexto(CambiarCampo(CambiarCampo(base, 14, 1, ""), 15, 1, ""), "a.csv", o);
    const HoraMedida& antes = HoraQueEmpieza(s, Utc(2024, 1, 1, 14));
    const HoraMedida& despues = HoraQueEmpieza(s, Utc(2024, 1, 1, 17));
    const HoraMedida& h = HoraQueEmpieza(s, Utc(2024, 1, 1, 16));
    EXPECT_EQ(h.Origen, OrigenDeHora::Interpolada);
    EXPECT_NEAR(h.Ghi, antes.Ghi + 2.0 / 3.0 * (despues.Ghi - antes.Ghi), 1e-9);
    EXPECT_NEAR(h.Dni, antes.Dni + 2.0 / 3.0 * (despues.Dni - antes.Dni), 1e-9);
    EXPECT_EQ(s.HorasInterpoladas, 2);
    EXPECT_EQ(DiaDel(s, 2024, 1, 1).HorasInterpoladas, 2);
    EXPECT_TRUE(DiaDel(s, 2024, 1, 1).Utilizable);
  }
  {
    // Hours 11 to 13 missing: the day is left out, the month keeps 30.
    auto lineas = LineasDe(base);
    lineas.erase(lineas.begin() + 12, lineas.begin() + 15);
    const SerieMedida s = SerieDeTexto(Unir(lineas), "a.csv", o);
    const DiaDeSerie& d = DiaDel(s, 2024, 1, 1);
    EXPECT_FALSE(d.Utilizable);
    EXPECT_EQ(d.Motivo, "faltan 3 horas seguidas desde el 2024-01-01 14:00 UTC");
    EXPECT_TRUE(std::isnan(HoraQueEmpieza(s, Utc(2024, 1, 1, 15)).Ghi));
    EXPECT_NE(
        std::find(s.Avisos.begin(), s.Avisos.end(), "se deja fuera el día 2024-01-01: " + d.Motivo),
        s.Avisos.end());
    EXPECT_TRUE(DiaDel(s, 2024, 1, 2).Utilizable);
  }
  {
    // Hours 1 to 4 (local 01:00 to 05:00, before sunrise) missing.
    auto lineas = LineasDe(base);
    lineas.erase(lineas.begin() + 2, lineas.begin() + 6);
    const SerieMedida s = SerieDeTexto(Unir(lineas), "a.csv", o);
    EXPECT_EQ(s.HorasNocturnasCompletadas, 4);
    EXPECT_EQ(HoraQueEmpieza(s, Utc(2024, 1, 1, 5)).Ghi, 0.0);
    EXPECT_TRUE(DiaDel(s, 2024, 1, 1).Utilizable);
  }
}

// Small faults within the tolerances are repaired and counted.
TEST(CsvPropio, ReparacionesDentroDeLasTolerancias) {
  std::string t = CsvSintetico(31);
  t = CambiarLinea(t, 4, "2024-01-01 05:00Z,12,3,0,20");        // dark hour, 12 W/m²
  t = CambiarLinea(t, 14, "2024-01-01 15:00Z,500,505,700,20");  // diffuse 5 above global
  t = CambiarLinea(t, 15, "2024-01-01 16:00Z,-4,0,0,20");       // daylight, −4 W/m²
  const SerieMedida s = SerieDeTexto(t, "a.csv", OpcionesSinteticas());
  EXPECT_EQ(HoraQueEmpieza(s, Utc(2024, 1, 1, 5)).Ghi, 0.0);
  EXPECT_EQ(HoraQueEmpieza(s, Utc(2024, 1, 1, 15)).Dhi, 500.0);
  EXPECT_EQ(HoraQueEmpieza(s, Utc(2024, 1, 1, 16)).Ghi, 0.0);
  EXPECT_EQ(s.ValoresCorregidos, 4);  // ghi and dhi of the dark hour, the diffuse, the −4
}

// Only global in the file: the diffuse from Erbs et al. at the hour's kt
// (0.7 here, so kd = 0.2439796 by hand), the beam from the closure, and a
// notice that says so.
TEST(CsvPropio, DifusaDeErbsCuandoFalta) {
  const SerieMedida s = SerieDeTexto(CsvSintetico(31, Utc(2024, 1, 1, 3), "fecha,ghi"), "a.csv",
                                     OpcionesSinteticas());
  EXPECT_TRUE(s.DifusaEstimada);
  EXPECT_TRUE(s.DirectaEstimada);
  EXPECT_EQ(s.Avisos.front(),
            "los datos no traen la difusa: se estimó con la correlación horaria de Erbs, Klein y "
            "Duffie (1982)");
  const HoraMedida& h = HoraQueEmpieza(s, Utc(2024, 1, 1, 15));
  EXPECT_NEAR(h.Dhi / h.Ghi, 0.2439796, 2e-5);  // ghi written with 3 decimals
  const double cosz =
      ExtraterrestreHorizontalMedia(h.Inicio, 3600, LatitudSintetica, LongitudSintetica) /
      ExtraterrestreNormal(h.Inicio + 1800);
  EXPECT_NEAR(h.Dhi + h.Dni * cosz, h.Ghi, 1e-6);
  EXPECT_FALSE(h.Temperatura);
}

// ---- Rechazos ---------------------------------------------------------------

// Every refusal names the file, the line and, where one value is at fault,
// its column (of characters, from 1).
TEST(Rechazos, MensajesExactos) {
  const std::string base = CsvSintetico(31);
  const OpcionesDeLectura o = OpcionesSinteticas();
  auto lineas = LineasDe(base);
  std::vector<std::string> repetida = lineas;
  repetida[14] = repetida[13];
  std::vector<std::string> desordenada = lineas;
  std::swap(desordenada[13], desordenada[14]);
  std::vector<std::string> nueveDias(lineas.begin(), lineas.begin() + 1 + 9 * 24);
  const double gn = ExtraterrestreNormal(Utc(2024, 1, 1, 15, 30));
  char extraterrestre[32];
  std::snprintf(extraterrestre, sizeof extraterrestre, "%.1f", gn);
  OpcionesDeLectura sinSitio;

  struct Caso {
    const char* que;
    std::function<void()> leer;
    std::string mensaje;
  };
  const Caso casos[] = {
      {"formato no reconocido", [&] { SerieDeTexto("hola\n", "x.txt", o); },
       "x.txt: no se reconoce el formato de datos meteorológicos; los conocidos son epw, tmy3, "
       "pvgis-csv, pvgis-json, nsrdb y csv (indíquelo con --formato)"},
      {"columna desconocida", [&] { SerieDeTexto("fecha,ghi,difusa\n", "a.csv", o); },
       "a.csv, línea 1, columna 11: columna desconocida «difusa»; las conocidas son fecha, ghi, "
       "dhi, dni y temperatura"},
      {"falta ghi", [&] { SerieDeTexto("fecha,dhi\n", "a.csv", o); },
       "a.csv, línea 1: falta la columna «ghi»"},
      {"faltan campos",
       [&] { SerieDeTexto(CambiarLinea(base, 14, "2024-01-01 15:00Z,500"), "a.csv", o); },
       "a.csv, línea 14: la línea tiene 2 campos y se necesitan 5"},
      {"no es un número", [&] { SerieDeTexto(CambiarCampo(base, 14, 1, "abc"), "a.csv", o); },
       "a.csv, línea 14, columna 19: «abc» no es un número"},
      {"fecha imposible",
       [&] { SerieDeTexto(CambiarLinea(base, 14, "2024-02-30 15:00Z,1,1,1,1"), "a.csv", o); },
       "a.csv, línea 14, columna 1: «2024-02-30 15:00Z» no es una fecha válida"},
      {"fecha sin zona",
       [&] { SerieDeTexto(CambiarCampo(base, 14, 0, "2024-01-01 12:00"), "a.csv", {}); },
       "a.csv, línea 14, columna 1: la fecha «2024-01-01 12:00» no lleva zona horaria (Z o "
       "±HH:MM); indíquela con --zona-horaria"},
      {"sin coordenadas", [&] { SerieDeTexto(base, "a.csv", sinSitio); },
       "a.csv: el archivo no da la latitud y la longitud del sitio; indíquelas con --latitud y "
       "--longitud"},
      {"de noche",
       [&] { SerieDeTexto(CambiarLinea(base, 4, "2024-01-01 05:00Z,50,0,0,20"), "a.csv", o); },
       "a.csv, línea 4, columna 19: irradiancia de 50.0 W/m² con el sol bajo el horizonte toda la "
       "hora que empieza el 2024-01-01 05:00 UTC; revise la zona horaria y la marca horaria"},
      {"negativa",
       [&] {
         SerieDeTexto(CambiarLinea(base, 14, "2024-01-01 15:00Z,500,100,-30,20"), "a.csv", o);
       },
       "a.csv, línea 14, columna 27: irradiancia negativa: -30.0 W/m²"},
      {"difusa mayor que global",
       [&] { SerieDeTexto(CambiarLinea(base, 14, "2024-01-01 15:00Z,500,600,0,20"), "a.csv", o); },
       "a.csv, línea 14, columna 23: difusa de 600.0 W/m² mayor que la global (500.0 W/m²)"},
      {"directa mayor que extraterrestre",
       [&] {
         SerieDeTexto(CambiarLinea(base, 14, "2024-01-01 15:00Z,500,100,1500,20"), "a.csv", o);
       },
       "a.csv, línea 14, columna 27: directa normal de 1500.0 W/m² mayor que la extraterrestre (" +
           std::string(extraterrestre) + " W/m²)"},
      {"repetida", [&] { SerieDeTexto(Unir(repetida), "a.csv", o); },
       "a.csv, línea 15, columna 1: la hora que empieza el 2024-01-01 15:00 UTC está repetida"},
      {"fuera de orden", [&] { SerieDeTexto(Unir(desordenada), "a.csv", o); },
       "a.csv, línea 15, columna 1: registros fuera de orden: la hora que empieza el 2024-01-01 "
       "15:00 UTC va después de la del 2024-01-01 16:00 UTC"},
      {"no horaria", [&] { LeerSerieMedida({Clima + "/psm3-30min.csv"}, {}); },
       "psm3-30min.csv, línea 5, columna 1: la serie no es horaria: 30 min entre este registro y "
       "el "
       "anterior"},
      {"mes corto", [&] { SerieDeTexto(Unir(nueveDias), "a.csv", o); },
       "el mes 2024-01 tiene 9 días utilizables; se necesitan al menos 10"},
      {"PVGIS inclinada", [&] { LeerSerieMedida({Clima + "/pvgis-serie-inclinada.csv"}, {}); },
       "pvgis-serie-inclinada.csv, línea 7: la serie PVGIS es de un plano inclinado 30°; se "
       "necesita la irradiancia en el plano horizontal (inclinación 0)"},
      {"PVGIS seguidor", [&] { LeerSerieMedida({Clima + "/pvgis-serie-seguidor.json"}, {}); },
       "pvgis-serie-seguidor.json, línea 1, columna 288: la serie PVGIS es de un seguidor o de un "
       "plano sin inclinación indicada; se necesita la irradiancia en el plano horizontal "
       "(inclinación 0)"},
      {"TMY3 sin GHI",
       [&] {
         std::string t = Contenido("greensboro-abril.csv");
         t.replace(t.find("GHI (W/m^2)"), 11, "GHI");
         SerieDeTexto(t, "g.csv");
       },
       "g.csv, línea 2: falta la columna «GHI (W/m^2)»"},
      {"EPW sin LOCATION",
       [&] {
         SerieDeTexto("1995,5,1,1\n", "a.epw", [] {
           OpcionesDeLectura x;
           x.Formato = FormatoClima::Epw;
           return x;
         }());
       },
       "a.epw, línea 1: falta la línea LOCATION de la cabecera EPW"},
      {"JSON roto", [&] { SerieDeTexto("{\"inputs\": [1, 2,\n ]}", "p.json"); },
       "p.json, línea 2, columna 2: JSON no válido: se esperaba un valor"},
      {"sin registros", [&] { SerieDeTexto("fecha,ghi\n", "a.csv", o); },
       "a.csv: el archivo no tiene registros horarios"},
      {"dos siglos",
       [&] { SerieDeTexto("fecha,ghi\n1900-01-01 03:00Z,0\n2100-01-01 03:00Z,0\n", "a.csv", o); },
       "a.csv: la serie abarca más de 100 años"},
      {"desfase de PVGIS",
       [&] {
         std::string t = Contenido("pvgis-tmy-marzo.csv");
         t.replace(t.find("0.1761"), 6, "1.5");
         SerieDeTexto(t, "p.csv");
       },
       "p.csv, línea 4, columna 29: desfase horario de la irradiancia fuera de rango: 1.5 h; debe "
       "ser menor que una hora"},
      {"zona del EPW",
       [&] {
         std::string t = Contenido("amsterdam-mayo.epw");
         t.replace(t.find("4.77,1.0,"), 9, "4.77,25,");
         SerieDeTexto(t, "a.epw");
       },
       "a.epw, línea 1, columna 54: zona horaria fuera de rango: «25»; debe estar entre -14 y 14 "
       "horas"},
      {"archivo que no existe", [&] { LeerSerieMedida({Clima + "/no-existe.csv"}, o); },
       Clima + "/no-existe.csv: no se puede leer: no existe"},
  };
  for (const Caso& c : casos) {
    try {
      c.leer();
      ADD_FAILURE() << c.que << ": no se rechazó";
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.what(), c.mensaje) << c.que;
    }
  }
}

// Files whose hours overlap, and files of two different sites.
TEST(Rechazos, ArchivosQueNoEncajan) {
  const OpcionesDeLectura o = OpcionesSinteticas();
  std::vector<LecturaDeArchivo> solapadas;
  solapadas.push_back(LeerArchivoClima(CsvSintetico(31), "a.csv", o));
  solapadas.push_back(LeerArchivoClima(CsvSintetico(31, Utc(2024, 1, 20, 3)), "b.csv", o));
  try {
    ArmarSerie(std::move(solapadas), o);
    ADD_FAILURE() << "no se rechazó";
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(),
                 "b.csv, línea 2, columna 1: la hora que empieza el 2024-01-20 03:00 UTC se "
                 "superpone con el archivo a.csv");
  }
  std::vector<LecturaDeArchivo> sitios;
  sitios.push_back(LeerArchivoClima(Contenido("pvgis-tmy-marzo.csv"), "p.csv", {}));
  sitios.push_back(LeerArchivoClima(Contenido("amsterdam-mayo.epw"), "a.epw", {}));
  try {
    ArmarSerie(std::move(sitios), {});
    ADD_FAILURE() << "no se rechazó";
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), "a.epw: el sitio (52.3, 4.8) no es el de p.csv (45.0, 8.0)");
  }
}

TEST(Rechazos, OpcionesDesconocidas) {
  EXPECT_EQ(FormatoClimaDeTexto("pvgis-json"), FormatoClima::PvgisJson);
  EXPECT_EQ(MarcaHorariaDeTexto("centro"), MarcaHoraria::Centro);
  try {
    FormatoClimaDeTexto("xls");
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(),
                 "formato de datos meteorológicos desconocido: «xls»; los conocidos son auto, epw, "
                 "tmy3, pvgis-csv, pvgis-json, nsrdb y csv");
  }
  try {
    MarcaHorariaDeTexto("medio");
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(),
                 "marca horaria desconocida: «medio»; las conocidas son inicio, centro y fin");
  }
}

}  // namespace
}  // namespace albor
