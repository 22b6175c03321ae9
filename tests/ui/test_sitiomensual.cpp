// "Sitio por valores mensuales…": the twelve fields filled by a paste, each
// fault shown beside its field with the engine's message, and a site folder
// made, validated and chosen in the location dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>

#include "dialogos_guionados.h"
#include "modal.h"
#include "solar/datossitio.h"
#include "study/validacion.h"
#include "ui/sitios.h"
#include "ui/ufSitioMensual.h"
#include "ui/ufUbicacion.h"

namespace albor {
namespace {

// Santiago de Chile's monthly means of daily global horizontal irradiation
// [kWh/m²/día], January first, with a decimal comma as a Spanish
// spreadsheet copies them.
const QStringList kSantiago = {"8,1", "7,2", "5,8", "4,0", "2,7", "2,1",
                               "2,4", "3,2", "4,6", "6,1", "7,4", "8,0"};

QLineEdit* Campo(QWidget& d, const QString& nombre) {
  auto* e = d.findChild<QLineEdit*>(nombre);
  EXPECT_NE(e, nullptr) << nombre.toStdString();
  return e;
}

QString Error(QWidget& d, int mes) {
  return d.findChild<QLabel*>(QStringLiteral("lblError%1").arg(mes))->text();
}

// Pastes `texto` into `e` from the clipboard, as Ctrl+V does.
void Pegar(QLineEdit* e, const QString& texto) {
  QApplication::clipboard()->setText(texto);
  e->clear();
  e->paste();
}

bool EsperarAlTrabajo(const TfSitioMensual& d) {
  QElapsedTimer reloj;
  reloj.start();
  while (d.Ocupado() && reloj.elapsed() < 60000) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  return !d.Ocupado();
}

// What a spreadsheet's copy holds, pasted into any field, fills the twelve
// of that column: a column (line ends), a row (tabs), both with decimal
// commas, and the command line's comma list with points.
TEST(SitioMensual, PegarUnaFilaOUnaColumnaLlenaLosDoce) {
  struct Caso {
    const char* pregunta;
    QString texto;
    int campo;
  };
  const Caso casos[] = {
      {"column, decimal comma", kSantiago.join('\n') + '\n', 5},
      {"row, decimal comma", kSantiago.join('\t'), 1},
      {"command-line list", QString(kSantiago.join(';')).replace(',', '.').replace(';', ','), 12},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pregunta);
    DialogosGuionados dialogos;
    TfSitioMensual d(dialogos, -33.45, -70.66);
    Pegar(Campo(d, QStringLiteral("eIrradiacion%1").arg(c.campo)), c.texto);
    for (int m = 1; m <= 12; ++m) {
      QString esperado = kSantiago[m - 1];
      if (c.texto.contains('.')) esperado.replace(',', '.');
      EXPECT_EQ(Campo(d, QStringLiteral("eIrradiacion%1").arg(m))->text(), esperado) << m;
      EXPECT_EQ(Error(d, m), "") << m;
    }
    // Everything but the name is there: "Crear" waits for it.
    EXPECT_FALSE(d.findChild<QPushButton*>("btCrear")->isEnabled());
    Campo(d, "eNombre")->setText("Santiago");
    EXPECT_TRUE(d.findChild<QPushButton*>("btCrear")->isEnabled());
  }
}

// Each bad value is shown beside its month with the engine's message, and
// "Crear" stays disabled until it is put right.
TEST(SitioMensual, CadaFallaJuntoASuCampo) {
  struct Caso {
    const char* campo;
    QString texto;
    int mes;
    QString mensaje;
  };
  const Caso casos[] = {
      {"eIrradiacion1", QStringList(kSantiago.mid(0, 11)).join('\t'), 1,
       "Irradiación: se esperaban 12 valores mensuales (enero a diciembre) y hay 11"},
      {"eIrradiacion3", "abc", 3, "Irradiación, marzo: \"abc\" no es un número"},
      {"eIrradiacion4", "-1", 4,
       "Irradiación de abril: -1 kWh/m²/día; debe ser mayor que 0 (0 sólo en un mes sin sol)"},
      // June at 33.45° S gets about 4.8 kWh/m²/día above the atmosphere.
      {"eIrradiacion6", "9", 6, "supera la irradiación extraterrestre del mes a esa latitud"},
      {"eTemperatura7", "100", 7, "Temperatura de julio: 100 °C fuera de −90..60"},
      {"eTemperatura8", "x", 8, "Temperatura, agosto: \"x\" no es un número"},
  };
  DialogosGuionados dialogos;
  TfSitioMensual d(dialogos, -33.45, -70.66);
  Campo(d, "eNombre")->setText("Santiago");
  Pegar(Campo(d, "eIrradiacion1"), kSantiago.join('\t'));
  auto* crear = d.findChild<QPushButton*>("btCrear");
  ASSERT_TRUE(crear->isEnabled());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    QLineEdit* e = Campo(d, c.campo);
    const QString antes = e->text();
    e->setText(c.texto);
    EXPECT_TRUE(Error(d, c.mes).contains(c.mensaje)) << Error(d, c.mes).toStdString();
    EXPECT_FALSE(crear->isEnabled());
    e->setText(antes);
    EXPECT_EQ(Error(d, c.mes), "");
    EXPECT_TRUE(crear->isEnabled());
  }

