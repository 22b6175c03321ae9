/*
 * Small dialog asking for the client's name and the installation place for the client report.
 * MostrarValores fills both edits before the dialog runs. After acceptance, Cliente and Lugar read
 * them back trimmed.
 */
#include "ui/ufCliente.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace albor {

TfCliente::TfCliente(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("TfCliente"));
  setWindowTitle(QStringLiteral("Informe para el cliente"));
  eCliente = new QLineEdit(this);
  eCliente->setObjectName(QStringLiteral("eCliente"));
  eLugar = new QLineEdit(this);
  eLugar->setObjectName(QStringLiteral("eLugar"));
  // The minimum width is in unscaled pixels.
  eCliente->setMinimumWidth(280);
  auto* botones = new QDialogButtonBox(this);
  botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("btAceptar"));
  botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("btCancelar"));
  connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* forma = new QFormLayout(this);
  forma->addRow(QStringLiteral("Cliente:"), eCliente);
  forma->addRow(QStringLiteral("Lugar de la instalación:"), eLugar);
  forma->addRow(botones);
}

void TfCliente::MostrarValores(const QString& cliente, const QString& lugar) {
  eCliente->setText(cliente);
  eLugar->setText(lugar);
}

// Trimming makes an entry of only spaces come back empty.
QString TfCliente::Cliente() const { return eCliente->text().trimmed(); }
QString TfCliente::Lugar() const { return eLugar->text().trimmed(); }

}  // namespace albor
