/*
 * Edits the system's load: a 24-hour curve in watts and twelve monthly factors, with the daily
 * energy and each month's mean daily energy shown read-only. sg_CDC is addressed column first,
 * with columns 1 to 12 for the hours and rows 1 and 2 for AM and PM. Edits of the curve or factor
 * grids trigger RecalcularEnergias, and curve edits also redraw the chart. The appliance table and
 * its computed curve let cells that still show the table's text read back as its exact values. One
 * button alternates export and import through a workbook held in ArchivoExcel until the next
 * import or until done.
 */
#include "ui/ufCarga.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "components/aparatos.h"
#include "spreadsheet/cargaexcel.h"
#include "ui/dialogos.h"
#include "ui/dibujos.h"
#include "ui/graficocarga.h"
#include "ui/ufAparatos.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

// Marks the computed, non-editable displays: the monthly energy grid and the daily energy edit.
const QColor kVerdePalido(0xCC, 0xFF, 0xCC);

// ValorDeLaCurva compares cell texts with this formatting. Changing the decimals changes which
// cells count as still showing the appliance curve.
QString Texto(double x) { return TextoFijo(x, 6, 2); }

// Columns as wide as their numbers, then the grid as large as its cells,
// up to the window's old client width and 200 pixels.
void AjustarAnchos(TStringGrid& grilla) {
  grilla.AnchoSegunTextos();
  AjustarGrilla(grilla, grilla.Escalado(653), Escalar(grilla, 200));
}

QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  etiqueta->setObjectName(nombre);
  return etiqueta;
}

}  // namespace

