#include "solar/lectoresclima.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include "numeric/errores.h"
#include "solar/lectorjson.h"
#include "solar/sha256.h"

namespace albor {

namespace {

// Largest weather file read [bytes]: a century of hourly records in the
// widest of the formats stays well below it.
constexpr std::uintmax_t BytesMaximos = 512u * 1024u * 1024u;

constexpr const char* FormatosConocidos = "epw, tmy3, pvgis-csv, pvgis-json, nsrdb y csv";

std::string Recortado(std::string_view s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EmpiezaCon(std::string_view s, std::string_view prefijo) {
  return s.substr(0, prefijo.size()) == prefijo;
}

// The text's lines without their line ends (a leading byte-order mark is
// dropped); line k of the file is lineas[k − 1].
std::vector<std::string_view> Lineas(std::string_view texto) {
  if (EmpiezaCon(texto, "\xEF\xBB\xBF")) texto.remove_prefix(3);
  std::vector<std::string_view> lineas;
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t fin = texto.find('\n', inicio);
    if (fin == std::string_view::npos) fin = texto.size();
    std::string_view linea = texto.substr(inicio, fin - inicio);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    lineas.push_back(linea);
    inicio = fin + 1;
  }
  return lineas;
}

struct Campo {
  std::string Texto;  // without the quotes of a quoted field
  int Columna = 0;    // 1-based character column of the field's start
};

// The comma-separated fields of a line; a field in double quotes may hold
// commas.
std::vector<Campo> Campos(std::string_view linea) {
  std::vector<Campo> campos;
  std::size_t i = 0;
  while (true) {
    Campo c;
    c.Columna = static_cast<int>(i) + 1;
    if (i < linea.size() && linea[i] == '"') {
      const std::size_t cierre = linea.find('"', i + 1);
      const std::size_t fin = cierre == std::string_view::npos ? linea.size() : cierre;
      c.Texto = std::string(linea.substr(i + 1, fin - i - 1));
      i = linea.find(',', fin);
    } else {
      const std::size_t fin = linea.find(',', i);
      c.Texto = std::string(linea.substr(i, fin == std::string_view::npos ? fin : fin - i));
      i = fin;
    }
    campos.push_back(std::move(c));
    if (i == std::string_view::npos) break;
    ++i;
  }
  return campos;
}

// Where a value lies, for messages.
struct Lugar {
  const std::string* Archivo = nullptr;
  int Linea = 0;
  int Columna = 0;
  std::string Texto() const {
    std::string t = *Archivo + ", línea " + std::to_string(Linea);
    if (Columna > 0) t += ", columna " + std::to_string(Columna);
    return t + ": ";
  }
};

double Numero(const std::string& texto, const Lugar& lugar) {
  const std::string t = Recortado(texto);
  double v = 0.0;
  const char* fin = t.data() + t.size();
  const char* inicio = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  const auto [resto, error] = std::from_chars(inicio, fin, v);
  if (t.empty() || error != std::errc() || resto != fin || !std::isfinite(v)) {
    throw ErrorAlbor(lugar.Texto() + "«" + texto + "» no es un número", ClaseDeError::Conversion);
  }
  return v;
}

int Entero(const std::string& texto, const Lugar& lugar) {
  const std::string t = Recortado(texto);
  int v = 0;
  const char* fin = t.data() + t.size();
  const auto [resto, error] = std::from_chars(t.data(), fin, v);
  if (t.empty() || error != std::errc() || resto != fin) {
    throw ErrorAlbor(lugar.Texto() + "«" + texto + "» no es un número entero",
                     ClaseDeError::Conversion);
  }
  return v;
}

[[noreturn]] void FechaNoValida(const std::string& texto, const Lugar& lugar) {
  throw ErrorAlbor(lugar.Texto() + "«" + texto + "» no es una fecha válida",
                   ClaseDeError::Conversion);
}

// Days since 1970-01-01 of a valid date (years 1000 to 9999).
std::int64_t DiaDeFecha(int anio, int mes, int dia, const std::string& texto, const Lugar& lugar) {
  using namespace std::chrono;
  const year_month_day f{year{anio}, month{static_cast<unsigned>(std::clamp(mes, 0, 13))},
                         day{static_cast<unsigned>(std::clamp(dia, 0, 32))}};
  if (anio < 1000 || anio > 9999 || !f.ok()) FechaNoValida(texto, lugar);
  return sys_days{f}.time_since_epoch().count();
}

// A record read with the civil date and clock of its file, before the
// typical-year check fixes its UTC start.
struct Fila {
  int Anio = 0, Mes = 0, Dia = 0;
  std::int64_t Segundos = 0;  // [s] after that date's midnight (may run past 24 h)
  std::string TextoFecha;
  RegistroLeido Registro;
};

// Sets each record's UTC start: civil date and clock less `utc` [s] (the
// file clock's offset from UTC). A file whose records come from different
// years is a typical year: its dates go to one nominal year, 2001, or 2000
// when it has a 29 February.
void FijarInicios(LecturaDeArchivo& l, std::vector<Fila>& filas, std::int64_t utc,
                  bool puedeSerTipico) {
  bool variosAnios = false;
  bool bisiesto = false;
  for (const Fila& f : filas) {
    variosAnios = variosAnios || f.Anio != filas.front().Anio;
    bisiesto = bisiesto || (f.Mes == 2 && f.Dia == 29);
  }
  l.AnioTipico = puedeSerTipico && variosAnios;
  l.AnioNominal = l.AnioTipico ? (bisiesto ? 2000 : 2001) : 0;
  l.Registros.reserve(filas.size());
  for (Fila& f : filas) {
    const Lugar lugar{&l.Nombre, f.Registro.Linea, f.Registro.ColumnaFecha};
    const int anio = l.AnioTipico ? l.AnioNominal : f.Anio;
    f.Registro.Inicio =
        DiaDeFecha(anio, f.Mes, f.Dia, f.TextoFecha, lugar) * SegundosPorDia + f.Segundos - utc;
    l.Registros.push_back(f.Registro);
  }
}

std::string TextoCorto(double v) {
  char texto[48];
  std::snprintf(texto, sizeof texto, "%g", v);
  return texto;
}

std::int64_t SegundosDeHoras(double horas) { return std::llround(horas * 3600.0); }

// A file's time zone [h], within the ±14 h that clocks use.
double Zona(const std::string& texto, const Lugar& lugar) {
  const double zona = Numero(texto, lugar);
  if (std::abs(zona) > 14.0) {
    throw ErrorAlbor(lugar.Texto() + "zona horaria fuera de rango: «" + texto +
                         "»; debe estar entre -14 y 14 horas",
                     ClaseDeError::Rango);
  }
  return zona;
}

// A value with its missing-value code: NaN when `falta(v)`.
template <class Falta>
double Valor(const std::vector<Campo>& campos, int indice, const Lugar& base, int& columna,
             Falta falta) {
  const Campo& c = campos[static_cast<std::size_t>(indice)];
  columna = c.Columna;
  const double v = Numero(c.Texto, {base.Archivo, base.Linea, c.Columna});
  return falta(v) ? SinDato : v;
}

[[noreturn]] void FaltanCampos(const Lugar& lugar, std::size_t hay, std::size_t necesita) {
  throw ErrorAlbor(lugar.Texto() + "la línea tiene " + std::to_string(hay) +
                   " campos y se necesitan " + std::to_string(necesita));
}

[[noreturn]] void FaltaColumna(const Lugar& lugar, const std::string& columna) {
  throw ErrorAlbor(lugar.Texto() + "falta la columna «" + columna + "»");
}

// The index of the named column in a header line, or −1.
int Indice(const std::vector<Campo>& cabecera, std::string_view nombre) {
  for (std::size_t i = 0; i < cabecera.size(); ++i) {
    if (Recortado(cabecera[i].Texto) == nombre) return static_cast<int>(i);
  }
  return -1;
}

int IndiceExigido(const std::vector<Campo>& cabecera, const std::string& nombre,
                  const Lugar& lugar) {
  const int i = Indice(cabecera, nombre);
  if (i < 0) FaltaColumna(lugar, nombre);
  return i;
}

// PVGIS gives instantaneous satellite values that stand for their hour: a
// typical-year record stamped HH:00 UTC is centred at HH:00 plus the
// header's irradiance time offset, an hourly-series record at its stamp
// (HH:10 or so). The record's hour starts half an hour before its centre.
constexpr std::int64_t MediaHora = SegundosPorHora / 2;

// PVGIS's irradiance time offset [h]: the satellite's scan time within the
// hour, so under one hour either way.
double Desplazamiento(double horas, const Lugar& lugar) {
  if (std::abs(horas) >= 1.0) {
    throw ErrorAlbor(lugar.Texto() + "desfase horario de la irradiancia fuera de rango: " +
                         TextoCorto(horas) + " h; debe ser menor que una hora",
                     ClaseDeError::Rango);
  }
  return horas;
}

// ---- EPW -----------------------------------------------------------------
// EnergyPlus weather file: a LOCATION line (city, state, country, source,
// WMO, latitude, longitude, time zone, elevation), seven more header lines,
// then one line per hour: year, month, day, hour 1..24 ending at the stamp in
// local standard time, minute, flags, dry bulb [°C] (99.9 missing) ... field
// 14 GHI, 15 DNI, 16 DHI [Wh/m² over the hour] (9999 and above missing).
// PVGIS writes its EPW files otherwise, and says so in a comment line
// "Irradiance Time Offset (h): −0.8239": their hours are UTC hours and each
// record stands for the hour centred at its stamp plus that offset (the
// LOCATION time zone still gives the site's local time).
LecturaDeArchivo LeerEpw(const std::vector<std::string_view>& lineas, LecturaDeArchivo l) {
  const Lugar cabecera{&l.Nombre, 1, 0};
  if (lineas.empty() || !EmpiezaCon(lineas[0], "LOCATION")) {
    throw ErrorAlbor(cabecera.Texto() + "falta la línea LOCATION de la cabecera EPW");
  }
  const auto loc = Campos(lineas[0]);
  if (loc.size() < 10) FaltanCampos(cabecera, loc.size(), 10);
  auto num = [&](std::size_t i) { return Numero(loc[i].Texto, {&l.Nombre, 1, loc[i].Columna}); };
  l.NombreDelSitio = Recortado(loc[1].Texto);
  l.Latitud = num(6);
  l.Longitud = num(7);
  l.ZonaHoraria = Zona(loc[8].Texto, {&l.Nombre, 1, loc[8].Columna});
  l.Elevacion = num(9);
  l.TieneDhi = l.TieneDni = l.TieneTemperatura = true;
  std::optional<double> desfasePvgis;  // [h]
  for (std::size_t k = 1; k < 8 && k < lineas.size(); ++k) {
    constexpr std::string_view Clave = "Irradiance Time Offset (h):";
    const auto donde = lineas[k].find(Clave);
    if (EmpiezaCon(lineas[k], "COMMENTS") && donde != std::string_view::npos) {
      const Lugar lugar{&l.Nombre, static_cast<int>(k) + 1,
                        static_cast<int>(donde + Clave.size()) + 1};
      desfasePvgis =
          Desplazamiento(Numero(std::string(lineas[k].substr(donde + Clave.size())), lugar), lugar);
    }
  }
  std::vector<Fila> filas;
  for (std::size_t k = 8; k < lineas.size(); ++k) {
    if (Recortado(lineas[k]).empty()) continue;
    const int linea = static_cast<int>(k) + 1;
    const auto c = Campos(lineas[k]);
    const Lugar lugar{&l.Nombre, linea, 0};
    if (c.size() < 16) FaltanCampos(lugar, c.size(), 16);
    Fila f;
    auto entero = [&](int i) { return Entero(c[i].Texto, {&l.Nombre, linea, c[i].Columna}); };
    f.Anio = entero(0);
    f.Mes = entero(1);
    f.Dia = entero(2);
    const int hora = entero(3);
    f.TextoFecha = c[0].Texto + "," + c[1].Texto + "," + c[2].Texto + "," + c[3].Texto;
    RegistroLeido& r = f.Registro;
    r.Linea = linea;
    r.ColumnaFecha = c[0].Columna;
    if (hora < 1 || hora > 24) FechaNoValida(f.TextoFecha, {&l.Nombre, linea, c[3].Columna});
    f.Segundos = desfasePvgis ? hora * SegundosPorHora + SegundosDeHoras(*desfasePvgis) - MediaHora
                              : (hora - 1) * SegundosPorHora;
    auto irradiancia = [](double v) { return v >= 9999.0; };
    r.Ghi = Valor(c, 13, lugar, r.ColumnaGhi, irradiancia);
    r.Dni = Valor(c, 14, lugar, r.ColumnaDni, irradiancia);
    r.Dhi = Valor(c, 15, lugar, r.ColumnaDhi, irradiancia);
    int columna = 0;
    r.Temperatura = Valor(c, 6, lugar, columna, [](double v) { return v >= 99.9; });
    filas.push_back(std::move(f));
  }
  FijarInicios(l, filas, desfasePvgis ? 0 : SegundosDeHoras(l.ZonaHoraria), true);
  return l;
}

// ---- TMY3 ----------------------------------------------------------------
// NSRDB typical meteorological year 3 CSV: a station line (USAF, name,
// state, time zone, latitude, longitude, elevation), a line of column names,
// then one line per hour: date MM/DD/YYYY, time HH:MM from 01:00 to 24:00
// ending the hour in local standard time; irradiances [Wh/m² over the hour]
// each with a source flag. A value of −9900 or below, or the source flag
// 99, marks it missing.
LecturaDeArchivo LeerTmy3(const std::vector<std::string_view>& lineas, LecturaDeArchivo l) {
  const Lugar primera{&l.Nombre, 1, 0};
  if (lineas.size() < 2) throw ErrorAlbor(primera.Texto() + "falta la cabecera TMY3");
  const auto estacion = Campos(lineas[0]);
  if (estacion.size() < 7) FaltanCampos(primera, estacion.size(), 7);
  auto num = [&](std::size_t i) {
    return Numero(estacion[i].Texto, {&l.Nombre, 1, estacion[i].Columna});
  };
  l.NombreDelSitio = Recortado(estacion[1].Texto);
  l.ZonaHoraria = Zona(estacion[3].Texto, {&l.Nombre, 1, estacion[3].Columna});
  l.Latitud = num(4);
  l.Longitud = num(5);
  l.Elevacion = num(6);
  const auto cab = Campos(lineas[1]);
  const Lugar segunda{&l.Nombre, 2, 0};
  const int iFecha = IndiceExigido(cab, "Date (MM/DD/YYYY)", segunda);
  const int iHora = IndiceExigido(cab, "Time (HH:MM)", segunda);
  const int iGhi = IndiceExigido(cab, "GHI (W/m^2)", segunda);
  const int iGhiF = IndiceExigido(cab, "GHI source", segunda);
  const int iDni = IndiceExigido(cab, "DNI (W/m^2)", segunda);
  const int iDniF = IndiceExigido(cab, "DNI source", segunda);
  const int iDhi = IndiceExigido(cab, "DHI (W/m^2)", segunda);
  const int iDhiF = IndiceExigido(cab, "DHI source", segunda);
  const int iTemp = Indice(cab, "Dry-bulb (C)");
  l.TieneDhi = l.TieneDni = true;
  l.TieneTemperatura = iTemp >= 0;
  const std::size_t necesarios =
      static_cast<std::size_t>(
          std::max({iFecha, iHora, iGhi, iGhiF, iDni, iDniF, iDhi, iDhiF, iTemp})) +
      1;
  std::vector<Fila> filas;
  for (std::size_t k = 2; k < lineas.size(); ++k) {
    if (Recortado(lineas[k]).empty()) continue;
    const int linea = static_cast<int>(k) + 1;
    const auto c = Campos(lineas[k]);
    const Lugar lugar{&l.Nombre, linea, 0};
    if (c.size() < necesarios) FaltanCampos(lugar, c.size(), necesarios);
    Fila f;
    RegistroLeido& r = f.Registro;
    r.Linea = linea;
    const Campo& fecha = c[static_cast<std::size_t>(iFecha)];
    const Campo& hora = c[static_cast<std::size_t>(iHora)];
    r.ColumnaFecha = fecha.Columna;
    f.TextoFecha = fecha.Texto + " " + hora.Texto;
    const Lugar lugarFecha{&l.Nombre, linea, fecha.Columna};
    const std::string fe = Recortado(fecha.Texto);
    const std::string ho = Recortado(hora.Texto);
    if (fe.size() != 10 || fe[2] != '/' || fe[5] != '/' || ho.size() != 5 || ho[2] != ':') {
      FechaNoValida(f.TextoFecha, lugarFecha);
    }
    f.Mes = Entero(fe.substr(0, 2), lugarFecha);
    f.Dia = Entero(fe.substr(3, 2), lugarFecha);
    f.Anio = Entero(fe.substr(6, 4), lugarFecha);
    const int hh = Entero(ho.substr(0, 2), lugarFecha);
    const int mm = Entero(ho.substr(3, 2), lugarFecha);
    if (hh < 1 || hh > 24 || mm != 0) FechaNoValida(f.TextoFecha, lugarFecha);
    f.Segundos = (hh - 1) * SegundosPorHora;
    auto conFuente = [&](int i, int iFuente, int& columna) {
      const double v = Valor(c, i, lugar, columna, [](double x) { return x <= -9900.0; });
      return Recortado(c[static_cast<std::size_t>(iFuente)].Texto) == "99" ? SinDato : v;
    };
    r.Ghi = conFuente(iGhi, iGhiF, r.ColumnaGhi);
    r.Dni = conFuente(iDni, iDniF, r.ColumnaDni);
    r.Dhi = conFuente(iDhi, iDhiF, r.ColumnaDhi);
    if (iTemp >= 0) {
      int columna = 0;
      r.Temperatura = Valor(c, iTemp, lugar, columna, [](double x) { return x <= -9900.0; });
    }
    filas.push_back(std::move(f));
  }
  FijarInicios(l, filas, SegundosDeHoras(l.ZonaHoraria), true);
  return l;
}

// ---- PVGIS stamps ----------------------------------------------------------
// "YYYYMMDD:HHMM" in UTC.
void LeerSelloPvgis(const std::string& texto, const Lugar& lugar, Fila& f) {
  const std::string t = Recortado(texto);
  if (t.size() != 13 || t[8] != ':') FechaNoValida(texto, lugar);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (i != 8 && !std::isdigit(static_cast<unsigned char>(t[i]))) FechaNoValida(texto, lugar);
  }
  f.Anio = std::stoi(t.substr(0, 4));
  f.Mes = std::stoi(t.substr(4, 2));
  f.Dia = std::stoi(t.substr(6, 2));
  const int hh = std::stoi(t.substr(9, 2));
  const int mm = std::stoi(t.substr(11, 2));
  if (hh > 23 || mm > 59) FechaNoValida(texto, lugar);
  f.Segundos = hh * SegundosPorHora + mm * 60;
  f.TextoFecha = texto;
}

[[noreturn]] void NoHorizontal(const Lugar& lugar, const std::string& plano) {
  throw ErrorAlbor(lugar.Texto() + "la serie PVGIS es de " + plano +
                   "; se necesita la irradiancia en el plano horizontal (inclinación 0)");
}

// ---- PVGIS CSV -----------------------------------------------------------
// Header lines "Latitude (decimal degrees): 45.000", "Longitude ...",
// "Elevation (m): 250", for a typical year "Irradiance Time Offset (h):
// 0.1761" and the column line "time(UTC),T2m,RH,G(h),Gb(n),Gd(h),...", for
// an hourly series "Slope: 0 deg." and "time,Gb(i),Gd(i),Gr(i),...,T2m" or
// "time,G(i),...". A blank line ends the records; a legend follows.
LecturaDeArchivo LeerPvgisCsv(const std::vector<std::string_view>& lineas, LecturaDeArchivo l) {
  double desplazamiento = 0.0;  // [h]
  std::optional<double> inclinacion;
  int lineaInclinacion = 0;
  std::size_t k = 0;
  for (; k < lineas.size(); ++k) {
    const std::string_view s = lineas[k];
    if (EmpiezaCon(s, "time")) break;
    const auto dosPuntos = s.find(':');
    if (dosPuntos == std::string_view::npos) continue;
    const std::string clave = Recortado(s.substr(0, dosPuntos));
    const std::string resto = Recortado(s.substr(dosPuntos + 1));
    const auto valor = s.find_first_not_of(" \t", dosPuntos + 1);
    const Lugar lugar{&l.Nombre, static_cast<int>(k) + 1,
                      static_cast<int>(valor == std::string_view::npos ? s.size() : valor) + 1};
    if (clave == "Latitude (decimal degrees)") l.Latitud = Numero(resto, lugar);
    if (clave == "Longitude (decimal degrees)") l.Longitud = Numero(resto, lugar);
    if (clave == "Elevation (m)") l.Elevacion = Numero(resto, lugar);
    if (clave == "Irradiance Time Offset (h)")
      desplazamiento = Desplazamiento(Numero(resto, lugar), lugar);
    if (clave == "Slope") {
      inclinacion = Numero(resto.substr(0, resto.find(' ')), lugar);
      lineaInclinacion = static_cast<int>(k) + 1;
    }
  }
  if (k == lineas.size()) {
    throw ErrorAlbor(Lugar{&l.Nombre, static_cast<int>(k), 0}.Texto() +
                     "falta la línea de columnas que empieza con «time»");
  }
  const auto cab = Campos(lineas[k]);
  const Lugar lugarCab{&l.Nombre, static_cast<int>(k) + 1, 0};
  const bool tipico = Recortado(cab[0].Texto) == "time(UTC)";
  int iGhi = -1, iDhi = -1, iDni = -1, iGb = -1, iGr = -1;
  if (tipico) {
    iGhi = IndiceExigido(cab, "G(h)", lugarCab);
    iDni = IndiceExigido(cab, "Gb(n)", lugarCab);
    iDhi = IndiceExigido(cab, "Gd(h)", lugarCab);
    l.Registros.reserve(lineas.size());
  } else {
    if (!inclinacion) NoHorizontal(lugarCab, "un seguidor o de un plano sin inclinación indicada");
    if (*inclinacion != 0.0) {
      NoHorizontal({&l.Nombre, lineaInclinacion, 0},
                   "un plano inclinado " + TextoCorto(*inclinacion) + "°");
    }
    iGhi = Indice(cab, "G(i)");
    if (iGhi < 0) {
      iGb = IndiceExigido(cab, "Gb(i)", lugarCab);
      iDhi = IndiceExigido(cab, "Gd(i)", lugarCab);
      iGr = IndiceExigido(cab, "Gr(i)", lugarCab);
    }
  }
  const int iTemp = Indice(cab, "T2m");
  l.TieneDhi = iDhi >= 0;
  l.TieneDni = iDni >= 0;
  l.TieneTemperatura = iTemp >= 0;
  std::size_t necesarios =
      static_cast<std::size_t>(std::max({iGhi, iDhi, iDni, iGb, iGr, iTemp})) + 1;
  std::vector<Fila> filas;
  for (++k; k < lineas.size(); ++k) {
    if (Recortado(lineas[k]).empty()) break;
    const int linea = static_cast<int>(k) + 1;
    const auto c = Campos(lineas[k]);
    const Lugar lugar{&l.Nombre, linea, 0};
    if (c.size() < necesarios) FaltanCampos(lugar, c.size(), necesarios);
    Fila f;
    RegistroLeido& r = f.Registro;
    r.Linea = linea;
    r.ColumnaFecha = c[0].Columna;
    LeerSelloPvgis(c[0].Texto, {&l.Nombre, linea, c[0].Columna}, f);
    f.Segundos += (tipico ? SegundosDeHoras(desplazamiento) : 0) - MediaHora;
    auto nunca = [](double) { return false; };
    if (iGhi >= 0) {
      r.Ghi = Valor(c, iGhi, lugar, r.ColumnaGhi, nunca);
    } else {
      int columna = 0;
      r.Ghi = Valor(c, iGb, lugar, r.ColumnaGhi, nunca) + Valor(c, iDhi, lugar, columna, nunca) +
              Valor(c, iGr, lugar, columna, nunca);
    }
    if (iDhi >= 0) r.Dhi = Valor(c, iDhi, lugar, r.ColumnaDhi, nunca);
    if (iDni >= 0) r.Dni = Valor(c, iDni, lugar, r.ColumnaDni, nunca);
    if (iTemp >= 0) {
      int columna = 0;
      r.Temperatura = Valor(c, iTemp, lugar, columna, nunca);
    }
    filas.push_back(std::move(f));
  }
  FijarInicios(l, filas, 0, tipico);
  return l;
}

// ---- PVGIS JSON ----------------------------------------------------------
// inputs.location.{latitude, longitude, elevation, irradiance_time_offset};
// a typical year in outputs.tmy_hourly (keys "time(UTC)", "G(h)", "Gb(n)",
// "Gd(h)", "T2m"), an hourly series in outputs.hourly (keys "time", "G(i)"
// or "Gb(i)", "Gd(i)", "Gr(i)", "T2m") for a fixed plane whose slope must be
// 0 (inputs.mounting_system.fixed.slope.value).
LecturaDeArchivo LeerPvgisJson(std::string_view texto, LecturaDeArchivo l) {
  LectorJson lector(texto, l.Nombre);
  const NodoJson raiz = lector.Documento();
  auto lugarDe = [&](const NodoJson& n) {
    const PosicionEnTexto p = lector.PosicionDe(n.Posicion);
    return Lugar{&l.Nombre, p.Linea, p.Columna};
  };
  auto camino = [](const NodoJson* n, std::initializer_list<std::string_view> nombres) {
    for (const std::string_view nombre : nombres) {
      if (n == nullptr) return n;
      n = n->Miembro(nombre);
    }
    return n;
  };
  auto numero = [&](const NodoJson& n) {
    if (n.Clase == NodoJson::Tipo::Nulo) return SinDato;
    if (n.Clase != NodoJson::Tipo::Numero) {
      throw ErrorAlbor(lugarDe(n).Texto() + "«" + n.Texto + "» no es un número",
                       ClaseDeError::Conversion);
    }
    return n.Valor;
  };
  const NodoJson* ubicacion = camino(&raiz, {"inputs", "location"});
  if (ubicacion != nullptr) {
    if (const NodoJson* n = ubicacion->Miembro("latitude")) l.Latitud = numero(*n);
    if (const NodoJson* n = ubicacion->Miembro("longitude")) l.Longitud = numero(*n);
    if (const NodoJson* n = ubicacion->Miembro("elevation")) l.Elevacion = numero(*n);
  }
  double desplazamiento = 0.0;
  if (const NodoJson* n = camino(ubicacion, {"irradiance_time_offset"})) {
    desplazamiento = numero(*n);
    desplazamiento = std::isnan(desplazamiento) ? 0.0 : Desplazamiento(desplazamiento, lugarDe(*n));
  }
  const NodoJson* registros = camino(&raiz, {"outputs", "tmy_hourly"});
  const bool tipico = registros != nullptr;
  if (!tipico) registros = camino(&raiz, {"outputs", "hourly"});
  if (registros == nullptr || registros->Clase != NodoJson::Tipo::Lista) {
    throw ErrorAlbor(
        lugarDe(raiz).Texto() +
        "falta la lista de registros horarios «outputs.tmy_hourly» u «outputs.hourly»");
  }
  if (!tipico) {
    const NodoJson* montaje = camino(&raiz, {"inputs", "mounting_system"});
    const NodoJson* inclinacion = camino(montaje, {"fixed", "slope", "value"});
    if (inclinacion == nullptr || inclinacion->Clase != NodoJson::Tipo::Numero) {
      NoHorizontal(lugarDe(montaje != nullptr ? *montaje : raiz),
                   "un seguidor o de un plano sin inclinación indicada");
    }
    if (inclinacion->Valor != 0.0) {
      NoHorizontal(lugarDe(*inclinacion), "un plano inclinado " + inclinacion->Texto + "°");
    }
  }
  const char* claveFecha = tipico ? "time(UTC)" : "time";
  bool conComponentes = false;
  if (!registros->Elementos.empty()) {
    const NodoJson& r0 = registros->Elementos.front();
    conComponentes = !tipico && r0.Miembro("G(i)") == nullptr;
    l.TieneTemperatura = r0.Miembro("T2m") != nullptr;
  }
  l.TieneDhi = tipico || conComponentes;
  l.TieneDni = tipico;
  std::vector<Fila> filas;
  filas.reserve(registros->Elementos.size());
  for (const NodoJson& e : registros->Elementos) {
    const Lugar lugar = lugarDe(e);
    auto exigido = [&](const char* clave) -> const NodoJson& {
      const NodoJson* n = e.Miembro(clave);
      if (n == nullptr) FaltaColumna(lugar, clave);
      return *n;
    };
    Fila f;
    RegistroLeido& r = f.Registro;
    r.Linea = lugar.Linea;
    const NodoJson& sello = exigido(claveFecha);
    const Lugar lugarSello = lugarDe(sello);
    r.ColumnaFecha = lugarSello.Columna;
    if (sello.Clase != NodoJson::Tipo::Texto) FechaNoValida(sello.Texto, lugarSello);
    LeerSelloPvgis(sello.Texto, lugarSello, f);
    f.Segundos += (tipico ? SegundosDeHoras(desplazamiento) : 0) - MediaHora;
    auto leer = [&](const char* clave, int& columna) {
      const NodoJson& n = exigido(clave);
      columna = lugarDe(n).Columna;
      return numero(n);
    };
    int columna = 0;
    if (tipico) {
      r.Ghi = leer("G(h)", r.ColumnaGhi);
      r.Dni = leer("Gb(n)", r.ColumnaDni);
      r.Dhi = leer("Gd(h)", r.ColumnaDhi);
    } else if (conComponentes) {
      r.Dhi = leer("Gd(i)", r.ColumnaDhi);
      r.Ghi = leer("Gb(i)", r.ColumnaGhi) + r.Dhi + leer("Gr(i)", columna);
    } else {
      r.Ghi = leer("G(i)", r.ColumnaGhi);
    }
    if (l.TieneTemperatura) r.Temperatura = leer("T2m", columna);
    filas.push_back(std::move(f));
  }
  FijarInicios(l, filas, 0, tipico);
  return l;
}

// ---- NSRDB / SAM (PSM3) --------------------------------------------------
// A line of metadata names ("Source,Location ID,City,...,Latitude,Longitude,
// Time Zone,Elevation,...") and one of their values, a line of column names
// (Year, Month, Day, Hour, Minute, GHI, DHI, DNI, Temperature...), then the
// records. Stamps are in the header's "Time Zone" (0 for UTC; the site's
// days run in its "Local Time Zone"); each value is
// the instantaneous one at its stamp and stands for the hour centred there
// (hourly downloads stamp HH:30). −9999 marks a missing value.
LecturaDeArchivo LeerNsrdb(const std::vector<std::string_view>& lineas, LecturaDeArchivo l) {
  if (lineas.size() < 3) {
    throw ErrorAlbor(Lugar{&l.Nombre, static_cast<int>(lineas.size()), 0}.Texto() +
                     "falta la cabecera NSRDB (nombres, valores y columnas)");
  }
  const auto nombres = Campos(lineas[0]);
  const auto valores = Campos(lineas[1]);
  auto meta = [&](const std::string& nombre, bool exigido) -> std::optional<Campo> {
    const int i = Indice(nombres, nombre);
    if (i < 0 || static_cast<std::size_t>(i) >= valores.size()) {
      if (exigido) FaltaColumna({&l.Nombre, 1, 0}, nombre);
      return std::nullopt;
    }
    return valores[static_cast<std::size_t>(i)];
  };
  auto metaNumero = [&](const std::string& nombre) {
    const Campo c = *meta(nombre, true);
    return Numero(c.Texto, {&l.Nombre, 2, c.Columna});
  };
  l.Latitud = metaNumero("Latitude");
  l.Longitud = metaNumero("Longitude");
  // The stamps' zone ("Time Zone", 0 when UTC was asked for) and the
  // site's own ("Local Time Zone"), by which its days run.
  const Campo zona = *meta("Time Zone", true);
  const double zonaDeLasMarcas = Zona(zona.Texto, {&l.Nombre, 2, zona.Columna});
  const auto local = meta("Local Time Zone", false);
  l.ZonaHoraria = local ? Zona(local->Texto, {&l.Nombre, 2, local->Columna}) : zonaDeLasMarcas;
  if (meta("Elevation", false)) l.Elevacion = metaNumero("Elevation");
  if (const auto ciudad = meta("City", false); ciudad && Recortado(ciudad->Texto) != "-") {
    l.NombreDelSitio = Recortado(ciudad->Texto);
  } else if (const auto id = meta("Location ID", false)) {
    l.NombreDelSitio = "NSRDB " + Recortado(id->Texto);
  }
  const auto cab = Campos(lineas[2]);
  const Lugar tercera{&l.Nombre, 3, 0};
  const int iAnio = IndiceExigido(cab, "Year", tercera);
  const int iMes = IndiceExigido(cab, "Month", tercera);
  const int iDia = IndiceExigido(cab, "Day", tercera);
  const int iHora = IndiceExigido(cab, "Hour", tercera);
  const int iMinuto = IndiceExigido(cab, "Minute", tercera);
  const int iGhi = IndiceExigido(cab, "GHI", tercera);
  const int iDhi = Indice(cab, "DHI");
  const int iDni = Indice(cab, "DNI");
  const int iTemp = Indice(cab, "Temperature");
  l.TieneDhi = iDhi >= 0;
  l.TieneDni = iDni >= 0;
  l.TieneTemperatura = iTemp >= 0;
  const std::size_t necesarios =
      static_cast<std::size_t>(
          std::max({iAnio, iMes, iDia, iHora, iMinuto, iGhi, iDhi, iDni, iTemp})) +
      1;
  std::vector<Fila> filas;
  auto falta = [](double v) { return v <= -9999.0; };
  for (std::size_t k = 3; k < lineas.size(); ++k) {
    if (Recortado(lineas[k]).empty()) continue;
    const int linea = static_cast<int>(k) + 1;
    const auto c = Campos(lineas[k]);
    const Lugar lugar{&l.Nombre, linea, 0};
    if (c.size() < necesarios) FaltanCampos(lugar, c.size(), necesarios);
    Fila f;
    RegistroLeido& r = f.Registro;
    r.Linea = linea;
    auto entero = [&](int i) {
      const Campo& campo = c[static_cast<std::size_t>(i)];
      return Entero(campo.Texto, {&l.Nombre, linea, campo.Columna});
    };
    f.Anio = entero(iAnio);
    f.Mes = entero(iMes);
    f.Dia = entero(iDia);
    const int hh = entero(iHora);
    const int mm = entero(iMinuto);
    r.ColumnaFecha = c[static_cast<std::size_t>(iAnio)].Columna;
    f.TextoFecha =
        c[static_cast<std::size_t>(iAnio)].Texto + "," + c[static_cast<std::size_t>(iMes)].Texto +
        "," + c[static_cast<std::size_t>(iDia)].Texto + "," +
        c[static_cast<std::size_t>(iHora)].Texto + "," + c[static_cast<std::size_t>(iMinuto)].Texto;
    if (hh < 0 || hh > 23 || mm < 0 || mm > 59) {
      FechaNoValida(f.TextoFecha, {&l.Nombre, linea, r.ColumnaFecha});
    }
    f.Segundos = hh * SegundosPorHora + mm * 60 - MediaHora;
    r.Ghi = Valor(c, iGhi, lugar, r.ColumnaGhi, falta);
    if (iDhi >= 0) r.Dhi = Valor(c, iDhi, lugar, r.ColumnaDhi, falta);
    if (iDni >= 0) r.Dni = Valor(c, iDni, lugar, r.ColumnaDni, falta);
    if (iTemp >= 0) {
      int columna = 0;
      r.Temperatura = Valor(c, iTemp, lugar, columna, falta);
    }
    filas.push_back(std::move(f));
  }
  FijarInicios(l, filas, SegundosDeHoras(zonaDeLasMarcas), true);
  return l;
}

// ---- Plain CSV -----------------------------------------------------------
// A header naming the columns fecha, ghi and optionally dhi, dni,
// temperatura, in any order; fecha in ISO 8601 ("2024-03-01T10:00",
// seconds optional, "T" or a blank between date and time) with "Z" or an
// offset ±HH[:MM], or without one in the standard time of --zona-horaria;
// the stamp lies at the start, centre or end of its hour as --marca says.
// An empty field is a missing value.

// The UTC moment [s] of an ISO 8601 stamp.
std::int64_t SelloIso(const std::string& texto, const Lugar& lugar,
                      const std::optional<double>& zona) {
  const std::string t = Recortado(texto);
  auto digitos = [&](std::size_t desde, std::size_t n) {
    if (desde + n > t.size()) FechaNoValida(texto, lugar);
    int v = 0;
    for (std::size_t i = desde; i < desde + n; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(t[i]))) FechaNoValida(texto, lugar);
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  auto es = [&](std::size_t i, char c) { return i < t.size() && t[i] == c; };
  const int anio = digitos(0, 4);
  if (!es(4, '-')) FechaNoValida(texto, lugar);
  const int mes = digitos(5, 2);
  if (!es(7, '-')) FechaNoValida(texto, lugar);
  const int dia = digitos(8, 2);
  if (!es(10, 'T') && !es(10, ' ')) FechaNoValida(texto, lugar);
  const int hh = digitos(11, 2);
  if (!es(13, ':')) FechaNoValida(texto, lugar);
  const int mi = digitos(14, 2);
  std::size_t i = 16;
  int ss = 0;
  if (es(i, ':')) {
    ss = digitos(i + 1, 2);
    i += 3;
  }
  if (hh > 23 || mi > 59 || ss > 59) FechaNoValida(texto, lugar);
  std::int64_t desfase = 0;  // [s] of the stamp's clock ahead of UTC
  if (es(i, 'Z')) {
    ++i;
  } else if (es(i, '+') || es(i, '-')) {
    const int signo = t[i] == '-' ? -1 : 1;
    const int oh = digitos(i + 1, 2);
    i += 3;
    int om = 0;
    if (es(i, ':')) {
      om = digitos(i + 1, 2);
      i += 3;
    } else if (i < t.size()) {
      om = digitos(i, 2);
      i += 2;
    }
    if (oh > 14 || om > 59) FechaNoValida(texto, lugar);
    desfase = signo * (oh * SegundosPorHora + om * 60);
  } else if (i == t.size()) {
    if (!zona) {
      throw ErrorAlbor(lugar.Texto() + "la fecha «" + texto +
                       "» no lleva zona horaria (Z o ±HH:MM); indíquela con --zona-horaria");
    }
    desfase = SegundosDeHoras(*zona);
  }
  if (i != t.size()) FechaNoValida(texto, lugar);
  return DiaDeFecha(anio, mes, dia, texto, lugar) * SegundosPorDia + hh * SegundosPorHora +
         mi * 60 + ss - desfase;
}

LecturaDeArchivo LeerCsv(const std::vector<std::string_view>& lineas, LecturaDeArchivo l,
                         const OpcionesDeLectura& opciones) {
  if (lineas.empty()) throw ErrorAlbor(Lugar{&l.Nombre, 1, 0}.Texto() + "falta la cabecera");
  const auto cab = Campos(lineas[0]);
  int iFecha = -1, iGhi = -1, iDhi = -1, iDni = -1, iTemp = -1;
  for (std::size_t i = 0; i < cab.size(); ++i) {
    const std::string nombre = Minusculas(Recortado(cab[i].Texto));
    int* destino = nombre == "fecha"         ? &iFecha
                   : nombre == "ghi"         ? &iGhi
                   : nombre == "dhi"         ? &iDhi
                   : nombre == "dni"         ? &iDni
                   : nombre == "temperatura" ? &iTemp
                                             : nullptr;
    const Lugar lugar{&l.Nombre, 1, cab[i].Columna};
    if (destino == nullptr) {
      throw ErrorAlbor(lugar.Texto() + "columna desconocida «" + cab[i].Texto +
                       "»; las conocidas son fecha, ghi, dhi, dni y temperatura");
    }
    if (*destino >= 0)
      throw ErrorAlbor(lugar.Texto() + "la columna «" + nombre + "» está repetida");
    *destino = static_cast<int>(i);
  }
  const Lugar primera{&l.Nombre, 1, 0};
  if (iFecha < 0) FaltaColumna(primera, "fecha");
  if (iGhi < 0) FaltaColumna(primera, "ghi");
  l.TieneDhi = iDhi >= 0;
  l.TieneDni = iDni >= 0;
  l.TieneTemperatura = iTemp >= 0;
  if (opciones.ZonaHoraria) l.ZonaHoraria = *opciones.ZonaHoraria;
  const std::int64_t marca = opciones.Marca == MarcaHoraria::Inicio   ? 0
                             : opciones.Marca == MarcaHoraria::Centro ? MediaHora
                                                                      : SegundosPorHora;
  for (std::size_t k = 1; k < lineas.size(); ++k) {
    if (Recortado(lineas[k]).empty()) continue;
    const int linea = static_cast<int>(k) + 1;
    const auto c = Campos(lineas[k]);
    const Lugar lugar{&l.Nombre, linea, 0};
    if (c.size() < cab.size()) FaltanCampos(lugar, c.size(), cab.size());
    RegistroLeido r;
    r.Linea = linea;
    const Campo& fecha = c[static_cast<std::size_t>(iFecha)];
    r.ColumnaFecha = fecha.Columna;
    r.Inicio =
        SelloIso(fecha.Texto, {&l.Nombre, linea, fecha.Columna}, opciones.ZonaHoraria) - marca;
    auto valor = [&](int i, int& columna) {
      const Campo& campo = c[static_cast<std::size_t>(i)];
      columna = campo.Columna;
      return Recortado(campo.Texto).empty()
                 ? SinDato
                 : Numero(campo.Texto, {&l.Nombre, linea, campo.Columna});
    };
    r.Ghi = valor(iGhi, r.ColumnaGhi);
    if (iDhi >= 0) r.Dhi = valor(iDhi, r.ColumnaDhi);
    if (iDni >= 0) r.Dni = valor(iDni, r.ColumnaDni);
    if (iTemp >= 0) {
      int columna = 0;
      r.Temperatura = valor(iTemp, columna);
    }
    l.Registros.push_back(r);
  }
  return l;
}

std::string NombreDeArchivo(const std::string& ruta) {
  return std::filesystem::path(ruta).filename().string();
}

}  // namespace

