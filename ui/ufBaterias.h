// The battery bank dialog: the twelve battery fields, with the two points of
// the cycle-life curve.
#pragma once

#include "scenario/escenario.h"
#include "ui/ufDialogo.h"

class QLineEdit;

namespace albor {

class TfBaterias : public TfDialogo {
  Q_OBJECT

 public:
  TfBaterias(Dialogos& dialogos, QWidget* padre = nullptr);

  // Shows the twelve battery fields of `e`.
  void MostrarValores(const Escenario& e);

  // Stores the twelve edits into `e`, the life-curve points sorted by depth,
  // then warns (over the dialog's owner, since the dialog has closed by
  // then) when the deeper discharge does not give fewer cycles. A bad entry
  // stores nothing.
  void LeerValores(Escenario& e) const;

 private:
  void Volcar(Escenario& e) const override;

  QLineEdit* eCapacidad;
  QLineEdit* eCoeficienteTermico;
  QLineEdit* eTemperaturaNominal;
  QLineEdit* eImaxDescarga;
  QLineEdit* eImaxRecarga;
  QLineEdit* eTension;
  QLineEdit* eProfundidadPermitida;
  QLineEdit* eRendimientoCarga;
  QLineEdit* eVidaUtil_profundidad1;
  QLineEdit* eVidaUtil_ciclos1;
  QLineEdit* eVidaUtil_Profundidad2;
  QLineEdit* eVidaUtil_Ciclos2;
};

}  // namespace albor