TfCarga::TfCarga(Dialogos& dialogos, QWidget* padre)
    : TfDialogo(dialogos, QStringLiteral("Carga del sistema"), padre) {
  setObjectName("TfCarga");

  sg_CDC = new TStringGrid(13, 3, 1, 1, this);
  sg_CDC->setObjectName("sg_CDC");
  sg_Estacionalidad = new TStringGrid(12, 2, 1, 0, this);
  sg_Estacionalidad->setObjectName("sg_Estacionalidad");
  sg_EnergiaMediaDiaria = new TStringGrid(12, 2, 1, 0, this);
  sg_EnergiaMediaDiaria->setObjectName("sg_EnergiaMediaDiaria");
  // Filled only by RecalcularEnergias, so the user cannot type into it.
  sg_EnergiaMediaDiaria->FijarEditable(false);
  sg_EnergiaMediaDiaria->FijarFondo(kVerdePalido);

  for (TStringGrid* grilla : {sg_CDC, sg_Estacionalidad, sg_EnergiaMediaDiaria}) {
    AjustarAnchos(*grilla);
  }

  eEnergiaDiaria_CDC = new QLineEdit(this);
  eEnergiaDiaria_CDC->setObjectName("eEnergiaDiaria_CDC");
  // Read-only and without focus, so tabbing skips the computed daily energy.
  eEnergiaDiaria_CDC->setReadOnly(true);
  eEnergiaDiaria_CDC->setFocusPolicy(Qt::NoFocus);
  eEnergiaDiaria_CDC->setAlignment(Qt::AlignRight);
  eEnergiaDiaria_CDC->setMaximumWidth(Escalar(*this, 90));
  QPalette verde = eEnergiaDiaria_CDC->palette();
  verde.setColor(QPalette::Base, kVerdePalido);
  eEnergiaDiaria_CDC->setPalette(verde);

  auto* Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(DibujoLampara(Escalar(*this, 103), Escalar(*this, 84)));

  btExcelExpImp = new QPushButton(QString::fromUtf8(TextoExportarAExcel), this);
  btExcelExpImp->setObjectName("btExcelExpImp");
  // Without this, Enter in a grid could press the button; the same applies to btAparatos.
  btExcelExpImp->setAutoDefault(false);
  connect(btExcelExpImp, &QPushButton::clicked, this, &TfCarga::btExcelExpImpClick);
  btAparatos = new QPushButton(QStringLiteral("Aparatos…"), this);
  btAparatos->setObjectName("btAparatos");
  btAparatos->setAutoDefault(false);
  connect(btAparatos, &QPushButton::clicked, this, &TfCarga::btAparatosClick);
  // The energy grid is left out because RecalcularEnergias writes it itself. These connections
  // also fire for cells set in code unless signals are blocked.
  for (TStringGrid* grilla : {sg_CDC, sg_Estacionalidad}) {
    connect(grilla, &QTableWidget::itemChanged, this, &TfCarga::RecalcularEnergias);
  }

  auto* energia = new QHBoxLayout;
  energia->addWidget(Etiqueta("Label8", QStringLiteral("Energía diaria [Wh]: "), this));
  energia->addWidget(eEnergiaDiaria_CDC);
  energia->addStretch(1);
  energia->addWidget(btAparatos);

  auto* arriba = new QGridLayout;
  arriba->addWidget(Etiqueta("Label1", QStringLiteral("Curva de carga [W]"), this), 0, 0);
  arriba->addWidget(sg_CDC, 1, 0, Qt::AlignLeft);
  arriba->addLayout(energia, 2, 0);
  arriba->addWidget(Image1, 0, 1, 3, 1, Qt::AlignRight | Qt::AlignTop);
  arriba->setColumnStretch(0, 1);

  // The curve drawn as it is edited, from the cells' texts.
  grCurvaDeCarga = new TGraficoCurvaDeCarga(this);
  // Columns 1 to 12 fill textos[0..11] from the AM row and textos[12..23] from the PM row. For
  // example, column 3 gives textos[2] and textos[14]. The chart gets the raw texts as typed.
  connect(sg_CDC, &QTableWidget::cellChanged, this, [this] {
    std::array<QString, 24> textos;
    for (int i = 1; i <= 12; ++i) {
      textos[static_cast<std::size_t>(i - 1)] = sg_CDC->Celda(i, 1);
      textos[static_cast<std::size_t>(i + 11)] = sg_CDC->Celda(i, 2);
    }
    grCurvaDeCarga->MostrarTextos(textos);
  });

  auto* columna = new QVBoxLayout(this);
  columna->addLayout(arriba);
  columna->addWidget(grCurvaDeCarga);
  columna->addSpacing(Escalar(*this, 10));
  columna->addWidget(
      Etiqueta("Label2", QStringLiteral("Factores de estacionalidad (p.u. para cada mes)"), this));
  columna->addWidget(sg_Estacionalidad, 0, Qt::AlignLeft);
  columna->addSpacing(Escalar(*this, 10));
  columna->addWidget(
      Etiqueta("Label7",
               QStringLiteral("Energía media diaria resultante para cada mes del año [Wh]"), this));
  columna->addWidget(sg_EnergiaMediaDiaria, 0, Qt::AlignLeft);
  columna->addSpacing(Escalar(*this, 10));
  QHBoxLayout* botones = CrearBotones(QStringLiteral("Cancelar"), QStringLiteral("carga"));
  // Index 1 puts the spreadsheet button inside the standard button row.
  botones->insertWidget(1, btExcelExpImp);
  columna->addLayout(botones);
  columna->setSizeConstraint(QLayout::SetFixedSize);
}

// The blockers stop itemChanged and cellChanged while filling, so neither a recalculation nor the
// chart lambda runs per cell. The chart and the energies are therefore updated explicitly below.
// Column i gets hours i-1 (AM) and i+11 (PM); column 1 holds hours 0 and 12.
void TfCarga::MostrarValores(const TTablaR<0, 24>& curva, const TTablaR<0, 12>& factores) {
  const QSignalBlocker bloqueoCurva(sg_CDC);
  const QSignalBlocker bloqueoFactores(sg_Estacionalidad);
  sg_CDC->FijarCelda(0, 1, QStringLiteral("AM"));
  sg_CDC->FijarCelda(0, 2, QStringLiteral("PM"));
  for (int i = 1; i <= 12; ++i) {
    sg_CDC->FijarCelda(i, 0, QString::number(i));
    sg_CDC->FijarCelda(i, 1, Texto(curva[i - 1]));
    sg_CDC->FijarCelda(i, 2, Texto(curva[i + 11]));
  }
  grCurvaDeCarga->Mostrar(curva);
  // Months numbered 1 (January) to 12, as everywhere else the user reads them.
  for (int m = 0; m <= 11; ++m) {
    sg_Estacionalidad->FijarCelda(m, 0, QString::number(m + 1));
    sg_Estacionalidad->FijarCelda(m, 1, Texto(factores[m]));
    sg_EnergiaMediaDiaria->FijarCelda(m, 0, QString::number(m + 1));
  }
  RecalcularEnergias();
}

