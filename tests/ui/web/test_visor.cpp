#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>

#include "impresion.h"

#include "numeric/formatos.h"
#include "ui/web/ayuda.h"
#include "ui/web/uverurl.h"

namespace {

constexpr int kEspera = 30000;  // [ms] a first page may wait for Chromium to start

// The address the location dialog's web map button sends: URLMapa and the
// negated position, 5 decimals each, zoom 10.
QString DireccionDelMapa(double latitud, double longitud) {
  return albor::URLMapa() +
         "?Latitud=" + QString::fromStdString(albor::FormatoFijo(-latitud, 9, 5)) +
         "&Longitud=" + QString::fromStdString(albor::FormatoFijo(-longitud, 9, 5)) + "&z=10";
}

class Visor : public ::testing::Test {
 protected:
  Visor() {
    visor.FijarAviso([this](QWidget*, const QString& texto) { avisos << texto; });
  }

  // Navigates and waits until the page has loaded.
  void Cargar(const QString& direccion) {
    QSignalSpy carga(visor.WebBrowser1, &QWebEngineView::loadFinished);
    visor.Navegar(direccion);
    ASSERT_TRUE(carga.wait(kEspera)) << direccion.toStdString();
  }

  void Pulsar(QAbstractButton* boton) {
    QSignalSpy carga(visor.WebBrowser1, &QWebEngineView::loadFinished);
    boton->click();
    ASSERT_TRUE(carga.wait(kEspera));
  }

  // What Button1 brings back from the page shown.
  QString LatitudDeLaPagina() {
    visor.eLatitud->setText("esperando");
    visor.Button1->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return visor.eLatitud->text() != "esperando"; }, kEspera));
    return visor.eLatitud->text();
  }

  QVariant Evaluar(const QString& codigo) {
    QVariant resultado;
    bool listo = false;
    visor.WebBrowser1->page()->runJavaScript(codigo, [&](const QVariant& v) {
      resultado = v;
      listo = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return listo; }, kEspera));
    return resultado;
  }

  albor::TformVerURL visor;
  QStringList avisos;
};

TEST_F(Visor, AlCrearseMuestraSusControlesDeDisenio) {
  EXPECT_EQ(visor.windowTitle(), "formVerURL");
  EXPECT_EQ(visor.findChild<QToolBar*>("barraDeNavegacion"), visor.barraDeNavegacion);
  ASSERT_NE(visor.findChild<QToolButton*>("btAtras"), nullptr);
  ASSERT_NE(visor.findChild<QToolButton*>("btAdelante"), nullptr);
  EXPECT_EQ(visor.findChild<QToolButton*>("btAtras")->toolTip(), "Ir Atras");
  EXPECT_EQ(visor.findChild<QToolButton*>("btAdelante")->toolTip(), "Ir Adelante");
  EXPECT_FALSE(visor.btAtras->isEnabled());
  EXPECT_FALSE(visor.btAdelante->isEnabled());
  ASSERT_NE(visor.findChild<QPushButton*>("Button1"), nullptr);
  EXPECT_EQ(visor.Button1->text(), "Button1");
  ASSERT_NE(visor.findChild<QLineEdit*>("eLatitud"), nullptr);
  EXPECT_EQ(visor.eLatitud->text(), "eLatitud");
  EXPECT_EQ(visor.findChild<QWebEngineView*>("WebBrowser1"), visor.WebBrowser1);
}

TEST_F(Visor, ElTituloSigueALaPagina) {
  const QString direccion = DireccionDelMapa(31.7, 56.0);
  ASSERT_EQ(direccion, "albor://local/mapa.php?Latitud=-31.70000&Longitud=-56.00000&z=10");
  QSignalSpy carga(visor.WebBrowser1, &QWebEngineView::loadFinished);
  visor.Navegar(direccion);
  // The request itself names the window...
  EXPECT_EQ(visor.windowTitle(), direccion);
  EXPECT_EQ(visor.URLActual, direccion);
  ASSERT_TRUE(carga.wait(kEspera));
  EXPECT_TRUE(carga.first().first().toBool());
  // ...and the completed navigation keeps what follows the last "/".
  EXPECT_EQ(visor.windowTitle(), "mapa.php?Latitud=-31.70000&Longitud=-56.00000&z=10");
  EXPECT_EQ(visor.URLActual, direccion);

  Cargar(albor::URLManual() + "#baterias");
  EXPECT_EQ(visor.windowTitle(), "manual.html#baterias");

  // A ":" after the last "/" cuts there too.
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  QFile archivo(carpeta.filePath("hoja:dos.html"));
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write("<!DOCTYPE html><p>dos</p>");
  archivo.close();
  Cargar(QUrl::fromLocalFile(archivo.fileName()).toString());
  EXPECT_EQ(visor.windowTitle(), "dos.html");
  EXPECT_TRUE(avisos.isEmpty());
}

