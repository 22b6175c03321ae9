/*
 * The appliance dialog: a table with one row per appliance, three computed totals, and a line that
 * shows the first problem found in the rows. Cell edits, added rows and removed rows all end in
 * Recalcular, which parses every row through LeerAparatos and either fills the totals or shows the
 * error. MostrarAparatos fills the table with signals blocked, so it recalculates only once at the
 * end. Aplicar accepts the dialog only when every row parses; otherwise it shows the error and the
 * dialog stays open.
 */
#include "ui/ufAparatos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "components/aparatos.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "ui/dialogos.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

// Column order of the table. kColumnas counts the columns and sizes both the table and the text
// arrays, so a new column goes before it and needs a header label and an entry in each array.
enum Columna { kNombre, kPotencia, kCantidad, kHorasDeUso, kHoras, kTipo, kColumnas };

QString Numero(double x) { return QString::fromStdString(FormatoCorto(x)); }

// A box for a computed total: the dialog writes to it, and the user can neither edit it nor tab
// into it.
QLineEdit* Total(const QString& nombre, QWidget* padre) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(nombre);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(Qt::AlignRight);
  return e;
}

}  // namespace

TfAparatos::TfAparatos(Dialogos& dialogos, QWidget* padre) : QDialog(padre), dialogos_(dialogos) {
  setObjectName("TfAparatos");
  setWindowTitle(QStringLiteral("Aparatos"));

  tbAparatos = new QTableWidget(0, kColumnas, this);
  tbAparatos->setObjectName("tbAparatos");
  tbAparatos->setHorizontalHeaderLabels(
      {QStringLiteral("Nombre"), QStringLiteral("Potencia [W]"), QStringLiteral("Cantidad"),
       QStringLiteral("Horas de uso [h/día]"), QStringLiteral("Horas del día (18-22)"),
       QStringLiteral("Tipo (CA o CC)")});
  tbAparatos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tbAparatos->horizontalHeader()->setStretchLastSection(true);
  tbAparatos->setMinimumSize(Escalar(*this, 720), Escalar(*this, 220));
  // Every cell edit recomputes the totals, so a mistyped value shows in lblProblema at once.
  connect(tbAparatos, &QTableWidget::itemChanged, this, &TfAparatos::Recalcular);

  eEnergiaDiaria = Total("eEnergiaDiaria", this);
  ePotenciaPico = Total("ePotenciaPico", this);
  ePotenciaPicoCA = Total("ePotenciaPicoCA", this);
  lblProblema = new QLabel(this);
  lblProblema->setObjectName("lblProblema");
  lblProblema->setWordWrap(true);

  btAgregar = new QPushButton(QStringLiteral("Agregar"), this);
  btAgregar->setObjectName("btAgregar");
  btQuitar = new QPushButton(QStringLiteral("Quitar"), this);
  btQuitar->setObjectName("btQuitar");
  btAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
  btAplicar->setObjectName("btAplicar");
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCancelar->setObjectName("btCancelar");
  // With autoDefault off, no button becomes the dialog's default, so Enter pressed in the table
  // does not press Aplicar or Cancelar.
  for (QPushButton* b : {btAgregar, btQuitar, btAplicar, btCancelar}) b->setAutoDefault(false);
  connect(btAgregar, &QPushButton::clicked, this, &TfAparatos::AgregarFila);
  connect(btQuitar, &QPushButton::clicked, this, &TfAparatos::QuitarFila);
  connect(btAplicar, &QPushButton::clicked, this, &TfAparatos::Aplicar);
  connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

  auto* totales = new QGridLayout;
  totales->addWidget(new QLabel(QStringLiteral("Energía diaria [Wh]:"), this), 0, 0);
  totales->addWidget(eEnergiaDiaria, 0, 1);
  totales->addWidget(new QLabel(QStringLiteral("Potencia pico [W]:"), this), 1, 0);
  totales->addWidget(ePotenciaPico, 1, 1);
  totales->addWidget(new QLabel(QStringLiteral("Potencia pico CA [W]:"), this), 2, 0);
  totales->addWidget(ePotenciaPicoCA, 2, 1);
  totales->setColumnStretch(2, 1);

  auto* filas = new QHBoxLayout;
  filas->addWidget(btAgregar);
  filas->addWidget(btQuitar);
  filas->addStretch(1);

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btAplicar);
  botones->addWidget(btCancelar);

  auto* columna = new QVBoxLayout(this);
  columna->addWidget(tbAparatos);
  columna->addLayout(filas);
  columna->addLayout(totales);
  columna->addWidget(lblProblema);
  columna->addLayout(botones);
  // Fills the totals for the empty table, so they show before any row exists.
  Recalcular();
}

