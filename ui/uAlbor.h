// The main window: one summary line per group of scenario fields beside the
// button of the dialog that edits it, the study run with its progress and
// results, and the scenario file commands. It keeps the layout and the
// wiring; the scenario document (file, modified flag, questions, recent
// files) and the run (start, progress, cancel) are objects of their own.
#pragma once

#include <filesystem>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "scenario/escenario.h"
#include "ui/corrida.h"
#include "ui/documento.h"
#include "ui/ejecutor.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace albor {

class Dialogos;
class TAccionesDeResultados;

class TfAlbor : public QMainWindow {
  Q_OBJECT

 public:
  // `ejecutor` runs the studies of "Ejecutar"; without one the button stays
  // disabled. Neither reference is owned. The results of a scenario without
  // a file go to `carpetaSinArchivo` (by default the folder the program was
  // started in); those of a scenario with one, beside its file.
  TfAlbor(Dialogos& dialogos, EjecutorDeEstudio* ejecutor, QWidget* padre = nullptr);
  TfAlbor(Dialogos& dialogos, EjecutorDeEstudio* ejecutor, QString carpetaSinArchivo,
          QWidget* padre = nullptr);

  // The program's one scenario, and its file.
  Escenario& escenario() noexcept { return documento_->escenario(); }
  const QString& NombreArchivo() const noexcept { return documento_->NombreArchivo(); }
  bool Modificado() const noexcept { return documento_->Modificado(); }
  bool EnEjecucion() const noexcept { return corrida_->EnEjecucion(); }
  QStringList ArchivosRecientes() const { return documento_->ArchivosRecientes(); }
  static constexpr int kMaximoDeRecientes = TDocumentoEscenario::kMaximoDeRecientes;
  // Where the next run writes its result files.
  std::filesystem::path CarpetaDeResultados() const;

  // Reads a scenario file, asking nothing (the caller asked about unsaved
  // changes); a failure is shown and changes nothing.
  bool LeerArchivo(const QString& ruta) { return documento_->LeerArchivo(ruta); }

  // The summaries redrawn from the scenario, in the order location, load,
  // panels, battery, simulation.
  void MostrarTodo();

  // The program was told to end (SIGTERM, SIGINT, SIGHUP): a run in
  // progress is cancelled, so that it removes its partial files; true when
  // a run was in progress.
  bool TerminarPorSenal();

 public slots:
  // "&Nuevo": the defaults, unchanged until edited; asks first when there
  // are unsaved changes.
  void Nuevo1Click();
  // "&Leer" asks about unsaved changes, then reads the file chosen in the
  // file dialog. "&Guardar" writes the current file, or asks for one when
  // there is none; "Guardar &como..." always asks.
  void Leer1Click();
  void Guardar1Click();
  void GuardarComo1Click();
  // A file of the recent list, after the question about unsaved changes.
  void AbrirReciente(const QString& ruta);
  // "Cancelar" beside the progress bar: the run stops within a simulated
  // hour and leaves the previous results and result files as they were.
  void CancelarEjecucion();
  // The six dialogs.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button6Click();
  // "Regulador e inversor": the controller, the inverter and the losses.
  void Button9Click();
  // "Ejecutar".
  void Button5Click();
  // "&Barrido…": the sweep window over panels and capacity, modal; a case
  // chosen there is set in the scenario at once, as a dialog's "Aceptar"
  // would.
  void Barrido1Click();

 protected:
  // Asks about unsaved changes before the window closes.
  void closeEvent(QCloseEvent* evento) override;

 private:
  void MostrarEstado();
  void MarcarModificado();
  void MostrarUbicacion();
  void MostrarCarga();
  void MostrarPaneles();
  void MostrarBaterias();
  void MostrarSistema();
  void MostrarSimulacion();
  // A new or read scenario: its summaries, no results.
  void EscenarioReemplazado();

  // During a run, tells the user to wait and returns true.
  bool AvisarSiEnEjecucion();
  // The buttons and the menu commands that change the scenario.
  void HabilitarBotones(bool habilitados);
  void MostrarTitulo();
  void MostrarRecientes();
  // The user's choice about a panel log larger than 1 GB: false to not run.
  bool ConfirmarRegistro(TOpcionesEstudio& opciones);
  void ReiniciarBarra();
  void MostrarError(const std::exception& error);
  void MostrarResultados(const TResultadoEstudio& resultado);

  // The dialog pattern: show the fields, run the dialog modally and, when
  // accepted, store them, refresh the summary and mark the scenario modified.
  template <class TDialogo, class FMostrar, class FLeer>
  void AbrirDialogo(FMostrar mostrar, FLeer leer, void (TfAlbor::*refrescar)());

  Dialogos& dialogos_;
  TDocumentoEscenario* documento_;  // owned through the parent idiom
  TCorrida* corrida_;               // likewise
  QString carpetaSinArchivo_;
  // Whether the results box holds the results of the current scenario.
  bool resultadosVigentes_ = false;

  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* Button5;
  QPushButton* Button6;
  QPushButton* Button9;
  QPushButton* btnCancelar;
  QAction* Nuevo1;
  QAction* Leer1;
  QAction* Barrido1;
  QAction* Salir1;
  QMenu* menuRecientes;
  QLabel* lblUbicacionGeografica;
  QLabel* lblCarga;
  QLabel* lblPaneles;
  QLabel* lblBaterias;
  QLabel* lblSistema;
  QLabel* lblSimulacion;
  QProgressBar* ProgressBar1;
  QStatusBar* barraDeEstado;
  QGroupBox* gbResultados;
  QLabel* lblVeredicto;
  QLabel* lblAvisoUbicacion;
  QPlainTextEdit* Memo1;                       // what the battery's life counts
  QLabel* lblOrigenDelSol;                     // which sun model and site data gave the figures
  std::vector<QWidget*> filasDeCostos_;        // shown only for a study with prices
  TAccionesDeResultados* accionesResultados_;  // "Gráficos" and "Informe…"
};

}  // namespace albor
