#include "ui/dialogos.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace albor {

QString ExtensionDeArchivo(TUsoDeArchivo uso) {
  switch (uso) {
    case TUsoDeArchivo::Leer: return {};
    case TUsoDeArchivo::Guardar: return QStringLiteral("esc");
    case TUsoDeArchivo::GuardarInforme: return QStringLiteral("pdf");
    case TUsoDeArchivo::ExportarTabla: return QStringLiteral("csv");
  }
  return {};
}

namespace {

QString TituloParaGuardar(TUsoDeArchivo uso) {
  switch (uso) {
    case TUsoDeArchivo::Guardar: return QStringLiteral("Guardar escenario");
    case TUsoDeArchivo::GuardarInforme: return QStringLiteral("Guardar informe");
    case TUsoDeArchivo::ExportarTabla: return QStringLiteral("Exportar tabla");
    case TUsoDeArchivo::Leer: break;
  }
  return {};
}

}  // namespace

std::optional<QString> ElegirArchivoParaGuardar(Dialogos& dialogos, QWidget* padre,
                                                TUsoDeArchivo uso, const QString& filtro,
                                                const QString& propuesto) {
  // Offered to this dialog only.
  dialogos.ProponerNombre(propuesto);
  const std::optional<QString> elegido = dialogos.ElegirArchivo(padre, uso, filtro);
  dialogos.ProponerNombre(QString());
  if (!elegido || elegido->isEmpty()) return std::nullopt;
  if (QFileInfo(*elegido).suffix().isEmpty()) return *elegido + '.' + ExtensionDeArchivo(uso);
  return elegido;
}

TRespuesta DialogosQt::Preguntar(QWidget* padre, const QString& titulo, const QString& texto) {
  QMessageBox caja(QMessageBox::Question, titulo, texto,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, padre);
  caja.setEscapeButton(QMessageBox::Cancel);
  switch (caja.exec()) {
    case QMessageBox::Yes: return TRespuesta::Si;
    case QMessageBox::No: return TRespuesta::No;
    default: return TRespuesta::Cancelar;
  }
}

void DialogosQt::Avisar(QWidget* padre, const QString& titulo, const QString& texto) {
  QMessageBox caja(QMessageBox::Warning, titulo, texto, QMessageBox::Ok, padre);
  caja.exec();
}

void DialogosQt::MostrarError(QWidget* padre, const QString& texto) {
  QMessageBox caja(QMessageBox::Critical, kTituloDeLaAplicacion, texto, QMessageBox::Ok, padre);
  caja.exec();
}

