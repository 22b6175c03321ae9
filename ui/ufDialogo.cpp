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

QHBoxLayout* TfDialogo::CrearBotones(const QString& textoCancelar, const QString& temaDeAyuda) {
  auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar->setObjectName("Button1");
  aceptar->setDefault(true);
  auto* cancelar = new QPushButton(textoCancelar, this);
  cancelar->setObjectName("Button2");
  cancelar->setAutoDefault(false);
  connect(aceptar, &QPushButton::clicked, this, &TfDialogo::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, &TfDialogo::Cancelar);

  auto* fila = new QHBoxLayout;
  fila->addWidget(CrearBotonDeAyuda("Button3", temaDeAyuda, this));
  fila->addStretch(1);
  fila->addWidget(aceptar);
  fila->addWidget(cancelar);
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
