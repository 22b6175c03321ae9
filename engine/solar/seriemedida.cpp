/*
 * Builds one checked hourly series from the records of one or more files of a site. ArmarSerie
 * settles the site from the options and the first file, wraps typical-year records into their
 * nominal local year, and sorts the files by their first record. It then checks the order of every
 * record across files with ComprobarSecuencia and checks or repairs each record against the sun
 * with ComprobarRegistro. Next it lays the records on a gapless grid of whole local days, then
 * fills night hours, drops incomplete edge days, interpolates short gaps, derives the components
 * the files lack and groups the hours into days with a monthly count of usable ones. Grid indexing
 * relies on the sequence check having run first.
 */
#include "solar/seriemedida.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "numeric/errores.h"
#include "solar/posicionsolar.h"

namespace albor {

namespace {

// Longest span a series may cover [years]: a bound on the hours held in
// memory, far above any real record.
constexpr int AniosMaximos = 100;

// Floor division for positive b, unlike C++ truncation: a = −1, b = 86400 gives −(86400/86400) =
// −1, so a moment just before the epoch falls on day −1 rather than day 0.
std::int64_t DivisionEntera(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

struct FechaCivil {
  int Anio = 0, Mes = 0, Dia = 0;
};

// Day count since 1970-01-01 to the civil date through std::chrono; day 0 is 1970-01-01 and day −1
// is 1969-12-31.
FechaCivil FechaDeDia(std::int64_t dia) {
  using namespace std::chrono;
  const year_month_day f{sys_days{days{dia}}};
  return {static_cast<int>(f.year()), static_cast<int>(static_cast<unsigned>(f.month())),
          static_cast<int>(static_cast<unsigned>(f.day()))};
}

// Inverse of FechaDeDia: 1970-01-02 gives 1.
std::int64_t DiaDeFecha(int anio, int mes, int dia) {
  using namespace std::chrono;
  return sys_days{year{anio} / month{static_cast<unsigned>(mes)} / day{static_cast<unsigned>(dia)}}
      .time_since_epoch()
      .count();
}

std::string DosCifras(int n) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02d", n);
  return texto;
}

std::string TextoFecha(const FechaCivil& f) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", f.Anio, f.Mes, f.Dia);
  return texto;
}

std::string Numero(double v) {
  char texto[48];
  std::snprintf(texto, sizeof texto, "%.1f", v);
  return texto;
}

// Prefix naming file, line and column for the messages of the record checks.
std::string Lugar(const LecturaDeArchivo& l, int linea, int columna) {
  return l.Nombre + ", línea " + std::to_string(linea) + ", columna " + std::to_string(columna) +
         ": ";
}

// The checks of one record against the sun and against its own components;
// values within a tolerance are repaired in place.
void ComprobarRegistro(const LecturaDeArchivo& l, RegistroLeido& r, bool tieneDhi, bool tieneDni,
                       double latitud, double longitud, int& corregidos) {
  // g0 ≤ 0 means the sun stays below the horizon for the whole hour; gn is taken at the hour's
  // middle, the moment the beam bound applies to.
  const double g0 = ExtraterrestreHorizontalMedia(r.Inicio, SegundosPorHora, latitud, longitud);
  const double gn = ExtraterrestreNormal(r.Inicio + SegundosPorHora / 2);
  // NaN is a missing value and passes untouched. Infinity, or a value below −10, is refused. A
  // value in [−10, 0) becomes 0 and is counted. With the sun down all hour, a positive value up to
  // 20 becomes 0 and a larger one is refused. Examples: −4 → 0, counted once; 15 at night → 0; 25
  // at night → error.
  auto comprobar = [&](double& v, int columna) {
    if (std::isnan(v)) return;
    if (!std::isfinite(v) || v < -ToleranciaNegativa) {
      throw ErrorAlbor(Lugar(l, r.Linea, columna) + "irradiancia negativa: " + Numero(v) + " W/m²");
    }
    if (v < 0) {
      v = 0;
      ++corregidos;
    }
    if (g0 <= 0 && v > 0) {
      if (v > ToleranciaNocturna) {
        throw ErrorAlbor(Lugar(l, r.Linea, columna) + "irradiancia de " + Numero(v) +
                         " W/m² con el sol bajo el horizonte toda la hora que empieza el " +
                         TextoUTC(r.Inicio) + "; revise la zona horaria y la marca horaria");
      }
      v = 0;
      ++corregidos;
    }
  };
  comprobar(r.Ghi, r.ColumnaGhi);
  if (tieneDhi) comprobar(r.Dhi, r.ColumnaDhi);
  if (tieneDni) comprobar(r.Dni, r.ColumnaDni);
  // Runs after the repairs; a NaN beam compares false and passes. A beam within the tolerance
  // above gn, e.g. 1405 against 1400, is kept as read and not counted.
  if (tieneDni && r.Dni > gn + ToleranciaDirecta) {
    throw ErrorAlbor(Lugar(l, r.Linea, r.ColumnaDni) + "directa normal de " + Numero(r.Dni) +
                     " W/m² mayor que la extraterrestre (" + Numero(gn) + " W/m²)");
  }
  // Compares against the already repaired global; if either value is NaN the comparison is false
  // and nothing happens. Within 10 W/m² the diffuse is lowered to the global.
  if (tieneDhi && r.Dhi > r.Ghi) {
    if (r.Dhi > r.Ghi + ToleranciaDifusa) {
      throw ErrorAlbor(Lugar(l, r.Linea, r.ColumnaDhi) + "difusa de " + Numero(r.Dhi) +
                       " W/m² mayor que la global (" + Numero(r.Ghi) + " W/m²)");
    }
    r.Dhi = r.Ghi;
    ++corregidos;
  }
}

// Places a typical year's records inside its nominal local year: a record
// whose hour falls outside it (a UTC stamp on the other side of New Year's
// midnight in local time) wraps to the other end.
void EnvolverAnioTipico(LecturaDeArchivo& l, std::int64_t zonaDelDia) {
  // Local midnight is UTC plus the zone, so UTC = local − zone. With a zone of −4 h, local 00:00
  // on 1 January is 04:00 UTC.
  const std::int64_t inicio = DiaDeFecha(l.AnioNominal, 1, 1) * SegundosPorDia - zonaDelDia;
  const std::int64_t fin = DiaDeFecha(l.AnioNominal + 1, 1, 1) * SegundosPorDia - zonaDelDia;
  for (RegistroLeido& r : l.Registros) {
    // The middle of the hour decides, so an hour starting exactly at inicio stays put; the shift
    // is the length of the nominal year (365 or 366 days). With zone −4 h, a record stamped 00:00
    // UTC on 1 January has its middle at 00:30 < 04:00 and moves to the end of the year.
    const std::int64_t centro = r.Inicio + SegundosPorHora / 2;
    if (centro < inicio) r.Inicio += fin - inicio;
    if (centro >= fin) r.Inicio -= fin - inicio;
  }
  // Wrapping breaks the time order; the stable sort restores it and keeps equal stamps in file
  // order, so ComprobarSecuencia can report them as repeated.
  std::stable_sort(
      l.Registros.begin(), l.Registros.end(),
      [](const RegistroLeido& a, const RegistroLeido& b) { return a.Inicio < b.Inicio; });
}

// Walks every record of every file as one sequence, comparing each with the one before it,
// including across a file boundary. The files must already be sorted by first record. Gaps of
// whole hours pass; they become missing hours of the grid.
void ComprobarSecuencia(const std::vector<LecturaDeArchivo>& lecturas) {
  const LecturaDeArchivo* archivoAnterior = nullptr;
  const RegistroLeido* anterior = nullptr;
  for (const LecturaDeArchivo& l : lecturas) {
    for (const RegistroLeido& r : l.Registros) {
      if (anterior != nullptr) {
        const std::int64_t paso = r.Inicio - anterior->Inicio;
        const std::string lugar = Lugar(l, r.Linea, r.ColumnaFecha);
        // At a file boundary a step of zero or less is an overlap with the previous file; the
        // checks below then apply within a file.
        if (archivoAnterior != &l && paso <= 0) {
          throw ErrorAlbor(lugar + "la hora que empieza el " + TextoUTC(r.Inicio) +
                           " se superpone con el archivo " + archivoAnterior->Nombre);
        }
        if (paso == 0) {
          throw ErrorAlbor(lugar + "la hora que empieza el " + TextoUTC(r.Inicio) +
                           " está repetida");
        }
        if (paso < 0) {
          throw ErrorAlbor(lugar + "registros fuera de orden: la hora que empieza el " +
                           TextoUTC(r.Inicio) + " va después de la del " +
                           TextoUTC(anterior->Inicio));
        }
        if (paso % SegundosPorHora != 0) {
          // The step is shown in whole minutes: 5400 s gives 90 min.
          throw ErrorAlbor(lugar + "la serie no es horaria: " + std::to_string(paso / 60) +
                           " min entre este registro y el anterior");
        }
      }
      archivoAnterior = &l;
      anterior = &r;
    }
  }
}

bool Falta(const HoraMedida& h) { return h.Origen == OrigenDeHora::Faltante; }

}  // namespace

