// Pictures of the main window and of each dialog, written under the build
// folder (tests/ui/capturas) for review by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>

#include "dialogos_guionados.h"
#include "ui/uAlbor.h"
#include "ui/ufBaterias.h"
#include "ui/ufCarga.h"
#include "ui/ufPaneles.h"
#include "ui/ufSimulacion.h"
#include "ui/ufUbicacion.h"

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

// Results of a made-up run, for the picture of the results box only.
class EstudioDeMuestra : public EjecutorDeEstudio {
  void Ejecutar(const Escenario& e, ObservadorDeEstudio& o) override {
    o.Progreso(e.AniosASimular());
    o.Resultados({"2.4", "6.0", "41.7", "20.3", "6.8", "Energía del día medio [Wh]:181.5"});
  }
};

TEST(Capturas, VentanaPrincipal) {
  DialogosGuionados dialogos;
  EstudioDeMuestra estudio;
  TfAlbor ventana(dialogos, &estudio);
  Capturar(ventana, "albor");
  ventana.findChild<QPushButton*>("Button5")->click();
  Capturar(ventana, "albor-resultados");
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
  while (!ubicacion.grillaLista()) QApplication::processEvents();
  Capturar(ubicacion, "ubicacion");
  ubicacion.findChild<QPushButton*>("Button4")->click();
  Capturar(ubicacion, "ubicacion-grilla");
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
