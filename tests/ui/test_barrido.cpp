// The sweep window, offscreen, on the engine's real studies: the table
// against the engine's own sweep, cancelling, bad ranges, a case taken into
// the scenario and the picture of the results (tests/ui/capturas).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include "comun/errores.h"
#include "dialogos_guionados.h"
#include "modal.h"
#include "scenario/campos.h"
#include "study/barrido.h"
#include "study/estudio.h"
#include "ui/estudio_albor.h"
#include "ui/frentebarrido.h"
#include "ui/mapabarrido.h"
#include "ui/uAlbor.h"
#include "ui/ufBarrido.h"
#include "ventana_con_estudio.h"

namespace albor {
namespace {

std::filesystem::path CarpetaDeDatos() {
  return QCoreApplication::applicationDirPath().toStdString();
}

struct TRangos {
  QString panelesDesde, panelesHasta, panelesPaso;
  QString capacidadDesde, capacidadHasta, capacidadPaso;
  QString anios;
};

// Panels 1 and 2 by 150 and 300 Ah, two years each: four quick cases.
const TRangos kCuatroCasos = {"1", "2", "1", "150", "300", "150", "2"};

void Escribir(QDialog& ventana, const TRangos& r) {
  const std::pair<const char*, QString> campos[] = {{"ePanelesDesde", r.panelesDesde},
                                                    {"ePanelesHasta", r.panelesHasta},
                                                    {"ePanelesPaso", r.panelesPaso},
                                                    {"eCapacidadDesde", r.capacidadDesde},
                                                    {"eCapacidadHasta", r.capacidadHasta},
                                                    {"eCapacidadPaso", r.capacidadPaso},
                                                    {"eAnios", r.anios}};
  for (const auto& [nombre, texto] : campos) ventana.findChild<QLineEdit*>(nombre)->setText(texto);
}

// Lets the window's event loop run until its sweep has ended.
bool EsperarFin(TfBarrido& ventana, int milisegundos = 120000) {
  QElapsedTimer reloj;
  reloj.start();
  while (ventana.EnEjecucion() && reloj.elapsed() < milisegundos) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  QApplication::processEvents();
  return !ventana.EnEjecucion();
}

void Pulsar(QWidget& w, QPoint punto, QEvent::Type tipo = QEvent::MouseButtonPress) {
  QMouseEvent evento(tipo, punto, w.mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QApplication::sendEvent(&w, &evento);
}

QString Barra(TfBarrido& ventana) { return ventana.findChild<QProgressBar*>("pbBarrido")->text(); }

class VentanaDeBarrido : public testing::Test {
 protected:
  DialogosGuionados dialogos;
  Escenario escenario;
  std::unique_ptr<TfBarrido> ventana;

  void SetUp() override {
    ventana = std::make_unique<TfBarrido>(dialogos, escenario, CarpetaDeDatos());
    ventana->resize(1100, 850);
  }

  void Ejecutar(const TRangos& r) {
    Escribir(*ventana, r);
    ventana->findChild<QPushButton*>("btEjecutar")->click();
  }
};

// The window's table is the engine's own sweep, line for line, and the
// export writes that same text.
TEST_F(VentanaDeBarrido, TablaIgualAlBarridoDelMotorYExportada) {
  ventana->findChild<QSpinBox*>("sbHilos")->setValue(2);
  Ejecutar(kCuatroCasos);
  EXPECT_TRUE(ventana->EnEjecucion());
  ASSERT_TRUE(EsperarFin(*ventana));
  EXPECT_TRUE(dialogos.mostrados.empty());
  EXPECT_TRUE(Barra(*ventana).startsWith("Terminado: 4 casos en "))
      << Barra(*ventana).toStdString();

  Escenario base = escenario;
  base.FijarAniosASimular(2);
  const TPlanBarrido plan(base, {{"NPaneles", 1, 2, 1}, {"Capacidad", 150, 300, 150}});
  TOpcionesBarrido opciones;
  opciones.CarpetaDatos = CarpetaDeDatos();
  opciones.Hilos = 1;
  const TResultadoBarrido motor = EjecutarBarrido(plan, opciones);
  const std::string esperado = TextoCsvBarrido(motor.Tabla);
  EXPECT_EQ(ventana->TextoCsv(), esperado);

  // Every cell of the table holds the file's field; a column with a
  // fraction shows two decimals throughout. People read captions in the
  // header, the file's column names in its tips.
  auto* tabla = ventana->findChild<QTableWidget*>("tablaBarrido");
  const QStringList lineas = QString::fromStdString(esperado).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(tabla->rowCount(), 4);
  ASSERT_EQ(lineas.size(), 5);
  const QStringList cabecera = lineas[0].split(',');
  ASSERT_EQ(tabla->columnCount(), cabecera.size());
  for (int c = 0; c < cabecera.size(); ++c)
    EXPECT_EQ(tabla->horizontalHeaderItem(c)->toolTip(), cabecera[c]);
  for (int f = 0; f < 4; ++f) {
    const QStringList campos = lineas[f + 1].split(',');
    for (int c = 0; c < campos.size(); ++c)
      EXPECT_EQ(tabla->item(f, c)->data(Qt::UserRole).toString(), campos[c]);
  }
  const int p90 = static_cast<int>(cabecera.indexOf("DiasDeficitNoExcedidos90 [días/año]"));
  ASSERT_GE(p90, 0);
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(tabla->item(f, p90)->text(),
              QString::number(
                  motor.Resultados[static_cast<std::size_t>(f)].DiasDeficitNoExcedidos90, 'f', 2));
  }
  EXPECT_EQ(tabla->horizontalHeaderItem(p90)->text(),
            "Días equivalentes de déficit con probabilidad 90% de no ser excedidos [días/año]");
  EXPECT_EQ(tabla->horizontalHeaderItem(2)->text(), "Años completos simulados [años]");
  EXPECT_EQ(tabla->item(1, 1)->text(), "300");
  EXPECT_EQ(tabla->item(0, 2)->text(), "1");  // a count of full years, not "1.00"
  const int extrapolada = static_cast<int>(cabecera.indexOf("VidaExtrapolada"));
  ASSERT_GE(extrapolada, 0);
  EXPECT_TRUE(tabla->item(0, extrapolada)->text() == "sí" ||
              tabla->item(0, extrapolada)->text() == "no");
  // The verdict by its column's name: figures added later follow it.
  const int veredicto = static_cast<int>(cabecera.indexOf("Veredicto"));
  ASSERT_GE(veredicto, 0);
  EXPECT_TRUE(tabla->item(0, veredicto)->text().endsWith("cumple"));

  // A name without extension gets ".csv"; a folder that does not exist is
  // an error shown in Spanish and writes nothing.
  QTemporaryDir carpeta;
  dialogos.archivos = {carpeta.filePath("casos"), carpeta.filePath("no-existe/casos.csv")};
  auto* exportar = ventana->findChild<QPushButton*>("btExportar");
  ASSERT_TRUE(exportar->isEnabled());
  exportar->click();
  QFile archivo(carpeta.filePath("casos.csv"));
  ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
  EXPECT_EQ(archivo.readAll().toStdString(), esperado);
  exportar->click();
  ASSERT_EQ(dialogos.Textos(Mostrado::Error).size(), 1u);
  // The message names the file chosen, never the partial file beside it.
  EXPECT_TRUE(
      dialogos.Textos(Mostrado::Error)[0].endsWith(": " + carpeta.filePath("no-existe/casos.csv")))
      << dialogos.Textos(Mostrado::Error)[0].toStdString();
  EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"casos.csv"});
}

