/*
 * Runs the results row of three buttons (charts, report, client report), which stay disabled until
 * a scenario copy, a result record and the series are all held. RecordarResultado and
 * RecordarSeries fill those optionals and Olvidar empties three of them. Each of these calls
 * Habilitar to recompute the buttons' state. The slots check the optionals again, ask for a file
 * name through Dialogos and write the PDF, showing an ErrorAlbor's message in a dialog instead of
 * letting it escape.
 */
#include "ui/accionesresultados.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>

#include "numeric/errores.h"
#include "presentacion/informecliente.h"
#include "ui/dialogos.h"
#include "ui/informe.h"
#include "ui/ufCliente.h"
#include "ui/ufGraficos.h"

namespace albor {

TAccionesDeResultados::TAccionesDeResultados(Dialogos& dialogos, QWidget* padre)
    : QWidget(padre), dialogos_(dialogos) {
  setObjectName(QStringLiteral("accionesResultados"));
  btGraficos = new QPushButton(QStringLiteral("Gráficos"), this);
  btGraficos->setObjectName(QStringLiteral("btGraficos"));
  btInforme = new QPushButton(QStringLiteral("Informe…"), this);
  btInforme->setObjectName(QStringLiteral("btInforme"));
  btInformeCliente = new QPushButton(QStringLiteral("Informe para el cliente…"), this);
  btInformeCliente->setObjectName(QStringLiteral("btInformeCliente"));
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->addWidget(btGraficos);
  fila->addWidget(btInforme);
  fila->addWidget(btInformeCliente);
  fila->addStretch(1);
  connect(btGraficos, &QPushButton::clicked, this, &TAccionesDeResultados::AbrirGraficos);
  connect(btInforme, &QPushButton::clicked, this, &TAccionesDeResultados::GuardarInforme);
  connect(btInformeCliente, &QPushButton::clicked, this,
          &TAccionesDeResultados::GuardarInformeParaCliente);
  // With every optional still empty, this leaves all three buttons disabled from the start.
  Habilitar();
}

void TAccionesDeResultados::RecordarResultado(const Escenario& escenario,
                                              const QString& nombreArchivo,
                                              const TResultadoEstudio& resultado,
                                              const std::optional<TOrigenDelSol>& sol) {
  escenario_ = escenario;
  sol_ = sol;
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
  // All three are needed. A result without its series, or series without a result, keeps every
  // button off.
  const bool hay = escenario_ && resultado_ && series_;
  btGraficos->setEnabled(hay);
  btInforme->setEnabled(hay);
  btInformeCliente->setEnabled(hay);
}

void TAccionesDeResultados::AbrirGraficos() {
  // As a public slot it can be called directly, not only through its button, so the data is
  // checked again here.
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
    // The time stamp is taken when writing. sol_ goes in as a pointer, or as nullptr when the
    // sun's origin is unknown.
    EscribirInforme(*archivo, *escenario_, nombreArchivo_, *resultado_, *series_,
                    QDateTime::currentDateTime(), sol_ ? &*sol_ : nullptr);
  } catch (const ErrorAlbor& e) {
    // Only ErrorAlbor is caught. Its text is shown, and the stored data is left as it was.
    dialogos_.MostrarError(this, QString::fromUtf8(e.what()));
  }
}

void TAccionesDeResultados::GuardarInformeParaCliente() {
  if (!escenario_ || !resultado_ || !series_) return;
  TfCliente datos(this);
  // The dialog starts from the names stored in the scenario that was run.
  datos.MostrarValores(QString::fromStdString(escenario_->Cliente),
                       QString::fromStdString(escenario_->Lugar));
  if (datos.exec() != QDialog::Accepted) return;
  const std::string cliente = datos.Cliente().toStdString();
  const std::string lugar = datos.Lugar().toStdString();
  // The edited names go into the stored copy, so the next client report starts from them. The
  // signal lets the window update its own scenario.
  if (cliente != escenario_->Cliente || lugar != escenario_->Lugar) {
    escenario_->Cliente = cliente;
    escenario_->Lugar = lugar;
    emit DatosDelClienteCambiados(datos.Cliente(), datos.Lugar());
  }
  // A single time stamp serves both the proposed file name and the report, so their dates always
  // agree.
  const QDateTime ahora = QDateTime::currentDateTime();
  const QDate hoy = ahora.date();
  const QString propuesto = QString::fromStdString(
      NombreDelInformeParaCliente(cliente, hoy.year(), hoy.month(), hoy.day()));
  const std::optional<QString> archivo =
      ElegirArchivoParaGuardar(dialogos_, this, TUsoDeArchivo::GuardarInforme,
                               QStringLiteral("Informe PDF (*.pdf)"), propuesto);
  if (!archivo) return;
  try {
    // escenario_ already holds any names edited above.
    EscribirInformeParaCliente(*archivo, *escenario_, escenario_->Aparatos, *resultado_, *series_,
                               sol_ ? &*sol_ : nullptr, ahora);
  } catch (const ErrorAlbor& e) {
    dialogos_.MostrarError(this, QString::fromUtf8(e.what()));
  }
}

}  // namespace albor
