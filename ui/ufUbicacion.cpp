#include "ui/ufUbicacion.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "presentacion/textosresultado.h"
#include "study/validacion.h"
#include "ui/dialogos.h"
#include "ui/sitios.h"
#include "ui/ufImportarSerie.h"
#include "ui/ufSitioMensual.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

// Where the picture sits in the scroll box [px].
constexpr int kMargenDelMapa = 5;
constexpr int kAnchoDeMarca = 25;
constexpr int kAltoDeMarca = 33;
// The smallest scale a fitted map gets in a box too small for it.
constexpr double kEscalaMinima = 0.05;

// Nearest integer, halves to even.
int N(double v) { return static_cast<int>(std::nearbyint(v)); }

// The screen pixel (one coordinate) that shows map pixel `v` at `escala`:
// the one under the centre of its square, or, when that one's corner falls
// in the square before (scales between 1 and 2), the first whose corner
// falls in this one, so that a click there reads `v` back.
int PantallaDePixel(int v, double escala) {
  const double inicio = v * escala;
  const double centro = std::floor((v + 0.5) * escala);
  if (centro < inicio && std::ceil(inicio) < (v + 1) * escala) {
    return static_cast<int>(std::ceil(inicio));
  }
  return static_cast<int>(centro);
}

}  // namespace

// ---------------------------------------------------------------- TImagenMapa

TImagenMapa::TImagenMapa(const QPixmap& mapa, QWidget* padre) : QWidget(padre), mapa_(mapa) {
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  FijarEscala(1);
}

void TImagenMapa::FijarEscala(double escala) {
  if (!(escala > 0)) throw ErrorAlbor("Escala del mapa no positiva", ClaseDeError::Rango);
  escala_ = escala;
  // Room for the whole picture; a product a hair above a whole number (from
  // rounding) adds no empty column or row.
  const auto Lado = [escala](int pixeles) {
    return static_cast<int>(std::ceil(pixeles * escala - 1e-9));
  };
  resize(Lado(mapa_.width()), Lado(mapa_.height()));
  update();
}

QPoint TImagenMapa::PixelDeMapa(QPointF p) const {
  return {static_cast<int>(std::floor(p.x() / escala_)),
          static_cast<int>(std::floor(p.y() / escala_))};
}

QPoint TImagenMapa::PuntoDePixel(QPoint p) const {
  return {PantallaDePixel(p.x(), escala_), PantallaDePixel(p.y(), escala_)};
}

void TImagenMapa::paintEvent(QPaintEvent* evento) {
  // Only the part of the picture that needs painting, scaled.
  const QRectF origen = QRectF(evento->rect().x() / escala_, evento->rect().y() / escala_,
                               evento->rect().width() / escala_, evento->rect().height() / escala_)
                            .intersected(QRectF(mapa_.rect()));
  if (origen.isEmpty()) return;
  const QRectF destino(origen.x() * escala_, origen.y() * escala_, origen.width() * escala_,
                       origen.height() * escala_);
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, escala_ != 1);
  p.drawPixmap(destino, mapa_, origen);
}

void TImagenMapa::mousePressEvent(QMouseEvent* evento) {
  presionado_ = true;
  arrastrando_ = false;
  // The map pixel now: a zoom before the release must not move the click.
  pixelDePresion_ = PixelDeMapa(evento->position());
  globalDePresion_ = evento->globalPosition();
  ultimoGlobal_ = globalDePresion_;
}

void TImagenMapa::mouseMoveEvent(QMouseEvent* evento) {
  if (presionado_ && evento->buttons() != Qt::NoButton) {
    const QPointF recorrido = evento->globalPosition() - globalDePresion_;
    if (!arrastrando_ && recorrido.manhattanLength() >= QApplication::startDragDistance()) {
      arrastrando_ = true;
      setCursor(Qt::ClosedHandCursor);
    }
    if (arrastrando_) {
      const QPoint paso = evento->globalPosition().toPoint() - ultimoGlobal_.toPoint();
      ultimoGlobal_ = evento->globalPosition();
      emit Arrastrado(paso);
      return;
    }
  }
  const QPoint p = PixelDeMapa(evento->position());
  emit Movido(p.x(), p.y());
}

void TImagenMapa::mouseReleaseEvent(QMouseEvent*) {
  // A drag moves the view, never the position.
  const bool clic = presionado_ && !arrastrando_;
  presionado_ = false;
  arrastrando_ = false;
  setCursor(Qt::CrossCursor);
  if (!clic) return;
  emit Presionado(pixelDePresion_.x(), pixelDePresion_.y());
}

