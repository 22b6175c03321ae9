#include "ui/ufBaterias.h"

#include <utility>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "scenario/campos.h"

#include "ui/dialogos.h"
#include "ui/dibujos.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

QString Texto(double x, int decimales) { return TextoFijo(x, 6, decimales); }

}  // namespace

TfBaterias::TfBaterias(Dialogos& dialogos, QWidget* padre)
    : TfDialogo(dialogos, QStringLiteral("Descripción del banco de baterías."), padre) {
  setObjectName("TfBaterias");

  eCapacidad = Edicion("eCapacidad", this);
  eCoeficienteTermico = Edicion("eCoeficienteTermico", this);
  eTemperaturaNominal = Edicion("eTemperaturaNominal", this);
  eImaxDescarga = Edicion("eImaxDescarga", this);
  eImaxRecarga = Edicion("eImaxRecarga", this);
  eTension = Edicion("eTension", this);
  eProfundidadPermitida = Edicion("eProfundidadPermitida", this);
  eRendimientoCarga = Edicion("eRendimientoCarga", this);

  // The labels, units included, are the table of fields'.
  const std::pair<const char*, QLineEdit*> filas[] = {
      {"Capacidad", eCapacidad},
      {"CoeficienteTermico", eCoeficienteTermico},
      {"TemperaturaNominal", eTemperaturaNominal},
      {"ImaxDescarga", eImaxDescarga},
      {"ImaxRecarga", eImaxRecarga},
      {"Tension", eTension},
      {"ProfundidadPermitida", eProfundidadPermitida},
      {"RendimientoCarga", eRendimientoCarga},
  };
  auto* campos = new QGridLayout;
  int fila = 0;
  for (const auto& [campo, edicion] : filas) {
    auto* etiqueta = new QLabel(QString::fromStdString(RotuloDeCampo(campo)), this);
    etiqueta->setBuddy(edicion);
    NombrarCampo(*edicion, etiqueta->text());
    campos->addWidget(etiqueta, fila, 0);
    campos->addWidget(edicion, fila, 1);
    ++fila;
  }
  auto* nota = new QLabel(
      QStringLiteral("(este factor por la capacidad del banco da la capacidad usada)"), this);
  nota->setWordWrap(true);
  QFont pequena = nota->font();
  pequena.setItalic(true);
  nota->setFont(pequena);
  campos->addWidget(nota, 6, 2);  // beside the allowed depth
  campos->setColumnStretch(2, 1);
  campos->setColumnMinimumWidth(2, Escalar(*this, 170));

  eVidaUtil_profundidad1 = Edicion("eVidaUtil_profundidad1", this);
  eVidaUtil_ciclos1 = Edicion("eVidaUtil_ciclos1", this);
  eVidaUtil_Profundidad2 = Edicion("eVidaUtil_Profundidad2", this);
  eVidaUtil_Ciclos2 = Edicion("eVidaUtil_Ciclos2", this);
  for (const auto& [campo, edicion] : {std::pair{"VidaUtil_Profundidad1", eVidaUtil_profundidad1},
                                       {"VidaUtil_Ciclos1", eVidaUtil_ciclos1},
                                       {"VidaUtil_Profundidad2", eVidaUtil_Profundidad2},
                                       {"VidaUtil_Ciclos2", eVidaUtil_Ciclos2}}) {
    NombrarCampo(*edicion, QString::fromStdString(BuscarCampo(campo)->Titulo));
  }

  auto* curva =
      new QGroupBox(QStringLiteral("Curva de vida útil "), this);  // trailing blank intended
  curva->setObjectName("GroupBox1");
  auto* grilla = new QGridLayout(curva);
  grilla->addWidget(new QLabel(QStringLiteral("Profundidad de descarga"), curva), 0, 0,
                    Qt::AlignCenter);
  grilla->addWidget(new QLabel(QStringLiteral("Cantidad de ciclos"), curva), 0, 1, Qt::AlignCenter);
  grilla->addWidget(eVidaUtil_profundidad1, 1, 0, Qt::AlignCenter);
  grilla->addWidget(eVidaUtil_ciclos1, 1, 1, Qt::AlignCenter);
  grilla->addWidget(eVidaUtil_Profundidad2, 2, 0, Qt::AlignCenter);
  grilla->addWidget(eVidaUtil_Ciclos2, 2, 1, Qt::AlignCenter);
  grilla->setColumnStretch(0, 1);
  grilla->setColumnStretch(1, 1);
  grilla->setColumnMinimumWidth(0, Escalar(*this, 150));
  grilla->setColumnMinimumWidth(1, Escalar(*this, 150));

  auto* Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(DibujoBateria(Escalar(*this, 144), Escalar(*this, 129)));

  auto* abajo = new QHBoxLayout;
  abajo->addWidget(curva);
  abajo->addStretch(1);
  abajo->addWidget(Image1, 0, Qt::AlignBottom);

  auto* columna = new QVBoxLayout(this);
  columna->addLayout(campos);
  columna->addSpacing(Escalar(*this, 10));
  columna->addLayout(abajo);
  columna->addSpacing(Escalar(*this, 8));
  columna->addLayout(CrearBotones(QStringLiteral("Salir"), QStringLiteral("baterias")));
  columna->setSizeConstraint(QLayout::SetFixedSize);
}