// Floor division keeps the remainder non-negative: −60 gives day −1 and remainder 86340, i.e.
// "1969-12-31 23:59 UTC".
std::string TextoUTC(std::int64_t segundosUTC) {
  const std::int64_t dia = DivisionEntera(segundosUTC, SegundosPorDia);
  const std::int64_t resto = segundosUTC - dia * SegundosPorDia;
  return TextoFecha(FechaDeDia(dia)) + " " + DosCifras(static_cast<int>(resto / 3600)) + ":" +
         DosCifras(static_cast<int>(resto % 3600 / 60)) + " UTC";
}

// Accepts surrounding spaces and tabs and a final hemisphere letter in either case. A sign
// together with a letter is refused. The whole remaining text must parse as a finite number. The
// range check is made after the hemisphere sign is applied. Example: " 70.6 w" for a longitude
// gives −70.6; "S" alone becomes empty after the letter is removed and is refused.
double CoordenadaDeTexto(const std::string& texto, EjeDeCoordenada eje) {
  const bool esLatitud = eje == EjeDeCoordenada::Latitud;
  auto invalida = [&] {
    return esLatitud ? ErrorAlbor("latitud no válida: «" + texto +
                                      "»; escriba grados con signo, norte positivo (-33.5), o "
                                      "con N o S (33.5S)",
                                  ClaseDeError::Conversion)
                     : ErrorAlbor("longitud no válida: «" + texto +
                                      "»; escriba grados con signo, este positivo (-70.6), o "
                                      "con E, W u O (70.6W)",
                                  ClaseDeError::Conversion);
  };
  std::string t = texto;
  auto recortar = [](std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    const auto b = s.find_last_not_of(" \t");
    s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  recortar(t);
  if (t.empty()) throw invalida();
  double signo = 1.0;
  // letra is only used when the last character is a letter; a trailing digit leaves conLetra
  // false.
  const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
  const bool conLetra = std::isalpha(static_cast<unsigned char>(t.back())) != 0;
  if (conLetra) {
    const std::string validas = esLatitud ? "NS" : "EWO";
    if (validas.find(letra) == std::string::npos) throw invalida();
    if (letra == 'S' || letra == 'W' || letra == 'O') signo = -1.0;
    t.pop_back();
    recortar(t);
    if (t.empty() || t[0] == '-' || t[0] == '+') throw invalida();
  }
  // std::from_chars does not accept a leading '+', so it is removed here; a lone "+" leaves t
  // empty and is refused below.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double valor = 0.0;
  const char* fin = t.data() + t.size();
  const auto [resto, error] = std::from_chars(t.data(), fin, valor);
  if (t.empty() || error != std::errc() || resto != fin || !std::isfinite(valor)) throw invalida();
  valor *= signo;
  if (esLatitud && std::abs(valor) > 90.0) {
    throw ErrorAlbor("latitud fuera de rango: «" + texto + "»; debe estar entre 90S y 90N",
                     ClaseDeError::Rango);
  }
  if (!esLatitud && std::abs(valor) > 180.0) {
    throw ErrorAlbor("longitud fuera de rango: «" + texto + "»; debe estar entre 180W y 180E",
                     ClaseDeError::Rango);
  }
  return valor;
}

SerieMedida ArmarSerie(std::vector<LecturaDeArchivo> lecturas, const OpcionesDeSerie& opciones) {
  if (lecturas.empty()) throw ErrorAlbor("no se indicó ningún archivo de datos meteorológicos");
  for (const LecturaDeArchivo& l : lecturas) {
    if (l.Registros.empty())
      throw ErrorAlbor(l.Nombre + ": el archivo no tiene registros horarios");
  }
  SerieMedida serie;
  SitioDeSerie& sitio = serie.Sitio;
  const LecturaDeArchivo& primera = lecturas.front();

  // The site: the options over the files; files of one series must agree.
  sitio.Latitud = opciones.Latitud.value_or(primera.Latitud);
  // An option overrides the first file; a file without coordinates leaves NaN, which only an
  // option can replace.
  sitio.Longitud = opciones.Longitud.value_or(primera.Longitud);
  if (!std::isfinite(sitio.Latitud) || !std::isfinite(sitio.Longitud)) {
    throw ErrorAlbor(primera.Nombre +
                     ": el archivo no da la latitud y la longitud del sitio; indíquelas con "
                     "--latitud y --longitud");
  }
  if (std::abs(sitio.Latitud) > 90.0 || std::abs(sitio.Longitud) > 180.0) {
    throw ErrorAlbor(primera.Nombre + ": coordenadas fuera de rango (" + Numero(sitio.Latitud) +
                         ", " + Numero(sitio.Longitud) + ")",
                     ClaseDeError::Rango);
  }
  for (const LecturaDeArchivo& l : lecturas) {
    // When either coordinate comes from the options, the files' coordinates are not compared at
    // all; otherwise each file that has them must lie within 0.1° of the series' site.
    if (opciones.Latitud || opciones.Longitud) break;
    // A file without coordinates (a plain CSV) takes the series' site.
    if (!std::isfinite(l.Latitud) || !std::isfinite(l.Longitud)) continue;
    if (std::abs(l.Latitud - sitio.Latitud) > 0.1 || std::abs(l.Longitud - sitio.Longitud) > 0.1) {
      throw ErrorAlbor(l.Nombre + ": el sitio (" + Numero(l.Latitud) + ", " + Numero(l.Longitud) +
                       ") no es el de " + primera.Nombre + " (" + Numero(sitio.Latitud) + ", " +
                       Numero(sitio.Longitud) + ")");
    }
  }
  // A NaN zone (neither option nor file) passes the range check, since the comparison is false,
  // and falls back below to the longitude's whole hour.
  sitio.ZonaHoraria = opciones.ZonaHoraria.value_or(primera.ZonaHoraria);
  if (std::abs(sitio.ZonaHoraria) > 14.0) {
    throw ErrorAlbor("zona horaria fuera de rango: " + Numero(sitio.ZonaHoraria) +
                         "; debe estar entre -14 y 14 horas",
                     ClaseDeError::Rango);
  }
  sitio.Elevacion = primera.Elevacion;
  sitio.Nombre = opciones.Nombre;
  if (sitio.Nombre.empty()) sitio.Nombre = primera.NombreDelSitio;
  // The last fallback is the file name up to its last '.', or the whole name when it has none.
  if (sitio.Nombre.empty()) sitio.Nombre = primera.Nombre.substr(0, primera.Nombre.rfind('.'));
  // Days run in local standard time; without a known zone, in the zone of
  // the longitude's nearest whole hour.
  const std::int64_t zonaDelDia = std::llround(
      (std::isfinite(sitio.ZonaHoraria) ? sitio.ZonaHoraria : std::round(sitio.Longitud / 15.0)) *
      3600.0);
  // The zone above is in seconds: longitude −70.6 with no zone gives round(−4.71) = −5 h, i.e.
  // −18000 s.
  const double lat = sitio.Latitud;
  const double lon = sitio.Longitud;

  // A component counts as present only if every file has it; otherwise the columns of the files
  // that do have it are discarded too (SinDato below).
  bool tieneDhi = true, tieneDni = true, tieneTemperatura = true;
  for (LecturaDeArchivo& l : lecturas) {
    tieneDhi = tieneDhi && l.TieneDhi;
    tieneDni = tieneDni && l.TieneDni;
    tieneTemperatura = tieneTemperatura && l.TieneTemperatura;
    if (l.AnioTipico) {
      EnvolverAnioTipico(l, zonaDelDia);
      serie.AnioTipico = true;
    }
  }
  // Wrapping must come first, since this sort uses each file's first record. Stable order keeps
  // files that start together in their given order, so the sequence check reports them as
  // overlapping.
  std::stable_sort(lecturas.begin(), lecturas.end(),
                   [](const LecturaDeArchivo& a, const LecturaDeArchivo& b) {
                     return a.Registros.front().Inicio < b.Registros.front().Inicio;
                   });
  for (const LecturaDeArchivo& l : lecturas) sitio.Archivos.push_back({l.Nombre, l.Sha256});
  // Runs before the grid is built: the index computed for each record below is exact only because
  // every step was checked to be a whole number of hours and no stamp repeats.
  ComprobarSecuencia(lecturas);
  for (LecturaDeArchivo& l : lecturas) {
    for (RegistroLeido& r : l.Registros) {
      ComprobarRegistro(l, r, tieneDhi, tieneDni, lat, lon, serie.ValoresCorregidos);
    }
  }

  // The hourly grid covers whole local days from the first record's day to
  // the last one's; an hour belongs to the day that holds its middle.
  auto diaDe = [&](std::int64_t inicio) {
    // The local day of the hour's middle. With zone −5 h, the hour starting 04:00 UTC has its
    // middle at 23:30 local and belongs to the previous day.
    return DivisionEntera(inicio + SegundosPorHora / 2 + zonaDelDia, SegundosPorDia);
  };
  const std::int64_t primero = lecturas.front().Registros.front().Inicio;
  const std::int64_t ultimo = lecturas.back().Registros.back().Inicio;
  if (ultimo - primero > AniosMaximos * 366 * SegundosPorDia) {
    throw ErrorAlbor(lecturas.back().Nombre + ": la serie abarca más de " +
                     std::to_string(AniosMaximos) + " años");
  }
  // Steps back one hour at a time while still on the first record's day. With zone −5 h and a
  // first record at 12:00 UTC, desde stops at 05:00 UTC, local midnight.
  std::int64_t desde = primero;
  while (diaDe(desde - SegundosPorHora) == diaDe(primero)) desde -= SegundosPorHora;
  std::int64_t hasta = ultimo;
  while (diaDe(hasta + SegundosPorHora) == diaDe(ultimo)) hasta += SegundosPorHora;
  std::vector<HoraMedida>& horas = serie.Horas;
  horas.resize(static_cast<std::size_t>((hasta - desde) / SegundosPorHora + 1));
  for (std::size_t i = 0; i < horas.size(); ++i) {
    horas[i].Inicio = desde + static_cast<std::int64_t>(i) * SegundosPorHora;
    horas[i].Origen = OrigenDeHora::Faltante;
  }
  for (const LecturaDeArchivo& l : lecturas) {
    for (const RegistroLeido& r : l.Registros) {
      // Every record lies a whole number of hours after primero and so after desde, so the
      // division is exact and each slot is filled at most once.
      HoraMedida& h = horas[static_cast<std::size_t>((r.Inicio - desde) / SegundosPorHora)];
      h.Ghi = r.Ghi;
      h.Dhi = tieneDhi ? r.Dhi : SinDato;
      h.Dni = tieneDni ? r.Dni : SinDato;
      if (tieneTemperatura && std::isfinite(r.Temperatura)) h.Temperatura = r.Temperatura;
      // An hour missing any component that all files carry stays Faltante, even if part of its
      // values were read.
      const bool completa = !std::isnan(h.Ghi) && !(tieneDhi && std::isnan(h.Dhi)) &&
                            !(tieneDni && std::isnan(h.Dni));
      h.Origen = completa ? OrigenDeHora::Medida : OrigenDeHora::Faltante;
    }
  }

  // A missing hour with the sun down all along has no irradiance to miss.
  auto g0De = [&](const HoraMedida& h) {
    return ExtraterrestreHorizontalMedia(h.Inicio, SegundosPorHora, lat, lon);
  };
  for (HoraMedida& h : horas) {
    // Done before the edge days are judged, so hours outside the records that are dark all along
    // do not count as missing there.
    if (Falta(h) && g0De(h) <= 0) {
      h.Ghi = h.Dhi = h.Dni = 0.0;
      h.Origen = OrigenDeHora::Nocturna;
    }
  }

  // An edge day that misses daylight hours outside the records is dropped:
  // it is the part of a day the files did not cover, not a gap.
  auto descartarBorde = [&](bool alPrincipio) {
    if (horas.empty()) return;
    const std::int64_t dia = diaDe(alPrincipio ? horas.front().Inicio : horas.back().Inicio);
    bool incompleto = false;
    std::size_t n = 0;
    for (const HoraMedida& h : horas) {
      if (diaDe(h.Inicio) != dia) continue;
      ++n;
      const bool fuera = alPrincipio ? h.Inicio < primero : h.Inicio > ultimo;
      if (fuera && Falta(h)) incompleto = true;
    }
    if (!incompleto) return;
    serie.Avisos.push_back("se descarta el día " + TextoFecha(FechaDeDia(dia)) +
                           ", incompleto en el borde de la serie");
    if (alPrincipio) {
      horas.erase(horas.begin(), horas.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
      horas.erase(horas.end() - static_cast<std::ptrdiff_t>(n), horas.end());
    }
  };
  descartarBorde(true);
  // Runs on the already trimmed grid; if the start call removed the only day, the empty check
  // returns at once.
  descartarBorde(false);
  if (horas.empty()) {
    throw ErrorAlbor(lecturas.front().Nombre + ": la serie no tiene ningún día completo");
  }
  // Counted after the edge drops, so the night hours of dropped days are not included.
  serie.HorasNocturnasCompletadas =
      static_cast<int>(std::count_if(horas.begin(), horas.end(), [](const HoraMedida& h) {
        return h.Origen == OrigenDeHora::Nocturna;
      }));

  // Short runs of missing daylight hours are interpolated linearly between
  // the hours on either side; longer ones (or ones at an edge) stay missing.
  std::vector<std::string> motivoDeHora(horas.size());
  for (std::size_t i = 0; i < horas.size();) {
    if (!Falta(horas[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < horas.size() && Falta(horas[j])) ++j;
    const std::size_t largo = j - i;
    // A run needs a non-missing hour on each side; a neighbour may be a measured or a zeroed night
    // hour. Example: two missing hours between Ghi 100 and 400 get f = 1/3 and 2/3, i.e. 200 and
    // 300. Runs at an edge or longer than the maximum instead keep a reason for their day.
    if (largo <= HuecoInterpolableMaximo && i > 0 && j < horas.size()) {
      const HoraMedida& a = horas[i - 1];
      const HoraMedida& b = horas[j];
      for (std::size_t k = i; k < j; ++k) {
        const double f = static_cast<double>(k - i + 1) / static_cast<double>(largo + 1);
        horas[k].Ghi = a.Ghi + f * (b.Ghi - a.Ghi);
        horas[k].Dhi = a.Dhi + f * (b.Dhi - a.Dhi);
        horas[k].Dni = a.Dni + f * (b.Dni - a.Dni);
        horas[k].Origen = OrigenDeHora::Interpolada;
        ++serie.HorasInterpoladas;
      }
    } else {
      for (std::size_t k = i; k < j; ++k) {
        motivoDeHora[k] = "faltan " + std::to_string(largo) + " horas seguidas desde el " +
                          TextoUTC(horas[i].Inicio);
      }
    }
    i = j;
  }
  // Temperature gaps are filled on their own, over the same short interior runs, whatever the
  // irradiance origin. Longer gaps stay empty and do not make a day unusable.
  if (tieneTemperatura) {
    for (std::size_t i = 0; i < horas.size();) {
      if (horas[i].Temperatura) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < horas.size() && !horas[j].Temperatura) ++j;
      if (j - i <= HuecoInterpolableMaximo && i > 0 && j < horas.size()) {
        const double a = *horas[i - 1].Temperatura;
        const double b = *horas[j].Temperatura;
        for (std::size_t k = i; k < j; ++k) {
          horas[k].Temperatura =
              a + (b - a) * static_cast<double>(k - i + 1) / static_cast<double>(j - i + 1);
        }
      }
      i = j;
    }
  }

  // The components the files lack. The hour's mean cos θz is G0/(Gsc·E0).
  for (HoraMedida& h : horas) {
    // Missing hours keep NaN. Night hours have g0 ≤ 0, so they get Dhi = Ghi = 0 and Dni = 0 here.
    if (Falta(h)) continue;
    const double g0 = g0De(h);
    const double gn = ExtraterrestreNormal(h.Inicio + SegundosPorHora / 2);
    const double cosz = g0 / gn;
    if (!tieneDhi && !tieneDni) {
      // Erbs example: Ghi 300 and g0 600 give kt 0.5, a fraction of about 0.659, and Dhi ≈ 198.
      h.Dhi = g0 > 0 ? FraccionDifusaErbs(h.Ghi / g0) * h.Ghi : h.Ghi;
    } else if (!tieneDhi) {
      // Closure with a measured beam: when g0 is 0, cosz is 0 and the diffuse equals the global.
      h.Dhi = std::clamp(h.Ghi - h.Dni * cosz, 0.0, h.Ghi);
    }
    // Evaluated after the diffuse, so it also serves the Erbs case. Ghi 600, Dhi 200, g0 800 and
    // gn 1400 give cosz ≈ 0.571 and Dni ≈ 700, clamped to [0, gn].
    if (!tieneDni) h.Dni = g0 > 0 ? std::clamp((h.Ghi - h.Dhi) / cosz, 0.0, gn) : 0.0;
  }
  serie.DifusaEstimada = !tieneDhi;
  serie.DirectaEstimada = !tieneDni;
  if (!tieneDhi && !tieneDni) {
    serie.Avisos.push_back(
        "los datos no traen la difusa: se estimó con la correlación horaria de Erbs, Klein y "
        "Duffie (1982)");
  } else if (!tieneDhi) {
    serie.Avisos.push_back("los datos no traen la difusa: se obtuvo de G = D + B·cos θz");
  }
  if (!tieneDni) {
    serie.Avisos.push_back("los datos no traen la directa normal: se obtuvo de G = D + B·cos θz");
  }
  if (serie.HorasInterpoladas > 0) {
    serie.Avisos.push_back("se interpolaron " + std::to_string(serie.HorasInterpoladas) +
                           " horas sin datos (huecos de hasta " +
                           std::to_string(HuecoInterpolableMaximo) + " horas)");
  }
  if (serie.HorasNocturnasCompletadas > 0) {
    serie.Avisos.push_back("se completaron con cero " +
                           std::to_string(serie.HorasNocturnasCompletadas) +
                           " horas nocturnas sin datos");
  }
  if (serie.ValoresCorregidos > 0) {
    serie.Avisos.push_back("se corrigieron " + std::to_string(serie.ValoresCorregidos) +
                           " valores dentro de las tolerancias (negativos o nocturnos a cero, "
                           "difusa a la global)");
  }

  // Days, and the months' usable days.
  std::map<std::pair<int, int>, int> utilizablesPorMes;
  // Each day spans the consecutive hours that share diaDe. It takes the reason of its first
  // missing hour; every missing hour got one in the interpolation pass.
  for (std::size_t i = 0; i < horas.size();) {
    const std::int64_t dia = diaDe(horas[i].Inicio);
    DiaDeSerie d;
    const FechaCivil f = FechaDeDia(dia);
    d.Anio = f.Anio;
    d.Mes = f.Mes;
    d.Dia = f.Dia;
    d.PrimeraHora = i;
    for (; i < horas.size() && diaDe(horas[i].Inicio) == dia; ++i) {
      ++d.NumeroDeHoras;
      if (horas[i].Origen == OrigenDeHora::Interpolada) ++d.HorasInterpoladas;
      if (Falta(horas[i]) && d.Utilizable) {
        d.Utilizable = false;
        d.Motivo = motivoDeHora[i];
      }
    }
    // operator[] creates a zero count, so a month whose days are all left out still reaches the
    // check below.
    int& utilizables = utilizablesPorMes[{d.Anio, d.Mes}];
    if (d.Utilizable) {
      ++utilizables;
    } else {
      serie.Avisos.push_back("se deja fuera el día " + TextoFecha(f) + ": " + d.Motivo);
    }
    serie.Dias.push_back(d);
  }
  for (const auto& [mes, utilizables] : utilizablesPorMes) {
    // Every month present is checked, partial edge months included: a seven-day series fails with
    // the default of ten.
    if (utilizables < opciones.DiasMinimosPorMes) {
      throw ErrorAlbor("el mes " + std::to_string(mes.first) + "-" + DosCifras(mes.second) +
                       " tiene " + std::to_string(utilizables) +
                       " días utilizables; se necesitan al menos " +
                       std::to_string(opciones.DiasMinimosPorMes));
    }
  }
  return serie;
}

}  // namespace albor