void TImagenMapa::wheelEvent(QWheelEvent* evento) {
  const double pasos = evento->angleDelta().y() / 120.0;
  // A sideways scroll is the scroll box's to pan with.
  if (pasos == 0) {
    evento->ignore();
    return;
  }
  evento->accept();
  emit Rueda(evento->position(), pasos);
}

// ---------------------------------------------------------------- TGrillaMapa

TGrillaMapa::TGrillaMapa(QWidget* padre) : QWidget(padre) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void TGrillaMapa::Fijar(const GrillaEolica& grilla, double escala) {
  grilla_ = grilla;
  escala_ = escala;
  update();
}

void TGrillaMapa::paintEvent(QPaintEvent*) {
  // Each line on the screen pixel that shows its map pixel, as the marker.
  const auto A = [this](int v) { return PantallaDePixel(v, escala_); };
  QPainter p(this);
  p.setPen(QPen(Qt::red, 1));
  const GrillaEolica& g = grilla_;
  for (int i = 0; i <= 10; ++i) {
    const int x = A(N(i * g.anchoCelda + g.grillaX0));
    p.drawLine(x, A(g.grillaY0), x, A(g.grillaY1));
  }
  for (int i = 0; i <= 10; ++i) {
    const int y = A(N(i * g.altoCelda + g.grillaY0));
    p.drawLine(A(g.grillaX0), y, A(g.grillaX1), y);
  }
}

// ---------------------------------------------------------------- TMarca

TMarca::TMarca(QWidget* padre) : QWidget(padre) {
  setFixedSize(kAnchoDeMarca, kAltoDeMarca);
  setAttribute(Qt::WA_TranslucentBackground);
}

void TMarca::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::blue, 3));
  p.setBrush(Qt::yellow);
  p.drawEllipse(QRectF(1.5, 1.5, width() - 3, height() - 3));
}

void TMarca::mousePressEvent(QMouseEvent*) { emit Presionada(); }

// ---------------------------------------------------------------- TMapaMundo

const QColor TMapaMundo::kMar(0xb3, 0xd1, 0xe6);
const QColor TMapaMundo::kTierra(0xe4, 0xe2, 0xdb);
const QColor TMapaMundo::kMarca(Qt::yellow);

TMapaMundo::TMapaMundo(QWidget* padre) : QWidget(padre) {
  setCursor(Qt::CrossCursor);
  setMinimumSize(200, 100);
  // The outline is built into the program, as the Uruguay map is.
  QFile archivo(QStringLiteral(":/mundo.txt"));
  if (!archivo.open(QIODevice::ReadOnly)) {
    throw ErrorAlbor("Falta el contorno del mundo", ClaseDeError::EntradaSalida);
  }
  const QByteArray texto = archivo.readAll();
  const ContornoMundo contorno = LeerContornoMundo(
      std::string_view(texto.constData(), static_cast<std::size_t>(texto.size())));
  tierra_.setFillRule(Qt::OddEvenFill);
  for (const std::vector<PuntoMundo>& anillo : contorno.Anillos) {
    if (anillo.size() < 3) continue;
    QPolygonF poligono;
    poligono.reserve(static_cast<qsizetype>(anillo.size()));
    for (const PuntoMundo& p : anillo) {
      const PixelReal x = MundoAPixel(p.Latitud, p.Longitud, 360, 180);
      poligono << QPointF(x.x, x.y);
    }
    tierra_.addPolygon(poligono);
    tierra_.closeSubpath();
  }
}

void TMapaMundo::Marcar(double latitud, double longitud) {
  marca_ = {longitud, latitud};
  update();
}

QRectF TMapaMundo::Marco() const {
  const double ancho =
      std::min<double>(width() - 2 * kMargenDelMapa, 2.0 * (height() - 2 * kMargenDelMapa));
  const double alto = ancho / 2;
  return {(width() - ancho) / 2, (height() - alto) / 2, ancho, alto};
}

QPointF TMapaMundo::PuntoDe(double latitud, double longitud) const {
  const QRectF m = Marco();
  const PixelReal p = MundoAPixel(latitud, longitud, m.width(), m.height());
  return {m.x() + p.x, m.y() + p.y};
}

PuntoMundo TMapaMundo::PosicionEn(QPointF punto) const {
  const QRectF m = Marco();
  return PixelAMundo(punto.x() - m.x(), punto.y() - m.y(), m.width(), m.height());
}