FormatoClima FormatoClimaDeTexto(const std::string& texto) {
  for (const FormatoClima f :
       {FormatoClima::Auto, FormatoClima::Epw, FormatoClima::Tmy3, FormatoClima::PvgisCsv,
        FormatoClima::PvgisJson, FormatoClima::Nsrdb, FormatoClima::Csv}) {
    if (texto == TextoDeFormatoClima(f)) return f;
  }
  throw ErrorAlbor("formato de datos meteorológicos desconocido: «" + texto +
                   "»; los conocidos son auto, " + FormatosConocidos);
}

const char* TextoDeFormatoClima(FormatoClima formato) {
  switch (formato) {
    case FormatoClima::Auto: return "auto";
    case FormatoClima::Epw: return "epw";
    case FormatoClima::Tmy3: return "tmy3";
    case FormatoClima::PvgisCsv: return "pvgis-csv";
    case FormatoClima::PvgisJson: return "pvgis-json";
    case FormatoClima::Nsrdb: return "nsrdb";
    case FormatoClima::Csv: return "csv";
  }
  return "";
}

MarcaHoraria MarcaHorariaDeTexto(const std::string& texto) {
  if (texto == "inicio") return MarcaHoraria::Inicio;
  if (texto == "centro") return MarcaHoraria::Centro;
  if (texto == "fin") return MarcaHoraria::Fin;
  throw ErrorAlbor("marca horaria desconocida: «" + texto +
                   "»; las conocidas son inicio, centro y fin");
}