// "Cancelar" during long cases: the sweep stops, no results are kept, and
// the window runs the next sweep.
TEST_F(VentanaDeBarrido, CancelarDejaLaVentanaUsable) {
  TRangos largo = kCuatroCasos;
  largo.anios = "20000";
  ventana->findChild<QSpinBox*>("sbHilos")->setValue(2);
  Ejecutar(largo);
  ASSERT_TRUE(ventana->EnEjecucion());
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < 400) QApplication::processEvents();
  EXPECT_TRUE(Barra(*ventana).startsWith("Caso 0 de 4")) << Barra(*ventana).toStdString();
  EXPECT_FALSE(ventana->findChild<QPushButton*>("btEjecutar")->isEnabled());
  ventana->findChild<QPushButton*>("btCancelar")->click();
  ASSERT_TRUE(EsperarFin(*ventana, 20000));
  EXPECT_TRUE(Barra(*ventana).startsWith("Barrido cancelado")) << Barra(*ventana).toStdString();
  EXPECT_TRUE(ventana->TextoCsv().empty());
  EXPECT_EQ(ventana->Plan(), nullptr);
  EXPECT_FALSE(ventana->findChild<QPushButton*>("btExportar")->isEnabled());
  EXPECT_TRUE(dialogos.mostrados.empty());

  Ejecutar(kCuatroCasos);
  ASSERT_TRUE(EsperarFin(*ventana));
  EXPECT_EQ(ventana->Resultados().size(), 4u);
}

