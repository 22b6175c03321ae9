#include "ui/ufSimulacion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "scenario/campos.h"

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
  // The third sun model: the site's measured years in calendar order, beside
  // the synthetic ones of the two models above.
  cbSolMedido = new QCheckBox(
      QStringLiteral("Años medidos: repetir los años de la serie medida del sitio"), this);
  cbSolMedido->setObjectName("cbSolMedido");
  cbSolMedido->setEnabled(false);
  cbSolMedido->setToolTip(QStringLiteral(
      "Solo con los datos de un sitio importado de una serie medida (\"Ubicación geográfica\")"));
  // The replay draws no synthetic day: the CEGH choice does not apply.
  connect(cbSolMedido, &QCheckBox::toggled, CBModeloCEGH,
          [this](bool medido) { CBModeloCEGH->setEnabled(!medido); });
  cbRegistroDePaneles = new QCheckBox(
      QStringLiteral("Registrar la generación hora a hora de los paneles (panlog.xlt)"), this);
  cbRegistroDePaneles->setObjectName("cbRegistroDePaneles");
  cbRegistroDePaneles->setChecked(true);  // the program's default
  cbRegistroDePaneles->setToolTip(
      QStringLiteral("Un archivo de unos 121 KB por año simulado, en la carpeta del escenario"));
  cbArchivosCsv = new QCheckBox(QStringLiteral("Escribir también las tablas en CSV (UTF-8)"), this);
  cbArchivosCsv->setObjectName("cbArchivosCsv");
  cbArchivosCsv->setToolTip(
      QStringLiteral("ddye.csv, albor-sal2.csv y, con el registro, panlog.csv, con fechas ISO, "
                     "junto a las tablas .xlt"));

  eMoneda = new QLineEdit(QStringLiteral("$"), this);
  eMoneda->setObjectName("eMoneda");
  eMoneda->setMaxLength(8);
  eMoneda->setFixedWidth(Escalar(*this, 70));
  auto* lblMoneda = new QLabel(QStringLiteral("Símbolo de la moneda de los costos:"), this);
  lblMoneda->setObjectName("lblMoneda");
  lblMoneda->setBuddy(eMoneda);

  auto* Label1 = new QLabel(QString::fromStdString(RotuloDeCampo("AniosASimular")), this);
  Label1->setObjectName("Label1");
  auto* D = new QLabel(QString::fromStdString(RotuloDeCampo("DiasDeDeficitPermitidos")), this);
  D->setObjectName("D");
  NombrarCampo(*ePeriodosTotales, Label1->text());
  NombrarCampo(*eDiasDeDeficitPermitidos, D->text());

  auto* campos = new QGridLayout;
  campos->addWidget(Label1, 0, 0);
  campos->addWidget(ePeriodosTotales, 0, 1);
  campos->addWidget(D, 1, 0);
  campos->addWidget(eDiasDeDeficitPermitidos, 1, 1);
  campos->addWidget(CBModeloCEGH, 2, 0, 1, 2);
  campos->addWidget(cbSolMedido, 3, 0, 1, 2);
  campos->addWidget(cbRegistroDePaneles, 4, 0, 1, 2);
  campos->addWidget(cbArchivosCsv, 5, 0, 1, 2);
  campos->addWidget(lblMoneda, 6, 0);
  campos->addWidget(eMoneda, 6, 1);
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
  cbSolMedido->setChecked(e.SolMedido);
}

void TfSimulacion::MostrarSitioConSerieMedida(bool conSerie) {
  // Left as the scenario has it when disabled: nothing changes unasked.
  cbSolMedido->setEnabled(conSerie);
}

void TfSimulacion::MostrarRegistroDePaneles(bool activo) {
  cbRegistroDePaneles->setChecked(activo);
}

bool TfSimulacion::RegistroDePaneles() const { return cbRegistroDePaneles->isChecked(); }

void TfSimulacion::MostrarArchivosCsv(bool activo) { cbArchivosCsv->setChecked(activo); }

bool TfSimulacion::ArchivosCsv() const { return cbArchivosCsv->isChecked(); }

void TfSimulacion::Volcar(Escenario& e) const {
  e.FijarAniosASimular(LeerEnteroDe(*ePeriodosTotales));
  e.DiasDeDeficitPermitidos = LeerEnteroDe(*eDiasDeDeficitPermitidos);
  e.UsarModeloCEGH = CBModeloCEGH->isChecked();
  e.SolMedido = cbSolMedido->isChecked();
}

TLugar TfSimulacion::LugarDeCampo(const std::string& campo, int indice) const {
  if (campo == "AniosASimular") return {ePeriodosTotales};
  return TfDialogo::LugarDeCampo(campo, indice);
}

void TfSimulacion::MostrarMoneda(const QString& simbolo) { eMoneda->setText(simbolo); }

QString TfSimulacion::Moneda() const { return eMoneda->text(); }

}  // namespace albor
