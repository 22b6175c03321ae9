// The location dialog: the marker, the clicks and pointer moves on the map
// at every scale, zoom, drag and fit, the wind-map grid and the web map's
// query.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QThread>
#include <QWheelEvent>

#include "dialogos_guionados.h"
#include "modal.h"
#include "presentacion/textosresultado.h"
#include "solar/ajustesitio.h"
#include "solar/datossitio.h"
#include "study/validacion.h"
#include "ui/sitios.h"
#include "ui/uAlbor.h"
#include "ui/ufImportarSerie.h"
#include "ui/ufUbicacion.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

int N(double v) { return static_cast<int>(std::lround(v)); }

class Ubicacion : public testing::Test {
 protected:
  DialogosGuionados dialogos;
  TfUbicacion dialogo{dialogos};
  TImagenMapa* Image1 = nullptr;
  QWidget* Shape1 = nullptr;
  QScrollArea* caja = nullptr;

  void SetUp() override {
    dialogo.MostrarValores(31.7, 56.0);
    Image1 = dialogo.findChild<TImagenMapa*>("Image1");
    Shape1 = dialogo.findChild<QWidget*>("Shape1");
    caja = dialogo.findChild<QScrollArea*>("ScrollBox1");
    ASSERT_TRUE(Image1 && Shape1 && caja);
  }

  // Shows the dialog and waits for the deferred set-up of Timer1.
  void MostrarYEsperar() {
    dialogo.show();
    QElapsedTimer reloj;
    reloj.start();
    while (!dialogo.grillaLista() && reloj.elapsed() < 5000) {
      QApplication::processEvents();
      QThread::msleep(1);
    }
    ASSERT_TRUE(dialogo.grillaLista());
  }

  // From the fitted scale up to 1, in steps of the zoom button.
  void EscalaUno() {
    for (int paso = 0; paso < 20 && dialogo.escala() < 1; ++paso) {
      dialogo.findChild<QPushButton*>("btAcercar")->click();
    }
    ASSERT_EQ(dialogo.escala(), 1.0);
  }

  // A mouse event on the widget under `punto` of `w`, as the window system
  // delivers it.
  static void Raton(QWidget* w, QEvent::Type tipo, QPointF punto, Qt::MouseButtons botones) {
    QWidget* destino = w->childAt(punto.toPoint());
    if (!destino) destino = w;
    const QPointF local = destino->mapFrom(w, punto);
    QMouseEvent evento(tipo, local, destino->mapToGlobal(local),
                       tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, botones,
                       Qt::NoModifier);
    QApplication::sendEvent(destino, &evento);
  }

  // Where map pixel (x, y) is in the viewport: the middle of its square.
  QPointF EnVista(int x, int y) {
    const double e = dialogo.escala();
    return QPointF(Image1->mapTo(caja->viewport(), QPoint(0, 0))) +
           QPointF((x + 0.5) * e, (y + 0.5) * e);
  }

  // Scrolls map pixel (x, y) into view when it is out of it.
  void Ver(int x, int y) {
    if (caja->viewport()->rect().contains(EnVista(x, y).toPoint())) return;
    const QPoint p = Image1->mapTo(caja->widget(), Image1->PuntoDePixel(QPoint(x, y)));
    caja->ensureVisible(p.x(), p.y());
  }

  // A click (press and release) or a pointer move at map pixel (x, y), in
  // view.
  void Clic(int x, int y) {
    Ver(x, y);
    const QPointF p = EnVista(x, y);
    Raton(caja->viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton);
    Raton(caja->viewport(), QEvent::MouseButtonRelease, p, Qt::NoButton);
  }
  void Mover(int x, int y) {
    Ver(x, y);
    Raton(caja->viewport(), QEvent::MouseMove, EnVista(x, y), Qt::NoButton);
  }

  QString Texto(const char* nombre) {
    if (auto* e = dialogo.findChild<QLineEdit*>(nombre)) return e->text();
    return dialogo.findChild<QLabel*>(nombre)->text();
  }

