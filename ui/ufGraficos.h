// "Gráficos": the charts of the last study, one tab each.
#pragma once

#include <QDialog>

#include "study/resultado.h"
#include "study/series.h"

class QTabWidget;

namespace albor {

class TfGraficos : public QDialog {
  Q_OBJECT

 public:
  // The charts are built from the record and series given; the window keeps
  // no reference to them.
  TfGraficos(const TResultadoEstudio& resultado, const TSeriesEstudio& series,
             QWidget* padre = nullptr);

  QTabWidget* Pestanias() const noexcept { return pestanias_; }

 private:
  QTabWidget* pestanias_;
};

}  // namespace albor
