// The appliance table of the load dialog: one row per appliance (name,
// power, quantity, hours of use, the hours of the day it may run as "18-22"
// text, CA or CC), with the daily energy and the AC peak power kept up with
// every edit. "Aplicar" closes it accepted; the load dialog then fills its
// curve from the table.
#pragma once

#include <vector>

#include <QDialog>

#include "scenario/aparato.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace albor {

class Dialogos;

class TfAparatos : public QDialog {
  Q_OBJECT

 public:
  explicit TfAparatos(Dialogos& dialogos, QWidget* padre = nullptr);

  // One row per appliance, then the totals.
  void MostrarAparatos(const std::vector<TAparato>& aparatos);

  // The table as it is typed. A cell that cannot be read, or an appliance
  // the engine refuses, raises an ErrorAlbor naming its row.
  std::vector<TAparato> LeerAparatos() const;

 private:
  void AgregarFila();
  void QuitarFila();
  void Recalcular();
  void Aplicar();

  Dialogos& dialogos_;
  QTableWidget* tbAparatos;
  QLineEdit* eEnergiaDiaria;
  QLineEdit* ePotenciaPico;
  QLineEdit* ePotenciaPicoCA;
  QLabel* lblProblema;  // what keeps the totals blank
  QPushButton* btAgregar;
  QPushButton* btQuitar;
  QPushButton* btAplicar;
  QPushButton* btCancelar;
};

}  // namespace albor
