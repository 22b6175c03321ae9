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
  // Whether the scenario's site data come from a measured series: only then
  // can its measured years be replayed ("Años medidos").
  void MostrarSitioConSerieMedida(bool conSerie);

  // The switch of the hourly panel log, a setting of the program kept apart
  // from the scenario.
  void MostrarRegistroDePaneles(bool activo);
  bool RegistroDePaneles() const;

  // The switch of the CSV copies of the result tables, a program setting
  // like the panel log.
  void MostrarArchivosCsv(bool activo);
  bool ArchivosCsv() const;

  // The currency symbol of the window and the report, a program setting too.
  void MostrarMoneda(const QString& simbolo);
  QString Moneda() const;

 private:
  void Volcar(Escenario& e) const override;
  TLugar LugarDeCampo(const std::string& campo, int indice) const override;

  QLineEdit* ePeriodosTotales;
  QLineEdit* eDiasDeDeficitPermitidos;
  QCheckBox* CBModeloCEGH;
  QCheckBox* cbSolMedido;
  QCheckBox* cbRegistroDePaneles;
  QCheckBox* cbArchivosCsv;
  QLineEdit* eMoneda;
};

}  // namespace albor