// Closing the window while cases run asks first: "No" keeps it open and the
// sweep running; "Sí" stops the sweep and closes it. Closed after the sweep
// it asks nothing.
TEST_F(VentanaDeBarrido, CerrarDuranteElBarridoPregunta) {
  TRangos largo = kCuatroCasos;
  largo.anios = "20000";
  ventana->show();
  Ejecutar(largo);
  ASSERT_TRUE(ventana->EnEjecucion());
  dialogos.respuestas = {TRespuesta::No, TRespuesta::Cancelar, TRespuesta::Si};
  auto* cerrar = ventana->findChild<QPushButton*>("btCerrar");
  cerrar->click();
  EXPECT_TRUE(ventana->close() == false);  // the window's cross
  EXPECT_TRUE(ventana->EnEjecucion());
  EXPECT_TRUE(ventana->isVisible());
  cerrar->click();
  EXPECT_FALSE(ventana->EnEjecucion());
  EXPECT_FALSE(ventana->isVisible());
  ASSERT_EQ(dialogos.Textos(Mostrado::Pregunta).size(), 3u);
  EXPECT_TRUE(dialogos.Textos(Mostrado::Pregunta)[0].startsWith("¿Descartar el barrido en curso?"));

  dialogos.mostrados.clear();
  ventana->show();
  Ejecutar(kCuatroCasos);
  ASSERT_TRUE(EsperarFin(*ventana));
  cerrar->click();
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_TRUE(dialogos.Textos(Mostrado::Pregunta).empty());
}

// A bad field or range shows one message naming the field; nothing runs.
TEST_F(VentanaDeBarrido, RangoMaloNoEjecutaNada) {
  struct TCaso {
    TRangos rangos;
    const char* mensaje;
  };
  const TCaso casos[] = {
      // Read by the window: the field's caption.
      {{"x", "2", "1", "150", "300", "150", "2"},
       "Paneles desde: se esperaba un número y se encontró «x»"},
      {{"1", "2", "1", "150", "300", "150", "dos"},
       "Años por caso: se esperaba un número entero y se encontró «dos»"},
      // Checked by the engine's plan: the scenario field's name.
      {{"5", "2", "1", "150", "300", "150", "2"}, "NPaneles: DESDE (5) es mayor que HASTA (2)"},
      {{"1", "2", "1", "150", "300", "0", "2"},
       "Capacidad: el paso debe ser mayor que 0 (PASO = 0)"},
      {{"1", "2", "0.5", "150", "300", "150", "2"},
       "NPaneles es un número entero: no puede valer 1.5"},
      // A member scenario the study would refuse.
      {{"1", "2", "1", "150", "300", "150", "0"},
       "Caso 1 de 4 (NPaneles=1, Capacidad=150): Cantidad de años a simular = 0: debe estar "
       "entre 2 y 100000."},
  };
  for (const TCaso& caso : casos) {
    dialogos.mostrados.clear();
    Ejecutar(caso.rangos);
    EXPECT_FALSE(ventana->EnEjecucion()) << caso.mensaje;
    ASSERT_EQ(dialogos.Textos(Mostrado::Error).size(), 1u) << caso.mensaje;
    const QString texto = dialogos.Textos(Mostrado::Error)[0];
    EXPECT_EQ(texto.toStdString(), caso.mensaje);
    EXPECT_EQ(ventana->Plan(), nullptr);
    EXPECT_TRUE(ventana->findChild<QPushButton*>("btEjecutar")->isEnabled());
  }
}

