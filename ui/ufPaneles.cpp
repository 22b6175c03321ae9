#include "ui/ufPaneles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <tuple>

#include "scenario/campos.h"

#include "ui/dibujos.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  etiqueta->setObjectName(nombre);
  return etiqueta;
}

// A control that keeps its room while hidden, so the dialog does not jump
// when the tilt controls swap.
void ConservarLugar(QWidget* w) {
  QSizePolicy politica = w->sizePolicy();
  politica.setRetainSizeWhenHidden(true);
  w->setSizePolicy(politica);
}

}  // namespace

TfPaneles::TfPaneles(Dialogos& dialogos, QWidget* padre)
    : TfDialogo(dialogos, QStringLiteral("Paneles solares"), padre) {
  setObjectName("TfPaneles");

  eNPaneles = Edicion("eNPaneles", this);
  ePotenciaPicoPorPanel = Edicion("ePotenciaPicoPorPanel", this);
  eAngulo = Edicion("eAngulo", this);
  ConservarLugar(eAngulo);

  cbUnAnguloPorMes = new QCheckBox(QStringLiteral("Especificar un ángulo por mes."), this);
  cbUnAnguloPorMes->setObjectName("cbUnAnguloPorMes");
  connect(cbUnAnguloPorMes, &QCheckBox::toggled, this, &TfPaneles::AplicarVisibilidad);

  sgAngulos = new TStringGrid(13, 2, 1, 1, this);
  sgAngulos->setObjectName("sgAngulos");
  AjustarGrilla(*sgAngulos, sgAngulos->Escalado(588), Escalar(*this, 200));
  ConservarLugar(sgAngulos);

  auto* Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(DibujoPanelInclinado(Escalar(*this, 308), Escalar(*this, 261)));

  // The labels, units included, are the table of fields'.
  auto* campos = new QGridLayout;
  int fila = 0;
  for (const auto& [nombre, campo, edicion] :
       {std::tuple{"Label3", "NPaneles", eNPaneles},
        {"Label1", "PotenciaPicoPorPanel", ePotenciaPicoPorPanel},
        {"Label6", "Angulo", eAngulo}}) {
    QLabel* const etiqueta = Etiqueta(nombre, QString::fromStdString(RotuloDeCampo(campo)), this);
    NombrarCampo(*edicion, etiqueta->text());
    campos->addWidget(etiqueta, fila, 0);
    campos->addWidget(edicion, fila, 1);
    ++fila;
  }
  // In place of the single tilt while the months have their own, so that
  // its caption does not hang beside an empty space.
  lblAnguloMensual = Etiqueta("lblAnguloMensual", QStringLiteral("uno por mes, abajo"), this);
  lblAnguloMensual->setStyleSheet(QStringLiteral("color: #606060; font-style: italic;"));
  ConservarLugar(lblAnguloMensual);
  campos->addWidget(lblAnguloMensual, 2, 1);
  campos->addWidget(cbUnAnguloPorMes, 3, 0, 1, 2);
  campos->setRowStretch(4, 1);
  campos->setVerticalSpacing(Escalar(*this, 10));

  auto* arriba = new QHBoxLayout;
  arriba->addLayout(campos);
  arriba->addSpacing(Escalar(*this, 16));
  arriba->addWidget(Image1);

  auto* columna = new QVBoxLayout(this);
  columna->addLayout(arriba);
  columna->addWidget(sgAngulos, 0, Qt::AlignLeft);
  columna->addSpacing(Escalar(*this, 8));
  columna->addLayout(CrearBotones(QStringLiteral("Cancelar"), QStringLiteral("paneles")));
  columna->setSizeConstraint(QLayout::SetFixedSize);
}

void TfPaneles::AplicarVisibilidad() {
  const bool mensual = cbUnAnguloPorMes->isChecked();
  sgAngulos->setVisible(mensual);
  eAngulo->setVisible(!mensual);
  lblAnguloMensual->setVisible(mensual);
}

void TfPaneles::MostrarValores(const Escenario& e) {
  eNPaneles->setText(QString::number(e.NPaneles));
  ePotenciaPicoPorPanel->setText(TextoFijo(e.PotenciaPicoPorPanel, 6, 1));
  eAngulo->setText(TextoFijo(e.Angulo, 6, 1));
  cbUnAnguloPorMes->setChecked(e.UnAnguloPorMes > 0);
  for (int i = 1; i <= 12; ++i) {
    sgAngulos->FijarCelda(i, 0, QString::number(i));
    sgAngulos->FijarCelda(i, 1, TextoFijo(e.AngulosMensuales[i], 6, 2));
  }
  sgAngulos->FijarCelda(0, 1, QStringLiteral("[º]"));
  AplicarVisibilidad();
}

void TfPaneles::Volcar(Escenario& e) const {
  e.NPaneles = LeerEnteroDe(*eNPaneles);
  e.PotenciaPicoPorPanel = LeerRealDe(*ePotenciaPicoPorPanel);
  e.Angulo = LeerRealDe(*eAngulo);
  e.UnAnguloPorMes = cbUnAnguloPorMes->isChecked() ? 1 : 0;
  for (int i = 1; i <= 12; ++i) {
    e.AngulosMensuales[i] =
        LeerRealDe(*sgAngulos, i, 1, QStringLiteral("Ángulo del mes %1").arg(i));
  }
}

TLugar TfPaneles::LugarDeCampo(const std::string& campo, int indice) const {
  if (campo == "AngulosMensuales") return {sgAngulos, indice, 1};
  return TfDialogo::LugarDeCampo(campo, indice);
}

}  // namespace albor
