#include "ui/dialogos.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace albor {

TRespuesta DialogosQt::Preguntar(QWidget* padre, const QString& titulo, const QString& texto) {
  QMessageBox caja(QMessageBox::Question, titulo, texto,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, padre);
  caja.setEscapeButton(QMessageBox::Cancel);
  switch (caja.exec()) {
    case QMessageBox::Yes:
      return TRespuesta::Si;
    case QMessageBox::No:
      return TRespuesta::No;
    default:
      return TRespuesta::Cancelar;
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
  // No default extension and no check that the file exists: what the user
  // types is the path used, for reading and for saving alike.
  dialogo.setFileMode(QFileDialog::AnyFile);
  if (uso == TUsoDeArchivo::Guardar) {
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
  } else {
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  }
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialogo.selectedFiles().constFirst();
}

}  // namespace albor
