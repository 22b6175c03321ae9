// A main window on the engine's real study, its result files in a scratch
// folder that is the working directory for as long as the window lives; the
// previous working directory comes back last, whatever the test asserted.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "dialogos_guionados.h"
#include "ui/estudio_albor.h"
#include "ui/uAlbor.h"

namespace albor {

class TDirectorioDeTrabajo {
 public:
  explicit TDirectorioDeTrabajo(const QString& carpeta) { QDir::setCurrent(carpeta); }
  TDirectorioDeTrabajo(const TDirectorioDeTrabajo&) = delete;
  TDirectorioDeTrabajo& operator=(const TDirectorioDeTrabajo&) = delete;
  ~TDirectorioDeTrabajo() { QDir::setCurrent(anterior_); }

 private:
  QString anterior_ = QDir::currentPath();
};

struct TVentanaConEstudio {
  QTemporaryDir carpeta;
  TDirectorioDeTrabajo directorio{carpeta.path()};
  TEntornoAlbor entorno{QCoreApplication::applicationDirPath().toStdString(),
                        carpeta.path().toStdString()};
  TEjecutorAlbor estudio{entorno};
  DialogosGuionados dialogos;
  TfAlbor ventana{dialogos, &estudio};
};

}  // namespace albor