void TMapaMundo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF m = Marco();
  p.fillRect(m, kMar);
  p.save();
  p.translate(m.topLeft());
  p.scale(m.width() / 360, m.height() / 180);
  p.setPen(Qt::NoPen);
  p.setBrush(kTierra);
  p.drawPath(tierra_);
  p.restore();
  // The coasts, and the graticule every 30º with the equator stronger.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x4f, 0x86, 0xb3), 0.8));
  p.save();
  p.translate(m.topLeft());
  p.scale(m.width() / 360, m.height() / 180);
  p.setPen(QPen(QColor(0x4f, 0x86, 0xb3), 0));
  p.drawPath(tierra_);
  p.restore();
  for (int grados = -150; grados <= 150; grados += 30) {
    p.setPen(QPen(QColor(0x70, 0x90, 0xa8, 110), 1));
    const QPointF x = PuntoDe(0, grados);
    p.drawLine(QPointF(x.x(), m.top()), QPointF(x.x(), m.bottom()));
  }
  for (int grados = -60; grados <= 60; grados += 30) {
    p.setPen(QPen(QColor(0x70, 0x90, 0xa8, grados == 0 ? 220 : 110), 1));
    const QPointF y = PuntoDe(grados, 0);
    p.drawLine(QPointF(m.left(), y.y()), QPointF(m.right(), y.y()));
  }
  p.setPen(QPen(Qt::darkGray, 1));
  p.drawRect(m);
  // The marker, as on the Uruguay map but smaller: the world is small here.
  const QPointF c = PuntoDe(marca_.Latitud, marca_.Longitud);
  p.setPen(QPen(Qt::blue, 2));
  p.setBrush(kMarca);
  p.drawEllipse(c, 6, 6);
}

void TMapaMundo::mousePressEvent(QMouseEvent* evento) {
  const QRectF m = Marco();
  if (!m.contains(evento->position())) return;
  const PuntoMundo p = PosicionEn(evento->position());
  emit Presionado(std::clamp(p.Latitud, -90.0, 90.0), std::clamp(p.Longitud, -180.0, 180.0));
}

// ---------------------------------------------------------------- TfUbicacion

