// "Informe": one PDF that hands a study to a client: the system studied, the
// results with the verdict, the load and the battery bank, and the charts.
#pragma once

#include <QDateTime>
#include <QString>

#include "scenario/escenario.h"
#include "study/resultado.h"
#include "study/series.h"

namespace albor {

// Writes the report to `archivo`, replacing it only once the whole report is
// written; `nombreEscenario` is the scenario's file (empty: unsaved), of
// which the report shows the name only, never the folder.
// Fails with the file's name and the reason when it cannot be written.
void EscribirInforme(const QString& archivo, const Escenario& escenario,
                     const QString& nombreEscenario, const TResultadoEstudio& resultado,
                     const TSeriesEstudio& series, const QDateTime& fecha);

// The report's pages: the system and the results; the load and the battery
// bank; then the five charts of the study two to a page.
inline constexpr int PaginasDelInforme = 5;
// With prices, a page "Costos" after the battery bank: the life-cycle
// account in the currency of the settings and the cash flow by year.
inline constexpr int PaginasDelInformeConCostos = PaginasDelInforme + 1;

}  // namespace albor
