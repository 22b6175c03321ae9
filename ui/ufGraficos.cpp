/*
 * Builds a tabbed window: one antialiased chart view for each chart that GraficosDelEstudio makes
 * from the study's record and series, plus a single Cerrar button.
 */
#include "ui/ufGraficos.h"

#include <QChartView>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/graficos.h"

namespace albor {

TfGraficos::TfGraficos(const TResultadoEstudio& resultado, const TSeriesEstudio& series,
                       QWidget* padre)
    : QDialog(padre) {
  setObjectName(QStringLiteral("fGraficos"));
  setWindowTitle(QStringLiteral("Gráficos del estudio"));
  pestanias_ = new QTabWidget(this);
  pestanias_->setObjectName(QStringLiteral("tabGraficos"));
  for (TGraficoDelEstudio& g : GraficosDelEstudio(resultado, series)) {
    // The view owns its chart.
    auto* vista = new QChartView(g.Grafico.release(), pestanias_);
    // release hands the chart to the view; the TGraficoDelEstudio keeps no pointer to it.
    vista->setObjectName(g.Nombre);
    vista->setRenderHint(QPainter::Antialiasing);
    // Every tab is at least 720×460 pixels, so the dialog opens large enough for each chart.
    vista->setMinimumSize(720, 460);
    pestanias_->addTab(vista, g.Pestania);
  }
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
  botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
  // The Close button emits rejected, which closes the window through reject.
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(pestanias_);
  columna->addWidget(botones);
}

}  // namespace albor
