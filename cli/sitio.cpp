#include "cli/sitio.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "numeric/errores.h"
#include "solar/ajustesitio.h"
#include "solar/carpetasitio.h"
#include "solar/datossitio.h"
#include "solar/sitiomensual.h"
#include "study/archivosresultado.h"

namespace albor::cli {

namespace {

std::string Formato(const char* formato, double v) {
  char texto[64];
  std::snprintf(texto, sizeof texto, formato, v);
  return texto;
}

// The option's value, or the usage error that it is missing.
const std::string& Valor(const std::vector<std::string>& argumentos, std::size_t& i,
                         const char* falta) {
  if (++i == argumentos.size()) throw ErrorAlbor(argumentos[i - 1] + " necesita " + falta);
  return argumentos[i];
}

std::string TextoDeZona(double zona) {
  const long minutos = std::lround(std::abs(zona) * 60.0);
  char texto[32];
  if (minutos % 60 == 0) {
    std::snprintf(texto, sizeof texto, "UTC%c%ld", zona < 0 ? '-' : '+', minutos / 60);
  } else {
    std::snprintf(texto, sizeof texto, "UTC%c%ld:%02ld", zona < 0 ? '-' : '+', minutos / 60,
                  minutos % 60);
  }
  return texto;
}

// The validation as a table for the terminal, one line a month and one for
// the year; each cell "measured / synthetic".
std::string TablaDeValidacion(const ValidacionDeSitio& v) {
  std::string t =
      "mes   H [kWh/m²/día]  fracción difusa   KT 10 %        KT 50 %        KT 90 %      "
      "  autocorrelación\n"
      "      medida/sint.    medida/sint.      medida/sint.   medida/sint.   medida/sint. "
      "  medida/sint.\n";
  const char* meses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul",
                         "ago", "sep", "oct", "nov", "dic", "año"};
  for (std::size_t m = 0; m < 13; ++m) {
    const CifrasDeValidacion& a = v.Medida[m];
    const CifrasDeValidacion& b = v.Sintetica[m];
    // Every name shows three characters; "año" has four bytes, so "%-5s"
    // would pad it one short.
    char linea[200];
    std::snprintf(linea, sizeof linea,
                  "%s   %5.2f / %5.2f   %5.3f / %5.3f     %5.3f / %5.3f  %5.3f / %5.3f  %5.3f / "
                  "%5.3f  %6.3f / %6.3f\n",
                  meses[m], a.HMedia, b.HMedia, a.FraccionDifusa, b.FraccionDifusa, a.KT10, b.KT10,
                  a.KT50, b.KT50, a.KT90, b.KT90, a.Autocorrelacion, b.Autocorrelacion);
    t += linea;
  }
  return t;
}

}  // namespace

std::string TextoDeCoordenadas(double latitud, double longitud) {
  return Formato("%.4f", std::abs(latitud)) + "° " + (latitud < 0 ? "sur" : "norte") + ", " +
         Formato("%.4f", std::abs(longitud)) + "° " + (longitud < 0 ? "oeste" : "este");
}

bool LeerOpcionDeSitio(const std::vector<std::string>& argumentos, std::size_t& i,
                       TOrdenSitio& orden) {
  const std::string& a = argumentos[i];
  if (a == "--salida") {
    orden.salida = Valor(argumentos, i, "una carpeta");
  } else if (a == "--formato") {
    orden.lectura.Formato = FormatoClimaDeTexto(Valor(argumentos, i, "un formato"));
  } else if (a == "--nombre") {
    orden.lectura.Nombre = Valor(argumentos, i, "un texto");
  } else if (a == "--latitud") {
    orden.lectura.Latitud =
        CoordenadaDeTexto(Valor(argumentos, i, "una latitud"), EjeDeCoordenada::Latitud);
  } else if (a == "--longitud") {
    orden.lectura.Longitud =
        CoordenadaDeTexto(Valor(argumentos, i, "una longitud"), EjeDeCoordenada::Longitud);
  } else if (a == "--zona-horaria") {
    const std::string& texto = Valor(argumentos, i, "horas respecto de UTC");
    double horas = 0.0;
    const char* inicio = texto.data() + (!texto.empty() && texto[0] == '+' ? 1 : 0);
    const auto [fin, ec] = std::from_chars(inicio, texto.data() + texto.size(), horas);
    if (texto.empty() || ec != std::errc() || fin != texto.data() + texto.size() ||
        !std::isfinite(horas)) {
      throw ErrorAlbor("--zona-horaria necesita horas respecto de UTC, no '" + texto + "'");
    }
    orden.lectura.ZonaHoraria = horas;
  } else if (a == "--mensual") {
    orden.mensual = ValoresMensualesDeTexto(Valor(argumentos, i, "doce valores mensuales"), a);
  } else if (a == "--temperatura") {
    orden.temperaturas =
        ValoresMensualesDeTexto(Valor(argumentos, i, "doce temperaturas mensuales"), a);
  } else if (a == "--marca") {
    orden.lectura.Marca = MarcaHorariaDeTexto(Valor(argumentos, i, "inicio, centro o fin"));
  } else if (!a.empty() && a[0] == '-') {
    return false;
  } else {
    orden.archivos.push_back(a);
  }
  return true;
}

