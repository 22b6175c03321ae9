// The panels dialog: number and peak power of the panels and their tilt,
// one for the whole year or one per month.
#pragma once

#include "scenario/escenario.h"
#include "ui/ufDialogo.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace albor {

class TStringGrid;

class TfPaneles : public TfDialogo {
  Q_OBJECT

 public:
  TfPaneles(Dialogos& dialogos, QWidget* padre = nullptr);

  // Shows NPaneles, PotenciaPicoPorPanel, Angulo, UnAnguloPorMes (ticked when
  // greater than 0) and AngulosMensuales of `e`.
  void MostrarValores(const Escenario& e);

 private:
  // NPaneles, PotenciaPicoPorPanel, Angulo, UnAnguloPorMes (1 or 0), the
  // twelve monthly tilts. Hidden controls are read too, so both tilts are
  // always stored.
  void Volcar(Escenario& e) const override;
  TLugar LugarDeCampo(const std::string& campo, int indice) const override;

  // The grid of monthly tilts shows exactly when the box is ticked, the
  // single tilt exactly when it is not.
  void AplicarVisibilidad();

  QLineEdit* eNPaneles;
  QLineEdit* ePotenciaPicoPorPanel;
  QLineEdit* eAngulo;
  QCheckBox* cbUnAnguloPorMes;
  TStringGrid* sgAngulos;
  QLabel* lblAnguloMensual;
};

}  // namespace albor
