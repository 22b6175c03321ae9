// The web viewer: a window with an embedded browser, back and forward
// buttons and a caption that follows the page. The location dialog shows the
// web map page in it.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QWebEngineView;

namespace albor {

class TformVerURL : public QDialog {
  Q_OBJECT

 public:
  // Shows a message with an OK button over a window. Tests replace it to
  // read the message instead of a person.
  using AvisoOK = std::function<void(QWidget* padre, const QString& texto)>;

  explicit TformVerURL(QWidget* duenio = nullptr);
  ~TformVerURL() override;

  // Caption and URLActual := direccion, then loads it. An address that
  // cannot be requested (not a valid URL, or a scheme other than http,
  // https, file and the program's own) is reported as
  // "Error al intentar abrir archivo: " + URLActual.
  void Navegar(const QString& direccion);

  void FijarAviso(AvisoOK aviso);

  // Command 1 (forward) enables or disables btAdelante, command 2 (back)
  // btAtras; any other command changes nothing.
  void WebBrowser1CommandStateChange(int comando, bool habilitar);

  QString URLActual;  // the address last requested

  QToolBar* barraDeNavegacion = nullptr;
  QToolButton* btAtras = nullptr;
  QToolButton* btAdelante = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit* eLatitud = nullptr;
  QWebEngineView* WebBrowser1 = nullptr;

 private:
  void WebBrowser1NavigateComplete2();
  void RevisarHistorial();
  void btAtrasClick();
  void btAdelanteClick();
  void Button1Click();

  AvisoOK aviso_;
  bool puedeAtras_ = false;     // last back state reported to the buttons
  bool puedeAdelante_ = false;  // last forward state reported
};

}  // namespace albor
