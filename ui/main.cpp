// Albor, the desktop program: the main window and its message loop.
#include <clocale>
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "numeric/carpetas.h"
#include "numeric/errores.h"
#include "study/estudio.h"
#include "ui/dialogos.h"
#include "ui/estudio_albor.h"
#include "ui/logica/ajustes.h"
#include "ui/senales.h"
#include "ui/uAlbor.h"
#include "ui/web/ayuda.h"
#include "ui/web/mapaweb.h"

namespace {

// The application's error box for a failure no command caught: its message
// is shown and the program goes on.
class AplicacionAlbor : public QApplication {
 public:
  AplicacionAlbor(int& argc, char** argv, albor::Dialogos& dialogos)
      : QApplication(argc, argv), dialogos_(dialogos) {}

  bool notify(QObject* receptor, QEvent* evento) override {
    try {
      return QApplication::notify(receptor, evento);
    } catch (const std::exception& error) {
      dialogos_.MostrarError(activeWindow(), QString::fromStdString(error.what()));
    }
    return false;
  }

 private:
  albor::Dialogos& dialogos_;
};

// Everything after the application exists; `dialogos` shows its errors.
int Principal(albor::Dialogos& dialogos) {
  QApplication::setApplicationName(QStringLiteral("Albor"));
  // Numbers are written and read with "." whatever the user's regional
  // settings, in the whole process; Qt's start-up has just taken the numeric
  // locale of the environment.
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
  QApplication::setOrganizationName(QStringLiteral("Albor"));

  // Qt's own texts (standard buttons, file dialogs, the web viewer's
  // context menu) in Spanish, as the program's.
  albor::InstalarTraduccionesDeQt(*qApp);

  // A settings file that is not a regular file (a FIFO would block the first
  // read for ever, before any window shows) is left aside: its scope reads
  // and writes an empty folder of this session instead, and the user is
  // told, on standard error now and in a box once the window shows.
  QTemporaryDir ajustesDeLaSesion;
  QStringList avisosDeAjustes;
  for (const auto& ajuste : albor::AjustesNoRegulares(
           albor::ArchivosDeAjustes(QApplication::organizationName().toStdString(),
                                    QApplication::applicationName().toStdString()))) {
    QSettings::setPath(QSettings::NativeFormat,
                       ajuste.Archivo.DelSistema ? QSettings::SystemScope : QSettings::UserScope,
                       ajustesDeLaSesion.path());
    const std::string aviso = albor::MensajeDeAjusteNoRegular(ajuste);
    std::cerr << "albor: " << aviso << '\n';
    avisosDeAjustes << QString::fromStdString(aviso);
  }

  // The "?" buttons open the manual; the location dialog's web map button
  // shows the map page, at the dialog's position, in the web viewer.
  dialogos.Ayuda().Ayuda = [&dialogos](const QString& tema) {
    QWidget* ventana = QApplication::activeWindow();
    const QString problema = albor::MostrarAyuda(tema, ventana);
    if (!problema.isEmpty()) dialogos.MostrarError(ventana, problema);
  };
  dialogos.Ayuda().MapaWeb = [&dialogos](QWidget* dueno, const QString& consulta) {
    const QString problema = albor::MostrarEnElVisor(albor::URLMapa() + consulta, dueno);
    if (!problema.isEmpty()) dialogos.MostrarError(dueno, problema);
  };

  // Start-up of the engine before any window: generators, battery model and
  // the solar module on the data files (beside the program, or installed). Without its
  // profile file the program stops here with the error's message.
  std::unique_ptr<albor::TEntornoAlbor> entorno;
  try {
    entorno = std::make_unique<albor::TEntornoAlbor>(albor::CarpetaDeDatos());
  } catch (const std::exception& error) {
    dialogos.MostrarError(nullptr, QString::fromStdString(error.what()));
    return 1;
  }
  albor::TEjecutorAlbor estudio(*entorno);

  // The results of a scenario without a file go to the folder the program
  // was started in; the program never changes its working folder.
  albor::TfAlbor ventana(dialogos, &estudio, QDir::currentPath());

  // Ended by a signal: a run in progress is cancelled first, so that it
  // removes its partial files, and the program ends once it has stopped;
  // unsaved changes are not asked about, as with any program so ended.
  const albor::TSenalesDeFin senales;
  QObject::connect(&senales, &albor::TSenalesDeFin::Recibida, &ventana, [&ventana](int senal) {
    ventana.TerminarPorSenal();
    QCoreApplication::exit(128 + senal);
  });
  ventana.show();
  if (!avisosDeAjustes.isEmpty()) {
    QTimer::singleShot(0, &ventana, [&] {
      dialogos.MostrarError(&ventana, avisosDeAjustes.join(QStringLiteral("\n")));
    });
  }
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  // Beyond a file-size limit a write fails with EFBIG and is reported; the
  // signal would end the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::unique_ptr<albor::DialogosQt> dialogos;
  std::unique_ptr<AplicacionAlbor> aplicacion;
  // Whatever escapes is shown (in a box while the application exists) and
  // ends the program with status 1, never in std::terminate.
  const auto informar = [&](const std::string& texto) {
    if (dialogos && QApplication::instance() != nullptr) {
      dialogos->MostrarError(nullptr, QString::fromStdString(texto));
    } else {
      std::cerr << "albor: " << texto << '\n';
    }
  };
  try {
    // The web viewer's scheme is declared before the application exists.
    albor::RegistrarEsquemaAlbor();
    dialogos = std::make_unique<albor::DialogosQt>();
    aplicacion = std::make_unique<AplicacionAlbor>(argc, argv, *dialogos);
    return Principal(*dialogos);
  } catch (const std::exception& fallo) {
    informar(albor::TextoDeFallo(fallo));
  } catch (...) {
    informar("Error inesperado");
  }
  return 1;
}
