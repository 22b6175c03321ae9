// "Informe": one PDF that hands a study to a client: the system studied, the
// results with the verdict, the load and the battery bank, and the charts.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

#include "components/aparatos.h"

#include "scenario/escenario.h"
#include "study/estudio.h"
#include "study/resultado.h"
#include "study/series.h"

namespace albor {

// Writes the report to `archivo`, replacing it only once the whole report is
// written; `nombreEscenario` is the scenario's file (empty: unsaved), of
// which the report shows the name only, never the folder.
// `sol` says which sun model and site data gave the figures (none: not
// known, and not told). Fails with the file's name and the reason when it
// cannot be written.
void EscribirInforme(const QString& archivo, const Escenario& escenario,
                     const QString& nombreEscenario, const TResultadoEstudio& resultado,
                     const TSeriesEstudio& series, const QDateTime& fecha,
                     const TOrigenDelSol* sol = nullptr);

// "Informe para el cliente": the study as the installer hands it to the
// client, in plain words. A cover with the client's and the place's names
// (the scenario's Cliente and Lugar) and the date; the system with the
// controller and the inverter sized (study/equipos.h); the load, as the
// appliance table `aparatos` when it is not empty, else the 24-hour curve;
// the results with the verdict and the days with a cut; the monthly
// balance; the assumptions and warnings. No file name or folder appears.
// Fails as EscribirInforme does.
void EscribirInformeParaCliente(const QString& archivo, const Escenario& escenario,
                                const std::vector<TAparato>& aparatos,
                                const TResultadoEstudio& resultado, const TSeriesEstudio& series,
                                const TOrigenDelSol* sol, const QDateTime& fecha);
// Its pages: cover, system, load, results with the balance, assumptions.
inline constexpr int PaginasDelInformeParaCliente = 5;

// The report's pages: the system and the results; the load and the battery
// bank; then the five charts of the study two to a page.
inline constexpr int PaginasDelInforme = 5;
// With prices, a page "Costos" after the battery bank: the life-cycle
// account in the currency of the settings and the cash flow by year.
inline constexpr int PaginasDelInformeConCostos = PaginasDelInforme + 1;

}  // namespace albor