std::optional<FormatoClima> ReconocerFormatoClima(std::string_view texto) {
  const auto lineas = Lineas(texto.substr(0, 4096));
  if (lineas.empty()) return std::nullopt;
  const std::string primera = Recortado(lineas[0]);
  if (EmpiezaCon(primera, "LOCATION,")) return FormatoClima::Epw;
  if (EmpiezaCon(primera, "{")) return FormatoClima::PvgisJson;
  if (EmpiezaCon(primera, "Source,") && lineas.size() >= 3 && EmpiezaCon(lineas[2], "Year,")) {
    return FormatoClima::Nsrdb;
  }
  for (std::size_t i = 0; i < lineas.size() && i < 3; ++i) {
    if (EmpiezaCon(lineas[i], "Latitude (decimal degrees):")) return FormatoClima::PvgisCsv;
  }
  if (lineas.size() >= 2 && EmpiezaCon(lineas[1], "Date (MM/DD/YYYY)")) return FormatoClima::Tmy3;
  if (EmpiezaCon(Minusculas(primera), "fecha")) return FormatoClima::Csv;
  return std::nullopt;
}

LecturaDeArchivo LeerArchivoClima(std::string_view texto, const std::string& nombre,
                                  const OpcionesDeLectura& opciones) {
  LecturaDeArchivo l;
  l.Nombre = nombre;
  l.Sha256 = Sha256Hex(texto);
  FormatoClima formato = opciones.Formato;
  if (formato == FormatoClima::Auto) {
    const auto reconocido = ReconocerFormatoClima(texto);
    if (!reconocido) {
      throw ErrorAlbor(nombre +
                       ": no se reconoce el formato de datos meteorológicos; los "
                       "conocidos son " +
                       FormatosConocidos + " (indíquelo con --formato)");
    }
    formato = *reconocido;
  }
  const auto lineas = Lineas(texto);
  switch (formato) {
    case FormatoClima::Epw: return LeerEpw(lineas, std::move(l));
    case FormatoClima::Tmy3: return LeerTmy3(lineas, std::move(l));
    case FormatoClima::PvgisCsv: return LeerPvgisCsv(lineas, std::move(l));
    case FormatoClima::PvgisJson: return LeerPvgisJson(texto, std::move(l));
    case FormatoClima::Nsrdb: return LeerNsrdb(lineas, std::move(l));
    case FormatoClima::Csv:
    case FormatoClima::Auto: break;
  }
  return LeerCsv(lineas, std::move(l), opciones);
}

