#include "ui/ufSistema.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "scenario/campos.h"
#include "study/sistema.h"

#include "ui/utilidades.h"

namespace albor {
namespace {

QString Texto(double x, int decimales) { return TextoFijo(x, 6, decimales); }

// The edit in the grid under its label, which is the table of fields'.
void Fila(QGridLayout& grilla, int fila, const char* campo, QLineEdit* edicion, QWidget* padre) {
  auto* etiqueta = new QLabel(QString::fromStdString(RotuloDeCampo(campo)), padre);
  etiqueta->setBuddy(edicion);
  NombrarCampo(*edicion, etiqueta->text());
  grilla.addWidget(etiqueta, fila, 0);
  grilla.addWidget(edicion, fila, 1);
}

}  // namespace

TfSistema::TfSistema(Dialogos& dialogos, QWidget* padre)
    : TfDialogo(dialogos, QStringLiteral("Regulador, inversor y pérdidas"), padre) {
  setObjectName("TfSistema");

  // --- charge controller; the items carry the field's values
  auto* gbRegulador = new QGroupBox(QString::fromStdString(BuscarCampo("Regulador")->Titulo), this);
  gbRegulador->setObjectName("gbRegulador");
  cbRegulador = new QComboBox(gbRegulador);
  cbRegulador->setObjectName("cbRegulador");
  cbRegulador->addItem(QStringLiteral("Ninguno (los paneles cargan el banco directamente)"), 0);
  cbRegulador->addItem(QStringLiteral("MPPT"), 1);
  cbRegulador->addItem(QStringLiteral("PWM"), 2);
  eRendimientoMPPT = Edicion("eRendimientoMPPT", gbRegulador);
  eTensionMaximaPotencia = Edicion("eTensionMaximaPotencia", gbRegulador);
  eTensionDeCargaRelativa = Edicion("eTensionDeCargaRelativa", gbRegulador);
  lblFactorRegulador = new QLabel(gbRegulador);
  lblFactorRegulador->setObjectName("lblFactorRegulador");
  auto* regulador = new QGridLayout(gbRegulador);
  auto* lblRegulador = new QLabel(QStringLiteral("Tipo:"), gbRegulador);
  lblRegulador->setBuddy(cbRegulador);
  regulador->addWidget(lblRegulador, 0, 0);
  regulador->addWidget(cbRegulador, 0, 1, 1, 2);
  Fila(*regulador, 1, "RendimientoMPPT", eRendimientoMPPT, gbRegulador);
  Fila(*regulador, 2, "TensionMaximaPotencia", eTensionMaximaPotencia, gbRegulador);
  Fila(*regulador, 3, "TensionDeCargaRelativa", eTensionDeCargaRelativa, gbRegulador);
  regulador->addWidget(lblFactorRegulador, 4, 0, 1, 3);
  regulador->setColumnStretch(2, 1);

  // --- inverter
  auto* gbInversor = new QGroupBox(QStringLiteral("Inversor (carga en alterna)"), this);
  gbInversor->setObjectName("gbInversor");
  eFraccionCA = Edicion("eFraccionCA", gbInversor);
  ePotenciaInversor = Edicion("ePotenciaInversor", gbInversor);
  eConsumoVacioInversor = Edicion("eConsumoVacioInversor", gbInversor);
  eRendimientoInversor50 = Edicion("eRendimientoInversor50", gbInversor);
  eRendimientoInversor100 = Edicion("eRendimientoInversor100", gbInversor);
  cbInversorSiempreEncendido =
      new QCheckBox(QString::fromStdString(BuscarCampo("InversorSiempreEncendido")->Titulo) +
                        QStringLiteral(" (si no, sólo en las horas con carga en alterna)"),
                    gbInversor);
  cbInversorSiempreEncendido->setObjectName("cbInversorSiempreEncendido");
  auto* inversor = new QGridLayout(gbInversor);
  int fila = 0;
  for (const auto& [campo, edicion] : {std::pair{"FraccionCA", eFraccionCA},
                                       {"PotenciaInversor", ePotenciaInversor},
                                       {"ConsumoVacioInversor", eConsumoVacioInversor},
                                       {"RendimientoInversor50", eRendimientoInversor50},
                                       {"RendimientoInversor100", eRendimientoInversor100}}) {
    Fila(*inversor, fila++, campo, edicion, gbInversor);
  }
  inversor->addWidget(cbInversorSiempreEncendido, fila, 0, 1, 3);
  inversor->setColumnStretch(2, 1);

  // --- losses
  ePerdidasSistema = Edicion("ePerdidasSistema", this);
  auto* perdidas = new QGridLayout;
  Fila(*perdidas, 0, "PerdidasSistema", ePerdidasSistema, this);
  auto* nota = new QLabel(
      QStringLiteral("(cableado, suciedad, desajuste: una parte de lo que dan los paneles)"), this);
  QFont pequena = nota->font();
  pequena.setItalic(true);
  nota->setFont(pequena);
  perdidas->addWidget(nota, 1, 0, 1, 3);
  perdidas->setColumnStretch(2, 1);

  connect(cbRegulador, &QComboBox::currentIndexChanged, this, &TfSistema::AplicarHabilitacion);
  for (QLineEdit* e :
       {eRendimientoMPPT, eTensionMaximaPotencia, eTensionDeCargaRelativa, ePotenciaInversor}) {
    connect(e, &QLineEdit::textChanged, this, &TfSistema::AplicarHabilitacion);
  }

  auto* columna = new QVBoxLayout(this);
  columna->addWidget(gbRegulador);
  columna->addWidget(gbInversor);
  columna->addLayout(perdidas);
  columna->addSpacing(Escalar(*this, 8));
  columna->addLayout(CrearBotones(QStringLiteral("Cancelar"), QStringLiteral("sistema")));
  columna->setSizeConstraint(QLayout::SetFixedSize);
}

void TfSistema::MostrarValores(const Escenario& e) {
  cbRegulador->setCurrentIndex(std::max(0, cbRegulador->findData(e.Regulador)));
  eRendimientoMPPT->setText(Texto(e.RendimientoMPPT, 3));
  eTensionMaximaPotencia->setText(Texto(e.TensionMaximaPotencia, 2));
  eTensionDeCargaRelativa->setText(Texto(e.TensionDeCargaRelativa, 3));
  eFraccionCA->setText(Texto(e.FraccionCA, 3));
  ePotenciaInversor->setText(Texto(e.PotenciaInversor, 1));
  eConsumoVacioInversor->setText(Texto(e.ConsumoVacioInversor, 1));
  eRendimientoInversor50->setText(Texto(e.RendimientoInversor50, 3));
  eRendimientoInversor100->setText(Texto(e.RendimientoInversor100, 3));
  cbInversorSiempreEncendido->setChecked(e.InversorSiempreEncendido);
  ePerdidasSistema->setText(Texto(e.PerdidasSistema, 2));
  AplicarHabilitacion();
}

void TfSistema::AplicarHabilitacion() {
  const int tipo = cbRegulador->currentData().toInt();
  eRendimientoMPPT->setEnabled(tipo == 1);
  eTensionMaximaPotencia->setEnabled(tipo == 2);
  eTensionDeCargaRelativa->setEnabled(tipo == 2);
  double potencia = 0;
  try {
    potencia = LeerReal(ePotenciaInversor->text());
  } catch (const ErrorAlbor&) {
    potencia = 1;  // being typed: the inverter's values stay at hand
  }
  for (QWidget* w :
       std::initializer_list<QWidget*>{eConsumoVacioInversor, eRendimientoInversor50,
                                       eRendimientoInversor100, cbInversorSiempreEncendido}) {
    w->setEnabled(potencia != 0);
  }

  // The bank's voltage is the battery dialog's.
  Escenario e = Referencia();
  e.Regulador = tipo;
  QString factor = QStringLiteral("—");
  try {
    e.RendimientoMPPT = LeerRealDe(*eRendimientoMPPT);
    e.TensionMaximaPotencia = LeerRealDe(*eTensionMaximaPotencia);
    e.TensionDeCargaRelativa = LeerRealDe(*eTensionDeCargaRelativa);
    if (tipo != 2 || e.TensionMaximaPotencia > 0) factor = Texto(FactorDelReguladorDe(e), 3);
  } catch (const ErrorAlbor&) {
    // A value being typed: the factor waits for it.
  }
  lblFactorRegulador->setText(
      QStringLiteral("Factor sobre la energía de los paneles: %1 (banco de %2 V, carga a %3 V)")
          .arg(factor, Texto(e.Tension, 1), Texto(TensionDeCarga(e), 2)));
}

void TfSistema::Volcar(Escenario& e) const {
  e.Regulador = cbRegulador->currentData().toInt();
  e.RendimientoMPPT = LeerRealDe(*eRendimientoMPPT);
  e.TensionMaximaPotencia = LeerRealDe(*eTensionMaximaPotencia);
  e.TensionDeCargaRelativa = LeerRealDe(*eTensionDeCargaRelativa);
  e.FraccionCA = LeerRealDe(*eFraccionCA);
  e.PotenciaInversor = LeerRealDe(*ePotenciaInversor);
  e.ConsumoVacioInversor = LeerRealDe(*eConsumoVacioInversor);
  e.RendimientoInversor50 = LeerRealDe(*eRendimientoInversor50);
  e.RendimientoInversor100 = LeerRealDe(*eRendimientoInversor100);
  e.InversorSiempreEncendido = cbInversorSiempreEncendido->isChecked();
  e.PerdidasSistema = LeerRealDe(*ePerdidasSistema);
}

}  // namespace albor
