#include "ui/documento.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QWidget>

#include "scenario/archivoescenario.h"
#include "study/validacion.h"
#include "ui/dialogos.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

const QString kFiltroDeEscenarios = QStringLiteral("Escenarios Albor (*.esc)");
const QString kClaveRecientes = QStringLiteral("archivosRecientes");

// A folder as the user reads it: the home folder as "~".
QString CarpetaLegible(const QString& carpeta) {
  const QString casa = QDir::homePath();
  if (carpeta == casa) return QStringLiteral("~");
  if (carpeta.startsWith(casa + '/')) return QStringLiteral("~") + carpeta.mid(casa.size());
  return QDir::toNativeSeparators(carpeta);
}

}  // namespace

TDocumentoEscenario::TDocumentoEscenario(Dialogos& dialogos, QWidget* ventana)
    : QObject(ventana), dialogos_(dialogos), ventana_(ventana) {}

QString TDocumentoEscenario::Carpeta() const {
  return nombreArchivo_.isEmpty() ? QString() : QFileInfo(nombreArchivo_).absolutePath();
}

void TDocumentoEscenario::FijarModificado(bool modificado) {
  modificado_ = modificado;
  emit EstadoCambiado();
}

void TDocumentoEscenario::MarcarModificado() { FijarModificado(true); }

bool TDocumentoEscenario::Nuevo() {
  if (!PreguntarGuardarActual()) return false;
  nombreArchivo_.clear();
  escenario_.Nuevo();
  sitio_.clear();
  // Nothing to save until the user edits it: reading another file or
  // closing asks nothing meanwhile.
  FijarModificado(false);
  emit EscenarioReemplazado();
  return true;
}

bool TDocumentoEscenario::PreguntarGuardarActual() {
  if (!modificado_) return true;
  const QString texto = nombreArchivo_.isEmpty()
                            ? QStringLiteral(
                                  "El escenario actual tiene cambios sin guardar.\n\n"
                                  "¿Desea guardarlo antes de continuar?")
                            : QStringLiteral(
                                  "El escenario «%1» tiene cambios sin guardar.\n\n"
                                  "¿Desea guardar los cambios antes de continuar?")
                                  .arg(QFileInfo(nombreArchivo_).fileName());
  switch (dialogos_.Preguntar(ventana_, kTituloDeLaAplicacion, texto)) {
    case TRespuesta::Si: return Guardar();
    case TRespuesta::No: return true;
    case TRespuesta::Cancelar: break;
  }
  return false;
}

bool TDocumentoEscenario::PuedeCerrar() {
  if (!modificado_) return true;
  switch (dialogos_.Preguntar(
      ventana_, QStringLiteral("Confirmación"),
      QStringLiteral("Hay cambios sin guardar. ¿Desea guardar los cambios antes de salir?"))) {
    case TRespuesta::Si: return Guardar();
    case TRespuesta::No: return true;
    case TRespuesta::Cancelar: break;
  }
  return false;
}

bool TDocumentoEscenario::EscribirArchivo() {
  try {
    TransferirEscenario(escenario_, Ruta(nombreArchivo_), TModoArchivo::Escritura, sitio_);
  } catch (const std::exception& error) {
    dialogos_.MostrarError(ventana_, QString::fromStdString(error.what()));
    return false;
  }
  return true;
}

bool TDocumentoEscenario::Guardar() {
  if (nombreArchivo_.isEmpty()) return GuardarComo();
  if (!EscribirArchivo()) return false;
  FijarModificado(false);
  return true;
}

bool TDocumentoEscenario::GuardarComo() {
  // "&Leer" lists *.esc only: a name without extension gets it.
  const auto elegido =
      ElegirArchivoParaGuardar(dialogos_, ventana_, TUsoDeArchivo::Guardar, kFiltroDeEscenarios);
  if (!elegido) return false;
  // A failed save keeps the previous file name, so that nothing later
  // writes to a file the user never saved to.
  const QString anterior = nombreArchivo_;
  nombreArchivo_ = QFileInfo(*elegido).absoluteFilePath();
  if (!EscribirArchivo()) {
    nombreArchivo_ = anterior;
    return false;
  }
  dialogos_.FijarCarpeta(Carpeta());
  FijarModificado(false);
  RecordarReciente(nombreArchivo_);
  return true;
}

bool TDocumentoEscenario::LeerConDialogo() {
  if (!PreguntarGuardarActual()) return false;
  const auto elegido = dialogos_.ElegirArchivo(ventana_, TUsoDeArchivo::Leer, kFiltroDeEscenarios);
  return elegido && LeerArchivo(*elegido);
}

bool TDocumentoEscenario::AbrirReciente(const QString& ruta) {
  return PreguntarGuardarActual() && LeerArchivo(ruta);
}

bool TDocumentoEscenario::LeerArchivo(const QString& ruta) {
  const QString nombre = QFileInfo(ruta).absoluteFilePath();
  try {
    // The whole file is read and checked before it replaces anything.
    std::string sitio;
    escenario_ = LeerEscenario(Ruta(nombre), &sitio);
    sitio_ = std::move(sitio);
  } catch (const std::exception& error) {
    dialogos_.MostrarError(ventana_, QString::fromStdString(error.what()));
    return false;
  }
  nombreArchivo_ = nombre;
  dialogos_.FijarCarpeta(Carpeta());
  FijarModificado(false);
  emit EscenarioReemplazado();
  RecordarReciente(nombreArchivo_);
  return true;
}

// --- recent files

QStringList TDocumentoEscenario::ArchivosRecientes() const {
  // Cut when read: a settings file that grew by hand, or by another
  // program, costs no more than five entries in the menu.
  return QSettings().value(kClaveRecientes).toStringList().mid(0, kMaximoDeRecientes);
}

void TDocumentoEscenario::RecordarReciente(const QString& ruta) {
  QStringList lista = ArchivosRecientes();
  lista.removeAll(ruta);
  lista.prepend(ruta);
  QSettings().setValue(kClaveRecientes, lista.mid(0, kMaximoDeRecientes));
  emit RecientesCambiados();
}

QStringList TDocumentoEscenario::NombresDeRecientes(const QStringList& rutas) {
  QHash<QString, int> veces;
  for (const QString& ruta : rutas) ++veces[QFileInfo(ruta).fileName()];
  QStringList nombres;
  for (const QString& ruta : rutas) {
    const QFileInfo archivo(ruta);
    QString nombre = archivo.fileName();
    if (veces.value(nombre) > 1) {
      nombre += QStringLiteral(" — ") + CarpetaLegible(archivo.absolutePath());
    }
    nombres << nombre;
  }
  return nombres;
}

}  // namespace albor