std::optional<std::string> FaltaEnOrdenSitio(const TOrdenSitio& orden) {
  if (orden.mensual) {
    if (!orden.archivos.empty()) return "sitio --mensual no lee archivos de datos meteorológicos";
    if (!orden.lectura.Latitud || !orden.lectura.Longitud) {
      return "sitio --mensual necesita --latitud y --longitud";
    }
  } else if (orden.temperaturas) {
    return "--temperatura sólo vale con --mensual";
  }
  if (orden.archivos.empty() && !orden.mensual) {
    return "sitio necesita al menos un archivo de datos meteorológicos";
  }
  if (!orden.salida) return "sitio necesita --salida CARPETA";
  return std::nullopt;
}

namespace {

// The site of twelve monthly means: built, written and checked like an
// imported one.
void ArmarSitioMensual(const TOrdenSitio& orden) {
  const double latitud = *orden.lectura.Latitud;
  const double longitud = *orden.lectura.Longitud;
  const DatosSitio datos = DatosDeValoresMensuales(
      *orden.mensual, latitud, longitud, orden.temperaturas,
      orden.lectura.Nombre.empty() ? TextoDeCoordenadas(latitud, longitud) : orden.lectura.Nombre);
  std::cout << "Sitio: " << datos.Nombre << "\n  " << TextoDeCoordenadas(latitud, longitud)
            << "\n  hora estándar local: " << TextoDeZona(datos.ZonaHoraria)
            << " (de la longitud)\nOrigen: valores mensuales\n"
            << "Autocorrelación del estado gaussiano (Phi): "
            << Formato("%.3f", datos.Autocorrelacion) << "\n"
            << std::flush;
  const ValidacionDeSitio validacion = ValidarSitioMensual(datos);
  EscribirDatosSitio(datos, *orden.salida);
  EscribirArchivoCompleto(*orden.salida / ArchivoDeValidacion, TextoValidacionCsv(validacion));
  std::cout << "\nLos valores dados (H; KT de la distribución del mes; la autocorrelación "
               "publicada) frente a "
            << ValidacionDeSitio::AniosSinteticos << " años sintéticos del modelo:\n"
            << TablaDeValidacion(validacion) << "\nCarpeta del sitio: " << orden.salida->string()
            << " (" << ArchivoDelSitio << ", " << ArchivoDeDias << ", " << ArchivoDeValidacion
            << ")\n";
}

}  // namespace

int ImportarSitio(const TOrdenSitio& orden) {
  try {
    if (orden.mensual) {
      ArmarSitioMensual(orden);
      return 0;
    }
    const SerieMedida serie = LeerSerieMedida(orden.archivos, orden.lectura);
    const DatosSitio datos = DatosDeSerie(serie);
    std::string t = "Sitio: " + datos.Nombre + "\n";
    t += "  " + TextoDeCoordenadas(datos.Latitud, datos.Longitud);
    if (std::isfinite(datos.Elevacion))
      t += ", elevación " + Formato("%.0f", datos.Elevacion) + " m";
    t += "\n  hora estándar local: " + TextoDeZona(datos.ZonaHoraria) +
         (std::isfinite(serie.Sitio.ZonaHoraria) ? "" : " (de la longitud; el archivo no la da)") +
         "\n";
    t += "Archivos:\n";
    for (const ArchivoDeSerie& a : datos.Archivos)
      t += "  " + a.Nombre + "  sha256 " + a.Sha256 + "\n";
    t += "Años:";
    for (const int anio : datos.Anios) {
      t += ' ';
      t += std::to_string(anio);
    }
    t += datos.AnioTipico ? " (año típico)\n" : "\n";
    t += "Días utilizables: " + std::to_string(datos.Dias.size()) +
         "; dejados fuera: " + std::to_string(datos.DiasDescartados.size()) + "\n";
    for (const std::string& aviso : serie.Avisos) t += "Aviso: " + aviso + "\n";
    t += "Autocorrelación del estado gaussiano (Phi): " + Formato("%.3f", datos.Autocorrelacion) +
         "\n";
    std::cout << t << std::flush;

    const ValidacionDeSitio validacion = ValidarSitio(datos);
    EscribirDatosSitio(datos, *orden.salida);
    EscribirArchivoCompleto(*orden.salida / ArchivoDeValidacion, TextoValidacionCsv(validacion));
    std::cout << "\nLa serie medida frente a " << ValidacionDeSitio::AniosSinteticos
              << " años sintéticos del modelo ajustado:\n"
              << TablaDeValidacion(validacion) << "\nCarpeta del sitio: " << orden.salida->string()
              << " (" << ArchivoDelSitio << ", " << ArchivoDeDias << ", " << ArchivoDeValidacion
              << ")\n";
  } catch (const ErrorAlbor& e) {
    std::cerr << "albor-cli: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace albor::cli
