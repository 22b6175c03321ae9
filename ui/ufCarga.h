// The load dialog: the 24-hour load curve and the twelve monthly factors,
// with the daily energy and each month's mean daily energy they give.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "scenario/escenario.h"
#include "spreadsheet/uExcelFile.h"
#include "ui/ufDialogo.h"

class QLineEdit;
class QPushButton;

namespace albor {

class TGraficoCurvaDeCarga;
class TStringGrid;

class TfCarga : public TfDialogo {
  Q_OBJECT

 public:
  TfCarga(Dialogos& dialogos, QWidget* padre = nullptr);

  // Fills the grids and the two energy displays; the displays follow every
  // edit of a cell afterwards.
  void MostrarValores(const TTablaR<0, 24>& curva, const TTablaR<0, 12>& factores);

  // Reads the curve (AM row, then PM row, column by column) and then the
  // factors. A cell that is not a number raises ErrorDeCampo naming it, and
  // nothing is stored.
  void LeerValores(TTablaR<0, 24>& curva, TTablaR<0, 12>& factores) const;

  // The scenario's appliance table, kept with the dialog; "Aparatos…" edits
  // it. A curve hour still showing the table's value reads back as the
  // table's exact value, not as its rounded text, so that the curve stays
  // the table's through the dialog.
  void MostrarAparatos(const std::vector<TAparato>& aparatos);
  const std::vector<TAparato>& Aparatos() const noexcept { return aparatos_; }
  // Takes the table and fills the curve grid with its curve ("Aplicar" of
  // the appliance dialog).
  void AplicarAparatos(const std::vector<TAparato>& aparatos);

  // The spreadsheet application the export opens; by default LibreOffice
  // Calc when installed, otherwise the desktop's handler for .xlsx files.
  void ElegirAplicacionDePlanillas(std::optional<AplicacionDePlanillas> aplicacion) {
    aplicacionDePlanillas_ = std::move(aplicacion);
  }

  // The workbook handed to the spreadsheet application between export and
  // import; none otherwise. Read-only, for the window's tests.
  const TExcelFile* LibroExportado() const noexcept { return ArchivoExcel.get(); }

 protected:
  // Every way out of the dialog ends here: an open workbook is closed, so
  // the application quits without asking about it.
  void done(int resultado) override;

 private:
  void Volcar(Escenario& e) const override;
  TLugar LugarDeCampo(const std::string& campo, int indice) const override;
  // The daily energy and the monthly energies from the cells as they are;
  // blank where a cell they need is not a number.
  void RecalcularEnergias();
  // Export when the caption reads "Exportar a la planilla", import otherwise:
  // the caption is the state.
  void btExcelExpImpClick();
  void Exportar();
  void Importar();
  void CerrarArchivoExcel() noexcept;
  void btAparatosClick();
  // The value `leido` of the curve's hour as the cell reads, or the table's
  // exact value while the cell shows its text.
  double ValorDeLaCurva(int hora, double leido) const;

  std::vector<TAparato> aparatos_;
  // The table's curve [W], when the table is good: what a cell showing its
  // text stands for.
  std::optional<std::array<double, 24>> curvaDeAparatos_;

  // Open between export and import, and it keeps the application running.
  std::unique_ptr<TExcelFile> ArchivoExcel;
  std::optional<AplicacionDePlanillas> aplicacionDePlanillas_;

  TStringGrid* sg_CDC;
  TGraficoCurvaDeCarga* grCurvaDeCarga;  // follows every edit of sg_CDC
  TStringGrid* sg_Estacionalidad;
  TStringGrid* sg_EnergiaMediaDiaria;
  QLineEdit* eEnergiaDiaria_CDC;
  QPushButton* btExcelExpImp;
  QPushButton* btAparatos;
};

}  // namespace albor