std::optional<QString> DialogosQt::ElegirArchivo(QWidget* padre, TUsoDeArchivo uso,
                                                 const QString& filtro) {
  QFileDialog dialogo(padre, QString(), Carpeta(), filtro);
  if (uso == TUsoDeArchivo::Leer) {
    dialogo.setWindowTitle(QStringLiteral("Leer escenario"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  } else {
    dialogo.setWindowTitle(TituloParaGuardar(uso));
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // The extension added to a bare name here, so that replacing an
    // existing file is confirmed under the name really written.
    dialogo.setDefaultSuffix(ExtensionDeArchivo(uso));
    if (!NombrePropuesto().isEmpty()) dialogo.selectFile(NombrePropuesto());
  }
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialogo.selectedFiles().constFirst();
}

std::optional<QStringList> Dialogos::ElegirArchivos(QWidget* padre, const QString&,
                                                    const QString& filtro) {
  const std::optional<QString> archivo = ElegirArchivo(padre, TUsoDeArchivo::Leer, filtro);
  if (!archivo) return std::nullopt;
  return QStringList{*archivo};
}

std::optional<QStringList> DialogosQt::ElegirArchivos(QWidget* padre, const QString& titulo,
                                                      const QString& filtro) {
  QFileDialog dialogo(padre, titulo, Carpeta(), filtro);
  dialogo.setFileMode(QFileDialog::ExistingFiles);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialogo.selectedFiles();
}

namespace {

// The texts of Qt's file dialogs (the "Tipo" column of the file list) and of
// the web viewer's context menu that Qt's Spanish catalogues leave out.
struct TTextoQueFalta {
  const char* contexto;
  const char* original;
  const char* traducido;
};
constexpr TTextoQueFalta kTextosQueFaltan[] = {
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "File", "Archivo"},
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
    {"QAbstractFileIconProvider", "%1 File", "Archivo %1"},
    {"QAbstractFileIconProvider", "File Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
    {"RenderViewContextMenuQt", "Back", "Atrás"},
    {"RenderViewContextMenuQt", "Forward", "Adelante"},
    {"RenderViewContextMenuQt", "Reload", "Recargar"},
    {"RenderViewContextMenuQt", "Cut", "Cortar"},
    {"RenderViewContextMenuQt", "Copy", "Copiar"},
    {"RenderViewContextMenuQt", "Paste", "Pegar"},
    {"RenderViewContextMenuQt", "Undo", "Deshacer"},
    {"RenderViewContextMenuQt", "Redo", "Rehacer"},
    {"RenderViewContextMenuQt", "Select all", "Seleccionar todo"},
    {"RenderViewContextMenuQt", "Paste and match style", "Pegar con el mismo estilo"},
    {"RenderViewContextMenuQt", "Open link in new window", "Abrir el enlace en una ventana nueva"},
    {"RenderViewContextMenuQt", "Open link in new tab", "Abrir el enlace en una pestaña nueva"},
    {"RenderViewContextMenuQt", "Copy link address", "Copiar la dirección del enlace"},
    {"RenderViewContextMenuQt", "Save link", "Guardar el enlace"},
    {"RenderViewContextMenuQt", "Copy image", "Copiar la imagen"},
    {"RenderViewContextMenuQt", "Copy image address", "Copiar la dirección de la imagen"},
    {"RenderViewContextMenuQt", "Save image", "Guardar la imagen"},
    {"RenderViewContextMenuQt", "Copy media address", "Copiar la dirección del medio"},
    {"RenderViewContextMenuQt", "Show controls", "Mostrar los controles"},
    {"RenderViewContextMenuQt", "Loop", "Repetir"},
    {"RenderViewContextMenuQt", "Save media", "Guardar el medio"},
    {"RenderViewContextMenuQt", "Inspect", "Inspeccionar"},
    {"RenderViewContextMenuQt", "Exit full screen", "Salir de pantalla completa"},
    {"RenderViewContextMenuQt", "Save page", "Guardar la página"},
    {"RenderViewContextMenuQt", "View page source", "Ver el código de la página"},
};

class TTextosQueFaltan : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* contexto, const char* texto, const char*, int) const override {
    for (const TTextoQueFalta& t : kTextosQueFaltan) {
      if (qstrcmp(contexto, t.contexto) == 0 && qstrcmp(texto, t.original) == 0) {
        return QString::fromUtf8(t.traducido);
      }
    }
    return {};
  }
};

}  // namespace

bool InstalarTraduccionesDeQt(QCoreApplication& aplicacion) {
  const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool base = false;
  // Widgets and file dialogs; the web viewer's context menu.
  for (const QString& catalogo : {QStringLiteral("qtbase_es"), QStringLiteral("qtwebengine_es")}) {
    auto traductor = std::make_unique<QTranslator>(&aplicacion);  // the application owns it
    if (!traductor->load(catalogo, carpeta)) continue;
    const bool instalado = QCoreApplication::installTranslator(traductor.release());
    if (catalogo == QLatin1String("qtbase_es")) base = instalado;
  }
  if (base) {
    // Installed last, asked first; it answers only what the others lack.
    QCoreApplication::installTranslator(new TTextosQueFaltan(&aplicacion));
  }
  return base;
}

}  // namespace albor