void TfBaterias::MostrarValores(const Escenario& e) {
  eCapacidad->setText(Texto(e.Capacidad, 1));
  eCoeficienteTermico->setText(Texto(e.CoeficienteTermico, 5));
  eTemperaturaNominal->setText(Texto(e.TemperaturaNominal, 1));
  eImaxDescarga->setText(Texto(e.ImaxDescarga, 1));
  eImaxRecarga->setText(Texto(e.ImaxRecarga, 1));
  eTension->setText(Texto(e.Tension, 1));
  eProfundidadPermitida->setText(Texto(e.ProfundidadPermitida, 3));
  eRendimientoCarga->setText(Texto(e.RendimientoCarga, 3));
  eVidaUtil_profundidad1->setText(Texto(e.VidaUtil_Profundidad1, 3));
  eVidaUtil_ciclos1->setText(Texto(e.VidaUtil_Ciclos1, 0));
  eVidaUtil_Profundidad2->setText(Texto(e.VidaUtil_Profundidad2, 3));
  eVidaUtil_Ciclos2->setText(Texto(e.VidaUtil_Ciclos2, 0));
}

void TfBaterias::Volcar(Escenario& e) const {
  e.Capacidad = LeerRealDe(*eCapacidad);
  e.CoeficienteTermico = LeerRealDe(*eCoeficienteTermico);
  e.TemperaturaNominal = LeerRealDe(*eTemperaturaNominal);
  e.ImaxDescarga = LeerRealDe(*eImaxDescarga);
  e.ImaxRecarga = LeerRealDe(*eImaxRecarga);
  e.Tension = LeerRealDe(*eTension);
  e.ProfundidadPermitida = LeerRealDe(*eProfundidadPermitida);
  e.RendimientoCarga = LeerRealDe(*eRendimientoCarga);
  e.VidaUtil_Profundidad1 = LeerRealDe(*eVidaUtil_profundidad1);
  e.VidaUtil_Ciclos1 = LeerRealDe(*eVidaUtil_ciclos1);
  e.VidaUtil_Profundidad2 = LeerRealDe(*eVidaUtil_Profundidad2);
  e.VidaUtil_Ciclos2 = LeerRealDe(*eVidaUtil_Ciclos2);

  // The points stay paired and sorted by depth.
  if (e.VidaUtil_Profundidad1 > e.VidaUtil_Profundidad2) {
    std::swap(e.VidaUtil_Profundidad1, e.VidaUtil_Profundidad2);
    std::swap(e.VidaUtil_Ciclos1, e.VidaUtil_Ciclos2);
  }
}

void TfBaterias::LeerValores(Escenario& e) const {
  TfDialogo::LeerValores(e);
  // A warning only: the values stay stored as they are.
  if (e.VidaUtil_Ciclos2 >= e.VidaUtil_Ciclos1) {
    dialogos_.Avisar(parentWidget(), kTituloDeLaAplicacion,
                     QStringLiteral("Revise los datos. A mayor profunidad de descarga la batería "
                                    "debiera durar menos ciclos."));
  }
}

}  // namespace albor