  // Centre of the marker in map pixels.
  QPoint CentroDeMarca() {
    return Image1->PixelDeMapa(QPointF(Shape1->x() - Image1->x() + Shape1->width() / 2,
                                       Shape1->y() - Image1->y() + Shape1->height() / 2));
  }
};

TEST_F(Ubicacion, ConLosValoresPorDefecto) {
  EXPECT_EQ(dialogo.windowTitle(), "Ubicación geográfica");
  EXPECT_EQ(Image1->mapa().size(), QSize(1012, 1166));
  EXPECT_FALSE(dialogo.grillaLista());
  EXPECT_EQ(Texto("lbl_longlat"), "long:  45.5º, lat: 34 .0º");
  MostrarYEsperar();
  EscalaUno();
  EXPECT_EQ(Shape1->size(), QSize(25, 33));
  EXPECT_EQ(CentroDeMarca(), QPoint(463, 411));
  EXPECT_EQ(Texto("eLatitud"), "31.7");
  EXPECT_EQ(Texto("eLongitud"), "56.0");
  EXPECT_EQ(dialogo.findChild<QPushButton*>("Button5")->text(), "Ver en OpenStreetMap");
  EXPECT_TRUE(dialogo.ConsultaMapaWeb().endsWith("?Latitud=-31.70000&Longitud=-56.00000&z=10"));
  // The map scrolled so that the marker is in view.
  Raton(dialogo.findChild<QWidget*>("Shape2"), QEvent::MouseButtonPress, QPointF(5, 5),
        Qt::LeftButton);
  const QRect visible(caja->horizontalScrollBar()->value(), caja->verticalScrollBar()->value(),
                      caja->viewport()->width(), caja->viewport()->height());
  EXPECT_TRUE(visible.contains(Shape1->geometry().center()));
}

TEST_F(Ubicacion, UnClicFijaLaPosicion) {
  MostrarYEsperar();
  EscalaUno();
  Clic(145, 856);
  double latitud = 0;
  double longitud = 0;
  dialogo.LeerValores(latitud, longitud);
  EXPECT_EQ(latitud, 34.0);
  EXPECT_EQ(longitud, 58.0);
  EXPECT_EQ(Texto("eLatitud"), "34.0");
  EXPECT_EQ(CentroDeMarca(), QPoint(145, 856));

  Clic(785, 854);
  EXPECT_EQ(Texto("lbl_longlat"), " Long: 54.00º, Lat:33.99º");
  dialogo.LeerValores(latitud, longitud);
  EXPECT_LT(latitud, 34.0);
  EXPECT_NEAR(longitud, 54.0, 0.006);
}

