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

std::optional<QString> ElegirArchivoParaGuardar(Dialogos& dialogos, QWidget* padre,
                                                const QString& filtro, const QString& extension) {
  const std::optional<QString> elegido =
      dialogos.ElegirArchivo(padre, TUsoDeArchivo::Guardar, filtro);
  if (!elegido || elegido->isEmpty()) return std::nullopt;
  if (QFileInfo(*elegido).suffix().isEmpty()) return *elegido + extension;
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
  if (uso == TUsoDeArchivo::Guardar) {
    // ".esc" added to a bare name here, so that replacing an existing file
    // is confirmed under the name really written.
    dialogo.setWindowTitle(QStringLiteral("Guardar escenario"));
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("esc"));
  } else {
    dialogo.setWindowTitle(QStringLiteral("Leer escenario"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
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
