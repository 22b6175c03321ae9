// The results box's "Gráficos" and "Informe…" buttons and what they need:
// the last study's scenario, result record and series. Kept apart from the
// main window, which only hands over what a run reports.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "scenario/escenario.h"
#include "study/estudio.h"
#include "study/resultado.h"
#include "study/series.h"

class QPushButton;

namespace albor {

class Dialogos;

class TAccionesDeResultados : public QWidget {
  Q_OBJECT

 public:
  TAccionesDeResultados(Dialogos& dialogos, QWidget* padre = nullptr);

  // A run's report, in the order the study gives it; the buttons come alive
  // once both have arrived. `escenario` is copied: the report describes the
  // scenario that was run, whatever is edited afterwards.
  // `sol`: which sun model and site data gave the figures, when known.
  void RecordarResultado(const Escenario& escenario, const QString& nombreArchivo,
                         const TResultadoEstudio& resultado,
                         const std::optional<TOrigenDelSol>& sol = std::nullopt);
  void RecordarSeries(const TSeriesEstudio& series);
  // A new run starts: nothing to show until it completes.
  void Olvidar();

 public slots:
  // "Gráficos": the charts window, modal.
  void AbrirGraficos();
  // "Informe…": asks for the PDF's name, adding ".pdf" when it has no
  // extension, and writes it; a failure shows its message.
  void GuardarInforme();
  // "Informe para el cliente…": asks for the client's and the place's
  // names (those of the scenario run, to start with), hands them to the
  // window (DatosDelClienteCambiados) when they changed, then asks for the
  // PDF's name offering "Informe <cliente> <fecha>.pdf" and writes it.
  void GuardarInformeParaCliente();

 signals:
  void DatosDelClienteCambiados(const QString& cliente, const QString& lugar);

 private:
  void Habilitar();

  Dialogos& dialogos_;
  QPushButton* btGraficos;
  QPushButton* btInforme;
  QPushButton* btInformeCliente;
  std::optional<Escenario> escenario_;
  QString nombreArchivo_;
  std::optional<TResultadoEstudio> resultado_;
  std::optional<TOrigenDelSol> sol_;
  std::optional<TSeriesEstudio> series_;
};

}  // namespace albor