void TfAparatos::MostrarAparatos(const std::vector<TAparato>& aparatos) {
  {
    // Blocks itemChanged while the rows are built, so Recalcular runs once after the loop and
    // never sees a half-filled row.
    const QSignalBlocker bloqueo(tbAparatos);
    tbAparatos->setRowCount(0);
    for (const TAparato& a : aparatos) {
      const int fila = tbAparatos->rowCount();
      tbAparatos->insertRow(fila);
      // The hours are written with TextoDeHoras and read back with HorasDeTexto. The type shows as
      // "CA" when the appliance is CA and as "CC" otherwise.
      const QString textos[kColumnas] = {QString::fromStdString(a.Nombre),
                                         Numero(a.Potencia),
                                         QString::number(a.Cantidad),
                                         Numero(a.HorasDeUso),
                                         QString::fromStdString(TextoDeHoras(a.Horas)),
                                         a.CA ? "CA" : "CC"};
      for (int c = 0; c < kColumnas; ++c) {
        tbAparatos->setItem(fila, c, new QTableWidgetItem(textos[c]));
      }
    }
  }
  Recalcular();
}

std::vector<TAparato> TfAparatos::LeerAparatos() const {
  std::vector<TAparato> aparatos;
  for (int fila = 0; fila < tbAparatos->rowCount(); ++fila) {
    // A cell with no item reads as empty text. Cells are trimmed, so surrounding spaces do not
    // make parsing fail.
    const auto celda = [&](int c) {
      const QTableWidgetItem* item = tbAparatos->item(fila, c);
      return item ? item->text().trimmed() : QString();
    };
    TAparato a;
    a.Nombre = celda(kNombre).toStdString();
    try {
      a.Potencia = LeerReal(celda(kPotencia));
      a.Cantidad = LeerEntero(celda(kCantidad));
      a.HorasDeUso = LeerReal(celda(kHorasDeUso));
      a.Horas = HorasDeTexto(celda(kHoras).toStdString());
      // The type check ignores case, so "ca" is accepted as CA. Anything else, including an empty
      // cell, throws.
      const QString tipo = celda(kTipo).toUpper();
      if (tipo != "CA" && tipo != "CC") {
        throw ErrorAlbor(
            "el tipo debe ser CA o CC y se encontró «" + celda(kTipo).toStdString() + "»",
            ClaseDeError::Rango);
      }
      a.CA = tipo == "CA";
      // When RevisarAparato returns a problem, the row is rejected with that text.
      if (const auto problema = RevisarAparato(a)) {
        throw ErrorAlbor(*problema, ClaseDeError::Rango);
      }
    } catch (const ErrorAlbor& error) {
      throw ErrorAlbor("Aparato de la fila " + std::to_string(fila + 1) + " («" + a.Nombre +
                           "»): " + error.what(),
                       ClaseDeError::Rango);
    }
    aparatos.push_back(std::move(a));
  }
  return aparatos;
}

void TfAparatos::AgregarFila() {
  const int fila = tbAparatos->rowCount();
  {
    const QSignalBlocker bloqueo(tbAparatos);
    tbAparatos->insertRow(fila);
    // Defaults of a new row: no name, power 0, quantity 1, 0 hours of use, no hours of the day,
    // and type CA.
    const QString textos[kColumnas] = {"", "0", "1", "0", "", "CA"};
    for (int c = 0; c < kColumnas; ++c) {
      tbAparatos->setItem(fila, c, new QTableWidgetItem(textos[c]));
    }
  }
  // The new row is typed at once: the keys go to its name, not to the button.
  tbAparatos->setCurrentCell(fila, kNombre);
  tbAparatos->setFocus();
  tbAparatos->editItem(tbAparatos->item(fila, kNombre));
  Recalcular();
}

void TfAparatos::QuitarFila() {
  const int fila = tbAparatos->currentRow();
  // When no row is current, nothing is removed.
  if (fila < 0) return;
  tbAparatos->removeRow(fila);
  Recalcular();
}

void TfAparatos::Recalcular() {
  try {
    const TCurvaDeAparatos c = CurvaDeAparatos(LeerAparatos());
    eEnergiaDiaria->setText(TextoFijo(c.EnergiaDiaria, 6, 2));
    ePotenciaPico->setText(TextoFijo(c.PotenciaPico, 6, 2));
    ePotenciaPicoCA->setText(TextoFijo(c.PotenciaPicoCA, 6, 2));
    lblProblema->clear();
  } catch (const ErrorAlbor& error) {
    // When any row is bad, all three totals are cleared, rather than left showing the totals of
    // the earlier rows.
    for (QLineEdit* e : {eEnergiaDiaria, ePotenciaPico, ePotenciaPicoCA}) e->clear();
    lblProblema->setText(QString::fromStdString(error.what()));
  }
}

void TfAparatos::Aplicar() {
  try {
    // The rows are parsed only to validate them, and the result is discarded. A bad row keeps the
    // dialog open with the message.
    LeerAparatos();
  } catch (const ErrorAlbor& error) {
    dialogos_.MostrarError(this, QString::fromStdString(error.what()));
    return;
  }
  accept();
}

}  // namespace albor