TfUbicacion::TfUbicacion(Dialogos& dialogos, QWidget* padre)
    : TfDialogo(dialogos, QStringLiteral("Ubicación geográfica"), padre) {
  setObjectName("TfUbicacion");

  // The scroll box holds the map at (5, 5), the grid overlay on it and the
  // marker above both; the map is drawn at a scale, the whole of it by
  // default, and centred when smaller than the box.
  pilaDeMapas = new QStackedWidget(this);
  pilaDeMapas->setObjectName("pilaDeMapas");
  ScrollBox1 = new QScrollArea(pilaDeMapas);
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setAlignment(Qt::AlignCenter);
  ScrollBox1->installEventFilter(this);
  auto* lienzo = new QWidget;
  Image1 = new TImagenMapa(QPixmap(QStringLiteral(":/mapa.png")), lienzo);
  Image1->setObjectName("Image1");
  Image1->move(kMargenDelMapa, kMargenDelMapa);
  grillaEolica = new TGrillaMapa(lienzo);
  grillaEolica->setObjectName("grillaEolica");
  grillaEolica->hide();
  Shape1 = new TMarca(lienzo);
  Shape1->setObjectName("Shape1");
  Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
  ScrollBox1->setWidget(lienzo);
  connect(Image1, &TImagenMapa::Presionado, this, &TfUbicacion::Image1MouseDown);
  connect(Image1, &TImagenMapa::Movido, this, &TfUbicacion::Image1MouseMove);
  connect(Image1, &TImagenMapa::Arrastrado, this, &TfUbicacion::Desplazar);
  connect(Image1, &TImagenMapa::Rueda, this, [this](QPointF punto, double pasos) {
    Ampliar(std::pow(kPasoDeEscala, pasos), Image1->mapTo(ScrollBox1->viewport(), punto));
  });

  // Off the Uruguay map, the world outline; a click there places the site too.
  mapaMundo = new TMapaMundo(pilaDeMapas);
  mapaMundo->setObjectName("mapaMundo");
  pilaDeMapas->addWidget(ScrollBox1);
  pilaDeMapas->addWidget(mapaMundo);
  connect(mapaMundo, &TMapaMundo::Presionado, this, [this](double latitud, double longitud) {
    Latitud = -latitud;
    Longitud = -longitud;
    MostrarPosicion();
  });

  // The panel at the right edge.
  auto* Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  // Wide enough for the longitude's caption beside its edit and the marker.
  Panel1->setFixedWidth(Escalar(*this, 215));
  auto* Label4 = new QLabel(QStringLiteral("Latitud [º]:"), Panel1);
  Label4->setObjectName("Label4");
  auto* Label5 = new QLabel(QStringLiteral("Longitud [º]:"), Panel1);
  Label5->setObjectName("Label5");
  eLatitud = new QLineEdit(Panel1);
  eLatitud->setObjectName("eLatitud");
  eLongitud = new QLineEdit(Panel1);
  eLongitud->setObjectName("eLongitud");
  // A position is chosen by clicking the map or by typing it here; the
  // marker follows either, on Enter (which the edits keep from "Aceptar")
  // or when the edit is left.
  for (QLineEdit* e : {eLatitud, eLongitud}) {
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(Escalar(*this, 46));
    e->setToolTip(QStringLiteral("En grados, sur y oeste positivos"));
    e->installEventFilter(this);
    connect(e, &QLineEdit::editingFinished, this, &TfUbicacion::CoordenadasEscritas);
  }
  // A GPS gives the south and the west negative; here they are positive.
  auto* lblSur = new QLabel(QStringLiteral("S positiva"), Panel1);
  lblSur->setObjectName("lblSur");
  auto* lblOeste = new QLabel(QStringLiteral("O positiva"), Panel1);
  lblOeste->setObjectName("lblOeste");
  NombrarCampo(*eLatitud, Label4->text());
  NombrarCampo(*eLongitud, Label5->text());
  auto* Shape2 = new TMarca(Panel1);
  Shape2->setObjectName("Shape2");
  Shape2->setCursor(Qt::PointingHandCursor);
  Shape2->setToolTip(QStringLiteral("Ir a la posición en el mapa"));
  connect(Shape2, &TMarca::Presionada, this, &TfUbicacion::CentrarMapa);
  lbl_longlat = new QLabel(QStringLiteral("long:  45.5º, lat: 34 .0º"), Panel1);
  lbl_longlat->setObjectName("lbl_longlat");
  lbl_Zona = new QLabel(QStringLiteral("Zona: "), Panel1);
  lbl_Zona->setObjectName("lbl_Zona");
  // A site outside the site data's grid is accepted; the study takes the
  // nearest edge node, and the user is told so here as in the results.
  lblAvisoGrilla = new QLabel(QString::fromUtf8(AvisoFueraDeGrilla), Panel1);
  lblAvisoGrilla->setObjectName("lblAvisoGrilla");
  lblAvisoGrilla->setWordWrap(true);
  lblAvisoGrilla->setStyleSheet(QStringLiteral("color: #a05000;"));
  lblAvisoGrilla->hide();

  lblCoordenadas = new QLabel(Panel1);
  lblCoordenadas->setObjectName("lblCoordenadas");
  lblCoordenadas->setWordWrap(true);

  // Which solar data the studies read: those shipped with the program, or a
  // site imported from a measured series.
  auto* gbDatosDelSitio = new QGroupBox(QStringLiteral("Datos del sitio"), Panel1);
  gbDatosDelSitio->setObjectName("gbDatosDelSitio");
  cbDatosDelSitio = new QComboBox(gbDatosDelSitio);
  cbDatosDelSitio->setObjectName("cbDatosDelSitio");
  cbDatosDelSitio->setToolTip(
      QStringLiteral("Los datos solares con que se simula: los de Uruguay que trae el programa, "
                     "o los de un sitio importado de una serie medida"));
  btImportarSerie = new QPushButton(QStringLiteral("Importar serie medida…"), gbDatosDelSitio);
  btImportarSerie->setObjectName("btImportarSerie");
  btImportarSerie->setAutoDefault(false);
  btSitioMensual = new QPushButton(QStringLiteral("Sitio por valores mensuales…"), gbDatosDelSitio);
  btSitioMensual->setObjectName("btSitioMensual");
  btSitioMensual->setAutoDefault(false);
  auto* columnaSitio = new QVBoxLayout(gbDatosDelSitio);
  columnaSitio->addWidget(cbDatosDelSitio);
  columnaSitio->addWidget(btImportarSerie);
  columnaSitio->addWidget(btSitioMensual);
  ListarSitios({});
  connect(btImportarSerie, &QPushButton::clicked, this, &TfUbicacion::ImportarSerie);
  connect(btSitioMensual, &QPushButton::clicked, this, &TfUbicacion::SitioMensual);

  Button4 = new QPushButton(QStringLiteral("Grilla Mapa Eólico"), Panel1);
  Button4->setObjectName("Button4");
  Button4->setAutoDefault(false);
  connect(Button4, &QPushButton::clicked, this, &TfUbicacion::Button4Click);
  auto* Button5 = new QPushButton(QStringLiteral("Ver en OpenStreetMap"), Panel1);
  Button5->setObjectName("Button5");
  Button5->setAutoDefault(false);
  connect(Button5, &QPushButton::clicked, this, &TfUbicacion::Button5Click);

  // Zoom: about the centre of the view with the buttons, about the pointer
  // with the wheel.
  btAlejar = new QPushButton(QStringLiteral("−"), Panel1);
  btAlejar->setObjectName("btAlejar");
  btAlejar->setToolTip(QStringLiteral("Alejar (Ctrl+− o la rueda del ratón)"));
  btAcercar = new QPushButton(QStringLiteral("+"), Panel1);
  btAcercar->setObjectName("btAcercar");
  btAcercar->setToolTip(
      QStringLiteral("Acercar (Ctrl++ o la rueda del ratón); arrastre el mapa para recorrerlo"));
  btAjustar = new QPushButton(QStringLiteral("Mapa entero"), Panel1);
  btAjustar->setObjectName("btAjustar");
  btAjustar->setToolTip(QStringLiteral("Ver el mapa entero en la ventana"));
  for (QPushButton* b : {btAlejar, btAcercar, btAjustar}) b->setAutoDefault(false);
  for (QPushButton* b : {btAlejar, btAcercar}) b->setFixedWidth(Escalar(*this, 28));
  const auto Centro = [this] { return QPointF(ScrollBox1->viewport()->rect().center()); };
  connect(btAcercar, &QPushButton::clicked, this,
          [this, Centro] { Ampliar(kPasoDeEscala, Centro()); });
  connect(btAlejar, &QPushButton::clicked, this,
          [this, Centro] { Ampliar(1 / kPasoDeEscala, Centro()); });
  connect(btAjustar, &QPushButton::clicked, this, &TfUbicacion::Ajustar);
  // The usual keys too, which the coordinate edits leave alone.
  btAcercar->setShortcut(QKeySequence::ZoomIn);
  btAlejar->setShortcut(QKeySequence::ZoomOut);
  auto* escala = new QHBoxLayout;
  escala->addWidget(btAlejar);
  escala->addWidget(btAcercar);
  escala->addWidget(btAjustar, 1);

  auto* posicion = new QGridLayout;
  posicion->setHorizontalSpacing(Escalar(*this, 4));  // room for the captions' colons
  posicion->addWidget(Label4, 0, 0);
  posicion->addWidget(eLatitud, 0, 1);
  posicion->addWidget(lblSur, 0, 2);
  posicion->addWidget(Label5, 1, 0);
  posicion->addWidget(eLongitud, 1, 1);
  posicion->addWidget(lblOeste, 1, 2);
  posicion->addWidget(Shape2, 0, 3, 2, 1, Qt::AlignCenter);

  const TBotones botones =
      CrearBotonesSueltos(QStringLiteral("Cancelar"), QStringLiteral("ubicaciongeografica"));
  auto* aceptarCancelar = new QHBoxLayout;
  aceptarCancelar->addWidget(botones.aceptar);
  aceptarCancelar->addWidget(botones.cancelar);

  auto* columna = new QVBoxLayout(Panel1);
  columna->setContentsMargins(Escalar(*this, 6), 0, 0, 0);
  columna->addLayout(posicion);
  columna->addSpacing(Escalar(*this, 12));
  columna->addWidget(lbl_longlat);
  columna->addWidget(lbl_Zona);
  columna->addWidget(lblAvisoGrilla);
  columna->addWidget(lblCoordenadas);
  columna->addSpacing(Escalar(*this, 8));
  columna->addWidget(gbDatosDelSitio);
  columna->addSpacing(Escalar(*this, 12));
  columna->addLayout(escala);
  columna->addWidget(Button4);
  columna->addWidget(Button5);
  columna->addStretch(1);
  columna->addWidget(botones.ayuda, 0, Qt::AlignLeft);
  columna->addLayout(aceptarCancelar);

  auto* fila = new QHBoxLayout(this);
  fila->addWidget(pilaDeMapas, 1);
  fila->addWidget(Panel1);
  // Room for the whole map at a useful scale, as far as the screen allows.
  QSize tamano(Escalar(*this, 780), Escalar(*this, 640));
  if (const QScreen* pantalla = screen()) {
    tamano = tamano.boundedTo(pantalla->availableGeometry().size() * 0.9);
  }
  resize(tamano.expandedTo(QSize(Escalar(*this, 613), Escalar(*this, 387))));
  AplicarEscala(1);

  // Deferred set-up, once the window has its final size.
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, &TfUbicacion::Timer1Timer);
  grillaLista_ = false;
  Timer1->start();
}

