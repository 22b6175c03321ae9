/*
 * Implements the shared dialog base. A snapshot of every user-changeable value is taken each time
 * the dialog is shown. Closing without a button compares a fresh snapshot with that one to decide
 * whether to ask. Revisar runs the subclass's Volcar on a copy of the reference scenario, then the
 * engine's scenario checks, and points at the first bad field this dialog owns. The button rows
 * are built here and wired to the private Aceptar and Cancelar.
 */
#include "ui/ufDialogo.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "study/validacion.h"

#include "ui/dialogos.h"

namespace albor {

TfDialogo::TfDialogo(Dialogos& dialogos, const QString& titulo, QWidget* padre)
    : QDialog(padre), dialogos_(dialogos) {
  setWindowTitle(titulo);
  setModal(true);
}

void TfDialogo::showEvent(QShowEvent* evento) {
  // Reset before every show, so a dialog reopened after a button close asks again when it is
  // closed another way.
  cerradoConBoton = false;
  QDialog::showEvent(evento);
  // Taken at each show, so reject compares against what the user saw at this opening, not at
  // construction.
  alMostrar_ = Foto();
}

TfDialogo::TFoto TfDialogo::Foto() const {
  TFoto foto;
  try {
    // Filling a copy leaves referencia_ untouched; if Volcar throws, foto.escenario stays empty on
    // both sides, and only the controls list can differ.
    Escenario copia = referencia_;
    Volcar(copia);
    foto.escenario = std::move(copia);
  } catch (const ErrorAlbor&) {
    // A bad entry: the controls' texts still tell a change.
  }
  // States are appended in findChildren order, which is the same for two calls on one dialog, so
  // the lists compare item by item. Read-only edits and non-editable cells are left out, because
  // the user cannot change them.
  for (const QWidget* w : findChildren<QWidget*>()) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
      if (!e->isReadOnly()) foto.controles << e->text();
    } else if (const auto* grilla = qobject_cast<const QTableWidget*>(w)) {
      for (int f = 0; f < grilla->rowCount(); ++f) {
        for (int c = 0; c < grilla->columnCount(); ++c) {
          const QTableWidgetItem* celda = grilla->item(f, c);
          if (celda && (celda->flags() & Qt::ItemIsEditable)) foto.controles << celda->text();
        }
      }
    } else if (const auto* boton = qobject_cast<const QAbstractButton*>(w)) {
      if (boton->isCheckable()) foto.controles << QString::number(boton->isChecked());
    } else if (const auto* giro = qobject_cast<const QAbstractSpinBox*>(w)) {
      foto.controles << giro->text();
    } else if (const auto* lista = qobject_cast<const QComboBox*>(w)) {
      foto.controles << QString::number(lista->currentIndex());
    }
  }
  return foto;
}

bool TfDialogo::Revisar() {
  Escenario copia = referencia_;
  try {
    Volcar(copia);
  } catch (const ErrorDeCampo& error) {
    Senalar(error.Lugar());
    dialogos_.Avisar(this, QStringLiteral("Dato no válido"), QString::fromUtf8(error.what()));
    return false;
  }
  // Problems are shown one at a time: only the first that maps to a control of this dialog is
  // reported, and those belonging to other dialogs are passed over.
  for (const TProblemaEscenario& problema : RevisarEscenario(copia)) {
    // "AngulosMensuales[12]": the field and its index.
    std::string campo = problema.Campo;
    int indice = -1;
    if (const auto corchete = campo.find('['); corchete != std::string::npos) {
      // stoi reads the digits after '[' and stops at ']', giving 12; erase then leaves
      // "AngulosMensuales".
      indice = std::stoi(campo.substr(corchete + 1));
      campo.erase(corchete);
    }
    const TLugar lugar = LugarDeCampo(campo, indice);
    if (!lugar.control) continue;  // another dialog's field
    Senalar(lugar);
    dialogos_.Avisar(this, QStringLiteral("Dato no válido"), QString::fromUtf8(problema.Mensaje));
    return false;
  }
  return true;
}

void TfDialogo::LeerValores(Escenario& e) const {
  // Volcar may throw partway; e is replaced only after a full success, so on ErrorDeCampo it keeps
  // its old values.
  Escenario copia = e;
  Volcar(copia);
  e = std::move(copia);
}

// The index is ignored here: campo "Lugar" matches an edit named "eLugar" or "ELUGAR", and the
// first child found wins.
TLugar TfDialogo::LugarDeCampo(const std::string& campo, int) const {
  const QString nombre = QStringLiteral("e") + QString::fromStdString(campo);
  for (QLineEdit* edicion : findChildren<QLineEdit*>()) {
    if (edicion->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return {edicion};
  }
  return {};
}

void TfDialogo::Aceptar() {
  if (!Revisar()) return;  // the dialog stays open on the bad field
  cerradoConBoton = true;
  accept();
}

void TfDialogo::Cancelar() {
  // Calls the base reject directly, skipping the question in the override; the flag tells callers
  // a button closed the dialog.
  cerradoConBoton = true;
  QDialog::reject();
}

void TfDialogo::reject() {
  // Nothing to apply: closing asks nothing.
  if (cerradoConBoton || Foto() == alMostrar_) {
    QDialog::reject();
    return;
  }
  switch (dialogos_.Preguntar(this, QStringLiteral("Confirmación"),
                              QStringLiteral("¿Aplicar los cambios?"))) {
    // Si goes through Aceptar, so a bad field keeps the dialog open here too.
    case TRespuesta::Si: Aceptar(); break;
    case TRespuesta::No: QDialog::reject(); break;
    case TRespuesta::Cancelar: break;  // the dialog stays open
  }
}

TfDialogo::TBotones TfDialogo::CrearBotonesSueltos(const QString& textoCancelar,
                                                   const QString& temaDeAyuda) {
  auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar->setObjectName("Button1");
  // Enter presses Aceptar; the other buttons are not auto-default, so having focus on one of them
  // does not take Enter away.
  aceptar->setDefault(true);
  auto* cancelar = new QPushButton(textoCancelar, this);
  cancelar->setObjectName("Button2");
  cancelar->setAutoDefault(false);
  connect(aceptar, &QPushButton::clicked, this, &TfDialogo::Aceptar);
  connect(cancelar, &QPushButton::clicked, this, &TfDialogo::Cancelar);
  return {aceptar, cancelar, CrearBotonDeAyuda(dialogos_, "Button3", temaDeAyuda, this)};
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

QPushButton* CrearBotonDeAyuda(Dialogos& dialogos, const QString& nombre, const QString& tema,
                               QWidget* padre) {
  auto* boton = new QPushButton(QStringLiteral("?"), padre);
  boton->setObjectName(nombre);
  boton->setAutoDefault(false);
  // The width follows the preferred height plus 4 pixels, keeping the "?" button about square.
  boton->setFixedWidth(boton->sizeHint().height() + 4);
  QObject::connect(boton, &QPushButton::clicked, padre,
                   [&dialogos, tema] { dialogos.Ayuda().PedirAyuda(tema); });
  return boton;
}

}  // namespace albor