// The map's cells lie as the axes say: more panels to the right, more
// capacity upwards; a click outside the cells chooses nothing.
TEST_F(VentanaDeBarrido, CeldasDelMapa) {
  QList<int> elegidos;
  QObject::connect(ventana.get(), &TfBarrido::CasoElegido, [&](int caso) { elegidos << caso; });
  ventana->show();
  Ejecutar(kCuatroCasos);
  ASSERT_TRUE(EsperarFin(*ventana));
  auto* mapa = ventana->findChild<TMapaDeBarrido*>("mapaBarrido");
  // Cases: 0 (1, 150), 1 (1, 300), 2 (2, 150), 3 (2, 300).
  EXPECT_LT(mapa->CentroDeCelda(0).x(), mapa->CentroDeCelda(2).x());
  EXPECT_EQ(mapa->CentroDeCelda(0).x(), mapa->CentroDeCelda(1).x());
  EXPECT_GT(mapa->CentroDeCelda(0).y(), mapa->CentroDeCelda(1).y());
  EXPECT_EQ(mapa->CentroDeCelda(0).y(), mapa->CentroDeCelda(2).y());
  for (const int caso : {3, 1, 0})
    Pulsar(*mapa, mapa->CentroDeCelda(static_cast<std::size_t>(caso)));
  Pulsar(*mapa, QPoint(1, 1));
  EXPECT_EQ(elegidos, (QList<int>{3, 1, 0}));
  // A cell's tip names its case.
  const QPoint centro = mapa->CentroDeCelda(2);
  QHelpEvent ayuda(QEvent::ToolTip, centro, mapa->mapToGlobal(centro));
  QApplication::sendEvent(mapa, &ayuda);
  EXPECT_TRUE(QToolTip::text().startsWith("2 paneles, 150 Ah: ")) << QToolTip::text().toStdString();
  EXPECT_EQ(ventana->findChild<QTableWidget*>("tablaBarrido")->currentRow(), 0);
}

// With prices the map can be coloured by cost, marks the cheapest meeting
// case beside the smallest, and the front holds exactly the cases no other
// case beats on both cost and deficit; without prices none of it is offered.
TEST_F(VentanaDeBarrido, CostosEnElMapaYElFrente) {
  auto* color = ventana->findChild<QComboBox*>("cbColorMapa");
  auto* frente = ventana->findChild<TFrenteDeBarrido*>("frenteBarrido");
  auto* mapa = ventana->findChild<TMapaDeBarrido*>("mapaBarrido");
  ASSERT_NE(color, nullptr);
  ASSERT_NE(frente, nullptr);
  ventana->show();
  Ejecutar(kCuatroCasos);
  ASSERT_TRUE(EsperarFin(*ventana));
  EXPECT_FALSE(color->isEnabled());
  EXPECT_TRUE(frente->Frente().empty());
  EXPECT_FALSE(ventana->MasBarato());

  // Cheap panels and a dear battery: the cheapest meeting case need not be
  // the smallest.
  Escenario conPrecios = escenario;
  FijarCampo(conPrecios, "PrecioPanel", 100);
  FijarCampo(conPrecios, "PrecioBateriaKWh", 900);
  FijarCampo(conPrecios, "CostoFijo", 400);
  FijarCampo(conPrecios, "CostoEnergiaNoServida", 2);
  ventana = std::make_unique<TfBarrido>(dialogos, conPrecios, CarpetaDeDatos());
  ventana->resize(1100, 850);
  ventana->show();
  Ejecutar({"1", "4", "1", "50", "300", "50", "3"});
  ASSERT_TRUE(EsperarFin(*ventana));
  color = ventana->findChild<QComboBox*>("cbColorMapa");
  frente = ventana->findChild<TFrenteDeBarrido*>("frenteBarrido");
  mapa = ventana->findChild<TMapaDeBarrido*>("mapaBarrido");
  EXPECT_TRUE(color->isEnabled());
  const std::vector<TResultadoEstudio>& r = ventana->Resultados();
  ASSERT_EQ(r.size(), 24u);

  // The cheapest meeting case, by a plain search over the records.
  std::optional<std::size_t> barato;
  for (std::size_t i = 0; i < r.size(); ++i) {
    ASSERT_TRUE(r[i].CostoCicloDeVida);
    if (r[i].Cumple && (!barato || *r[i].CostoCicloDeVida < *r[*barato].CostoCicloDeVida))
      barato = i;
  }
  ASSERT_TRUE(barato);
  EXPECT_EQ(ventana->MasBarato(), barato);
  EXPECT_TRUE(ventana->findChild<QLabel*>("lblElegido")
                  ->text()
                  .contains(QStringLiteral("Sistema más barato que cumple: ")));

  // Each case is on the front exactly when no other case is at least as
  // good on both figures and better on one.
  const auto batido = [&](std::size_t i) {
    for (std::size_t j = 0; j < r.size(); ++j) {
      const double ci = *r[i].CostoCicloDeVida, cj = *r[j].CostoCicloDeVida;
      const double di = r[i].DiasDeficitNoExcedidos90, dj = r[j].DiasDeficitNoExcedidos90;
      if (cj <= ci && dj <= di && (cj < ci || dj < di)) return true;
    }
    return false;
  };
  const std::vector<std::size_t>& enFrente = frente->Frente();
  ASSERT_FALSE(enFrente.empty());
  std::size_t noBatidos = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (batido(i)) {
      EXPECT_EQ(std::count(enFrente.begin(), enFrente.end(), i), 0) << "caso " << i;
    } else {
      ++noBatidos;
    }
  }
  // Cases tied on both figures count once.
  EXPECT_LE(enFrente.size(), noBatidos);
  for (const std::size_t i : enFrente) EXPECT_FALSE(batido(i)) << "caso " << i;

  // The map by cost: the tip gives the case's cost in the currency.
  const auto tip = [&](std::size_t caso) {
    const QPoint centro = mapa->CentroDeCelda(caso);
    QHelpEvent ayuda(QEvent::ToolTip, centro, mapa->mapToGlobal(centro));
    QApplication::sendEvent(mapa, &ayuda);
    return QToolTip::text();
  };
  EXPECT_TRUE(tip(0).contains(" días/año, ")) << tip(0).toStdString();
  const QImage porDeficit = mapa->grab().toImage();
  color->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(tip(0).contains(QStringLiteral(" $, "))) << tip(0).toStdString();
  EXPECT_NE(mapa->grab().toImage(), porDeficit);
  ASSERT_TRUE(QDir().mkpath(ALBOR_CARPETA_DE_CAPTURAS));
  EXPECT_TRUE(ventana->grab().save(QString(ALBOR_CARPETA_DE_CAPTURAS) + "/barrido-costos.png"));
  color->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_TRUE(tip(0).contains(" días/año, "));
}

