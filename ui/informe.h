// "Informe": one PDF that hands a study to a client: the scenario's inputs,
// the results with the verdict, and the charts.
#pragma once

#include <QDateTime>
#include <QString>

#include "scenario/escenario.h"
#include "study/resultado.h"
#include "study/series.h"

namespace albor {

// Writes the report to `archivo`, replacing it only once the whole report is
// written; `nombreEscenario` names the scenario's file (empty: unsaved).
// Fails with the file's name and the reason when it cannot be written.
void EscribirInforme(const QString& archivo, const Escenario& escenario,
                     const QString& nombreEscenario, const TResultadoEstudio& resultado,
                     const TSeriesEstudio& series, const QDateTime& fecha);

// The report's pages: the inputs and results, then the five charts two to a
// page.
inline constexpr int PaginasDelInforme = 4;

}  // namespace albor