// The whole map in the window by default and after resizing it; "Mapa
// entero" brings it back after a zoom.
TEST_F(Ubicacion, ElMapaEnteroSeAjustaALaVentana) {
  MostrarYEsperar();
  const auto Entero = [&] {
    EXPECT_TRUE(dialogo.ajustado());
    EXPECT_EQ(caja->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(caja->verticalScrollBar()->maximum(), 0);
    const QRect mapa(Image1->mapTo(caja->viewport(), QPoint(0, 0)), Image1->size());
    EXPECT_TRUE(caja->viewport()->rect().contains(mapa));
    // Fitted: one side of the map fills the box within a pixel or two of
    // its margins.
    EXPECT_TRUE(caja->viewport()->width() - mapa.width() <= 12 ||
                caja->viewport()->height() - mapa.height() <= 12);
  };
  Entero();
  EXPECT_LT(dialogo.escala(), 1.0);
  EXPECT_FALSE(dialogo.findChild<QPushButton*>("btAlejar")->isEnabled());

  const double antes = dialogo.escala();
  dialogo.resize(dialogo.width() + 200, dialogo.height() + 300);
  QApplication::processEvents();
  EXPECT_GT(dialogo.escala(), antes);
  Entero();

  dialogo.findChild<QPushButton*>("btAcercar")->click();
  EXPECT_FALSE(dialogo.ajustado());
  // Past the fitted scale the map overflows the box on its tighter side.
  EXPECT_GT(caja->horizontalScrollBar()->maximum() + caja->verticalScrollBar()->maximum(), 0);
  EXPECT_TRUE(dialogo.findChild<QPushButton*>("btAlejar")->isEnabled());
  // A window grown past that scale leaves the map zoomed as it was, with
  // nothing further to zoom out to.
  const double ampliada = dialogo.escala();
  dialogo.resize(dialogo.width() * 2, dialogo.height() * 2);
  QApplication::processEvents();
  EXPECT_EQ(dialogo.escala(), ampliada);
  EXPECT_FALSE(dialogo.findChild<QPushButton*>("btAlejar")->isEnabled());
  dialogo.findChild<QPushButton*>("btAjustar")->click();
  Entero();
  // Zoomed out all the way is the fitted map too, and follows the window.
  for (int i = 0; i < 30; ++i) dialogo.findChild<QPushButton*>("btAcercar")->click();
  EXPECT_EQ(dialogo.escala(), TfUbicacion::kEscalaMaxima);
  EXPECT_FALSE(dialogo.findChild<QPushButton*>("btAcercar")->isEnabled());
  for (int i = 0; i < 30; ++i) dialogo.findChild<QPushButton*>("btAlejar")->click();
  dialogo.resize(dialogo.width() - 100, dialogo.height() - 100);
  QApplication::processEvents();
  Entero();
}

// A click reads the same position at every scale and scroll offset as at
// scale 1; the marker and the read-outs follow it.
TEST_F(Ubicacion, ElClicEsExactoATodaEscalaYDesplazamiento) {
  MostrarYEsperar();
  struct Caso {
    int pasos;      // zoom steps from the fitted map (0: the fitted map)
    int x, y;       // the map pixel clicked
    double dondeX;  // where in the view it is brought, as a share of the
    double dondeY;  // view's width and height (the scroll bars permitting)
  };
  const Caso casos[] = {
      {0, 145, 856, 0, 0},        {0, 785, 854, 0, 0},        {0, 1000, 40, 0, 0},
      {5, 145, 856, 0.05, 0.95},  {5, 785, 854, 0.9, 0.9},    {5, 463, 411, 0.5, 0.3},
      {7, 785, 854, 0.95, 0.8},   {7, 1000, 40, 0.9, 0.1},    {12, 145, 856, 0.1, 0.8},
      {20, 785, 854, 0.9, 0.8},   {20, 1000, 40, 0.98, 0.02}, {20, 18, 107, 0.02, 0.05},
      {20, 1011, 1165, 0.5, 0.5}, {20, 0, 0, 0.5, 0.5},
  };
  for (const Caso& c : casos) {
    dialogo.findChild<QPushButton*>("btAjustar")->click();
    for (int i = 0; i < c.pasos; ++i) dialogo.findChild<QPushButton*>("btAcercar")->click();
    QScrollBar* h = caja->horizontalScrollBar();
    QScrollBar* v = caja->verticalScrollBar();
    const QPoint enLienzo = Image1->mapTo(caja->widget(), Image1->PuntoDePixel(QPoint(c.x, c.y)));
    h->setValue(enLienzo.x() - N(c.dondeX * caja->viewport()->width()));
    v->setValue(enLienzo.y() - N(c.dondeY * caja->viewport()->height()));
    SCOPED_TRACE(testing::Message()
                 << "scale " << dialogo.escala() << ", pixel (" << c.x << ", " << c.y
                 << "), scrolled to (" << h->value() << ", " << v->value() << ")");
    ASSERT_TRUE(caja->viewport()->rect().contains(EnVista(c.x, c.y).toPoint()))
        << "case chosen with the pixel out of view";

    Clic(c.x, c.y);
    const PuntoGeo esperado = PixelAGeo(c.x, c.y);
    double latitud = 0;
    double longitud = 0;
    dialogo.LeerValores(latitud, longitud);
    EXPECT_EQ(latitud, esperado.Latitud);
    EXPECT_EQ(longitud, esperado.Longitud);
    EXPECT_EQ(Texto("lbl_longlat"), QString::fromStdString(TextoLongLat(esperado)));
    EXPECT_EQ(Texto("eLatitud"), TextoFijo(esperado.Latitud, 5, 1));
    EXPECT_EQ(Texto("eLongitud"), TextoFijo(esperado.Longitud, 5, 1));
    EXPECT_EQ(dialogo.findChild<QLabel*>("lblAvisoGrilla")->isVisible(),
              FueraDeLaGrilla(esperado.Latitud, esperado.Longitud));
    // The marker sits on the pixel clicked (on the screen pixel that shows
    // it, when the map is shown smaller than its own size).
    const Pixel marca = GeoAPixel(latitud, longitud);
    EXPECT_LE(std::abs(CentroDeMarca().x() - marca.x), dialogo.escala() < 1 ? 4 : 0);
    EXPECT_LE(std::abs(CentroDeMarca().y() - marca.y), dialogo.escala() < 1 ? 4 : 0);
  }
}

// The wheel zooms about the pointer; a drag pans without moving the position.
TEST_F(Ubicacion, RuedaYArrastre) {
  MostrarYEsperar();
  EscalaUno();
  QWidget* vista = caja->viewport();
  const QPointF puntero(vista->width() * 0.3, vista->height() * 0.6);
  const QPoint bajoElPuntero = Image1->PixelDeMapa(Image1->mapFrom(vista, puntero));
  QWheelEvent rueda(Image1->mapFrom(vista, puntero), vista->mapToGlobal(puntero), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Image1, &rueda);
  EXPECT_EQ(dialogo.escala(), TfUbicacion::kPasoDeEscala);
  EXPECT_EQ(Image1->PixelDeMapa(Image1->mapFrom(vista, puntero)), bajoElPuntero);

  double latitud = 0;
  double longitud = 0;
  const int h = caja->horizontalScrollBar()->value();
  const int v = caja->verticalScrollBar()->value();
  ASSERT_GT(h, 60);
  ASSERT_GT(v, 40);
  Raton(vista, QEvent::MouseButtonPress, puntero, Qt::LeftButton);
  for (int paso = 1; paso <= 4; ++paso) {
    Raton(vista, QEvent::MouseMove, puntero + QPointF(15 * paso, 10 * paso), Qt::LeftButton);
  }
  Raton(vista, QEvent::MouseButtonRelease, puntero + QPointF(60, 40), Qt::NoButton);
  EXPECT_EQ(caja->horizontalScrollBar()->value(), h - 60);
  EXPECT_EQ(caja->verticalScrollBar()->value(), v - 40);
  dialogo.LeerValores(latitud, longitud);
  EXPECT_EQ(latitud, 31.7);
  EXPECT_EQ(longitud, 56.0);
}

TEST_F(Ubicacion, LasCoordenadasEscritasMuevenLaMarca) {
  MostrarYEsperar();
  EscalaUno();
  auto* latitud = dialogo.findChild<QLineEdit*>("eLatitud");
  auto* longitud = dialogo.findChild<QLineEdit*>("eLongitud");
  latitud->setText("34");
  longitud->setText("58,0");
  emit longitud->editingFinished();
  EXPECT_EQ(CentroDeMarca(), QPoint(145, 856));  // where a click gives (34, 58)
  double lat = 0;
  double lon = 0;
  dialogo.LeerValores(lat, lon);
  EXPECT_EQ(lat, 34.0);
  EXPECT_EQ(lon, 58.0);

  // A bad coordinate keeps the dialog open with the field selected.
  latitud->setText("34 S");
  emit latitud->editingFinished();
  EXPECT_EQ(CentroDeMarca(), QPoint(145, 856));
  dialogo.findChild<QPushButton*>("Button1")->click();
  EXPECT_TRUE(dialogo.isVisible());
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso),
            std::vector<QString>{"Latitud [º]: se esperaba un número y se encontró «34 S»"});
  latitud->setText("95");
  dialogo.findChild<QPushButton*>("Button1")->click();
  EXPECT_TRUE(dialogo.isVisible());
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso).back(),
            "Latitud = 95: debe estar entre -90 y 90 grados.");
  latitud->setText("30.5");
  dialogo.findChild<QPushButton*>("Button1")->click();
  EXPECT_FALSE(dialogo.isVisible());
}

