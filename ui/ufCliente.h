// "Informe para el cliente": who the report is for and where the system
// stands, asked before the report is written and kept in the scenario.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace albor {

class TfCliente : public QDialog {
  Q_OBJECT

 public:
  explicit TfCliente(QWidget* padre = nullptr);

  void MostrarValores(const QString& cliente, const QString& lugar);
  // The names as typed, blanks around them dropped.
  QString Cliente() const;
  QString Lugar() const;

  QLineEdit* eCliente;
  QLineEdit* eLugar;
};

}  // namespace albor