void TfUbicacion::MostrarValores(double latitud, double longitud) {
  Latitud = latitud;
  Longitud = longitud;
  // The read-outs at once; the marker once the window has its size.
  eLatitud->setText(TextoFijo(Latitud, 5, 1));
  eLongitud->setText(TextoFijo(Longitud, 5, 1));
  lblAvisoGrilla->setVisible(FueraDeLaGrilla(Latitud, Longitud));
  MostrarMapaDePosicion();
}

void TfUbicacion::MostrarSitio(const std::string& sitio) { ListarSitios(sitio); }

std::string TfUbicacion::Sitio() const {
  return cbDatosDelSitio->currentData().toString().toStdString();
}

void TfUbicacion::ListarSitios(const std::string& elegido) {
  cbDatosDelSitio->clear();
  cbDatosDelSitio->addItem(QStringLiteral("Uruguay (datos del programa)"), QString());
  for (const std::string& nombre : SitiosImportados()) {
    cbDatosDelSitio->addItem(QString::fromStdString(nombre), QString::fromStdString(nombre));
  }
  if (elegido.empty()) return;
  int indice = cbDatosDelSitio->findData(QString::fromStdString(elegido));
  if (indice < 0) {
    // A scenario may name a site not kept here (made on another computer):
    // it stays named, and the run says that its folder is missing.
    cbDatosDelSitio->addItem(QString::fromStdString(elegido) + QStringLiteral(" (no está)"),
                             QString::fromStdString(elegido));
    indice = cbDatosDelSitio->count() - 1;
  }
  cbDatosDelSitio->setCurrentIndex(indice);
}