// Enter in a coordinate edit moves the marker and keeps the dialog open:
// it does not press "Aceptar".
TEST_F(Ubicacion, EnterEnLasCoordenadasMueveLaMarcaSinCerrar) {
  MostrarYEsperar();
  EscalaUno();
  auto* latitud = dialogo.findChild<QLineEdit*>("eLatitud");
  auto* longitud = dialogo.findChild<QLineEdit*>("eLongitud");
  for (const int tecla : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(tecla);
    dialogo.MostrarValores(31.7, 56.0);
    latitud->setText("34");
    longitud->setText("58");
    for (QLineEdit* e : {latitud, longitud}) {
      QKeyEvent enter(QEvent::KeyPress, tecla, Qt::NoModifier, QStringLiteral("\r"));
      QApplication::sendEvent(e, &enter);
    }
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(CentroDeMarca(), QPoint(145, 856));  // where a click gives (34, 58)
  }
  EXPECT_TRUE(dialogos.mostrados.empty());
}

// Coordinates as a GPS gives them, south and west negative: the user is
// asked what they mean; Yes turns them positive, No keeps them (north or
// east), Cancel puts the edit back.
TEST_F(Ubicacion, CoordenadasNegativasPreguntanElSentido) {
  MostrarYEsperar();
  EscalaUno();
  auto* latitud = dialogo.findChild<QLineEdit*>("eLatitud");
  auto* longitud = dialogo.findChild<QLineEdit*>("eLongitud");
  EXPECT_EQ(dialogo.findChild<QLabel*>("lblSur")->text(), "S positiva");
  EXPECT_EQ(dialogo.findChild<QLabel*>("lblOeste")->text(), "O positiva");
  double lat = 0;
  double lon = 0;

  dialogos.respuestas = {TRespuesta::Si, TRespuesta::Si};
  latitud->setText("-34");
  longitud->setText("-58");
  emit longitud->editingFinished();
  dialogo.LeerValores(lat, lon);
  EXPECT_EQ(lat, 34.0);
  EXPECT_EQ(lon, 58.0);
  EXPECT_EQ(CentroDeMarca(), QPoint(145, 856));
  EXPECT_EQ(latitud->text(), "34.0");
  ASSERT_EQ(dialogos.mostrados.size(), 2u);
  EXPECT_EQ(dialogos.mostrados[0].titulo, "Coordenada negativa");
  EXPECT_EQ(dialogos.mostrados[0].texto,
            "La latitud escrita, -34, es negativa, pero en este programa el sur es positivo.\n\n"
            "Sí: usar 34 (sur).\nNo: dejar -34 (norte).\nCancelar: volver a 31.7.");
  EXPECT_EQ(dialogos.mostrados[1].texto,
            "La longitud escrita, -58, es negativa, pero en este programa el oeste es positivo."
            "\n\nSí: usar 58 (oeste).\nNo: dejar -58 (este).\nCancelar: volver a 56.0.");

  dialogos.respuestas = {TRespuesta::Cancelar};
  latitud->setText("-31.85");
  emit latitud->editingFinished();
  dialogo.LeerValores(lat, lon);
  EXPECT_EQ(lat, 34.0);
  EXPECT_EQ(latitud->text(), "34.0");

  dialogos.respuestas = {TRespuesta::No};
  latitud->setText("-31.85");
  emit latitud->editingFinished();
  emit latitud->editingFinished();  // asked once: the position took it
  dialogo.LeerValores(lat, lon);
  EXPECT_EQ(lat, -31.85);
  EXPECT_EQ(dialogos.mostrados.size(), 4u);
}