// "Dimensionar" finds the sweep's cheapest meeting case without the whole
// grid and loads it on request; cancelled, it leaves nothing to load.
TEST_F(VentanaDeBarrido, DimensionarYCargar) {
  Escenario conPrecios = escenario;
  FijarCampo(conPrecios, "PrecioPanel", 100);
  FijarCampo(conPrecios, "PrecioBateriaKWh", 900);
  FijarCampo(conPrecios, "CostoFijo", 400);
  ventana = std::make_unique<TfBarrido>(dialogos, conPrecios, CarpetaDeDatos());
  ventana->show();
  auto* dimensionar = ventana->findChild<QPushButton*>("btDimensionar");
  auto* cargar = ventana->findChild<QPushButton*>("btCargarDimensionado");
  ASSERT_NE(dimensionar, nullptr);
  ASSERT_NE(cargar, nullptr);
  EXPECT_FALSE(cargar->isEnabled());

  // Cancelled during long studies: no answer.
  TRangos largo = {"1", "4", "1", "50", "300", "50", "20000"};
  Escribir(*ventana, largo);
  dimensionar->click();
  ASSERT_TRUE(ventana->EnEjecucion());
  EXPECT_FALSE(dimensionar->isEnabled());
  ventana->findChild<QPushButton*>("btCancelar")->click();
  ASSERT_TRUE(EsperarFin(*ventana, 20000));
  EXPECT_EQ(Barra(*ventana), "Dimensionado cancelado: sin resultado");
  EXPECT_FALSE(cargar->isEnabled());

  const TRangos rangos = {"1", "4", "1", "50", "300", "50", "3"};
  Ejecutar(rangos);
  ASSERT_TRUE(EsperarFin(*ventana));
  const std::optional<std::size_t> barato = ventana->MasBarato();
  ASSERT_TRUE(barato);
  const std::vector<double> esperado = ventana->Plan()->ValoresDelCaso(*barato);

  QList<std::pair<double, double>> cargados;
  QObject::connect(ventana.get(), &TfBarrido::DimensionadoElegido, [&](double n, double c) {
    cargados << std::pair{n, c};
  });
  Escribir(*ventana, rangos);
  dimensionar->click();
  ASSERT_TRUE(EsperarFin(*ventana));
  EXPECT_TRUE(dialogos.mostrados.empty());
  EXPECT_TRUE(Barra(*ventana).startsWith("Dimensionado: ")) << Barra(*ventana).toStdString();
  EXPECT_TRUE(ventana->findChild<QLabel*>("lblElegido")
                  ->text()
                  .startsWith("Dimensionado: sistema más barato que cumple: "));
  ASSERT_TRUE(cargar->isEnabled());
  cargar->click();
  ASSERT_EQ(cargados.size(), 1);
  EXPECT_EQ(cargados[0].first, esperado[0]);
  EXPECT_EQ(cargados[0].second, esperado[1]);
}

