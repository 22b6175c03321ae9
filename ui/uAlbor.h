// The main window: one summary line per group of scenario fields beside the
// button of the dialog that edits it, the study run with its progress and
// results, and the scenario file commands. It owns the program's scenario,
// the current file name and the modified flag.
#pragma once

#include <atomic>

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>

#include "scenario/escenario.h"
#include "ui/ejecutor.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace albor {

class Dialogos;
class TAccionesDeResultados;

class TfAlbor : public QMainWindow, private TObservadorEstudio {
  Q_OBJECT

 public:
  // `ejecutor` runs the studies of "Ejecutar"; without one the button stays
  // disabled. Neither reference is owned.
  TfAlbor(Dialogos& dialogos, EjecutorDeEstudio* ejecutor, QWidget* padre = nullptr);

  // The program's one scenario.
  Escenario& escenario() noexcept { return escenario_; }
  const QString& NombreArchivo() const noexcept { return nombreArchivo_; }
  bool Modificado() const noexcept { return modificado_; }
  bool EnEjecucion() const noexcept { return enEjecucion_; }

  // The scenario files read or saved last, newest first (at most
  // kMaximoDeRecientes), kept in the program's settings.
  QStringList ArchivosRecientes() const;
  static constexpr int kMaximoDeRecientes = 5;

  // Reads a scenario file: the file is read whole and checked first, so a
  // failure (shown to the user) changes nothing, not even the file name or
  // the working folder. Asks nothing: the caller asked about unsaved changes.
  bool LeerArchivo(const QString& ruta);

  // The summaries redrawn from the scenario, in the order location, load,
  // panels, battery, simulation.
  void MostrarTodo();

 public slots:
  // "&Nuevo": the defaults, counted as unsaved; asks first when there are
  // unsaved changes.
  void Nuevo1Click();
  // "&Leer" asks about unsaved changes, then reads the file chosen in the
  // file dialog. "&Guardar" writes the current file, or asks for one when
  // there is none; "Guardar &como..." always asks. A name without extension
  // gets ".esc". The file's folder becomes the working directory, where the
  // results are written.
  void Leer1Click();
  void Guardar1Click();
  void GuardarComo1Click();
  // A file of the recent list, after the question about unsaved changes.
  void AbrirReciente(const QString& ruta);
  // "Cancelar" beside the progress bar: the run stops within a simulated
  // hour and leaves the previous results and result files as they were.
  void CancelarEjecucion();
  // The five dialogs.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button6Click();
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
  void MarcarGuardado();
  void MostrarUbicacion();
  void MostrarCarga();
  void MostrarPaneles();
  void MostrarBaterias();
  void MostrarSimulacion();

  // Whether a new scenario may replace the current one.
  bool PreguntarGuardarActual();
  // Saves to the current file, or through the file dialog when there is
  // none; true when the scenario was written.
  bool GuardarSiSePide();
  bool GuardarConDialogo();
  // Writes the scenario to the current file; false after showing the error.
  bool EscribirArchivo();
  // During a run, tells the user to wait and returns true.
  bool AvisarSiEnEjecucion();
  // The buttons and the menu commands that change the scenario.
  void HabilitarBotones(bool habilitados);
  void MostrarTitulo();
  void RecordarReciente(const QString& ruta);
  void MostrarRecientes();
  // The user's choice about a panel log larger than 1 GB: false to not run.
  bool ConfirmarRegistro(TOpcionesEstudio& opciones);
  void ReiniciarBarra();
  void MostrarError(const std::exception& error);

  // The dialog pattern: show the fields, run the dialog modally and, when
  // accepted, store them, refresh the summary and mark the scenario modified.
  template <class TDialogo, class FMostrar, class FLeer>
  void AbrirDialogo(FMostrar mostrar, FLeer leer, void (TfAlbor::*refrescar)());

  // The study's observer.
  void Progreso(int32_t aniosHechos, int32_t total) override;
  void ProcesarMensajes() override;
  void Resultados(const TResultadoEstudio& resultado) override;
  void Series(const TSeriesEstudio& series) override;
  void Error(const ErrorAlbor& error) override;

  Dialogos& dialogos_;
  EjecutorDeEstudio* ejecutor_;
  Escenario escenario_;
  QString nombreArchivo_;
  QString directorioEscenario_;
  bool modificado_ = false;
  bool enEjecucion_ = false;
  // Whether the results box holds the results of the current scenario.
  bool resultadosVigentes_ = false;
  std::atomic<bool> cancelar_{false};
  QElapsedTimer desdeEventos_;
  QElapsedTimer desdeInicio_;

  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* Button5;
  QPushButton* Button6;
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
  QLabel* lblSimulacion;
  QProgressBar* ProgressBar1;
  QStatusBar* barraDeEstado;
  QGroupBox* gbResultados;
  QLabel* lblVeredicto;
  QLabel* lblAvisoUbicacion;
  TAccionesDeResultados* accionesResultados_;  // "Gráficos" and "Informe…"
};

}  // namespace albor
