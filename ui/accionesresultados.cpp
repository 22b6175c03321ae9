#include "ui/accionesresultados.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>

#include "numeric/errores.h"
#include "ui/dialogos.h"
#include "ui/informe.h"
#include "ui/ufGraficos.h"

namespace albor {

TAccionesDeResultados::TAccionesDeResultados(Dialogos& dialogos, QWidget* padre)
    : QWidget(padre), dialogos_(dialogos) {
  setObjectName(QStringLiteral("accionesResultados"));
  btGraficos = new QPushButton(QStringLiteral("Gráficos"), this);
  btGraficos->setObjectName(QStringLiteral("btGraficos"));
  btInforme = new QPushButton(QStringLiteral("Informe…"), this);
  btInforme->setObjectName(QStringLiteral("btInforme"));
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->addWidget(btGraficos);
  fila->addWidget(btInforme);
  fila->addStretch(1);
  connect(btGraficos, &QPushButton::clicked, this, &TAccionesDeResultados::AbrirGraficos);
  connect(btInforme, &QPushButton::clicked, this, &TAccionesDeResultados::GuardarInforme);
  Habilitar();
}

void TAccionesDeResultados::RecordarResultado(const Escenario& escenario,
                                              const QString& nombreArchivo,
                                              const TResultadoEstudio& resultado) {
  escenario_ = escenario;
  nombreArchivo_ = nombreArchivo;
  resultado_ = resultado;
  Habilitar();
}

void TAccionesDeResultados::RecordarSeries(const TSeriesEstudio& series) {
  series_ = series;
  Habilitar();
}

void TAccionesDeResultados::Olvidar() {
  escenario_.reset();
  resultado_.reset();
  series_.reset();
  Habilitar();
}

void TAccionesDeResultados::Habilitar() {
  const bool hay = escenario_ && resultado_ && series_;
  btGraficos->setEnabled(hay);
  btInforme->setEnabled(hay);
}

void TAccionesDeResultados::AbrirGraficos() {
  if (!resultado_ || !series_) return;
  TfGraficos graficos(*resultado_, *series_, this);
  graficos.exec();
}

void TAccionesDeResultados::GuardarInforme() {
  if (!escenario_ || !resultado_ || !series_) return;
  const std::optional<QString> archivo = ElegirArchivoParaGuardar(
      dialogos_, this, TUsoDeArchivo::GuardarInforme, QStringLiteral("Informe PDF (*.pdf)"));
  if (!archivo) return;
  try {
    EscribirInforme(*archivo, *escenario_, nombreArchivo_, *resultado_, *series_,
                    QDateTime::currentDateTime());
  } catch (const ErrorAlbor& e) {
    dialogos_.MostrarError(this, QString::fromUtf8(e.what()));
  }
}

}  // namespace albor
