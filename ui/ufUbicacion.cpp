#include "ui/ufUbicacion.h"

#include <cmath>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "numeric/formatos.h"
#include "presentacion/textosresultado.h"
#include "study/validacion.h"
#include "ui/ayuda_enlace.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

// Where the picture sits in the scroll box [px].
constexpr int kMargenDelMapa = 5;
constexpr int kAnchoDeMarca = 25;
constexpr int kAltoDeMarca = 33;

// Nearest integer, halves to even.
int N(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// ---------------------------------------------------------------- TImagenMapa

TImagenMapa::TImagenMapa(QWidget* padre) : QLabel(padre) {
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

void TImagenMapa::mousePressEvent(QMouseEvent* evento) {
  const QPoint p = evento->position().toPoint();
  emit Presionado(p.x(), p.y());
}

void TImagenMapa::mouseMoveEvent(QMouseEvent* evento) {
  const QPoint p = evento->position().toPoint();
  emit Movido(p.x(), p.y());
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

// ---------------------------------------------------------------- TfUbicacion

TfUbicacion::TfUbicacion(Dialogos& dialogos, QWidget* padre)
    : TfDialogo(dialogos, QStringLiteral("Ubicación geográfica"), padre) {
  setObjectName("TfUbicacion");

  // The scroll box holds the map at (5, 5), the grid overlay on it and the
  // marker above both.
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  auto* lienzo = new QWidget;
  Image1 = new TImagenMapa(lienzo);
  Image1->setObjectName("Image1");
  const QPixmap mapa(QStringLiteral(":/mapa.png"));
  Image1->setPixmap(mapa);
  Image1->setGeometry(kMargenDelMapa, kMargenDelMapa, mapa.width(), mapa.height());
  grillaEolica = new QLabel(lienzo);
  grillaEolica->setObjectName("grillaEolica");
  // Disabled for the mouse, so that presses and moves reach the map below.
  grillaEolica->setAttribute(Qt::WA_TransparentForMouseEvents);
  grillaEolica->hide();
  Shape1 = new TMarca(lienzo);
  Shape1->setObjectName("Shape1");
  Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
  lienzo->resize(mapa.width() + 2 * kMargenDelMapa, mapa.height() + 2 * kMargenDelMapa);
  ScrollBox1->setWidget(lienzo);
  connect(Image1, &TImagenMapa::Presionado, this, &TfUbicacion::Image1MouseDown);
  connect(Image1, &TImagenMapa::Movido, this, &TfUbicacion::Image1MouseMove);

  // The panel at the right edge.
  auto* Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedWidth(Escalar(*this, 165));
  auto* Label4 = new QLabel(QStringLiteral("Latitud [º]:"), Panel1);
  Label4->setObjectName("Label4");
  auto* Label5 = new QLabel(QStringLiteral("Longitud [º]:"), Panel1);
  Label5->setObjectName("Label5");
  eLatitud = new QLineEdit(Panel1);
  eLatitud->setObjectName("eLatitud");
  eLongitud = new QLineEdit(Panel1);
  eLongitud->setObjectName("eLongitud");
  // A position is chosen by clicking the map or by typing it here; the
  // marker follows either.
  for (QLineEdit* e : {eLatitud, eLongitud}) {
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(Escalar(*this, 60));
    e->setToolTip(QStringLiteral("En grados, sur y oeste positivos"));
    connect(e, &QLineEdit::editingFinished, this, &TfUbicacion::CoordenadasEscritas);
  }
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
  lblAvisoGrilla->setMaximumWidth(Escalar(*this, 220));
  lblAvisoGrilla->setStyleSheet(QStringLiteral("color: #a05000;"));
  lblAvisoGrilla->hide();

  auto* Button4 = new QPushButton(QStringLiteral("Grilla Mapa Eólico"), Panel1);
  Button4->setObjectName("Button4");
  Button4->setAutoDefault(false);
  connect(Button4, &QPushButton::clicked, this, &TfUbicacion::Button4Click);
  auto* Button5 = new QPushButton(QStringLiteral("Ver en OpenStreetMap"), Panel1);
  Button5->setObjectName("Button5");
  Button5->setAutoDefault(false);
  connect(Button5, &QPushButton::clicked, this, &TfUbicacion::Button5Click);

  auto* posicion = new QGridLayout;
  posicion->addWidget(Label4, 0, 0);
  posicion->addWidget(eLatitud, 0, 1);
  posicion->addWidget(Label5, 1, 0);
  posicion->addWidget(eLongitud, 1, 1);
  posicion->addWidget(Shape2, 0, 2, 2, 1, Qt::AlignCenter);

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
  columna->addSpacing(Escalar(*this, 12));
  columna->addWidget(Button4);
  columna->addWidget(Button5);
  columna->addStretch(1);
  columna->addWidget(botones.ayuda, 0, Qt::AlignLeft);
  columna->addLayout(aceptarCancelar);

  auto* fila = new QHBoxLayout(this);
  fila->addWidget(ScrollBox1, 1);
  fila->addWidget(Panel1);
  resize(Escalar(*this, 613), Escalar(*this, 387));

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

void TfUbicacion::CoordenadasEscritas() {
  double latitud = 0;
  double longitud = 0;
  try {
    latitud = Coordenada(*eLatitud, Latitud);
    longitud = Coordenada(*eLongitud, Longitud);
  } catch (const ErrorDeCampo&) {
    return;  // "Aceptar" tells the user; the marker stays where it was
  }
  Latitud = latitud;
  Longitud = longitud;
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

void TfUbicacion::Timer1Timer() {
  Timer1->stop();
  MostrarPosicion();
  CentrarMapa();
  grilla_ = PrepararGrilla();
  grillaLista_ = true;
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

void TfUbicacion::MostrarPosicion() {
  const Pixel p = GeoAPixel(Latitud, Longitud);
  Shape1->move(Image1->x() + p.x - Shape1->width() / 2, Image1->y() + p.y - Shape1->height() / 2);
  Shape1->raise();
  eLatitud->setText(TextoFijo(Latitud, 5, 1));
  eLongitud->setText(TextoFijo(Longitud, 5, 1));
  lblAvisoGrilla->setVisible(FueraDeLaGrilla(Latitud, Longitud));
}

void TfUbicacion::CentrarMapa() {
  const Pixel p = GeoAPixel(Latitud, Longitud);
  const QWidget* lienzo = ScrollBox1->widget();
  // The share of the picture left of (above) the marker's half-window offset,
  // applied to the scrolled content.
  QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
  QScrollBar* vertical = ScrollBox1->verticalScrollBar();
  const int h =
      N(static_cast<double>(p.x - ScrollBox1->width() / 2) / Image1->width() * lienzo->width());
  const int v =
      N(static_cast<double>(p.y - ScrollBox1->height() / 2) / Image1->height() * lienzo->height());
  horizontal->setValue(std::clamp(h, 0, horizontal->maximum()));
  vertical->setValue(std::clamp(v, 0, vertical->maximum()));
}

void TfUbicacion::Button4Click() {
  grillaEolica->setGeometry(Image1->geometry());
  QPixmap dibujo(Image1->size());
  dibujo.fill(Qt::transparent);
  QPainter p(&dibujo);
  p.setPen(QPen(Qt::red, 1));
  const GrillaEolica& g = grilla_;
  for (int i = 0; i <= 10; ++i) {
    const int x = N(i * g.anchoCelda + g.grillaX0);
    p.drawLine(x, g.grillaY0, x, g.grillaY1);
  }
  for (int i = 0; i <= 10; ++i) {
    const int y = N(i * g.altoCelda + g.grillaY0);
    p.drawLine(g.grillaX0, y, g.grillaX1, y);
  }
  p.end();
  grillaEolica->setPixmap(dibujo);
  grillaEolica->show();
  Shape1->raise();
}

QString TfUbicacion::ConsultaMapaWeb() const {
  // Negated: the page takes north and east positive.
  return QStringLiteral("?Latitud=") + TextoFijo(-Latitud, 9, 5) + QStringLiteral("&Longitud=") +
         TextoFijo(-Longitud, 9, 5) + QStringLiteral("&z=") + QStringLiteral("10");
}

void TfUbicacion::Button5Click() { AbrirMapaWeb(this, ConsultaMapaWeb()); }

}  // namespace albor
