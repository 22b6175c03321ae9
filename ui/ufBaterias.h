// The battery bank dialog: the chemistry the values start from, the twelve
// battery fields with the two points of the cycle-life curve, the calendar
// life, and the bank in kWh with its days of autonomy.
#pragma once

#include <optional>

#include "scenario/escenario.h"
#include "ui/ufDialogo.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace albor {

class TfBaterias : public TfDialogo {
  Q_OBJECT

 public:
  TfBaterias(Dialogos& dialogos, QWidget* padre = nullptr);

  // Shows the battery fields of `e`, its chemistry and calendar life, and
  // the bank's energy and autonomy over the load of the scenario given to
  // FijarEscenario.
  void MostrarValores(const Escenario& e);

  // Stores the twelve edits into `e`, the life-curve points sorted by depth,
  // then warns (over the dialog's owner, since the dialog has closed by
  // then) when the deeper discharge does not give fewer cycles. A bad entry
  // stores nothing.
  void LeerValores(Escenario& e) const;

 private:
  void Volcar(Escenario& e) const override;

  // A chemistry chosen in the list fills its values, all still editable;
  // "Personalizada" fills nothing. Editing a filled value keeps the choice:
  // the chemistry is what the bank is, the values are its datasheet's.
  void ElegirQuimica(int indice);
  // The capacity in kWh, the usable part and the days of autonomy, from the
  // capacity, voltage and depth as typed; a dash while one is not a number.
  void MostrarEnergia();

  QComboBox* cbQuimica;
  QLabel* lblEnergiaBanco;
  QLabel* lblAutonomia;
  QLineEdit* eVidaCalendario;
  // The charging voltage of a chemistry chosen since shown: it belongs to
  // the controller's dialog, and is stored only when the choice was made
  // here, so an edit made there is not undone by accepting this dialog.
  std::optional<double> tensionDeCarga_;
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
