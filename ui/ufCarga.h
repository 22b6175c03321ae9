// The load dialog: the 24-hour load curve and the twelve monthly factors,
// with the daily energy and each month's mean daily energy they give.
#pragma once

#include "scenario/escenario.h"
#include "ui/ufDialogo.h"

class QLineEdit;
class QPushButton;

namespace albor {

class TStringGrid;

class TfCarga : public TfDialogo {
  Q_OBJECT

 public:
  TfCarga(Dialogos& dialogos, QWidget* padre = nullptr);

  // Fills the grids and the two energy displays; the displays are computed
  // here only, so editing a cell does not update them.
  void MostrarValores(const TTablaR<0, 24>& curva, const TTablaR<0, 12>& factores);

  // Reads the curve (AM row, then PM row, column by column) and then the
  // factors. Each value is stored as soon as it is read: a cell that is not
  // a number stops the reading with the conversion message and leaves the
  // values before it stored.
  void LeerValores(TTablaR<0, 24>& curva, TTablaR<0, 12>& factores) const;

 private:
  TStringGrid* sg_CDC;
  TStringGrid* sg_Estacionalidad;
  TStringGrid* sg_EnergiaMediaDiaria;
  QLineEdit* eEnergiaDiaria_CDC;
  QPushButton* btExcelExpImp;
};

}  // namespace albor