// A site outside the site data's grid is accepted with a warning.
TEST_F(Ubicacion, AvisoFueraDeLaGrilla) {
  MostrarYEsperar();
  auto* aviso = dialogo.findChild<QLabel*>("lblAvisoGrilla");
  ASSERT_NE(aviso, nullptr);
  EXPECT_FALSE(aviso->isVisible());  // the default site lies inside
  auto* latitud = dialogo.findChild<QLineEdit*>("eLatitud");
  latitud->setText("29");
  emit latitud->editingFinished();
  EXPECT_TRUE(aviso->isVisible());
  EXPECT_EQ(aviso->text(), QString::fromUtf8(AvisoFueraDeGrilla));
  latitud->setText("31");
  emit latitud->editingFinished();
  EXPECT_FALSE(aviso->isVisible());
}

TEST_F(Ubicacion, ElPunteroMuestraLaZonaSoloConLaGrillaLista) {
  Mover(500, 500);
  EXPECT_EQ(Texto("lbl_longlat"), "long:  45.5º, lat: 34 .0º");
  EXPECT_EQ(Texto("lbl_Zona"), "Zona: ");
  MostrarYEsperar();
  // The grid runs from pixel (18, 107) to (954, 1048).
  Mover(18, 107);
  EXPECT_EQ(Texto("lbl_Zona"), "Zona: 0.00, 0.00");
  Mover(1005, 1160);
  EXPECT_EQ(Texto("lbl_Zona"), "Zona: 9.00, 9.99");
  Mover(145, 856);
  EXPECT_EQ(Texto("lbl_longlat"), " Long: 58.00º, Lat:34.00º");
  // Moving does not move the position.
  double latitud = 0;
  double longitud = 0;
  dialogo.LeerValores(latitud, longitud);
  EXPECT_EQ(latitud, 31.7);
  EXPECT_EQ(longitud, 56.0);
}

