#include "ui/ufDialogo.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "ui/ayuda_enlace.h"
#include "ui/dialogos.h"

namespace albor {

TfDialogo::TfDialogo(Dialogos& dialogos, const QString& titulo, QWidget* padre)
    : QDialog(padre), dialogos_(dialogos) {
  setWindowTitle(titulo);
  setModal(true);
}

void TfDialogo::Aceptar() {
  cerradoConBoton = true;
  accept();
}

void TfDialogo::Cancelar() {
  cerradoConBoton = true;
  QDialog::reject();
}

void TfDialogo::reject() {
  if (cerradoConBoton) {
    QDialog::reject();
    return;
  }
  switch (dialogos_.Preguntar(this, QStringLiteral("Confirmación"),
                              QStringLiteral("¿Desea guardar los cambios?"))) {
    case TRespuesta::Si:
      accept();
      break;
    case TRespuesta::No:
      QDialog::reject();
      break;
    case TRespuesta::Cancelar:
      break;  // the dialog stays open
  }
}

TfDialogo::TBotones TfDialogo::CrearBotonesSueltos(const QString& textoCancelar,
                                                   const QString& temaDeAyuda) {
  auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar->setObjectName("Button1");
  aceptar->setDefault(true);
  auto* cancelar = new QPushButton(textoCancelar, this);
  cancelar->setObjectName("Button2");
  cancelar->setAutoDefault(false);
  connect(aceptar, &QPushButton::clicked, this, &TfDialogo::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, &TfDialogo::Cancelar);
  return {aceptar, cancelar, CrearBotonDeAyuda("Button3", temaDeAyuda, this)};
}

QHBoxLayout* TfDialogo::CrearBotones(const QString& textoCancelar, const QString& temaDeAyuda) {
  const TBotones botones = CrearBotonesSueltos(textoCancelar, temaDeAyuda);
  auto* fila = new QHBoxLayout;
  fila->addWidget(botones.ayuda);
  fila->addStretch(1);
  fila->addWidget(botones.aceptar);
  fila->addWidget(botones.cancelar);
  return fila;
}

QPushButton* CrearBotonDeAyuda(const QString& nombre, const QString& tema, QWidget* padre) {
  auto* boton = new QPushButton(QStringLiteral("?"), padre);
  boton->setObjectName(nombre);
  boton->setAutoDefault(false);
  boton->setFixedWidth(boton->sizeHint().height() + 4);
  QObject::connect(boton, &QPushButton::clicked, padre, [tema] { PedirAyuda(tema); });
  return boton;
}

}  // namespace albor