// Without the CEGH model file every case fails: the window still shows each
// row, with the verdict "error" and the reason as the cells' tip, and the map
// names the failure in its cells' tip.
TEST_F(VentanaDeBarrido, CasosFallidosSeMuestranConSuMotivo) {
  QTemporaryDir datos;
  for (const char* archivo : {"adatos", "mat12.dat", "rn01.dat"}) {
    std::filesystem::copy(CarpetaDeDatos() / archivo, datos.path().toStdString() + "/" + archivo);
  }
  ASSERT_TRUE(escenario.UsarModeloCEGH);
  ventana = std::make_unique<TfBarrido>(dialogos, escenario, datos.path().toStdString());
  ventana->resize(1100, 850);
  ventana->show();
  Ejecutar(kCuatroCasos);
  ASSERT_TRUE(EsperarFin(*ventana));
  EXPECT_TRUE(Barra(*ventana).startsWith("Terminado")) << Barra(*ventana).toStdString();
  auto* tabla = ventana->findChild<QTableWidget*>("tablaBarrido");
  ASSERT_EQ(tabla->rowCount(), 4);
  int veredicto = -1;
  for (int c = 0; c < tabla->columnCount(); ++c) {
    if (tabla->horizontalHeaderItem(c)->toolTip() == "Veredicto") veredicto = c;
  }
  ASSERT_GE(veredicto, 0);
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(tabla->item(f, veredicto)->text(), "error");
    EXPECT_TRUE(tabla->item(f, veredicto)->toolTip().contains("ModeloKT.txt"))
        << tabla->item(f, veredicto)->toolTip().toStdString();
  }
  auto* mapa = ventana->findChild<TMapaDeBarrido*>("mapaBarrido");
  const QPoint centro = mapa->CentroDeCelda(2);
  QHelpEvent ayuda(QEvent::ToolTip, centro, mapa->mapToGlobal(centro));
  QApplication::sendEvent(mapa, &ayuda);
  EXPECT_EQ(QToolTip::text(), "2 paneles, 150 Ah: error");
}

// "?" opens the manual's section on the sweep.
TEST_F(VentanaDeBarrido, AyudaDelBarrido) {
  std::vector<QString> temas;
  dialogos.Ayuda().Ayuda = [&temas](const QString& tema) { temas.push_back(tema); };
  ventana->findChild<QPushButton*>("btAyuda")->click();
  EXPECT_EQ(temas, std::vector<QString>{"barrido"});
}

// A dense map by hand, 40 × 39 cases, for review by eye: labels thinned
// out, figures left out of cells too small for them.
TEST(MapaDeBarrido, CapturaDensa) {
  TDatosDelMapa datos;
  for (int n = 1; n <= 40; ++n) datos.X.push_back(n);
  for (int c = 50; c <= 1000; c += 25) datos.Y.push_back(c);
  for (const double n : datos.X) {
    for (const double c : datos.Y) {
      const double p90 = 400.0 / (n * std::sqrt(c / 50));
      datos.Valores.push_back(p90);
      datos.Cumple.push_back(p90 <= 10);
    }
  }
  datos.Elegido = 11 * datos.Y.size() + 25;
  datos.DiasPermitidos = 10;
  TMapaDeBarrido mapa;
  mapa.Mostrar(datos);
  mapa.resize(900, 600);
  ASSERT_TRUE(QDir().mkpath(ALBOR_CARPETA_DE_CAPTURAS));
  EXPECT_TRUE(mapa.grab().save(QString(ALBOR_CARPETA_DE_CAPTURAS) + "/barrido-denso.png"));
}