TEST_F(Ubicacion, LaGrillaSeDibujaSobreElMapa) {
  MostrarYEsperar();
  dialogo.findChild<QPushButton*>("Button4")->click();
  auto* grilla = dialogo.findChild<QWidget*>("grillaEolica");
  EXPECT_TRUE(grilla->isVisible());
  EXPECT_TRUE(grilla->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Its lines on the map as shown, fitted and at full scale.
  for (const bool fitted : {true, false}) {
    if (!fitted) EscalaUno();
    SCOPED_TRACE(fitted ? "fitted" : "scale 1");
    EXPECT_EQ(grilla->geometry(), Image1->geometry());
    const QImage visto = grilla->parentWidget()->grab().toImage();
    const auto Color = [&](int x, int y) {
      return visto.pixelColor(Image1->pos() + Image1->PuntoDePixel(QPoint(x, y)));
    };
    EXPECT_EQ(Color(18, 500), QColor(Qt::red));    // west edge
    EXPECT_EQ(Color(954, 500), QColor(Qt::red));   // east edge
    EXPECT_EQ(Color(500, 107), QColor(Qt::red));   // north edge
    EXPECT_EQ(Color(500, 1048), QColor(Qt::red));  // south edge
    EXPECT_NE(Color(60, 150), QColor(Qt::red));    // inside a cell
    EXPECT_NE(Color(8, 8), QColor(Qt::red));       // outside the grid
  }
}

TEST_F(Ubicacion, MapaWebYAyuda) {
  std::vector<QString> consultas;
  std::vector<QString> temas;
  QWidget* dueno = nullptr;
  dialogos.Ayuda().MapaWeb = [&](QWidget* d, const QString& consulta) {
    dueno = d;
    consultas.push_back(consulta);
  };
  dialogos.Ayuda().Ayuda = [&temas](const QString& tema) { temas.push_back(tema); };
  dialogo.findChild<QPushButton*>("Button5")->click();
  dialogo.findChild<QPushButton*>("Button3")->click();
  EXPECT_EQ(consultas, std::vector<QString>{"?Latitud=-31.70000&Longitud=-56.00000&z=10"});
  EXPECT_EQ(dueno, &dialogo);
  EXPECT_EQ(temas, std::vector<QString>{"ubicaciongeografica"});
}

TEST_F(Ubicacion, FueraDelMapaDeUruguayMuestraElMundo) {
  MostrarYEsperar();
  auto* mundo = dialogo.findChild<TMapaMundo*>("mapaMundo");
  ASSERT_NE(mundo, nullptr);
  EXPECT_FALSE(dialogo.MundoVisible());
  EXPECT_EQ(Texto("lblCoordenadas"), "31.70º sur, 56.00º oeste");

  // Berlin: north and east, so negative in the scenario's convention.
  dialogo.MostrarValores(-52.52, -13.4);
  EXPECT_TRUE(dialogo.MundoVisible());
  EXPECT_TRUE(mundo->isVisible());
  EXPECT_EQ(Texto("lblCoordenadas"), "52.52º norte, 13.40º este");
  const QImage imagen = mundo->grab().toImage();
  const auto Color = [&](double latitud, double longitud) {
    return imagen.pixelColor(mundo->PuntoDe(latitud, longitud).toPoint()).rgb();
  };
  EXPECT_EQ(Color(52.52, 13.4), TMapaMundo::kMarca.rgb());     // the marker on the site
  EXPECT_EQ(Color(23, 12), TMapaMundo::kTierra.rgb());         // the Sahara
  EXPECT_EQ(Color(-25, 134), TMapaMundo::kTierra.rgb());       // inland Australia
  EXPECT_EQ(Color(-10, -130), TMapaMundo::kMar.rgb());         // the South Pacific
  EXPECT_EQ(Color(-20, 75), TMapaMundo::kMar.rgb());           // the Indian Ocean
  EXPECT_NE(Color(-33.45, -70.66), TMapaMundo::kMarca.rgb());  // no marker elsewhere

  // A click on the world places the site: Santiago de Chile, within what a
  // pixel of the outline spans.
  const QPointF punto = mundo->PuntoDe(-33.45, -70.66);
  QMouseEvent clic(QEvent::MouseButtonPress, punto, mundo->mapToGlobal(punto), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mundo, &clic);
  double latitud = 0, longitud = 0;
  dialogo.LeerValores(latitud, longitud);
  const double grado = mundo->width() / 360.0;
  EXPECT_NEAR(latitud, 33.45, 1.5 / grado);
  EXPECT_NEAR(longitud, 70.66, 1.5 / grado);
  EXPECT_TRUE(Texto("lblCoordenadas").endsWith("º oeste"));

  // Back in Uruguay, its own map.
  dialogo.MostrarValores(34.9, 56.16);
  EXPECT_FALSE(dialogo.MundoVisible());
}

// Spins the event loop until the import dialog's worker is done (bounded).
bool EsperarAlTrabajo(const TfImportarSerie& importar) {
  QElapsedTimer reloj;
  reloj.start();
  while (importar.Ocupado() && reloj.elapsed() < 60000) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  return !importar.Ocupado();
}

// "Importar serie medida…" on an EPW piece: what the file says is shown and
// not asked, the folder is built, the validation shown, and the site chosen
// with the position moved to it.
TEST_F(Ubicacion, ImportarUnaSerieMedida) {
  MostrarYEsperar();
  const std::filesystem::path carpeta = CarpetaDelSitio("Amsterdam mayo");
  std::filesystem::remove_all(carpeta);
  dialogos.archivos = {QStringLiteral(ALBOR_CLIMA "/amsterdam-mayo.epw")};
  bool visto = false;
  AlAbrirseElModal([&visto](QDialog& d) {
    auto& importar = dynamic_cast<TfImportarSerie&>(d);
    ASSERT_TRUE(EsperarAlTrabajo(importar));
    const QString encontrado = d.findChild<QPlainTextEdit*>("txtEncontrado")->toPlainText();
    EXPECT_TRUE(encontrado.contains("Sitio: AMSTERDAM")) << encontrado.toStdString();
    EXPECT_TRUE(encontrado.contains("Coordenadas: 52.3000º norte, 4.7700º este"))
        << encontrado.toStdString();
    EXPECT_TRUE(encontrado.contains("Hora estándar local: UTC+1")) << encontrado.toStdString();
    // Only the name is asked: the file gives the rest.
    auto* nombre = d.findChild<QLineEdit*>("eNombre");
    EXPECT_TRUE(nombre->isEnabled());
    EXPECT_EQ(nombre->text(), "AMSTERDAM");
    EXPECT_FALSE(d.findChild<QLineEdit*>("eLatitud")->isEnabled());
    EXPECT_FALSE(d.findChild<QLineEdit*>("eZonaHoraria")->isEnabled());
    nombre->setText("Amsterdam mayo");
    d.findChild<QPushButton*>("btImportar")->click();
    ASSERT_TRUE(EsperarAlTrabajo(importar));
    auto* tabla = d.findChild<QTableWidget*>("tablaValidacion");
    EXPECT_TRUE(tabla->isVisible());
    ASSERT_NE(tabla->item(4, 0), nullptr);  // May: measured / synthetic
    EXPECT_TRUE(tabla->item(4, 0)->text().contains(" / "))
        << tabla->item(4, 0)->text().toStdString();
    EXPECT_FALSE(tabla->item(4, 0)->text().startsWith("—"));
    // January: no measured day in a May series, synthetic figures only.
    EXPECT_TRUE(tabla->item(0, 0)->text().startsWith("— / "))
        << tabla->item(0, 0)->text().toStdString();
    EXPECT_TRUE(d.findChild<QWidget*>("graficoMensual")->isVisible());
    EXPECT_TRUE(d.findChild<QPlainTextEdit*>("txtEncontrado")
                    ->toPlainText()
                    .contains("Días utilizables: "));
    EXPECT_EQ(importar.Sitio(), "Amsterdam mayo");
    visto = true;
    d.findChild<QPushButton*>("btCerrar")->click();
  });
  dialogo.findChild<QPushButton*>("btImportarSerie")->click();
  ASSERT_TRUE(visto);
  EXPECT_TRUE(std::filesystem::is_regular_file(carpeta / ArchivoDelSitio));
  EXPECT_TRUE(std::filesystem::is_regular_file(carpeta / ArchivoDeValidacion));
  EXPECT_EQ(dialogo.Sitio(), "Amsterdam mayo");
  EXPECT_EQ(dialogo.findChild<QComboBox*>("cbDatosDelSitio")->currentText(), "Amsterdam mayo");
  EXPECT_TRUE(dialogo.MundoVisible());
  EXPECT_EQ(Texto("lblCoordenadas"), "52.30º norte, 4.77º este");
  std::filesystem::remove_all(carpeta);
}

// A file that is no weather series: the reason shown, nothing to import.
TEST_F(Ubicacion, ImportarUnArchivoQueNoEsUnaSerie) {
  dialogos.archivos = {QStringLiteral(ALBOR_CLIMA "/README.md")};
  AlAbrirseElModal([](QDialog& d) {
    auto& importar = dynamic_cast<TfImportarSerie&>(d);
    ASSERT_TRUE(EsperarAlTrabajo(importar));
    EXPECT_FALSE(d.findChild<QPlainTextEdit*>("txtEncontrado")->toPlainText().isEmpty());
    EXPECT_FALSE(d.findChild<QPushButton*>("btImportar")->isEnabled());
    d.findChild<QPushButton*>("btCerrar")->click();
  });
  dialogo.findChild<QPushButton*>("btImportarSerie")->click();
  EXPECT_EQ(dialogo.Sitio(), "");
}

TEST(UbicacionDesdeLaVentana, AceptarSinClicDevuelveLaPosicionRecibida) {
  DialogosGuionados dialogos;
  TfAlbor ventana(dialogos, nullptr);
  ventana.escenario().Latitud = 32.5;
  ventana.escenario().Longitud = 55.25;
  AlAbrirseElModal([](QDialog& d) { d.findChild<QPushButton*>("Button1")->click(); });
  ventana.findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(ventana.escenario().Latitud, 32.5);
  EXPECT_EQ(ventana.escenario().Longitud, 55.25);
  EXPECT_TRUE(ventana.Modificado());

  // A click on the map, then "Aceptar": the summary shows the new position.
  AlAbrirseElModal([](QDialog& d) {
    auto* mapa = d.findChild<TImagenMapa*>("Image1");
    const QPointF punto(145.5 * mapa->escala(), 856.5 * mapa->escala());
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent clic(tipo, punto, mapa->mapToGlobal(punto), Qt::LeftButton,
                       tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(mapa, &clic);
    }
    d.findChild<QPushButton*>("Button1")->click();
  });
  ventana.findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(ventana.findChild<QLabel*>("lblUbicacionGeografica")->text(),
            "Latitud [º]: 34.0, Longitud [º]: 58.0");
}

}  // namespace
}  // namespace albor