TEST_F(Visor, UnaDireccionQueNoSePuedePedirSeAvisa) {
  const QString anterior = visor.WebBrowser1->url().toString();
  for (const char* direccion :
       {"ftp://albor.example/mapa.php", "javascript:alert(1)", "mapa.php"}) {
    visor.Navegar(direccion);
    EXPECT_EQ(visor.windowTitle(), direccion);
    EXPECT_EQ(visor.URLActual, direccion);
  }
  EXPECT_EQ(avisos, QStringList({"Error al intentar abrir archivo: ftp://albor.example/mapa.php",
                                 "Error al intentar abrir archivo: javascript:alert(1)",
                                 "Error al intentar abrir archivo: mapa.php"}));
  EXPECT_EQ(visor.WebBrowser1->url().toString(), anterior);
}

TEST_F(Visor, Button1TraeLaLatitudDeLaPagina) {
  Cargar(DireccionDelMapa(31.7, 56.0));
  EXPECT_EQ(LatitudDeLaPagina(), "-31.70000");
  Cargar(DireccionDelMapa(34.25, 55.5));
  EXPECT_EQ(LatitudDeLaPagina(), "-34.25000");

  // Pages of other shapes: the element by id or by name, its value or its text.
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  struct Caso {
    const char* cuerpo;
    const char* esperado;
  };
  const Caso casos[] = {
      {"<p>Sin latitud.</p>", "no encontrado"},
      {"<p id=\"rch_latitudes\">-30</p>", "no encontrado"},
      {"<form><input name=\"rch_latitud\" value=\"-30.5\"></form>", "-30.5"},
      {"<span id=\"rch_latitud\">-33.25</span>", "-33.25"},
      {"<input id=\"rch_latitud\" value=\"-32\"><input name=\"rch_latitud\" value=\"-1\">", "-32"},
  };
  int i = 0;
  for (const Caso& caso : casos) {
    const QString ruta = carpeta.filePath(QString("pagina%1.html").arg(i++));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(QByteArray("<!DOCTYPE html><html><body>") + caso.cuerpo + "</body></html>");
    archivo.close();
    Cargar(QUrl::fromLocalFile(ruta).toString());
    EXPECT_EQ(LatitudDeLaPagina(), caso.esperado) << caso.cuerpo;
  }

  // The map page without a position carries no such element.
  Cargar(albor::URLMapa());
  EXPECT_EQ(LatitudDeLaPagina(), "no encontrado");
}

TEST_F(Visor, ElMapaPublicoApareceSoloCuandoSuServidorResponde) {
  Cargar(DireccionDelMapa(31.7, 56.0));
  // Until a tile of the public map has arrived its frame is empty and hidden
  // (whether this machine is online is not known here, so only the change
  // that an arriving tile makes is checked).
  Evaluar("mostrarMapaEnLinea()");
  EXPECT_EQ(Evaluar("getComputedStyle(document.getElementById('en-linea')).display").toString(),
            "block");
  EXPECT_EQ(Evaluar("getComputedStyle(document.getElementById('sin-linea')).display").toString(),
            "none");
  EXPECT_TRUE(Evaluar("document.getElementById('osm').getAttribute('src')")
                  .toString()
                  .startsWith("https://www.openstreetmap.org/export/embed.html?bbox="));
}

TEST_F(Visor, SoloLosComandosAtrasYAdelanteCambianLosBotones) {
  // Command 1 is forward, 2 is back; any other leaves both as they are.
  struct Caso {
    int comando;
    bool habilitar;
    bool atras, adelante;  // states afterwards
  };
  const Caso casos[] = {
      {1, true, false, true},   {2, true, true, true},   {0, false, true, true},
      {3, false, true, true},   {-1, false, true, true}, {1, false, true, false},
      {2, false, false, false}, {0, true, false, false}, {4, true, false, false},
  };
  for (const Caso& c : casos) {
    visor.WebBrowser1CommandStateChange(c.comando, c.habilitar);
    EXPECT_EQ(visor.btAtras->isEnabled(), c.atras) << c.comando << " " << c.habilitar;
    EXPECT_EQ(visor.btAdelante->isEnabled(), c.adelante) << c.comando << " " << c.habilitar;
  }
}

