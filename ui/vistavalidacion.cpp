/*
 * Compares, month by month and for the year, the validation figures of a site's first side with
 * those of its synthetic years, as a table and a bar chart. The constructor builds both widgets
 * and stacks them, the table taking twice the chart's share of height. Mostrar fills them and can
 * be called repeatedly: each call puts new items in every cell, builds a new chart that replaces
 * the view's previous one, and finally shows the widget.
 */
#include "ui/vistavalidacion.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "ui/utilidades.h"

namespace albor {
namespace {

// Twelve months then "año" for the thirteenth row, the yearly figures; the table uses all
// thirteen, the chart only the first twelve.
const char* const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul",
                              "ago", "sep", "oct", "nov", "dic", "año"};

}  // namespace

TVistaValidacion::TVistaValidacion(QWidget* padre) : QWidget(padre) {
  setObjectName("vistaValidacion");
  // Thirteen rows to match kMeses and six columns to match the header labels set next.
  tablaValidacion = new QTableWidget(13, 6, this);
  tablaValidacion->setObjectName("tablaValidacion");
  tablaValidacion->setHorizontalHeaderLabels(
      {QStringLiteral("H [kWh/m²/día]"), QStringLiteral("Fracción difusa"),
       QStringLiteral("KT 10 %"), QStringLiteral("KT 50 %"), QStringLiteral("KT 90 %"),
       QStringLiteral("Autocorrelación")});
  QStringList meses;
  for (const char* m : kMeses) meses << QString::fromUtf8(m);
  tablaValidacion->setVerticalHeaderLabels(meses);
  tablaValidacion->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tablaValidacion->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  graficoMensual = new QChartView(this);
  graficoMensual->setObjectName("graficoMensual");
  graficoMensual->setRenderHint(QPainter::Antialiasing);
  graficoMensual->setMinimumHeight(Escalar(*this, 220));
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->addWidget(tablaValidacion, 2);
  columna->addWidget(graficoMensual, 1);
}

void TVistaValidacion::Mostrar(const ValidacionDeSitio& v, const std::array<int, 12>& diasPorMes,
                               const QString& lado) {
  tablaValidacion->setToolTip(QStringLiteral("Cada celda: %1 / %2 años sintéticos")
                                  .arg(lado.toLower())
                                  .arg(ValidacionDeSitio::AniosSinteticos));
  for (int m = 0; m < 13; ++m) {
    // The yearly row always shows its measured figure; a month where the first side has zero days
    // shows "—" in place of it, while the synthetic figure is still printed, e.g. "— / 5.12".
    const bool medido = m == 12 || diasPorMes[static_cast<std::size_t>(m)] > 0;
    // Each call makes a new item, and setItem hands it to the table in place of the cell's
    // previous item.
    const auto Celda = [medido](double medida, double sintetica, int decimales) {
      return new QTableWidgetItem(
          QStringLiteral("%1 / %2")
              .arg(medido ? QString::number(medida, 'f', decimales) : QStringLiteral("—"))
              .arg(sintetica, 0, 'f', decimales));
    };
    const CifrasDeValidacion& a = v.Medida[static_cast<std::size_t>(m)];
    const CifrasDeValidacion& b = v.Sintetica[static_cast<std::size_t>(m)];
    tablaValidacion->setItem(m, 0, Celda(a.HMedia, b.HMedia, 2));
    tablaValidacion->setItem(m, 1, Celda(a.FraccionDifusa, b.FraccionDifusa, 3));
    tablaValidacion->setItem(m, 2, Celda(a.KT10, b.KT10, 3));
    tablaValidacion->setItem(m, 3, Celda(a.KT50, b.KT50, 3));
    tablaValidacion->setItem(m, 4, Celda(a.KT90, b.KT90, 3));
    tablaValidacion->setItem(m, 5, Celda(a.Autocorrelacion, b.Autocorrelacion, 3));
  }

  // The monthly means side by side; a month the first side lacks shows no
  // bar of it.
  auto* medida = new QBarSet(lado);
  auto* sintetica =
      new QBarSet(QStringLiteral("%1 años sintéticos").arg(ValidacionDeSitio::AniosSinteticos));
  // Highest finite mean of either side; non-finite means are drawn as zero-height bars and do not
  // count here.
  double mayor = 0;
  QStringList meses;
  for (int m = 0; m < 12; ++m) {
    const double a = v.Medida[static_cast<std::size_t>(m)].HMedia;
    const double b = v.Sintetica[static_cast<std::size_t>(m)].HMedia;
    *medida << (std::isfinite(a) ? a : 0);
    *sintetica << (std::isfinite(b) ? b : 0);
    if (std::isfinite(a)) mayor = std::max(mayor, a);
    if (std::isfinite(b)) mayor = std::max(mayor, b);
    meses << QString::fromUtf8(kMeses[m]);
  }
  auto* barras = new QBarSeries;
  barras->append(medida);
  barras->append(sintetica);
  auto* grafico = new QChart;
  grafico->addSeries(barras);
  grafico->setTitle(QStringLiteral("Irradiación global horizontal media diaria"));
  auto* x = new QBarCategoryAxis;
  x->append(meses);
  grafico->addAxis(x, Qt::AlignBottom);
  barras->attachAxis(x);
  auto* y = new QValueAxis;
  y->setTitleText(QStringLiteral("kWh/m²/día"));
  // Ten percent headroom, e.g. a highest mean of 6.2 gives 0 to 6.82 before rounding to nice
  // ticks; with no positive mean the axis spans 0 to 1 so that its range is not empty.
  y->setRange(0, mayor > 0 ? mayor * 1.1 : 1);
  y->applyNiceNumbers();  // ticks at round values
  grafico->addAxis(y, Qt::AlignLeft);
  barras->attachAxis(y);
  // The view owns the new chart and lets go of the one it had, which is
  // ours to delete.
  const std::unique_ptr<QChart> anterior(graficoMensual->chart());
  graficoMensual->setChart(grafico);
  show();
}

}  // namespace albor