// Each hour's watts count for one hour, so the 24-value sum is in Wh. For example, 100 W in every
// cell gives 2400.00, and a factor of 1.1 gives 2640.00 for that month. The first non-number stops
// the loop and blanks the daily energy and every month. A bad factor blanks only its own month.
void TfCarga::RecalcularEnergias() {
  // Hour h and hour h + 12 added in turn, as the column pairs them [Wh].
  std::optional<double> energiaDiaria = 0.0;
  for (int i = 1; i <= 12 && energiaDiaria; ++i) {
    try {
      *energiaDiaria = *energiaDiaria + ValorDeLaCurva(i - 1, LeerReal(sg_CDC->Celda(i, 1))) +
                       ValorDeLaCurva(i + 11, LeerReal(sg_CDC->Celda(i, 2)));
    } catch (const ErrorAlbor&) {
      energiaDiaria.reset();
    }
  }
  eEnergiaDiaria_CDC->setText(energiaDiaria ? Texto(*energiaDiaria) : QString());
  for (int m = 0; m <= 11; ++m) {
    QString energia;
    if (energiaDiaria) {
      try {
        energia = Texto(LeerReal(sg_Estacionalidad->Celda(m, 1)) * *energiaDiaria);
      } catch (const ErrorAlbor&) {
      }
    }
    sg_EnergiaMediaDiaria->FijarCelda(m, 1, energia);
  }
  // A large load gives energies wider than the usual column: never cut.
  for (TStringGrid* grilla : {sg_CDC, sg_Estacionalidad, sg_EnergiaMediaDiaria}) {
    AjustarAnchos(*grilla);
  }
}

void TfCarga::LeerValores(TTablaR<0, 24>& curva, TTablaR<0, 12>& factores) const {
  // Everything is read into locals so a throw leaves `curva` and `factores` untouched.
  TTablaR<0, 24> c;
  TTablaR<0, 12> f;
  for (int i = 1; i <= 12; ++i) {
    // Named as the grid shows them: column and row.
    c[i - 1] = LeerRealDe(*sg_CDC, i, 1, QStringLiteral("Curva de carga, columna %1 AM").arg(i));
    c[i + 11] = LeerRealDe(*sg_CDC, i, 2, QStringLiteral("Curva de carga, columna %1 PM").arg(i));
  }
  // Applied after every cell has read. For example, a table value of 33.333… shown as "33.33"
  // reads back as 33.333…, not 33.33.
  for (int h = 0; h < 24; ++h) c[h] = ValorDeLaCurva(h, c[h]);
  for (int m = 0; m <= 11; ++m) {
    f[m] = LeerRealDe(*sg_Estacionalidad, m, 1,
                      QStringLiteral("Factor de estacionalidad del mes %1").arg(m + 1));
  }
  curva = c;
  factores = f;
}

void TfCarga::Volcar(Escenario& e) const {
  LeerValores(e.CurvaDeCarga, e.FactoresEstacionales);
  // Assigned only after the grids read without throwing.
  e.Aparatos = aparatos_;
}

// Hour h below 12 is column h+1 of the AM row; otherwise it is column h-11 of the PM row, so hour
// 13 is column 2 PM. The exact value is used only while the cell's text equals Texto of it.
double TfCarga::ValorDeLaCurva(int hora, double leido) const {
  if (!curvaDeAparatos_) return leido;
  const double exacto = (*curvaDeAparatos_)[static_cast<std::size_t>(hora)];
  const QString texto = hora < 12 ? sg_CDC->Celda(hora + 1, 1) : sg_CDC->Celda(hora - 11, 2);
  return texto == Texto(exacto) ? exacto : leido;
}

void TfCarga::MostrarAparatos(const std::vector<TAparato>& aparatos) {
  aparatos_ = aparatos;
  // An empty table, or one that throws, leaves no curve, and every cell then reads as typed.
  curvaDeAparatos_.reset();
  try {
    if (!aparatos_.empty()) curvaDeAparatos_ = CurvaDeAparatos(aparatos_).Curva;
  } catch (const ErrorAlbor&) {
    // A table the engine refuses stands for no curve; the dialog of the
    // appliances says what is wrong with it.
  }
  RecalcularEnergias();
}