void TfUbicacion::ImportarSerie() {
  const std::optional<QStringList> archivos = dialogos_.ElegirArchivos(
      this, QStringLiteral("Importar serie medida"), TfImportarSerie::kFiltroDeSeries);
  if (!archivos) return;
  TfImportarSerie importar(dialogos_, *archivos, this);
  if (importar.exec() != QDialog::Accepted || importar.Sitio().empty()) return;
  ListarSitios(importar.Sitio());
  Latitud = -importar.Latitud();
  Longitud = -importar.Longitud();
  MostrarPosicion();
  CentrarMapa();
}

void TfUbicacion::SitioMensual() {
  // The dialog starts at the position shown here, north and east positive.
  TfSitioMensual mensual(dialogos_, -Latitud, -Longitud, this);
  if (mensual.exec() != QDialog::Accepted || mensual.Sitio().empty()) return;
  ListarSitios(mensual.Sitio());
  Latitud = -mensual.Latitud();
  Longitud = -mensual.Longitud();
  MostrarPosicion();
  CentrarMapa();
}

bool TfUbicacion::MundoVisible() const { return pilaDeMapas->currentWidget() == mapaMundo; }

void TfUbicacion::MostrarMapaDePosicion() {
  const QSize mapa = Image1->mapa().size();
  const bool enUruguay = EnElMapaDeUruguay(Latitud, Longitud, mapa.width(), mapa.height());
  pilaDeMapas->setCurrentWidget(enUruguay ? static_cast<QWidget*>(ScrollBox1) : mapaMundo);
  mapaMundo->Marcar(-Latitud, -Longitud);
  // The zoom and the wind map's grid belong to the Uruguay map.
  for (QWidget* w : std::initializer_list<QWidget*>{btAcercar, btAlejar, btAjustar, Button4,
                                                    lbl_longlat, lbl_Zona}) {
    w->setVisible(enUruguay);
  }
  lblCoordenadas->setText(QString::fromStdString(TextoCoordenadasEnPalabras(-Latitud, -Longitud)));
}

void TfUbicacion::Volcar(Escenario& e) const {
  e.Latitud = Coordenada(*eLatitud, Latitud);
  e.Longitud = Coordenada(*eLongitud, Longitud);
}

double TfUbicacion::Coordenada(QLineEdit& edicion, double actual) const {
  // The edit shows the position rounded: unchanged, it stands for the
  // position itself.
  if (edicion.text().trimmed() == TextoFijo(actual, 5, 1)) return actual;
  return LeerRealDe(edicion);
}

