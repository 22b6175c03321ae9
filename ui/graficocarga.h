// The load dialog's small chart of the 24-hour load curve.
#pragma once

#include <QChartView>
#include <QString>
#include <array>

#include "scenario/escenario.h"

namespace albor {

class TGraficoCurvaDeCarga : public QChartView {
  Q_OBJECT

 public:
  explicit TGraficoCurvaDeCarga(QWidget* padre = nullptr);

  // Redraws the curve [W]; hours 0..23.
  void Mostrar(const TTablaR<0, 24>& curva);
  // The same from the texts of the 24 cells as they are being edited: a
  // cell that is not a number yet draws as 0 (the dialog's checks refuse it
  // on accepting).
  void MostrarTextos(const std::array<QString, 24>& textos);
};

}  // namespace albor
