// The location dialog: the marker, the clicks and pointer moves on the map,
// the wind-map grid and the web map's query.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include "dialogos_guionados.h"
#include "modal.h"
#include "presentacion/textosresultado.h"
#include "ui/ayuda_enlace.h"
#include "ui/uAlbor.h"
#include "ui/ufUbicacion.h"

namespace albor {
namespace {

class Ubicacion : public testing::Test {
 protected:
  DialogosGuionados dialogos;
  TfUbicacion dialogo{dialogos};
  QWidget* Image1 = nullptr;
  QWidget* Shape1 = nullptr;

  void SetUp() override {
    dialogo.MostrarValores(31.7, 56.0);
    Image1 = dialogo.findChild<QWidget*>("Image1");
    Shape1 = dialogo.findChild<QWidget*>("Shape1");
    ASSERT_TRUE(Image1 && Shape1);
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

  void Raton(QEvent::Type tipo, int x, int y) {
    const QPointF local(x, y);
    QMouseEvent evento(tipo, local, Image1->mapToGlobal(local),
                       tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                       tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Image1, &evento);
  }

  QString Texto(const char* nombre) {
    if (auto* e = dialogo.findChild<QLineEdit*>(nombre)) return e->text();
    return dialogo.findChild<QLabel*>(nombre)->text();
  }

  // Centre of the marker in map pixels.
  QPoint CentroDeMarca() {
    return {Shape1->x() - Image1->x() + Shape1->width() / 2,
            Shape1->y() - Image1->y() + Shape1->height() / 2};
  }
};

TEST_F(Ubicacion, ConLosValoresPorDefecto) {
  EXPECT_EQ(dialogo.windowTitle(), "Ubicación geográfica");
  EXPECT_EQ(Image1->size(), QSize(1012, 1166));
  EXPECT_FALSE(dialogo.grillaLista());
  EXPECT_EQ(Texto("lbl_longlat"), "long:  45.5º, lat: 34 .0º");
  MostrarYEsperar();
  EXPECT_EQ(Shape1->size(), QSize(25, 33));
  EXPECT_EQ(CentroDeMarca(), QPoint(463, 411));
  EXPECT_EQ(Texto("eLatitud"), "31.7");
  EXPECT_EQ(Texto("eLongitud"), "56.0");
  EXPECT_EQ(dialogo.findChild<QPushButton*>("Button5")->text(), "Ver en OpenStreetMap");
  EXPECT_TRUE(dialogo.ConsultaMapaWeb().endsWith("?Latitud=-31.70000&Longitud=-56.00000&z=10"));
  // The map scrolled so that the marker is in view.
  auto* caja = dialogo.findChild<QScrollArea*>("ScrollBox1");
  const QRect visible(caja->horizontalScrollBar()->value(), caja->verticalScrollBar()->value(),
                      caja->viewport()->width(), caja->viewport()->height());
  EXPECT_TRUE(visible.contains(Shape1->geometry().center()));
}

TEST_F(Ubicacion, UnClicFijaLaPosicion) {
  MostrarYEsperar();
  Raton(QEvent::MouseButtonPress, 145, 856);
  double latitud = 0;
  double longitud = 0;
  dialogo.LeerValores(latitud, longitud);
  EXPECT_EQ(latitud, 34.0);
  EXPECT_EQ(longitud, 58.0);
  EXPECT_EQ(Texto("eLatitud"), "34.0");
  EXPECT_EQ(CentroDeMarca(), QPoint(145, 856));

  Raton(QEvent::MouseButtonPress, 785, 854);
  EXPECT_EQ(Texto("lbl_longlat"), " Long: 54.00º, Lat:33.99º");
  dialogo.LeerValores(latitud, longitud);
  EXPECT_LT(latitud, 34.0);
  EXPECT_NEAR(longitud, 54.0, 0.006);
}

TEST_F(Ubicacion, LasCoordenadasEscritasMuevenLaMarca) {
  MostrarYEsperar();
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
            "La latitud (Latitud) = 95: debe estar entre -90 y 90 grados.");
  latitud->setText("30.5");
  dialogo.findChild<QPushButton*>("Button1")->click();
  EXPECT_FALSE(dialogo.isVisible());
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
  Raton(QEvent::MouseMove, 500, 500);
  EXPECT_EQ(Texto("lbl_longlat"), "long:  45.5º, lat: 34 .0º");
  EXPECT_EQ(Texto("lbl_Zona"), "Zona: ");
  MostrarYEsperar();
  // The grid runs from pixel (18, 107) to (954, 1048).
  Raton(QEvent::MouseMove, 18, 107);
  EXPECT_EQ(Texto("lbl_Zona"), "Zona: 0.00, 0.00");
  Raton(QEvent::MouseMove, 1005, 1160);
  EXPECT_EQ(Texto("lbl_Zona"), "Zona: 9.00, 9.99");
  Raton(QEvent::MouseMove, 145, 856);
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
  auto* grilla = dialogo.findChild<QLabel*>("grillaEolica");
  EXPECT_TRUE(grilla->isVisible());
  EXPECT_EQ(grilla->geometry(), Image1->geometry());
  EXPECT_TRUE(grilla->testAttribute(Qt::WA_TransparentForMouseEvents));
  const QImage dibujo = grilla->pixmap().toImage();
  EXPECT_EQ(dibujo.pixelColor(18, 500), QColor(Qt::red));    // west edge
  EXPECT_EQ(dibujo.pixelColor(954, 500), QColor(Qt::red));   // east edge
  EXPECT_EQ(dibujo.pixelColor(500, 107), QColor(Qt::red));   // north edge
  EXPECT_EQ(dibujo.pixelColor(500, 1048), QColor(Qt::red));  // south edge
  EXPECT_EQ(dibujo.pixelColor(60, 150).alpha(), 0);          // inside a cell
  EXPECT_EQ(dibujo.pixelColor(5, 5).alpha(), 0);             // outside the grid
}

TEST_F(Ubicacion, MapaWebYAyuda) {
  std::vector<QString> consultas;
  std::vector<QString> temas;
  QWidget* dueno = nullptr;
  GanchoDeMapaWeb() = [&](QWidget* d, const QString& consulta) {
    dueno = d;
    consultas.push_back(consulta);
  };
  GanchoDeAyuda() = [&temas](const QString& tema) { temas.push_back(tema); };
  dialogo.findChild<QPushButton*>("Button5")->click();
  dialogo.findChild<QPushButton*>("Button3")->click();
  GanchoDeMapaWeb() = nullptr;
  GanchoDeAyuda() = nullptr;
  EXPECT_EQ(consultas, std::vector<QString>{"?Latitud=-31.70000&Longitud=-56.00000&z=10"});
  EXPECT_EQ(dueno, &dialogo);
  EXPECT_EQ(temas, std::vector<QString>{"ubicaciongeografica"});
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
    QWidget* mapa = d.findChild<QWidget*>("Image1");
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(145, 856),
                     mapa->mapToGlobal(QPointF(145, 856)), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(mapa, &clic);
    d.findChild<QPushButton*>("Button1")->click();
  });
  ventana.findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(ventana.findChild<QLabel*>("lblUbicacionGeografica")->text(),
            "Latitud [º]: 34.0, Longitud [º]: 58.0");
}

}  // namespace
}  // namespace albor