void TfCarga::AplicarAparatos(const std::vector<TAparato>& aparatos) {
  // The curve is set first because each FijarCelda below fires itemChanged. RecalcularEnergias
  // then already sees the cells matching Texto of the exact values.
  MostrarAparatos(aparatos);
  const std::array<double, 24> curva = CurvaDeAparatos(aparatos).Curva;
  for (int i = 1; i <= 12; ++i) {
    sg_CDC->FijarCelda(i, 1, Texto(curva[static_cast<std::size_t>(i - 1)]));
    sg_CDC->FijarCelda(i, 2, Texto(curva[static_cast<std::size_t>(i + 11)]));
  }
}

void TfCarga::btAparatosClick() {
  TfAparatos dialogo(dialogos_, this);
  dialogo.MostrarAparatos(aparatos_);
  // The modal result is applied only on acceptance; cancelling leaves the table and grid as they
  // were.
  if (dialogo.exec() == QDialog::Accepted) AplicarAparatos(dialogo.LeerAparatos());
}

TLugar TfCarga::LugarDeCampo(const std::string& campo, int indice) const {
  if (campo == "CurvaDeCarga") {
    // Curve index 14, for example, maps to column 3 of the PM row, and factor m maps to column m
    // of row 1. Any other field gives an empty TLugar.
    return indice < 12 ? TLugar{sg_CDC, indice + 1, 1} : TLugar{sg_CDC, indice - 11, 2};
  }
  if (campo == "FactoresEstacionales") return {sg_Estacionalidad, indice, 1};
  return {};
}

void TfCarga::btExcelExpImpClick() {
  if (btExcelExpImp->text() == QString::fromUtf8(TextoExportarAExcel)) {
    Exportar();
  } else {
    Importar();
  }
}

void TfCarga::Exportar() {
  try {
    // Any exception from creation, reading or writing is shown as an error, and the dialog stays
    // open.
    ArchivoExcel = CrearLibroDeCarga(aplicacionDePlanillas_);
    // From here on the workbook exists: a bad cell below leaves it open and
    // empty, and the next press imports from it.
    btExcelExpImp->setText(QString::fromUtf8(TextoImportarDeExcel));
    TTablaR<0, 24> curva;
    TTablaR<0, 12> factores;
    LeerValores(curva, factores);
    std::array<double, 24> horas{};  // [W]
    std::array<double, 12> meses{};  // [p.u.]
    // ExportarCarga takes plain arrays, so the tables are copied across.
    std::copy(curva.begin(), curva.end(), horas.begin());
    std::copy(factores.begin(), factores.end(), meses.begin());
    ExportarCarga(*ArchivoExcel, horas, meses);
  } catch (const std::exception& error) {
    dialogos_.MostrarError(this, QString::fromStdString(error.what()));
  }
}

void TfCarga::Importar() {
  try {
    // On success the grids change and the caption returns to export. The scenario still keeps its
    // values until the dialog is accepted.
    const CargaDeExcel carga = ImportarCargaDeExcel(ArchivoExcel);
    TTablaR<0, 24> curva;
    TTablaR<0, 12> factores;
    std::copy(carga.curva.begin(), carga.curva.end(), curva.begin());
    std::copy(carga.factores.begin(), carga.factores.end(), factores.begin());
    // The grids only: the scenario takes these values if the dialog is
    // accepted.
    MostrarValores(curva, factores);
    btExcelExpImp->setText(QString::fromUtf8(TextoExportarAExcel));
  } catch (const std::exception& error) {
    // A wrong header closed the workbook: export is offered again. Any other
    // failure keeps it open, so the user can correct the sheet and import
    // again.
    if (!ArchivoExcel) btExcelExpImp->setText(QString::fromUtf8(TextoExportarAExcel));
    dialogos_.Avisar(this, kTituloDeLaAplicacion,
                     QString::fromStdString(TextoDelErrorDeImportacion(error)));
  }
}

// Catching everything keeps this noexcept, so done always reaches the base class. The pointer and
// caption are reset even when Cerrar fails.
void TfCarga::CerrarArchivoExcel() noexcept {
  if (!ArchivoExcel) return;
  try {
    ArchivoExcel->Cerrar();
  } catch (...) {
    // The application may be gone already; the dialog closes all the same.
  }
  ArchivoExcel.reset();
  btExcelExpImp->setText(QString::fromUtf8(TextoExportarAExcel));
}

void TfCarga::done(int resultado) {
  // The workbook is closed before the base class ends the dialog.
  CerrarArchivoExcel();
  TfDialogo::done(resultado);
}

}  // namespace albor
