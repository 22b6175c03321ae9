// The dialog of what stands between the array, the bank and the load: the
// charge controller, the inverter of the AC share of the load, and the
// system's losses.
#pragma once

#include "scenario/escenario.h"
#include "ui/ufDialogo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace albor {

class TfSistema : public TfDialogo {
  Q_OBJECT

 public:
  TfSistema(Dialogos& dialogos, QWidget* padre = nullptr);

  // Shows the controller's, the inverter's and the losses' fields of `e`.
  void MostrarValores(const Escenario& e);

 private:
  // Every field, the disabled ones too, so a choice undone keeps its values.
  void Volcar(Escenario& e) const override;

  // The controller's efficiency only for MPPT, the panels' voltage and the
  // charging voltage only for PWM; the inverter's values only with a rated
  // power above 0. The factor the controller puts on the array's energy
  // follows each edit.
  void AplicarHabilitacion();

  QComboBox* cbRegulador;
  QLineEdit* eRendimientoMPPT;
  QLineEdit* eTensionMaximaPotencia;
  QLineEdit* eTensionDeCargaRelativa;
  QLabel* lblFactorRegulador;
  QLineEdit* eFraccionCA;
  QLineEdit* ePotenciaInversor;
  QLineEdit* eConsumoVacioInversor;
  QLineEdit* eRendimientoInversor50;
  QLineEdit* eRendimientoInversor100;
  QCheckBox* cbInversorSiempreEncendido;
  QLineEdit* ePerdidasSistema;
};

}  // namespace albor
