// A whole study run from the main window, through the engine's driver.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "dialogos_guionados.h"
#include "modal.h"
#include "study/estudio.h"
#include "study/validacion.h"
#include "ui/estudio_albor.h"
#include "ui/senales.h"
#include "ui/uAlbor.h"
#include "ventana_con_estudio.h"

namespace albor {
namespace {

QStringList TextosDeResultados(TfAlbor& ventana) {
  QStringList textos;
  for (const char* nombre :
       {"eDDDEsperados", "eDDDpne90", "eDDEEsperados", "eDDEpe90", "eBatDeg_med"}) {
    textos << ventana.findChild<QLineEdit*>(nombre)->text();
  }
  textos << ventana.findChild<QLabel*>("lblEnergiaDelDiaMedio")->text();
  return textos;
}

// A main window on the engine's real study, its result files in a scratch
// folder that is the working directory meanwhile.
class CorridaDesdeLaVentana : public testing::Test {
 protected:
  QTemporaryDir carpeta;
  TDirectorioDeTrabajo directorio{carpeta.path()};
  std::unique_ptr<TEntornoAlbor> entorno;
  std::unique_ptr<TEjecutorAlbor> estudio;
  DialogosGuionados dialogos;
  std::unique_ptr<TfAlbor> ventana;

  void SetUp() override {
    ASSERT_TRUE(carpeta.isValid());
    entorno = std::make_unique<TEntornoAlbor>(QCoreApplication::applicationDirPath().toStdString(),
                                              carpeta.path().toStdString());
    estudio = std::make_unique<TEjecutorAlbor>(*entorno);
    ventana = std::make_unique<TfAlbor>(dialogos, estudio.get());
  }
};

TEST_F(CorridaDesdeLaVentana, LlenaLosResultadosYSeRepite) {
  {
    TfAlbor& ventana = *this->ventana;
    ventana.escenario().FijarAniosASimular(3);
    auto* ejecutar = ventana.findChild<QPushButton*>("Button5");
    ASSERT_TRUE(ejecutar->isEnabled());

    ejecutar->click();
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_TRUE(ventana.findChild<QGroupBox*>("gbResultados")->isVisibleTo(&ventana));
    const QStringList primera = TextosDeResultados(ventana);
    for (const QString& texto : primera) EXPECT_FALSE(texto.isEmpty());
    // 165 Wh × 13.2 / 12, the default scenario's average day.
    EXPECT_EQ(primera.back(), "181.5");
    // The sun and the data the figures came from, as albor-cli says them.
    auto* origen = ventana.findChild<QLabel*>("lblOrigenDelSol");
    EXPECT_TRUE(origen->isVisibleTo(&ventana));
    EXPECT_EQ(origen->text(),
              "Modelo del sol: CEGH\nDatos del sitio: datos de Uruguay que trae Albor");
    auto* barra = ventana.findChild<QProgressBar*>("ProgressBar1");
    EXPECT_EQ(barra->maximum(), 3);
    EXPECT_EQ(barra->value(), 3);
    EXPECT_TRUE(QFile::exists(carpeta.filePath("ddye.xlt")));
    EXPECT_TRUE(QFile::exists(carpeta.filePath("albor-sal2.xlt")));

    // Both generators start again from the seed 31: the same results.
    ejecutar->click();
    EXPECT_EQ(TextosDeResultados(ventana), primera);

    // A load of zeros stops the run with one error box; the buttons come
    // back and the box keeps the previous results.
    ventana.escenario().CurvaDeCarga.fill(0);
    ejecutar->click();
    EXPECT_EQ(dialogos.Textos(Mostrado::Error).size(), 1u);
    EXPECT_TRUE(ejecutar->isEnabled());
    EXPECT_EQ(TextosDeResultados(ventana), primera);
  }
}

QByteArray Contenido(const QString& ruta) {
  QFile archivo(ruta);
  return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("(no existe)");
}

// "Cancelar" stops a long run; the previous results stay on screen and the
// result files of the previous run stay as they were.
TEST_F(CorridaDesdeLaVentana, CancelarDejaLosResultadosYArchivosAnteriores) {
  {
    TfAlbor& ventana = *this->ventana;
    ventana.escenario().FijarAniosASimular(3);
    auto* ejecutar = ventana.findChild<QPushButton*>("Button5");
    ejecutar->click();
    const QStringList primera = TextosDeResultados(ventana);
    const QStringList archivos = {"ddye.xlt", "albor-sal2.xlt", "panlog.xlt"};
    QList<QByteArray> antes;
    for (const QString& a : archivos) antes << Contenido(carpeta.filePath(a));

    // The longest study: its panel log would pass 1 GB, so the user is asked
    // first; Yes keeps the log.
    ventana.escenario().FijarAniosASimular(AniosMaximos);
    dialogos.respuestas = {TRespuesta::Si};
    QTimer::singleShot(300, &ventana, [&ventana] {
      EXPECT_TRUE(ventana.EnEjecucion());
      EXPECT_TRUE(ventana.findChild<QProgressBar*>("ProgressBar1")->text().startsWith("Año "));
      ventana.findChild<QPushButton*>("btnCancelar")->click();
    });
    ejecutar->click();
    ASSERT_EQ(dialogos.Textos(Mostrado::Pregunta).size(), 1u);
    EXPECT_TRUE(dialogos.Textos(Mostrado::Pregunta)[0].contains("12.1 GB"));
    EXPECT_TRUE(dialogos.Textos(Mostrado::Error).empty());
    EXPECT_FALSE(ventana.EnEjecucion());
    EXPECT_TRUE(ventana.findChild<QProgressBar*>("ProgressBar1")
                    ->text()
                    .startsWith("Simulación cancelada en el año "));
    EXPECT_TRUE(ventana.findChild<QGroupBox*>("gbResultados")->isVisibleTo(&ventana));
    EXPECT_EQ(TextosDeResultados(ventana), primera);
    for (int i = 0; i < archivos.size(); ++i) {
      EXPECT_EQ(Contenido(carpeta.filePath(archivos[i])), antes[i]) << archivos[i].toStdString();
    }
    EXPECT_TRUE(ejecutar->isEnabled());
  }
}

// The program ended by a signal in the middle of a run: the run stops as
// with "Cancelar" and its partial result files are gone; the previous
// results stay whole.
TEST_F(CorridaDesdeLaVentana, UnaSenalDeFinDetieneLaCorridaYBorraLosParciales) {
  TfAlbor& ventana = *this->ventana;
  ventana.escenario().FijarAniosASimular(3);
  auto* ejecutar = ventana.findChild<QPushButton*>("Button5");
  ejecutar->click();
  const QByteArray anterior = Contenido(carpeta.filePath("ddye.xlt"));

  const TSenalesDeFin senales;
  std::vector<int> recibidas;
  QObject::connect(&senales, &TSenalesDeFin::Recibida, &ventana, [&](int senal) {
    recibidas.push_back(senal);
    EXPECT_TRUE(ventana.TerminarPorSenal());
  });
  const QString parcial = carpeta.filePath(
      QStringLiteral("ddye.xlt.parcial-%1").arg(QCoreApplication::applicationPid()));
  ventana.escenario().FijarAniosASimular(1000);
  QSettings().setValue("registroDePaneles", false);
  QTimer::singleShot(300, &ventana, [&] {
    EXPECT_TRUE(ventana.EnEjecucion());
    EXPECT_TRUE(QFile::exists(parcial));  // what the signal must not leave behind
    std::raise(SIGTERM);
  });
  ejecutar->click();
  QSettings().remove("registroDePaneles");
  EXPECT_EQ(recibidas, std::vector<int>{SIGTERM});
  EXPECT_FALSE(ventana.EnEjecucion());
  EXPECT_TRUE(ventana.findChild<QProgressBar*>("ProgressBar1")
                  ->text()
                  .startsWith("Simulación cancelada en el año "));
  EXPECT_EQ(QDir(carpeta.path()).entryList({"*.parcial-*"}), QStringList());
  EXPECT_EQ(Contenido(carpeta.filePath("ddye.xlt")), anterior);
  // Outside a run there is nothing to stop.
  EXPECT_FALSE(ventana.TerminarPorSenal());
}

// The CSV switch of the parameters dialog is a program setting: it survives
// the dialog and the window, and a run writes the CSV copies only with it on.
TEST_F(CorridaDesdeLaVentana, LasCopiasCsvSiguenElAjuste) {
  QSettings().clear();
  ventana->escenario().FijarAniosASimular(2);
  // Opens the parameters dialog, checks the switch shows `antes`, sets it to
  // `despues` and accepts.
  const auto Ajustar = [this](TfAlbor& v, bool antes, bool despues) {
    AlAbrirseElModal([antes, despues](QDialog& d) {
      auto* csv = d.findChild<QCheckBox*>("cbArchivosCsv");
      EXPECT_EQ(csv->isChecked(), antes);
      EXPECT_EQ(csv->text(), "Escribir también las tablas en CSV (UTF-8)");
      csv->setChecked(despues);
      d.findChild<QPushButton*>("Button1")->click();
    });
    v.findChild<QPushButton*>("Button6")->click();
    EXPECT_TRUE(dialogos.mostrados.empty());
  };
  const QStringList csv = {"ddye.csv", "albor-sal2.csv", "panlog.csv"};
  const auto Ejecutar = [this, &csv] {
    for (const QString& a : csv) QFile::remove(carpeta.filePath(a));
    ventana->findChild<QPushButton*>("Button5")->click();
    EXPECT_TRUE(QFile::exists(carpeta.filePath("ddye.xlt")));
  };

  Ejecutar();  // off by default
  for (const QString& a : csv) EXPECT_FALSE(QFile::exists(carpeta.filePath(a))) << a.toStdString();

  Ajustar(*ventana, false, true);
  // A new window reads the setting back.
  ventana = std::make_unique<TfAlbor>(dialogos, estudio.get());
  ventana->escenario().FijarAniosASimular(2);
  Ejecutar();
  for (const QString& a : csv) EXPECT_TRUE(QFile::exists(carpeta.filePath(a))) << a.toStdString();
  EXPECT_TRUE(Contenido(carpeta.filePath("albor-sal2.csv")).contains(','));

  Ajustar(*ventana, true, false);
  Ejecutar();
  for (const QString& a : csv) EXPECT_FALSE(QFile::exists(carpeta.filePath(a))) << a.toStdString();
  QSettings().clear();
}

}  // namespace
}  // namespace albor