std::optional<double> TfUbicacion::SentidoDeCoordenada(QLineEdit& edicion, double actual,
                                                       double escrita) {
  if (escrita >= 0 || escrita == actual) return escrita;
  const bool esLatitud = &edicion == eLatitud;
  const QString texto =
      QStringLiteral(
          "La %1 escrita, %2, es negativa, pero en este programa el %3 es positivo.\n\n"
          "Sí: usar %4 (%3).\nNo: dejar %2 (%5).\nCancelar: volver a %6.")
          .arg(esLatitud ? QStringLiteral("latitud") : QStringLiteral("longitud"),
               TextoCorto(escrita), esLatitud ? QStringLiteral("sur") : QStringLiteral("oeste"),
               TextoCorto(-escrita), esLatitud ? QStringLiteral("norte") : QStringLiteral("este"),
               TextoFijo(actual, 5, 1));
  switch (dialogos_.Preguntar(this, QStringLiteral("Coordenada negativa"), texto)) {
    case TRespuesta::Si: return -escrita;
    case TRespuesta::No: return escrita;
    case TRespuesta::Cancelar: break;
  }
  edicion.setText(TextoFijo(actual, 5, 1));
  return std::nullopt;
}

void TfUbicacion::CoordenadasEscritas() {
  // The question below takes the focus from the edit, which finishes its
  // editing once more meanwhile.
  if (preguntando_) return;
  double latitud = 0;
  double longitud = 0;
  try {
    latitud = Coordenada(*eLatitud, Latitud);
    longitud = Coordenada(*eLongitud, Longitud);
  } catch (const ErrorDeCampo&) {
    return;  // "Aceptar" tells the user; the marker stays where it was
  }
  preguntando_ = true;
  const std::optional<double> lat = SentidoDeCoordenada(*eLatitud, Latitud, latitud);
  const std::optional<double> lon =
      lat ? SentidoDeCoordenada(*eLongitud, Longitud, longitud) : std::nullopt;
  preguntando_ = false;
  if (!lat || !lon) return;
  Latitud = *lat;
  Longitud = *lon;
  MostrarPosicion();
  CentrarMapa();
}

void TfUbicacion::LeerValores(double& latitud, double& longitud) const {
  latitud = Latitud;
  longitud = Longitud;
}

void TfUbicacion::showEvent(QShowEvent* evento) {
  TfDialogo::showEvent(evento);
  Timer1->start();
}

void TfUbicacion::resizeEvent(QResizeEvent* evento) {
  TfDialogo::resizeEvent(evento);
  CentrarMapa();
}

bool TfUbicacion::eventFilter(QObject* objeto, QEvent* evento) {
  if ((objeto == eLatitud || objeto == eLongitud) && evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      CoordenadasEscritas();
      static_cast<QLineEdit*>(objeto)->selectAll();
      return true;  // the marker moves; the dialog stays open
    }
  }
  if (objeto == ScrollBox1 && evento->type() == QEvent::Resize) {
    if (ajustado_) {
      Ajustar();
    } else {
      HabilitarEscalas();  // the fitted scale, the least one, changed
    }
  }
  return TfDialogo::eventFilter(objeto, evento);
}

void TfUbicacion::Timer1Timer() {
  Timer1->stop();
  if (ajustado_) Ajustar();
  MostrarPosicion();
  CentrarMapa();
  grilla_ = PrepararGrilla();
  grillaEolica->Fijar(grilla_, Image1->escala());
  grillaLista_ = true;
}

double TfUbicacion::EscalaAjustada() const {
  const QSize caja = ScrollBox1->maximumViewportSize();
  const QSize mapa = Image1->mapa().size();
  const double escala =
      std::min(static_cast<double>(caja.width() - 2 * kMargenDelMapa) / mapa.width(),
               static_cast<double>(caja.height() - 2 * kMargenDelMapa) / mapa.height());
  // A box too small for any map still gets a visible one.
  return std::clamp(escala, kEscalaMinima, kEscalaMaxima);
}

void TfUbicacion::Ajustar() {
  ajustado_ = true;
  AplicarEscala(EscalaAjustada());
}

void TfUbicacion::Ampliar(double factor, QPointF ancla) {
  const double actual = Image1->escala();
  const double ajustada = EscalaAjustada();
  double nueva = std::clamp(actual * factor, ajustada, kEscalaMaxima);
  if (((actual < 1 && nueva > 1) || (actual > 1 && nueva < 1)) && ajustada <= 1) nueva = 1;
  // The map point under the anchor, before and after.
  const QPointF origen = ScrollBox1->widget()->pos() + Image1->pos();
  const QPointF enMapa = (ancla - origen) / actual;
  ajustado_ = std::abs(nueva - ajustada) < 1e-9;
  AplicarEscala(nueva);
  ScrollBox1->horizontalScrollBar()->setValue(N(enMapa.x() * nueva + Image1->x() - ancla.x()));
  ScrollBox1->verticalScrollBar()->setValue(N(enMapa.y() * nueva + Image1->y() - ancla.y()));
}

