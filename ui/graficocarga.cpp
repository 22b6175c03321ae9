#include "ui/graficocarga.h"

#include <QChart>

#include "ui/graficos.h"
#include "ui/utilidades.h"

namespace albor {

// Built on its chart: a view made without one makes a default chart, which
// replacing it later would release, not delete.
TGraficoCurvaDeCarga::TGraficoCurvaDeCarga(QWidget* padre)
    : QChartView(GraficoCurvaDeCarga(TTablaR<0, 24>{}).release(), padre) {  // the view owns it
  setObjectName(QStringLiteral("grCurvaDeCarga"));
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(360, 240);
}

void TGraficoCurvaDeCarga::Mostrar(const TTablaR<0, 24>& curva) {
  ActualizarCurvaDeCarga(*chart(), curva);
}

void TGraficoCurvaDeCarga::MostrarTextos(const std::array<QString, 24>& textos) {
  TTablaR<0, 24> curva{};
  for (int h = 0; h < 24; ++h) {
    // Read as the dialog reads the cells: "." or "," as decimal separator.
    try {
      curva[h] = LeerReal(textos[static_cast<std::size_t>(h)]);
    } catch (const ErrorAlbor&) {
      curva[h] = 0.0;
    }
  }
  Mostrar(curva);
}

}  // namespace albor
