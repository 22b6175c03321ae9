// The charts of a study, built once here for the charts window and the
// report alike, and the small chart of the load curve. Titles and axes in
// Spanish, units in brackets.
#pragma once

#include <QChart>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "economia/costos.h"
#include "scenario/escenario.h"
#include "study/resultado.h"
#include "study/series.h"

namespace albor {

struct TGraficoDelEstudio {
  QString Pestania;  // the tab's caption
  QString Nombre;    // object name of its view, and file name of its picture
  std::unique_ptr<QChart> Grafico;
};

// In the tabs' order: yearly deficit days (mean, 0.9 quantile and allowed
// days marked), yearly excess days, battery-life estimates, the monthly
// balance, the sample week.
std::vector<TGraficoDelEstudio> GraficosDelEstudio(const TResultadoEstudio& resultado,
                                                   const TSeriesEstudio& series);

// The load's 24 hours [W] as steps over the day.
std::unique_ptr<QChart> GraficoCurvaDeCarga(const TTablaR<0, 24>& curva);
// Redraws a chart made by GraficoCurvaDeCarga with another curve.
void ActualizarCurvaDeCarga(QChart& grafico, const TTablaR<0, 24>& curva);

// The cash flow of `costos` year by year (0 the start, N the salvage as a
// credit), as paid and as worth today, in `moneda`.
std::unique_ptr<QChart> GraficoFlujoDeCaja(const TCostos& costos, const QString& moneda);

// The chart laid out on `ancho` × `alto` pixels and drawn, without any
// window, into an image `escala` times as large, so that print gets sharp
// lines and text of a readable size.
QImage ImagenDelGrafico(QChart& grafico, int ancho, int alto, int escala = 1);

}  // namespace albor
