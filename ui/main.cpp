// Albor, the desktop program: the main window and its message loop.
#include <exception>

#include <QApplication>

#include "ui/dialogos.h"
#include "ui/uAlbor.h"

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

}  // namespace

int main(int argc, char** argv) {
  albor::DialogosQt dialogos;
  AplicacionAlbor aplicacion(argc, argv, dialogos);
  QApplication::setApplicationName(QStringLiteral("Albor"));

  // The study is linked in separately; until then "Ejecutar" stays disabled.
  albor::TfAlbor ventana(dialogos, nullptr);
  ventana.show();
  return QApplication::exec();
}
