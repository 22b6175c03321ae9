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
                                                TUsoDeArchivo uso, const QString& filtro) {
  const std::optional<QString> elegido = dialogos.ElegirArchivo(padre, uso, filtro);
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
  }
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialogo.selectedFiles().constFirst();
}

namespace {

// The few texts of Qt's file dialogs that Qt's Spanish catalogue leaves out
// (the "Tipo" column of the file list).
class TTextosQueFaltan : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* contexto, const char* texto, const char* desambiguacion,
                    int n) const override {
    Q_UNUSED(desambiguacion);
    Q_UNUSED(n);
    if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0) return {};
    if (qstrcmp(texto, "Folder") == 0) return QStringLiteral("Carpeta");
    if (qstrcmp(texto, "File") == 0) return QStringLiteral("Archivo");
    if (qstrcmp(texto, "Drive") == 0) return QStringLiteral("Unidad");
    if (qstrcmp(texto, "%1 File") == 0) return QStringLiteral("Archivo %1");
    if (qstrcmp(texto, "File Folder") == 0) return QStringLiteral("Carpeta");
    if (qstrcmp(texto, "Alias") == 0) return QStringLiteral("Alias");
    if (qstrcmp(texto, "Shortcut") == 0) return QStringLiteral("Acceso directo");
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
