#include "ui/graficocarga.h"

#include <QChart>
#include <cmath>

#include "ui/graficos.h"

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
    bool numero = false;
    const double valor = textos[static_cast<std::size_t>(h)].trimmed().toDouble(&numero);
    curva[h] = numero && std::isfinite(valor) ? valor : 0.0;
  }
  Mostrar(curva);
}

}  // namespace albor
