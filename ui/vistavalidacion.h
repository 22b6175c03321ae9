// The check of a site folder as the site dialogs show it: the table of the
// given or measured side against synthetic years of the folder's model, a
// cell per figure and month ("measured / synthetic"), and a chart of the
// monthly means of the daily global irradiation side by side.
#pragma once

#include <array>

#include <QWidget>

#include "solar/ajustesitio.h"

class QTableWidget;
class QChartView;

namespace albor {

class TVistaValidacion : public QWidget {
  Q_OBJECT

 public:
  explicit TVistaValidacion(QWidget* padre);

  // `diasPorMes`: the days of each month the first side has, January first;
  // a month without any shows no figure of that side. `lado` names that
  // side in the chart's legend ("Serie medida").
  void Mostrar(const ValidacionDeSitio& v, const std::array<int, 12>& diasPorMes,
               const QString& lado);

 private:
  QTableWidget* tablaValidacion;
  QChartView* graficoMensual;
};

}  // namespace albor
