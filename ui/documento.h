// The scenario as a document: the scenario itself, the file it was read
// from or saved to, whether it changed since, the questions asked before
// its changes are dropped, and the list of files read or saved last.
//
// Questions and file dialogs go through Dialogos with the window as their
// parent; the window follows the document through its signals.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>

#include "scenario/escenario.h"

class QWidget;

namespace albor {

class Dialogos;

class TDocumentoEscenario : public QObject {
  Q_OBJECT

 public:
  // `ventana` is the parent of the questions and owns the document.
  TDocumentoEscenario(Dialogos& dialogos, QWidget* ventana);

  Escenario& escenario() noexcept { return escenario_; }
  const Escenario& escenario() const noexcept { return escenario_; }
  // The imported site whose data the studies read, kept with the scenario
  // in its file; empty for the data shipped with the program.
  const std::string& Sitio() const noexcept { return sitio_; }
  void FijarSitio(const std::string& sitio) { sitio_ = sitio; }
  // Full path of the file; empty for a scenario never saved or read.
  const QString& NombreArchivo() const noexcept { return nombreArchivo_; }
  // The file's folder, where its studies write their results; empty
  // without a file.
  QString Carpeta() const;
  bool Modificado() const noexcept { return modificado_; }

  // An edit of the scenario was stored.
  void MarcarModificado();

  // "&Nuevo": the defaults, unchanged until edited, after the question
  // about unsaved changes; false when the user kept the current scenario.
  bool Nuevo();
  // "&Leer": the question, then the file chosen in the file dialog.
  bool LeerConDialogo();
  // A file of the recent list, after the question.
  bool AbrirReciente(const QString& ruta);
  // Reads a scenario file, asking nothing: the file is read whole and
  // checked first, so a failure (shown to the user) changes nothing, not
  // even the file name.
  bool LeerArchivo(const QString& ruta);
  // "&Guardar": the current file, or one asked for when there is none; true
  // when the scenario was written.
  bool Guardar();
  // "Guardar &como...": always asks. A name without extension gets ".esc".
  bool GuardarComo();
  // Before the window closes: true when it may close (nothing unsaved, or
  // the user saved or dropped it).
  bool PuedeCerrar();

  // The files read or saved last, newest first, at most kMaximoDeRecientes
  // whatever the settings hold.
  QStringList ArchivosRecientes() const;
  static constexpr int kMaximoDeRecientes = 5;
  // The menu's names for `rutas`: the file's name, followed by its folder
  // when another entry has the same name.
  static QStringList NombresDeRecientes(const QStringList& rutas);

 signals:
  // The file name or the modified flag changed.
  void EstadoCambiado();
  // The whole scenario was replaced (new or read): its summaries are new
  // and no result belongs to it.
  void EscenarioReemplazado();
  void RecientesCambiados();

 private:
  // Whether the current scenario may be replaced: no unsaved changes, or
  // the user saved them or let them go.
  bool PreguntarGuardarActual();
  bool EscribirArchivo();
  void FijarModificado(bool modificado);
  void RecordarReciente(const QString& ruta);

  Dialogos& dialogos_;
  QWidget* ventana_;
  Escenario escenario_;
  std::string sitio_;
  QString nombreArchivo_;
  bool modificado_ = false;
};

}  // namespace albor