SerieMedida LeerSerieMedida(const std::vector<std::string>& rutas,
                            const OpcionesDeLectura& opciones) {
  std::vector<LecturaDeArchivo> lecturas;
  for (const std::string& ruta : rutas) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruta, ec)) {
      const int numero = ec ? ec.value() : (std::filesystem::exists(ruta, ec) ? EISDIR : ENOENT);
      throw ErrorAlbor(ruta + ": no se puede leer: " + TextoDeErrorDelSistema(numero),
                       ClaseDeError::EntradaSalida);
    }
    if (std::filesystem::file_size(ruta, ec) > BytesMaximos) {
      throw ErrorAlbor(ruta + ": no se puede leer: el archivo pasa de " +
                           std::to_string(BytesMaximos / (1024 * 1024)) + " MB",
                       ClaseDeError::EntradaSalida);
    }
    std::ifstream archivo(ruta, std::ios::binary);
    errno = 0;
    std::string texto{std::istreambuf_iterator<char>(archivo), std::istreambuf_iterator<char>()};
    if (!archivo && !archivo.eof()) {
      throw ErrorAlbor(ruta + ": no se puede leer: " + TextoDeErrorDelSistema(errno ? errno : EIO),
                       ClaseDeError::EntradaSalida);
    }
    lecturas.push_back(LeerArchivoClima(texto, NombreDeArchivo(ruta), opciones));
  }
  return ArmarSerie(std::move(lecturas), opciones);
}

}  // namespace albor