  // Some temperatures but not twelve: nothing wrong in a field, but no
  // mean year either.
  Campo(d, "eTemperatura2")->setText("21");
  EXPECT_EQ(Error(d, 2), "");
  EXPECT_FALSE(crear->isEnabled());
  Pegar(Campo(d, "eTemperatura1"), "21\n20\n18\n14\n11\n8\n8\n9\n12\n15\n18\n20");
  EXPECT_TRUE(crear->isEnabled());
  EXPECT_EQ(Campo(d, "eTemperatura12")->text(), "20");
}

// The coordinates typed with hemisphere letters or ISO signs, shown back in
// words; a latitude out of range is the engine's message; a click on the
// world outline picks them.
TEST(SitioMensual, CoordenadasEscritasOElegidasEnElMundo) {
  DialogosGuionados dialogos;
  TfSitioMensual d(dialogos, 0, 0);
  auto* palabras = d.findChild<QLabel*>("lblCoordenadas");
  auto* error = d.findChild<QLabel*>("lblErrorCoordenadas");
  Campo(d, "eLatitud")->setText("33.45S");
  Campo(d, "eLongitud")->setText("70.66W");
  EXPECT_EQ(palabras->text(), "33.4500º sur, 70.6600º oeste");
  Campo(d, "eLongitud")->setText("13.4");
  EXPECT_EQ(palabras->text(), "33.4500º sur, 13.4000º este");
  EXPECT_EQ(error->text(), "");
  Campo(d, "eLatitud")->setText("95");
  EXPECT_FALSE(error->text().isEmpty());
  EXPECT_EQ(palabras->text(), "");

  auto* mundo = d.findChild<TMapaMundo*>("mapaMundo");
  d.show();
  const QPointF punto = mundo->PuntoDe(52.52, 13.4);  // Berlin
  QMouseEvent clic(QEvent::MouseButtonPress, punto, mundo->mapToGlobal(punto), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(mundo, &clic);
  const double grado = mundo->width() / 360.0;
  EXPECT_NEAR(Campo(d, "eLatitud")->text().toDouble(), 52.52, 1.5 / grado);
  EXPECT_NEAR(Campo(d, "eLongitud")->text().toDouble(), 13.4, 1.5 / grado);
  EXPECT_EQ(error->text(), "");
  EXPECT_TRUE(palabras->text().contains("º norte, ")) << palabras->text().toStdString();
}

// From the location dialog: the folder is made under the user's sites, its
// validation shown (the given means against the synthetic years), and the
// new site chosen with the position moved to it.
TEST(SitioMensual, CreaElSitioYLoEligeEnLaUbicacion) {
  DialogosGuionados dialogos;
  TfUbicacion ubicacion(dialogos);
  ubicacion.MostrarValores(34.9, 56.16);
  const std::filesystem::path carpeta = CarpetaDelSitio("Santiago mensual");
  std::filesystem::remove_all(carpeta);
  bool visto = false;
  AlAbrirseElModal([&visto](QDialog& d) {
    auto& mensual = dynamic_cast<TfSitioMensual&>(d);
    // It opens at the location dialog's position, north and east positive.
    EXPECT_EQ(Campo(d, "eLatitud")->text(), "-34.9000");
    Campo(d, "eNombre")->setText("Santiago mensual");
    Campo(d, "eLatitud")->setText("33.45 S");
    Campo(d, "eLongitud")->setText("-70.66");
    Pegar(Campo(d, "eIrradiacion1"), kSantiago.join('\n'));
    Pegar(Campo(d, "eTemperatura1"), "21\t20\t18\t14\t11\t8\t8\t9\t12\t15\t18\t20");
    d.findChild<QPushButton*>("btCrear")->click();
    ASSERT_TRUE(EsperarAlTrabajo(mensual));
    auto* tabla = d.findChild<QTableWidget*>("tablaValidacion");
    ASSERT_TRUE(tabla->isVisible());
    // January: the value given beside the synthetic years' mean.
    ASSERT_NE(tabla->item(0, 0), nullptr);
    EXPECT_TRUE(tabla->item(0, 0)->text().startsWith("8.10 / "))
        << tabla->item(0, 0)->text().toStdString();
    EXPECT_TRUE(d.findChild<QWidget*>("graficoMensual")->isVisible());
    EXPECT_FALSE(d.findChild<QPushButton*>("btCrear")->isVisible());
    EXPECT_EQ(mensual.Sitio(), "Santiago mensual");
    visto = true;
    d.findChild<QPushButton*>("btCerrar")->click();
  });
  ubicacion.findChild<QPushButton*>("btSitioMensual")->click();
  ASSERT_TRUE(visto);
  EXPECT_TRUE(std::filesystem::is_regular_file(carpeta / ArchivoDelSitio));
  EXPECT_TRUE(std::filesystem::is_regular_file(carpeta / ArchivoDeValidacion));
  const DatosSitio datos = LeerDatosSitio(carpeta);
  EXPECT_EQ(datos.Origen, OrigenDelSitio::ValoresMensuales);
  EXPECT_DOUBLE_EQ(datos.Latitud, -33.45);
  EXPECT_EQ(ubicacion.Sitio(), "Santiago mensual");
  EXPECT_EQ(ubicacion.findChild<QComboBox*>("cbDatosDelSitio")->currentText(), "Santiago mensual");
  EXPECT_TRUE(ubicacion.MundoVisible());
  EXPECT_EQ(ubicacion.findChild<QLabel*>("lblCoordenadas")->text(), "33.45º sur, 70.66º oeste");
  std::filesystem::remove_all(carpeta);
}

}  // namespace
}  // namespace albor