TEST_F(Visor, AtrasYAdelanteSiguenAlHistorial) {
  const QString primera = DireccionDelMapa(31.7, 56.0);
  const QString segunda = DireccionDelMapa(34.9, 56.2);
  Cargar(primera);
  EXPECT_FALSE(visor.btAtras->isEnabled());
  EXPECT_FALSE(visor.btAdelante->isEnabled());

  Cargar(segunda);
  EXPECT_TRUE(visor.btAtras->isEnabled());
  EXPECT_FALSE(visor.btAdelante->isEnabled());

  Pulsar(visor.btAtras);
  EXPECT_EQ(visor.windowTitle(), "mapa.php?Latitud=-31.70000&Longitud=-56.00000&z=10");
  EXPECT_FALSE(visor.btAtras->isEnabled());
  EXPECT_TRUE(visor.btAdelante->isEnabled());

  Pulsar(visor.btAdelante);
  EXPECT_EQ(visor.windowTitle(), "mapa.php?Latitud=-34.90000&Longitud=-56.20000&z=10");
  EXPECT_TRUE(visor.btAtras->isEnabled());
  EXPECT_FALSE(visor.btAdelante->isEnabled());
}

TEST_F(Visor, ElManualTieneUnaSeccionPorTemaYNadaDeAfuera) {
  Cargar(albor::URLManual());
  EXPECT_EQ(visor.windowTitle(), "manual.html");
  // Each topic is exactly one element of the document.
  const QVariant faltan = Evaluar(
      "['manualdelusuario', 'creditos', 'ubicaciongeografica', 'carga', 'paneles', 'baterias',"
      " 'parametrosgenerales', 'resultados']"
      ".filter(function (t) { return document.querySelectorAll('[id=\"' + t + '\"]').length !== 1; "
      "})");
  EXPECT_EQ(faltan.toStringList(), QStringList());
  // Every link inside the manual lands on a section of it.
  const QVariant rotos = Evaluar(
      "Array.from(document.querySelectorAll('a[href^=\"#\"]'))"
      ".map(function (a) { return a.getAttribute('href').slice(1); })"
      ".filter(function (t) { return t !== '' && !document.getElementById(t); })");
  EXPECT_EQ(rotos.toStringList(), QStringList());
  // It stands alone: no style sheet, script, frame or picture fetched from elsewhere.
  EXPECT_EQ(
      Evaluar("document.querySelectorAll('link, script[src], iframe, img, object, embed').length")
          .toInt(),
      0);
  EXPECT_GE(Evaluar("document.querySelectorAll('svg').length").toInt(), 2);
}

TEST_F(Visor, DibujaLaPaginaDelMapa) {
  visor.show();
  Cargar(DireccionDelMapa(31.7, 56.0));
  // The page centres its own map on the marker once loaded; give the
  // compositor a moment to paint it.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] {
        const QImage imagen = visor.grab().toImage();
        for (int y = 0; y < imagen.height(); ++y) {
          for (int x = 0; x < imagen.width(); ++x) {
            if (imagen.pixel(x, y) == qRgb(255, 255, 0)) return true;
          }
        }
        return false;
      },
      kEspera))
      << "the yellow marker never appeared";
  // With the map picture beside the program, wait for it too.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] {
        return Evaluar(
                   "(function () { var i = document.querySelector('.lienzo img');"
                   " return !i || (i.complete && i.naturalWidth > 0); })()")
            .toBool();
      },
      kEspera))
      << "the map picture never loaded";
  QTest::qWait(200);
  const QImage imagen = visor.grab().toImage();
  QDir().mkpath(ALBOR_CARPETA_CAPTURAS);
  EXPECT_TRUE(imagen.save(QString(ALBOR_CARPETA_CAPTURAS) + "/visor-mapa.png"));
}

TEST_F(Visor, DibujaElManual) {
  // For review by eye: the manual's opening, its figures and tables.
  visor.resize(900, 760);
  visor.show();
  QDir().mkpath(ALBOR_CARPETA_CAPTURAS);
  Cargar(albor::URLManual());
  for (const QString tema :
       {"inicio", "despacho", "carga", "paneles", "baterias", "curvadevida", "resultados"}) {
    // A jump within the document loads nothing: only the address changes.
    visor.Navegar(albor::URLManual() + "#" + tema);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return visor.windowTitle() == "manual.html#" + tema; }, kEspera));
    QTest::qWait(500);
    const QImage imagen = visor.grab().toImage();
    EXPECT_FALSE(imagen.isNull());
    EXPECT_TRUE(imagen.save(QString(ALBOR_CARPETA_CAPTURAS) + "/manual-" + tema + ".png"));
  }
}

}  // namespace