void TfUbicacion::AplicarEscala(double escala) {
  Image1->FijarEscala(escala);
  ScrollBox1->widget()->resize(Image1->width() + 2 * kMargenDelMapa,
                               Image1->height() + 2 * kMargenDelMapa);
  grillaEolica->setGeometry(Image1->geometry());
  grillaEolica->Fijar(grilla_, escala);
  ColocarMarca();
  HabilitarEscalas();
}

void TfUbicacion::HabilitarEscalas() {
  const double escala = Image1->escala();
  btAcercar->setEnabled(escala < kEscalaMaxima);
  btAlejar->setEnabled(escala > EscalaAjustada());
}

void TfUbicacion::Desplazar(QPoint desplazamiento) {
  QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
  QScrollBar* vertical = ScrollBox1->verticalScrollBar();
  horizontal->setValue(horizontal->value() - desplazamiento.x());
  vertical->setValue(vertical->value() - desplazamiento.y());
}

PuntoGeo TfUbicacion::PixelAGeoConEtiqueta(int x, int y) {
  const PuntoGeo p = PixelAGeo(x, y);
  lbl_longlat->setText(QString::fromStdString(TextoLongLat(p)));
  return p;
}

void TfUbicacion::Image1MouseDown(int x, int y) {
  const PuntoGeo p = PixelAGeoConEtiqueta(x, y);
  Latitud = p.Latitud;
  Longitud = p.Longitud;
  MostrarPosicion();
}

void TfUbicacion::Image1MouseMove(int x, int y) {
  if (!grillaLista_) return;
  const PuntoGeo p = PixelAGeoConEtiqueta(x, y);
  const Zona z = ZonaDeGrilla(grilla_, p.Latitud, p.Longitud);
  lbl_Zona->setText(QString::fromStdString(TextoZona(z)));
}

void TfUbicacion::ColocarMarca() {
  const Pixel p = GeoAPixel(Latitud, Longitud);
  const QPoint centro = Image1->PuntoDePixel(QPoint(p.x, p.y));
  Shape1->move(Image1->x() + centro.x() - Shape1->width() / 2,
               Image1->y() + centro.y() - Shape1->height() / 2);
  Shape1->raise();
}

void TfUbicacion::MostrarPosicion() {
  ColocarMarca();
  eLatitud->setText(TextoFijo(Latitud, 5, 1));
  eLongitud->setText(TextoFijo(Longitud, 5, 1));
  lblAvisoGrilla->setVisible(FueraDeLaGrilla(Latitud, Longitud));
  MostrarMapaDePosicion();
}

void TfUbicacion::CentrarMapa() {
  const Pixel geo = GeoAPixel(Latitud, Longitud);
  const QPoint p = Image1->PuntoDePixel(QPoint(geo.x, geo.y));
  const QWidget* lienzo = ScrollBox1->widget();
  // The share of the picture left of (above) the marker's half-window offset,
  // applied to the scrolled content.
  QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
  QScrollBar* vertical = ScrollBox1->verticalScrollBar();
  const int h =
      N(static_cast<double>(p.x() - ScrollBox1->width() / 2) / Image1->width() * lienzo->width());
  const int v = N(static_cast<double>(p.y() - ScrollBox1->height() / 2) / Image1->height() *
                  lienzo->height());
  horizontal->setValue(std::clamp(h, 0, horizontal->maximum()));
  vertical->setValue(std::clamp(v, 0, vertical->maximum()));
}

void TfUbicacion::Button4Click() {
  grillaEolica->setGeometry(Image1->geometry());
  grillaEolica->Fijar(grilla_, Image1->escala());
  grillaEolica->show();
  Shape1->raise();
}

QString TfUbicacion::ConsultaMapaWeb() const {
  // Negated: the page takes north and east positive.
  return QStringLiteral("?Latitud=") + TextoFijo(-Latitud, 9, 5) + QStringLiteral("&Longitud=") +
         TextoFijo(-Longitud, 9, 5) + QStringLiteral("&z=") + QStringLiteral("10");
}

void TfUbicacion::Button5Click() { dialogos_.Ayuda().AbrirMapaWeb(this, ConsultaMapaWeb()); }

}  // namespace albor
