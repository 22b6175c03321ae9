// Time of importing a measured hourly series into a site folder, step by
// step as albor-cli sitio does it: reading and checking the series, fitting
// the model, the validation's 100 synthetic years, writing the folder, and
// reading the folder back as a study does.
//
//   bench_sitio                 a generated one-year and twenty-year plain CSV
//   bench_sitio ARCHIVO...      those files as one series (as albor-cli sitio)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "solar/ajustesitio.h"
#include "solar/datossitio.h"
#include "solar/lectoresclima.h"
#include "solar/posicionsolar.h"

namespace {

using namespace albor;
namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point desde) {
  return std::chrono::duration<double>(Reloj::now() - desde).count();
}

// A plain CSV of `anios` years at 45° N, 8° E in UTC: each day's clearness
// index from a persistent random walk, each hour that index times the
// hour's extraterrestrial irradiance, a third of it diffuse.
fs::path SerieGenerada(const fs::path& carpeta, int anios) {
  const fs::path ruta = carpeta / ("serie-" + std::to_string(anios) + ".csv");
  std::ofstream f(ruta);
  f << "fecha,ghi,dhi\n";
  std::mt19937_64 azar(3);
  std::normal_distribution<double> normal;
  const std::int64_t inicio = 978307200;  // 2001-01-01 00:00 UTC
  const std::int64_t dias = static_cast<std::int64_t>(std::llround(anios * 365.2425));
  double x = 0.0;
  char linea[128];
  for (std::int64_t d = 0; d < dias; ++d) {
    x = 0.6 * x + 0.8 * normal(azar);
    const double kt = 0.15 + 0.6 * 0.5 * std::erfc(-x / std::sqrt(2.0));
    for (int h = 0; h < 24; ++h) {
      const std::int64_t t = inicio + d * SegundosPorDia + h * SegundosPorHora;
      const double g = kt * ExtraterrestreHorizontalMedia(t, SegundosPorHora, 45.0, 8.0);
      const std::time_t tt = static_cast<std::time_t>(t);
      std::tm utc{};
      gmtime_r(&tt, &utc);
      std::snprintf(linea, sizeof linea, "%04d-%02d-%02dT%02d:00Z,%.1f,%.1f\n", utc.tm_year + 1900,
                    utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, g, g / 3);
      f << linea;
    }
  }
  return ruta;
}

void Medir(const std::string& titulo, const std::vector<std::string>& archivos,
           const OpcionesDeLectura& opciones, const fs::path& carpeta) {
  const auto t0 = Reloj::now();
  const SerieMedida serie = LeerSerieMedida(archivos, opciones);
  const double lectura = Segundos(t0);
  auto t = Reloj::now();
  const DatosSitio datos = DatosDeSerie(serie);
  const double ajuste = Segundos(t);
  t = Reloj::now();
  const ValidacionDeSitio validacion = ValidarSitio(datos);
  const double validar = Segundos(t);
  t = Reloj::now();
  EscribirDatosSitio(datos, carpeta);
  const double escritura = Segundos(t);
  const double total = Segundos(t0);
  t = Reloj::now();
  const DatosSitio leidos = LeerDatosSitio(carpeta);
  const double relectura = Segundos(t);
  std::printf(
      "%s: %zu días; importación %.3f s (lectura %.3f, ajuste %.3f, validación %.3f, "
      "escritura %.3f); lectura de la carpeta %.3f s (%zu días); Phi %.3f, autocorrelación "
      "medida %.3f, sintética %.3f\n",
      titulo.c_str(), datos.Dias.size(), total, lectura, ajuste, validar, escritura, relectura,
      leidos.Dias.size(), datos.Autocorrelacion, validacion.Medida[12].Autocorrelacion,
      validacion.Sintetica[12].Autocorrelacion);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const fs::path carpeta = fs::temp_directory_path() / "albor-bench-sitio";
    fs::create_directories(carpeta);
    if (argc > 1) {
      Medir("archivos dados", std::vector<std::string>(argv + 1, argv + argc), {},
            carpeta / "sitio");
    } else {
      OpcionesDeLectura opciones;
      opciones.Latitud = 45.0;
      opciones.Longitud = 8.0;
      for (const int anios : {1, 20}) {
        const fs::path serie = SerieGenerada(carpeta, anios);
        Medir(std::to_string(anios) + (anios == 1 ? " año" : " años"), {serie.string()}, opciones,
              carpeta / ("sitio-" + std::to_string(anios)));
      }
    }
    fs::remove_all(carpeta);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_sitio: %s\n", e.what());
    return 1;
  }
  return 0;
}
