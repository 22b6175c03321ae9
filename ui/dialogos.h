// Message boxes and file dialogs of the program, behind one small interface
// so that every question a window asks can be answered by a script in the
// tests, and by a person at run time.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "ui/ayuda_enlace.h"

class QCoreApplication;
class QWidget;

namespace albor {

enum class TRespuesta { Si, No, Cancelar };

// Reading or saving a scenario, or saving the PDF report: each has its own
// title and the extension added to a bare name.
enum class TUsoDeArchivo { Leer, Guardar, GuardarInforme, ExportarTabla };

// The extension a saved file of that use gets when its name has none
// ("esc", "pdf", "csv"); none for reading.
QString ExtensionDeArchivo(TUsoDeArchivo uso);

class Dialogos {
 public:
  virtual ~Dialogos() = default;

  // A Yes/No/Cancel question; closing the box without a button answers
  // Cancelar.
  virtual TRespuesta Preguntar(QWidget* padre, const QString& titulo, const QString& texto) = 0;

  // A message with an OK button.
  virtual void Avisar(QWidget* padre, const QString& titulo, const QString& texto) = 0;

  // The application's error box: the message of a failed command.
  virtual void MostrarError(QWidget* padre, const QString& texto) = 0;

  // The file dialog with one filter entry; nothing when the user cancels.
  virtual std::optional<QString> ElegirArchivo(QWidget* padre, TUsoDeArchivo uso,
                                               const QString& filtro) = 0;
  // One or more existing files to read, under `titulo`; nothing when the
  // user cancels. By default the one file of ElegirArchivo.
  virtual std::optional<QStringList> ElegirArchivos(QWidget* padre, const QString& titulo,
                                                    const QString& filtro);

  // The folder the file dialog opens in: the current scenario's, once it
  // has one; until then the dialog's own choice.
  void FijarCarpeta(const QString& carpeta) { carpeta_ = carpeta; }
  const QString& Carpeta() const noexcept { return carpeta_; }
  // The file name the file dialog offers in that folder; empty for none.
  void ProponerNombre(const QString& nombre) { nombrePropuesto_ = nombre; }
  const QString& NombrePropuesto() const noexcept { return nombrePropuesto_; }

  // The manual and the web map, as the program plugged them in.
  TEnlaceAyuda& Ayuda() noexcept { return ayuda_; }
  const TEnlaceAyuda& Ayuda() const noexcept { return ayuda_; }

 private:
  QString carpeta_;
  QString nombrePropuesto_;
  TEnlaceAyuda ayuda_;
};

// The real boxes and dialogs of Qt.
class DialogosQt : public Dialogos {
 public:
  TRespuesta Preguntar(QWidget* padre, const QString& titulo, const QString& texto) override;
  void Avisar(QWidget* padre, const QString& titulo, const QString& texto) override;
  void MostrarError(QWidget* padre, const QString& texto) override;
  std::optional<QString> ElegirArchivo(QWidget* padre, TUsoDeArchivo uso,
                                       const QString& filtro) override;
  std::optional<QStringList> ElegirArchivos(QWidget* padre, const QString& titulo,
                                            const QString& filtro) override;
};

// The file to save to, through `dialogos`' file dialog for `uso` with
// `filtro`; a name without extension gets the use's. Nothing when the user
// cancels or gives no name. `propuesto`, when not empty, is the name the
// dialog offers.
std::optional<QString> ElegirArchivoParaGuardar(Dialogos& dialogos, QWidget* padre,
                                                TUsoDeArchivo uso, const QString& filtro,
                                                const QString& propuesto = QString());

// Loads Qt's own Spanish texts (standard buttons, file dialogs, the web
// viewer's context menu) from Qt's translations folder, and the few the file
// dialogs' catalogue lacks; false when Qt's widgets' texts are not
// installed, and the standard texts then stay in English.
bool InstalarTraduccionesDeQt(QCoreApplication& aplicacion);

// The title of the error box and of plain messages: the application's title.
inline const QString kTituloDeLaAplicacion = QStringLiteral("Albor");

}  // namespace albor