// The scale runs light to dark and never leaves its ends.
TEST(MapaDeBarrido, EscalaDeColor) {
  double anterior = 2;
  for (int k = 0; k <= 10; ++k) {
    const double claridad = ColorDeEscala(k / 10.0).lightnessF();
    EXPECT_LT(claridad, anterior) << k;
    anterior = claridad;
  }
  EXPECT_EQ(ColorDeEscala(-1), ColorDeEscala(0));
  EXPECT_EQ(ColorDeEscala(7), ColorDeEscala(1));
  TMapaDeBarrido mapa;
  TDatosDelMapa corto;
  corto.X = {1, 2};
  corto.Y = {150};
  corto.Valores = {3.0};
  corto.Cumple = {true};
  EXPECT_ERROR_ALBOR("Mapa del barrido: 1 valores para 2 × 1 casos", mapa.Mostrar(corto));
}

// From the main window: "&Barrido…" is off during a single run; a click on a
// cell and a double click on a row set that case's panels and capacity in the
// scenario, mark it modified and refresh the summaries, and nothing else of
// the scenario changes (not its years).
TEST(BarridoDesdeLaVentanaPrincipal, CargaElCasoEnElEscenario) {
  TVentanaConEstudio conEstudio;
  TfAlbor& ventana = conEstudio.ventana;
  DialogosGuionados& dialogos = conEstudio.dialogos;
  auto* barrido = ventana.findChild<QAction*>("Barrido1");
  ASSERT_TRUE(barrido->isEnabled());

  ventana.escenario().FijarAniosASimular(20000);
  dialogos.respuestas = {TRespuesta::No};  // the 1 GB question: without the log
  QTimer::singleShot(300, &ventana, [&] {
    EXPECT_TRUE(ventana.EnEjecucion());
    EXPECT_FALSE(barrido->isEnabled());
    ventana.findChild<QPushButton*>("btnCancelar")->click();
  });
  ventana.findChild<QPushButton*>("Button5")->click();
  ASSERT_TRUE(barrido->isEnabled());

  ventana.escenario().FijarAniosASimular(7);
  Escenario esperado = ventana.escenario();
  esperado.NPaneles = 1;
  esperado.Capacidad = 300;
  const QString panelesAntes = ventana.findChild<QLabel*>("lblPaneles")->text();
  const QString bateriasAntes = ventana.findChild<QLabel*>("lblBaterias")->text();
  AlAbrirseElModal([&](QDialog& d) {
    auto& sub = dynamic_cast<TfBarrido&>(d);
    Escribir(sub, kCuatroCasos);
    sub.findChild<QPushButton*>("btEjecutar")->click();
    ASSERT_TRUE(EsperarFin(sub));
    auto* mapa = sub.findChild<TMapaDeBarrido*>("mapaBarrido");
    Pulsar(*mapa, mapa->CentroDeCelda(3));  // 2 panels, 300 Ah
    EXPECT_EQ(ventana.escenario().NPaneles, 2);
    EXPECT_EQ(ventana.escenario().Capacidad, 300);
    EXPECT_TRUE(ventana.Modificado());
    EXPECT_NE(ventana.findChild<QLabel*>("lblPaneles")->text(), panelesAntes);
    // The row of case 1: 1 panel, 300 Ah.
    auto* tabla = sub.findChild<QTableWidget*>("tablaBarrido");
    const QPoint fila = tabla->visualItemRect(tabla->item(1, 0)).center();
    Pulsar(*tabla->viewport(), fila);
    Pulsar(*tabla->viewport(), fila, QEvent::MouseButtonDblClick);
    sub.findChild<QPushButton*>("btCerrar")->click();
  });
  barrido->trigger();
  EXPECT_TRUE(dialogos.Textos(Mostrado::Error).empty());
  EXPECT_EQ(ventana.escenario(), esperado);
  EXPECT_TRUE(ventana.Modificado());
  EXPECT_EQ(ventana.findChild<QLabel*>("lblPaneles")->text(), panelesAntes);
  EXPECT_NE(ventana.findChild<QLabel*>("lblBaterias")->text(), bateriasAntes);
}

