#include "ui/web/uverurl.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>

#include "ui/web/ayuda.h"
#include "ui/web/mapaweb.h"

namespace albor {

namespace {

// A page that follows links only to the schemes the viewer navigates;
// frames inside a page (the public map) are the page's own business.
class PaginaDelVisor : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool esMarcoPrincipal) override {
    return !esMarcoPrincipal || EsDireccionNavegable(url);
  }
};

void AvisoPorDefecto(QWidget* padre, const QString& texto) {
  QMessageBox caja(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), texto,
                   QMessageBox::Ok, padre);
  caja.exec();
}

// Finds the element that carries the name "rch_latitud", by id first and then
// by name, and gives its value (inputs and the like) or else its text; null
// when the page has none.
const char* const kBuscarLatitud = R"(
(function () {
  var e = document.getElementById('rch_latitud');
  if (!e) {
    var porNombre = document.getElementsByName('rch_latitud');
    e = porNombre.length > 0 ? porNombre[0] : null;
  }
  if (!e) return null;
  if (typeof e.value === 'string') return e.value;
  return e.textContent;
})()
)";

}  // namespace

TformVerURL::TformVerURL(QWidget* duenio) : QDialog(duenio), aviso_(AvisoPorDefecto) {
  setObjectName(QStringLiteral("formVerURL"));
  setWindowTitle(QStringLiteral("formVerURL"));

  // A private profile of its own: off the record (no history kept beyond the
  // window) and without an HTTP cache, which is what "do not add to the
  // history, do not read from and do not write to the cache" comes to in Qt
  // WebEngine.
  auto* perfil = new QWebEngineProfile();
  perfil->setHttpCacheType(QWebEngineProfile::NoCache);
  InstalarManejadorAlbor(*perfil);

  barraDeNavegacion = new QToolBar(this);
  barraDeNavegacion->setObjectName(QStringLiteral("barraDeNavegacion"));
  barraDeNavegacion->setMovable(false);

  btAtras = new QToolButton(barraDeNavegacion);
  btAtras->setObjectName(QStringLiteral("btAtras"));
  btAtras->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  btAtras->setToolTip(QStringLiteral("Ir Atras"));
  btAtras->setEnabled(false);
  barraDeNavegacion->addWidget(btAtras);

  btAdelante = new QToolButton(barraDeNavegacion);
  btAdelante->setObjectName(QStringLiteral("btAdelante"));
  btAdelante->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  btAdelante->setToolTip(QStringLiteral("Ir Adelante"));
  btAdelante->setEnabled(false);
  barraDeNavegacion->addWidget(btAdelante);

  Button1 = new QPushButton(QStringLiteral("Button1"), barraDeNavegacion);
  Button1->setObjectName(QStringLiteral("Button1"));
  barraDeNavegacion->addWidget(Button1);

  eLatitud = new QLineEdit(QStringLiteral("eLatitud"), barraDeNavegacion);
  eLatitud->setObjectName(QStringLiteral("eLatitud"));
  eLatitud->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
  barraDeNavegacion->addWidget(eLatitud);

  WebBrowser1 = new QWebEngineView(this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  WebBrowser1->setPage(new PaginaDelVisor(perfil, WebBrowser1));
  WebBrowser1->setMinimumSize(200, 150);

  // The profile joins the children last, so the page (under the view) is
  // released before it, as Qt WebEngine requires.
  perfil->setParent(this);

  auto* disposicion = new QVBoxLayout(this);
  disposicion->setContentsMargins(0, 0, 0, 0);
  disposicion->setSpacing(0);
  disposicion->addWidget(barraDeNavegacion);
  disposicion->addWidget(WebBrowser1, 1);
  resize(550, 576);

  connect(btAtras, &QToolButton::clicked, this, &TformVerURL::btAtrasClick);
  connect(btAdelante, &QToolButton::clicked, this, &TformVerURL::btAdelanteClick);
  connect(Button1, &QPushButton::clicked, this, &TformVerURL::Button1Click);
  // The browser reports a completed navigation by a new address (also within
  // one document) or the end of a load; either may move the history.
  connect(WebBrowser1, &QWebEngineView::urlChanged, this,
          &TformVerURL::WebBrowser1NavigateComplete2);
  connect(WebBrowser1, &QWebEngineView::loadFinished, this,
          &TformVerURL::WebBrowser1NavigateComplete2);
}

TformVerURL::~TformVerURL() = default;

void TformVerURL::FijarAviso(AvisoOK aviso) {
  aviso_ = aviso ? std::move(aviso) : AvisoOK(AvisoPorDefecto);
}

void TformVerURL::Navegar(const QString& direccion) {
  setWindowTitle(direccion);
  URLActual = direccion;
  const QUrl url(direccion);
  if (!EsDireccionNavegable(url)) {
    aviso_(this, QStringLiteral("Error al intentar abrir archivo: ") + URLActual);
    return;
  }
  if (url.scheme().startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
    // Ask every cache on the way for a fresh copy as well.
    QWebEngineHttpRequest pedido(url);
    pedido.setHeader("Cache-Control", "no-cache");
    pedido.setHeader("Pragma", "no-cache");
    WebBrowser1->load(pedido);
  } else {
    WebBrowser1->load(url);
  }
}

void TformVerURL::WebBrowser1NavigateComplete2() {
  const QString actual = WebBrowser1->url().toString();
  const qsizetype corte =
      std::max({actual.lastIndexOf(QLatin1Char('/')), actual.lastIndexOf(QLatin1Char('\\')),
                actual.lastIndexOf(QLatin1Char(':'))});
  if (!actual.isEmpty()) setWindowTitle(actual.mid(corte + 1));
  RevisarHistorial();
}

// Qt WebEngine has no command-state event: the history is read after every
// navigation and a change of either state is reported as one.
void TformVerURL::RevisarHistorial() {
  QWebEngineHistory* historial = WebBrowser1->history();
  const bool adelante = historial->canGoForward();
  const bool atras = historial->canGoBack();
  if (adelante != puedeAdelante_) {
    puedeAdelante_ = adelante;
    WebBrowser1CommandStateChange(1, adelante);
  }
  if (atras != puedeAtras_) {
    puedeAtras_ = atras;
    WebBrowser1CommandStateChange(2, atras);
  }
}

void TformVerURL::WebBrowser1CommandStateChange(int comando, bool habilitar) {
  switch (comando) {
    case 1: btAdelante->setEnabled(habilitar); break;
    case 2: btAtras->setEnabled(habilitar); break;
    default: break;
  }
}

void TformVerURL::btAtrasClick() { WebBrowser1->back(); }

void TformVerURL::btAdelanteClick() { WebBrowser1->forward(); }

void TformVerURL::Button1Click() {
  // The answer comes later; the edit may be gone by then.
  QPointer<QLineEdit> destino = eLatitud;
  WebBrowser1->page()->runJavaScript(
      QString::fromUtf8(kBuscarLatitud), QWebEngineScript::ApplicationWorld,
      [destino](const QVariant& valor) {
        if (destino.isNull()) return;
        const bool hallado = valor.isValid() && !valor.isNull();
        destino->setText(hallado ? valor.toString() : QStringLiteral("no encontrado"));
      });
}

}  // namespace albor
