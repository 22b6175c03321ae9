#include "cli/seriescsv.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "numeric/errores.h"

namespace albor::cli {

namespace {

namespace fs = std::filesystem;

// The shortest text that reads back as the same double, never in the
// locale's decimal mark.
std::string Numero(double x) {
  char texto[32];
  const auto [fin, ec] = std::to_chars(texto, texto + sizeof texto, x);
  if (ec != std::errc())
    throw ErrorAlbor("Series CSV: número no representable", ClaseDeError::Conversion);
  return std::string(texto, fin);
}

void Escribir(const fs::path& archivo, const std::string& contenido) {
  std::ofstream f(archivo, std::ios::binary | std::ios::trunc);
  if (f) f << contenido;
  if (f) f.close();
  if (!f) {
    throw ErrorAlbor("No se puede escribir " + archivo.string() + ": " + std::strerror(errno),
                     ClaseDeError::EntradaSalida);
  }
}

}  // namespace

void EscribirSeriesCsv(const TSeriesEstudio& s, const fs::path& carpeta) {
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  if (ec) {
    throw ErrorAlbor("No se puede crear la carpeta " + carpeta.string() + ": " + ec.message(),
                     ClaseDeError::EntradaSalida);
  }

  std::string anual = "año,déficit [días],exceso [días]\n";
  for (std::size_t k = 0; k < s.DeficitsAnuales.size(); ++k) {
    anual += std::to_string(k + 1) + ',' + Numero(s.DeficitsAnuales[k]) + ',' +
             Numero(s.ExcesosAnuales.at(k)) + '\n';
  }
  Escribir(carpeta / "anual.csv", anual);

  std::string mensual =
      "mes,carga [kWh/año],producida FV [kWh/año],servida por la batería [kWh/año],"
      "no servida [kWh/año],desperdiciada [kWh/año]\n";
  for (std::size_t mes = 0; mes < s.BalanceMensual.size(); ++mes) {
    const TBalanceMes& b = s.BalanceMensual[mes];
    mensual += std::to_string(mes + 1) + ',' + Numero(b.Carga) + ',' + Numero(b.ProducidaFV) + ',' +
               Numero(b.ServidaPorBateria) + ',' + Numero(b.NoServida) + ',' +
               Numero(b.Desperdiciada) + '\n';
  }
  Escribir(carpeta / "mensual.csv", mensual);

  std::string semana = "hora,carga de la batería [Ah]\n";
  for (std::size_t h = 0; h < s.SemanaCarga.size(); ++h) {
    semana += std::to_string(h) + ',' + Numero(s.SemanaCarga[h]) + '\n';
  }
  Escribir(carpeta / "semana.csv", semana);
}

}  // namespace albor::cli
