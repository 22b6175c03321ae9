// Pictures of the main window and of each dialog, written under the build
// folder (tests/ui/capturas) for review by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "dialogos_guionados.h"
#include "study/estudio.h"
#include "ui/estudio_albor.h"
#include "ui/uAlbor.h"
#include "ui/ufBaterias.h"
#include "ui/ufCarga.h"
#include "ui/ufImportarSerie.h"
#include "ui/ufPaneles.h"
#include "ui/ufSimulacion.h"
#include "ui/ufSitioMensual.h"
#include "ui/ufUbicacion.h"
#include "ventana_con_estudio.h"

namespace albor {
namespace {

// Shows the widget at its own size, grabs it and writes `nombre`.png.
void Capturar(QWidget& w, const char* nombre) {
  w.show();
  if (w.layout() && w.layout()->sizeConstraint() == QLayout::SetFixedSize) w.adjustSize();
  QApplication::processEvents();
  const QPixmap imagen = w.grab();
  ASSERT_FALSE(imagen.isNull()) << nombre;
  EXPECT_GT(imagen.width(), 200);
  EXPECT_GT(imagen.height(), 100);
  ASSERT_TRUE(QDir().mkpath(ALBOR_CARPETA_DE_CAPTURAS));
  const QString ruta = QString(ALBOR_CARPETA_DE_CAPTURAS) + "/" + nombre + ".png";
  EXPECT_TRUE(imagen.save(ruta)) << ruta.toStdString();
}

TEST(Capturas, VentanaPrincipal) {
  // The results of a real run of the default scenario, in a scratch folder.
  TVentanaConEstudio conEstudio;
  TfAlbor& ventana = conEstudio.ventana;
  DialogosGuionados& dialogos = conEstudio.dialogos;
  Capturar(ventana, "albor");
  ventana.findChild<QPushButton*>("Button5")->click();
  EXPECT_TRUE(dialogos.mostrados.empty());
  Capturar(ventana, "albor-resultados");

  // A run in progress, caught a fraction of a second into a long study and
  // then cancelled, so the test stays short.
  ventana.escenario().FijarAniosASimular(20000);
  dialogos.respuestas = {TRespuesta::No};  // the 1 GB question: without the log
  QTimer::singleShot(400, &ventana, [&ventana] {
    Capturar(ventana, "albor-ejecutando");
    ventana.findChild<QPushButton*>("btnCancelar")->click();
  });
  ventana.findChild<QPushButton*>("Button5")->click();
  EXPECT_FALSE(ventana.EnEjecucion());
}

TEST(Capturas, Dialogos) {
  DialogosGuionados dialogos;
  const Escenario e;
  TfCarga carga(dialogos);
  carga.MostrarValores(e.CurvaDeCarga, e.FactoresEstacionales);
  Capturar(carga, "carga");
  TfPaneles paneles(dialogos);
  paneles.MostrarValores(e);
  Capturar(paneles, "paneles");
  paneles.findChild<QCheckBox*>("cbUnAnguloPorMes")->click();
  Capturar(paneles, "paneles-mensual");
  TfBaterias baterias(dialogos);
  baterias.MostrarValores(e);
  Capturar(baterias, "baterias");
  TfSimulacion simulacion(dialogos);
  simulacion.MostrarValores(e);
  Capturar(simulacion, "simulacion");
  TfUbicacion ubicacion(dialogos);
  ubicacion.MostrarValores(e.Latitud, e.Longitud);
  ubicacion.show();
  // Bounded: a grid that never comes fails the test instead of hanging it.
  QElapsedTimer reloj;
  reloj.start();
  while (!ubicacion.grillaLista() && reloj.elapsed() < 10000) {
    QApplication::processEvents();
    QThread::msleep(1);
  }
  ASSERT_TRUE(ubicacion.grillaLista()) << "the map's grid was never ready";
  Capturar(ubicacion, "ubicacion");
  ubicacion.findChild<QPushButton*>("Button4")->click();
  Capturar(ubicacion, "ubicacion-grilla");
  // Zoomed in to a scale past 1, with the grid.
  for (int paso = 0; paso < 20 && ubicacion.escala() < 1.5; ++paso) {
    ubicacion.findChild<QPushButton*>("btAcercar")->click();
  }
  ASSERT_GE(ubicacion.escala(), 1.5) << "zooming in stopped short";
  Capturar(ubicacion, "ubicacion-ampliada");
  ubicacion.findChild<QPushButton*>("btAjustar")->click();
  // Off the Uruguay map: Nairobi on the world outline.
  ubicacion.MostrarValores(1.29, -36.82);
  Capturar(ubicacion, "ubicacion-mundo");
  ubicacion.MostrarValores(e.Latitud, e.Longitud);
  // The import of a measured series, read and then made into a site.
  {
    TfImportarSerie importar(dialogos, {QStringLiteral(ALBOR_CLIMA "/amsterdam-mayo.epw")});
    const auto Esperar = [&importar] {
      QElapsedTimer espera;
      espera.start();
      while (importar.Ocupado() && espera.elapsed() < 60000) {
        QApplication::processEvents();
        QThread::msleep(2);
      }
      return !importar.Ocupado();
    };
    ASSERT_TRUE(Esperar());
    Capturar(importar, "importar-leido");
    importar.findChild<QLineEdit*>("eNombre")->setText(QStringLiteral("Amsterdam captura"));
    importar.findChild<QPushButton*>("btImportar")->click();
    ASSERT_TRUE(Esperar());
    Capturar(importar, "importar-validacion");
  }
  // A site from monthly values: a bad value beside its field, then made.
  {
    TfSitioMensual mensual(dialogos, -33.45, -70.66);
    mensual.findChild<QLineEdit*>("eNombre")->setText(QStringLiteral("Santiago captura"));
    const char* valores[] = {"8.1", "7.2", "5.8", "4.0", "2.7", "2.1",
                             "2.4", "3.2", "4.6", "6.1", "7.4", "8.0"};
    for (int m = 0; m < 12; ++m) {
      mensual.findChild<QLineEdit*>(QStringLiteral("eIrradiacion%1").arg(m + 1))
          ->setText(QString::fromUtf8(valores[m]));
    }
    mensual.findChild<QLineEdit*>("eIrradiacion6")->setText(QStringLiteral("9"));
    mensual.findChild<QLineEdit*>("eTemperatura3")->setText(QStringLiteral("x"));
    Capturar(mensual, "sitio-mensual-errores");
    mensual.findChild<QLineEdit*>("eIrradiacion6")->setText(QStringLiteral("2.1"));
    mensual.findChild<QLineEdit*>("eTemperatura3")->clear();
    mensual.findChild<QPushButton*>("btCrear")->click();
    QElapsedTimer espera;
    espera.start();
    while (mensual.Ocupado() && espera.elapsed() < 60000) {
      QApplication::processEvents();
      QThread::msleep(2);
    }
    ASSERT_FALSE(mensual.Ocupado());
    Capturar(mensual, "sitio-mensual-validacion");
  }
  ubicacion.findChild<QWidget*>("grillaEolica")
      ->parentWidget()
      ->grab()
      .save(QString(ALBOR_CARPETA_DE_CAPTURAS) + "/mapa.png");
  for (QDialog* d :
       std::initializer_list<QDialog*>{&carga, &paneles, &baterias, &simulacion, &ubicacion}) {
    d->findChild<QPushButton*>("Button2")->click();
  }
}

}  // namespace
}  // namespace albor