// "Cargar en el escenario" after "Dimensionar" sets the search's answer (here,
// with no prices, the sweep's smallest meeting case) in the main window's
// scenario and marks it modified.
TEST(BarridoDesdeLaVentanaPrincipal, CargaElDimensionadoEnElEscenario) {
  TVentanaConEstudio conEstudio;
  TfAlbor& ventana = conEstudio.ventana;
  ventana.escenario().FijarAniosASimular(3);
  std::vector<double> chico;
  AlAbrirseElModal([&](QDialog& d) {
    auto& sub = dynamic_cast<TfBarrido&>(d);
    const TRangos rangos = {"1", "4", "1", "50", "300", "50", "3"};
    Escribir(sub, rangos);
    sub.findChild<QPushButton*>("btEjecutar")->click();
    ASSERT_TRUE(EsperarFin(sub));
    // Panels outermost, capacity ascending: the first meeting case is the
    // smallest.
    const auto& r = sub.Resultados();
    const auto primero =
        std::find_if(r.begin(), r.end(), [](const TResultadoEstudio& x) { return x.Cumple; });
    ASSERT_NE(primero, r.end());
    chico = sub.Plan()->ValoresDelCaso(static_cast<std::size_t>(primero - r.begin()));
    Escribir(sub, rangos);
    sub.findChild<QPushButton*>("btDimensionar")->click();
    ASSERT_TRUE(EsperarFin(sub));
    EXPECT_TRUE(sub.findChild<QLabel*>("lblElegido")
                    ->text()
                    .startsWith("Dimensionado: sistema más chico que cumple: "));
    sub.findChild<QPushButton*>("btCargarDimensionado")->click();
    sub.findChild<QPushButton*>("btCerrar")->click();
  });
  ventana.findChild<QAction*>("Barrido1")->trigger();
  ASSERT_EQ(chico.size(), 2u);
  EXPECT_EQ(ventana.escenario().NPaneles, chico[0]);
  EXPECT_EQ(ventana.escenario().Capacidad, chico[1]);
  EXPECT_TRUE(ventana.Modificado());
  EXPECT_TRUE(conEstudio.dialogos.Textos(Mostrado::Error).empty());
}

// The window with the results of a sweep wide enough to hold cases on both
// sides of the boundary, written for review by eye.
TEST_F(VentanaDeBarrido, Captura) {
  ventana->show();
  Ejecutar({"1", "6", "1", "50", "400", "50", "10"});
  ASSERT_TRUE(EsperarFin(*ventana));
  const auto& r = ventana->Resultados();
  ASSERT_EQ(r.size(), 48u);
  QApplication::processEvents();
  // One panel never meets 10 days a year here; two panels with 50 Ah do.
  EXPECT_TRUE(ventana->findChild<QLabel*>("lblElegido")
                  ->text()
                  .startsWith("Sistema más chico que cumple: Número de paneles = 2, Capacidad del "
                              "banco (20h) = 50 Ah (caso 9)."));
  // Counts line up on the right with the other numbers.
  auto* tabla = ventana->findChild<QTableWidget*>("tablaBarrido");
  bool hayConteo = false;
  for (int c = 0; c < tabla->columnCount(); ++c) {
    if (!tabla->horizontalHeaderItem(c)->text().startsWith("Años completos")) continue;
    hayConteo = true;
    EXPECT_TRUE(tabla->item(0, c)->textAlignment() & Qt::AlignRight);
  }
  EXPECT_TRUE(hayConteo);
  // The boundary runs between one and two panels and not between two and
  // three: eight capacities a column, so cases 0, 8 and 16 lie side by side.
  auto* mapa = ventana->findChild<TMapaDeBarrido*>("mapaBarrido");
  const QImage dibujo = mapa->grab().toImage();
  // Whether the boundary's blue lies within a few pixels of the shared edge.
  const auto borde = [&](std::size_t a, std::size_t b) {
    const QPoint p = (mapa->CentroDeCelda(a) + mapa->CentroDeCelda(b)) / 2;
    for (int dx = -3; dx <= 3; ++dx) {
      const QColor c(dibujo.pixel(p.x() + dx, p.y() - 4));
      if (c.red() < 30 && std::abs(c.green() - 70) < 30 && std::abs(c.blue() - 190) < 30)
        return true;
    }
    return false;
  };
  EXPECT_TRUE(borde(0, 8));
  EXPECT_FALSE(borde(8, 16));
  const QImage imagen = ventana->grab().toImage();
  ASSERT_FALSE(imagen.isNull());
  ASSERT_TRUE(QDir().mkpath(ALBOR_CARPETA_DE_CAPTURAS));
  EXPECT_TRUE(imagen.save(QString(ALBOR_CARPETA_DE_CAPTURAS) + "/barrido.png"));
  // A small window: the legend takes two lines.
  ventana->resize(700, 650);
  QApplication::processEvents();
  EXPECT_TRUE(ventana->grab().save(QString(ALBOR_CARPETA_DE_CAPTURAS) + "/barrido-estrecho.png"));
}

}  // namespace
}  // namespace albor
