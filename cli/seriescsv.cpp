#include "cli/seriescsv.h"

#include <string>
#include <system_error>

#include "numeric/carpetas.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "study/archivosresultado.h"

namespace albor::cli {

namespace fs = std::filesystem;

void PrepararCarpetaDeSeries(const fs::path& carpeta) {
  const std::string que = "La carpeta de las series";
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  // Something already there is judged below, whatever it is.
  std::error_code hay;
  if (ec && !fs::exists(carpeta, hay)) {
    throw ErrorAlbor(que + " '" + carpeta.string() +
                         "' no se puede crear: " + TextoDeErrorDelSistema(ec.value()),
                     ClaseDeError::EntradaSalida);
  }
  VerificarCarpetaEscribible(carpeta, que);
  for (const char* nombre :
       {NombreSeriesAnual, NombreSeriesMensual, NombreSeriesSemana, NombreSeriesDiario}) {
    VerificarArchivoEscribible(carpeta / nombre, "El archivo de series");
  }
}

void EscribirSeriesCsv(const TSeriesEstudio& s, const fs::path& carpeta) {
  PrepararCarpetaDeSeries(carpeta);

  std::string anual = "año,déficit [días],exceso [días]\n";
  for (std::size_t k = 0; k < s.DeficitsAnuales.size(); ++k) {
    anual += std::to_string(k + 1) + ',' + FormatoCorto(s.DeficitsAnuales[k]) + ',' +
             FormatoCorto(s.ExcesosAnuales.at(k)) + '\n';
  }

  // Each month's energy per year: the average over the years of that month.
  std::string mensual =
      "mes,carga [kWh/mes],producida FV [kWh/mes],servida por la batería [kWh/mes],"
      "no servida [kWh/mes],desperdiciada [kWh/mes],irradiación horizontal [kWh/m²/día],"
      "irradiación en el plano [kWh/m²/día]\n";
  for (std::size_t mes = 0; mes < s.BalanceMensual.size(); ++mes) {
    const TBalanceMes& b = s.BalanceMensual[mes];
    mensual += std::to_string(mes + 1) + ',' + FormatoCorto(b.Carga) + ',' +
               FormatoCorto(b.ProducidaFV) + ',' + FormatoCorto(b.ServidaPorBateria) + ',' +
               FormatoCorto(b.NoServida) + ',' + FormatoCorto(b.Desperdiciada) + ',' +
               FormatoCorto(b.IrradiacionHorizontal) + ',' + FormatoCorto(b.IrradiacionEnPlano) +
               '\n';
  }

  std::string diario =
      "año,mes,día,irradiación horizontal [kWh/m²],irradiación en el plano [kWh/m²],KT\n";
  diario.reserve(diario.size() + s.Diario.size() * 48);
  for (const TDiaSolar& d : s.Diario) {
    diario += std::to_string(d.Anio) + ',' + std::to_string(d.Mes) + ',' + std::to_string(d.Dia) +
              ',' + FormatoCorto(d.Horizontal) + ',' + FormatoCorto(d.EnPlano) + ',' +
              FormatoCorto(d.KT) + '\n';
  }

  std::string semana = "hora,carga de la batería [Ah]\n";
  for (std::size_t h = 0; h < s.SemanaCarga.size(); ++h) {
    semana += std::to_string(h) + ',' + FormatoCorto(s.SemanaCarga[h]) + '\n';
  }

  // All four texts are made before any file is touched: a value that
  // cannot be written leaves the folder as it was.
  EscribirArchivoCompleto(carpeta / NombreSeriesAnual, anual);
  EscribirArchivoCompleto(carpeta / NombreSeriesMensual, mensual);
  EscribirArchivoCompleto(carpeta / NombreSeriesSemana, semana);
  EscribirArchivoCompleto(carpeta / NombreSeriesDiario, diario);
}

}  // namespace albor::cli
