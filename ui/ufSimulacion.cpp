#include "ui/ufSimulacion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/utilidades.h"

namespace albor {

TfSimulacion::TfSimulacion(Dialogos& dialogos, QWidget* padre)
    : TfDialogo(dialogos, QStringLiteral("Parámetros generales de la simulación"), padre) {
  setObjectName("TfSimulacion");

  ePeriodosTotales = new QLineEdit(this);
  ePeriodosTotales->setObjectName("ePeriodosTotales");
  eDiasDeDeficitPermitidos = new QLineEdit(this);
  eDiasDeDeficitPermitidos->setObjectName("eDiasDeDeficitPermitidos");
  for (QLineEdit* edicion : {ePeriodosTotales, eDiasDeDeficitPermitidos}) {
    edicion->setAlignment(Qt::AlignRight);
    edicion->setFixedWidth(Escalar(*this, 70));
  }
  // Two blanks after "CEGH" on purpose.
  CBModeloCEGH = new QCheckBox(QStringLiteral("Usar Modelo CEGH  Solar?"), this);
  CBModeloCEGH->setObjectName("CBModeloCEGH");

  auto* Label1 = new QLabel(QStringLiteral("Cantidad de años a simular:"), this);
  Label1->setObjectName("Label1");
  auto* D = new QLabel(QStringLiteral("Días de déficit permitidos:"), this);
  D->setObjectName("D");

  auto* campos = new QGridLayout;
  campos->addWidget(Label1, 0, 0);
  campos->addWidget(ePeriodosTotales, 0, 1);
  campos->addWidget(D, 1, 0);
  campos->addWidget(eDiasDeDeficitPermitidos, 1, 1);
  campos->addWidget(CBModeloCEGH, 2, 0, 1, 2);
  campos->setVerticalSpacing(Escalar(*this, 12));
  campos->setHorizontalSpacing(Escalar(*this, 16));

  auto* columna = new QVBoxLayout(this);
  columna->addLayout(campos);
  columna->addSpacing(Escalar(*this, 16));
  columna->addLayout(
      CrearBotones(QStringLiteral("Cancelar"), QStringLiteral("parametrosgenerales")));
  columna->setSizeConstraint(QLayout::SetFixedSize);
}

void TfSimulacion::MostrarValores(const Escenario& e) {
  ePeriodosTotales->setText(QString::number(e.AniosASimular()));
  eDiasDeDeficitPermitidos->setText(QString::number(e.DiasDeDeficitPermitidos));
  CBModeloCEGH->setChecked(e.UsarModeloCEGH);
  cerradoConBoton = false;
}

void TfSimulacion::LeerValores(Escenario& e) const {
  e.FijarAniosASimular(LeerEntero(ePeriodosTotales->text()));
  e.DiasDeDeficitPermitidos = LeerEntero(eDiasDeDeficitPermitidos->text());
  e.UsarModeloCEGH = CBModeloCEGH->isChecked();
}

}  // namespace albor
