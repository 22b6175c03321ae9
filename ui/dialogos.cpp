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
  QFileDialog dialogo(padre, QString(), QDir::currentPath(), filtro);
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

bool InstalarTraduccionesDeQt(QCoreApplication& aplicacion) {
  auto traductor = std::make_unique<QTranslator>();
  if (!traductor->load(QStringLiteral("qtbase_es"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  traductor->setParent(&aplicacion);  // the application owns it from here
  return QCoreApplication::installTranslator(traductor.release());
}

}  // namespace albor
