// The simulation parameters dialog: years to simulate, allowed deficit days
// per year and the choice of solar model.
#pragma once

#include "scenario/escenario.h"
#include "ui/ufDialogo.h"

class QCheckBox;
class QLineEdit;

namespace albor {

class TfSimulacion : public TfDialogo {
  Q_OBJECT

 public:
  TfSimulacion(Dialogos& dialogos, QWidget* padre = nullptr);

  void MostrarValores(const Escenario& e);

  // Stores the years, then the deficit days, then the model switch; no range
  // check, zero or negative values are stored as typed. The years are stored
  // before the deficit days are read.
  void LeerValores(Escenario& e) const;

 private:
  QLineEdit* ePeriodosTotales;
  QLineEdit* eDiasDeDeficitPermitidos;
  QCheckBox* CBModeloCEGH;
};

}  // namespace albor
