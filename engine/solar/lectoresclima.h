// Readers of measured hourly weather series from outside files: EPW, TMY3,
// PVGIS (typical year and hourly series, CSV and JSON), NSRDB/SAM (PSM3) and
// a plain CSV of our own, each with the time convention its documentation
// gives (docs/sitio.md). Each reader turns one file into records keyed by
// the UTC start of their hour; ArmarSerie (seriemedida.h) joins the files of
// one site and checks them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solar/seriemedida.h"

namespace albor {

enum class FormatoClima { Auto, Epw, Tmy3, PvgisCsv, PvgisJson, Nsrdb, Csv };

// "auto", "epw", "tmy3", "pvgis-csv", "pvgis-json", "nsrdb", "csv"; any other
// text is refused, naming the known ones.
FormatoClima FormatoClimaDeTexto(const std::string& texto);
const char* TextoDeFormatoClima(FormatoClima formato);

// Where in its hour the stamp of a plain CSV lies.
enum class MarcaHoraria { Inicio, Centro, Fin };
// "inicio", "centro", "fin".
MarcaHoraria MarcaHorariaDeTexto(const std::string& texto);

struct OpcionesDeLectura : OpcionesDeSerie {
  FormatoClima Formato = FormatoClima::Auto;
  MarcaHoraria Marca = MarcaHoraria::Inicio;
};

// The format the content shows, or none.
std::optional<FormatoClima> ReconocerFormatoClima(std::string_view texto);

// One file's records, by the options' format (auto: recognised from the
// content). `nombre` names the file in messages.
LecturaDeArchivo LeerArchivoClima(std::string_view texto, const std::string& nombre,
                                  const OpcionesDeLectura& opciones);

// The checked series of one or more files of one site.
SerieMedida LeerSerieMedida(const std::vector<std::string>& rutas,
                            const OpcionesDeLectura& opciones);

}  // namespace albor
