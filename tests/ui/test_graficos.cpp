// The charts window, the report and the load dialog's chart, offscreen. The
// pictures and the report are written under the build folder
// (tests/ui/graficos) for review by eye.
#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cmath>

#include "comun/disco_pequeno.h"
#include "dialogos_guionados.h"
#include "modal.h"
#include "numeric/errores.h"
#include "presentacion/informecliente.h"
#include "presentacion/textosresultado.h"
#include "study/costosestudio.h"
#include "study/estudio.h"
#include "study/sistema.h"
#include "ui/estudio_albor.h"
#include "ui/graficocarga.h"
#include "ui/informe.h"
#include "ui/uAlbor.h"
#include "ui/ufCarga.h"
#include "ui/ufGraficos.h"
#include "ui/utilidades.h"
#include "ventana_con_estudio.h"

namespace albor {
namespace {

QString Carpeta() {
  QDir().mkpath(ALBOR_CARPETA_DE_GRAFICOS);
  return QStringLiteral(ALBOR_CARPETA_DE_GRAFICOS);
}

// A small study by hand: 20 years, two life estimates, a balance that grows
// month by month, a week that sways with the days.
struct TEstudioSintetico {
  TResultadoEstudio r;
  TSeriesEstudio s;

  TEstudioSintetico() {
    for (int k = 0; k < 20; ++k) {
      s.DeficitsAnuales.push_back(2.0 + (k * 7) % 19);
      s.ExcesosAnuales.push_back(30.0 + (k * 5) % 23);
    }
    s.VidasDeBateria = {18.5, 21.0};
    for (int m = 0; m < 12; ++m) {
      TBalanceMes& b = s.BalanceMensual[static_cast<std::size_t>(m)];
      b.Carga = 5.0 + 0.1 * m;
      b.ProducidaFV = 6.0 - 0.2 * m;
      b.ServidaPorBateria = 2.5;
      b.NoServida = 0.1 * m;
      b.Desperdiciada = 0.8;
    }
    s.Capacidad = 150;
    s.CargaMinima = 75;
    for (int h = 0; h < HorasDeLaSemana; ++h) {
      s.SemanaCarga.push_back(110 + 30 * std::sin(h * 2 * M_PI / 24));
    }
    s.SemanaAnio = 1993;
    s.SemanaMes = 7;
    s.SemanaDia = 5;
    r.AniosCompletos = 20;
    r.DiasDeficitEsperados = 10.6;
    r.DiasDeficitNoExcedidos90 = 17.1;
    r.DiasDeficitNoExcedidos10 = 3.9;
    r.DiasExcesoEsperados = 40.4;
    r.DiasExcesoExcedidos90 = 32.0;
    r.DiasExcesoExcedidos10 = 50.0;
    r.AniosVidaBateria = 19.75;
    r.EstimacionesDeVida = 2;
    r.EnergiaDelDiaMedio = 181.5;
    r.DiasDeDeficitPermitidos = 10;
    r.Cumple = false;
  }
};

// Every tab holds a chart with its data; each is written as a picture with
// more than one colour in it.
TEST(Graficos, VentanaConSusPestanias) {
  const TEstudioSintetico e;
  TfGraficos ventana(e.r, e.s);
  ventana.resize(900, 600);
  ventana.show();
  QTabWidget* pestanias = ventana.Pestanias();
  ASSERT_EQ(pestanias->count(), 5);
  const char* nombres[] = {"grDeficit", "grExceso", "grVida", "grBalance", "grSemana"};
  for (int k = 0; k < 5; ++k) {
    pestanias->setCurrentIndex(k);
    QApplication::processEvents();
    auto* vista = qobject_cast<QChartView*>(pestanias->widget(k));
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->objectName(), nombres[k]);
    EXPECT_FALSE(vista->chart()->series().isEmpty()) << nombres[k];
    EXPECT_FALSE(vista->chart()->title().isEmpty()) << nombres[k];
    const QImage imagen = vista->grab().toImage();
    ASSERT_FALSE(imagen.isNull());
    EXPECT_NE(imagen.pixel(5, 5), imagen.pixel(imagen.width() / 2, imagen.height() / 2))
        << nombres[k] << ": the middle of the plot is drawn on";
    EXPECT_TRUE(imagen.save(Carpeta() + "/" + nombres[k] + ".png")) << nombres[k];
  }
  // The deficit chart marks the mean, the 0.9 quantile and the allowed days.
  auto* deficit = qobject_cast<QChartView*>(pestanias->widget(0))->chart();
  QStringList marcas;
  for (QAbstractSeries* serie : deficit->series()) marcas << serie->name();
  EXPECT_EQ(marcas, (QStringList{"Años", "Media: 10.6", "p90: 17.1", "Permitidos: 10"}));
  // The balance is each month's energy, not a year's.
  const auto ejes = qobject_cast<QChartView*>(pestanias->widget(3))->chart()->axes(Qt::Vertical);
  ASSERT_EQ(ejes.size(), 1);
  EXPECT_EQ(ejes[0]->titleText(), QStringLiteral("Energía [kWh/mes]"));
}

// Without life estimates the chart says why in its title.
TEST(Graficos, VidaSinEstimaciones) {
  TEstudioSintetico e;
  e.s.VidasDeBateria.clear();
  e.r.EstimacionesDeVida = 0;
  e.r.VidaExtrapolada = true;
  TfGraficos extrapolada(e.r, e.s);
  EXPECT_TRUE(extrapolada.findChild<QChartView*>("grVida")->chart()->title().contains(
      "vida extrapolada del desgaste de toda la corrida: 19.8 años"));
  e.r.AniosVidaBateria.reset();
  TfGraficos sinDesgaste(e.r, e.s);
  EXPECT_TRUE(sinDesgaste.findChild<QChartView*>("grVida")->chart()->title().contains(
      "Ninguna: la batería no se desgastó"));
}

// A few estimates are numbered one by one; hundreds of them (a long run)
// would print rows of "…", so the axis then gives only how many there are.
TEST(Graficos, VidaConMuchasEstimaciones) {
  struct TCaso {
    std::size_t estimaciones;
    bool numeros;
    QString titulo;
  };
  for (const TCaso& c :
       {TCaso{2, true, "Estimaciones de la vida de la batería"},
        TCaso{40, true, "Estimaciones de la vida de la batería"},
        TCaso{300, false, "Estimaciones de la vida de la batería (300, en orden de registro)"}}) {
    TEstudioSintetico e;
    e.s.VidasDeBateria.assign(c.estimaciones, 19.5);
    TfGraficos ventana(e.r, e.s);
    const QChart* grafico = ventana.findChild<QChartView*>("grVida")->chart();
    EXPECT_EQ(grafico->title(), c.titulo) << c.estimaciones;
    const auto ejes = grafico->axes(Qt::Horizontal);
    ASSERT_EQ(ejes.size(), 1);
    // The axis names the estimates only where its numbers show.
    EXPECT_EQ(ejes[0]->labelsVisible(), c.numeros) << c.estimaciones;
    EXPECT_EQ(ejes[0]->isTitleVisible(), c.numeros) << c.estimaciones;
  }
}

int PaginasDelPdf(const QByteArray& pdf) {
  // Each page object, not the page tree ("/Type /Pages").
  return static_cast<int>(
      QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

TEST(Informe, PdfConSusPaginas) {
  const TEstudioSintetico e;
  const Escenario escenario;
  const QString archivo = Carpeta() + "/informe.pdf";
  QFile::remove(archivo);
  EscribirInforme(archivo, escenario, "casa.esc", e.r, e.s,
                  QDateTime(QDate(2026, 12, 16), QTime(15, 30)));
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(8).toStdString();
  EXPECT_EQ(PaginasDelPdf(pdf), PaginasDelInforme);
}

// The report's words as a reader gets them from the PDF, blanks and line
// breaks each made one blank and the font's ligatures ("ﬁ") split back into
// letters; empty when pdftotext is not installed.
QString TextoDelPdf(const QString& archivo) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) return QString();
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-enc", "UTF-8", archivo, "-"});
  if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) return QString();
  return QString::fromUtf8(pdftotext.readAllStandardOutput())
      .replace(QChar(0xFB01), QStringLiteral("fi"))
      .replace(QChar(0xFB02), QStringLiteral("fl"))
      .simplified();
}

// A client reads the report: whole captions with their units (no window
// abbreviations), the scenario's file name without its folder, the load and
// every figure of the battery bank, worked out from a scenario unlike the
// defaults.
TEST(Informe, TextoParaElCliente) {
  const TEstudioSintetico e;
  Escenario casa;
  casa.Latitud = 33.4;
  casa.Longitud = -56.5;  // east of Greenwich
  casa.NPaneles = 4;
  casa.PotenciaPicoPorPanel = 250;
  casa.Capacidad = 400;
  casa.Tension = 24;
  casa.ProfundidadPermitida = 0.5;
  casa.CoeficienteTermico = 0.006;
  casa.VidaUtil_Profundidad1 = 0.2;
  casa.VidaUtil_Ciclos1 = 3000;
  casa.VidaUtil_Profundidad2 = 0.8;
  casa.VidaUtil_Ciclos2 = 600;
  casa.CurvaDeCarga.fill(10);  // 240 Wh a day
  const QString archivo = Carpeta() + "/informe-cliente.pdf";
  QFile::remove(archivo);
  const TOrigenDelSol sol{"CEGH", "datos de Uruguay que trae Albor"};
  EscribirInforme(archivo, casa, "/tmp/clientes/casa.esc", e.r, e.s,
                  QDateTime(QDate(2026, 12, 16), QTime(15, 30)), &sol);
  const QString texto = TextoDelPdf(archivo);
  if (texto.isEmpty()) GTEST_SKIP() << "pdftotext is needed to read the report";
  for (const char* esperado : {
           "Archivo del escenario casa.esc",
           "latitud 33.40º S, longitud 56.50º E",
           "Potencia pico por panel 250.0 W",
           "Potencia pico instalada 1000.0 W",
           "Energía diaria de la curva de carga 240.00 Wh",
           "Consumo medio diario del año 264.00 Wh/día",  // seasonal factors' mean 1.1
           "Capacidad del banco (20 h) 400.0 Ah = 9.60 kWh",
           "Tensión nominal 24.0 V",
           "Profundidad de descarga permitida 0.500 p.u. Capacidad utilizable 200.0 Ah = 4.80 kWh",
           "Rendimiento de carga 0.920 p.u.",
           "Coeficiente térmico de la capacidad 0.00600 1/ºC",
           "Curva de vida útil, punto 1 3000 ciclos a 0.200 p.u. de descarga",
           "Curva de vida útil, punto 2 600 ciclos a 0.800 p.u. de descarga",
           "kWh/mes",
           // Results: each unit once, with the value.
           "Energía del día medio 181.5 Wh/día",
           "Años completos simulados 20",
           "Modelo del sol CEGH Datos del sitio datos de Uruguay que trae Albor",
       }) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                             << texto.toStdString();
  }
  // The monthly energies: 1.2 × 240 from January to March.
  EXPECT_TRUE(texto.contains("Energía [Wh/día] 288 288 288 240")) << texto.toStdString();
  for (const char* ausente : {"/tmp", "clientes", "Wpico", "PPCB", "[Wh]"}) {
    EXPECT_FALSE(texto.contains(ausente)) << ausente;
  }
}

// With prices the report gains the page "Costos" after the battery bank, in
// the currency of the settings; without them, no trace of costs.
TEST(Informe, PaginaDeCostosSoloConPrecios) {
  TEstudioSintetico e;
  e.r.AniosVidaBateria = 7.5;  // replaced at 7.5 and 15 years
  e.r.EnergiaServidaMedia = 100;
  Escenario conPrecios;
  conPrecios.NPaneles = 4;
  conPrecios.PrecioPanel = 100;
  conPrecios.Capacidad = 100;
  conPrecios.Tension = 12;
  conPrecios.PrecioBateriaKWh = 200;
  conPrecios.CostoAnual = 10;
  AsentarCostos(conPrecios, e.r);
  ASSERT_TRUE(e.r.CostoInicial.has_value());
  const QString archivo = Carpeta() + "/informe-costos.pdf";
  QFile::remove(archivo);
  FijarSimboloDeMoneda("€");
  EscribirInforme(archivo, conPrecios, "casa.esc", e.r, e.s,
                  QDateTime(QDate(2026, 12, 16), QTime(15, 30)));
  FijarSimboloDeMoneda("$");
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(PaginasDelPdf(f.readAll()), PaginasDelInformeConCostos);
  const QString texto = TextoDelPdf(archivo);
  if (texto.isEmpty()) GTEST_SKIP() << "pdftotext is needed to read the report";
  for (const char* esperado :
       {"Costos", "Costo inicial 640.00 €", "Reemplazos del banco de baterías (2)",
        "Operación y mantenimiento", "Energía no servida 0.00 €", "Costo del ciclo de vida",
        "€/kWh", "Flujo de caja"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                             << texto.toStdString();
  }

  const TEstudioSintetico sin;
  const QString otro = Carpeta() + "/informe-sin-costos.pdf";
  QFile::remove(otro);
  EscribirInforme(otro, Escenario(), "casa.esc", sin.r, sin.s, QDateTime::currentDateTime());
  const QString sinCostos = TextoDelPdf(otro);
  for (const char* ausente : {"Costo", "Flujo de caja"}) EXPECT_FALSE(sinCostos.contains(ausente));
}

// The currency is a setting of the program: "$" until set, kept as set, and
// back to "$" when cleared; money units take it, other units do not.
TEST(Moneda, AjusteDelPrograma) {
  EXPECT_EQ(SimboloDeMoneda(), "$");
  FijarSimboloDeMoneda(" US$ ");
  EXPECT_EQ(SimboloDeMoneda(), "US$");
  EXPECT_EQ(UnidadEnMoneda("$/kWh", SimboloDeMoneda()), "US$/kWh");
  EXPECT_EQ(UnidadEnMoneda("kWh/año", SimboloDeMoneda()), "kWh/año");
  FijarSimboloDeMoneda("");
  EXPECT_EQ(SimboloDeMoneda(), "$");
}

// An unsaved scenario names no file; monthly tilts are listed month by month
// in place of the single tilt, and the ring source is named as such.
TEST(Informe, SinArchivoYConAngulosMensuales) {
  const TEstudioSintetico e;
  Escenario escenario;
  escenario.UnAnguloPorMes = 1;
  for (int m = 1; m <= 12; ++m) escenario.AngulosMensuales[m] = 10.0 * m;
  escenario.UsarModeloCEGH = false;
  const QString archivo = Carpeta() + "/informe-sin-archivo.pdf";
  QFile::remove(archivo);
  EscribirInforme(archivo, escenario, QString(), e.r, e.s, QDateTime::currentDateTime());
  const QString texto = TextoDelPdf(archivo);
  if (texto.isEmpty()) GTEST_SKIP() << "pdftotext is needed to read the report";
  EXPECT_TRUE(texto.contains(QString::fromUtf8(
      "Ángulo de colocación, enero a diciembre 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, "
      "90.0, 100.0, 110.0, 120.0 º")))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("curva estacional con ruido"));
  EXPECT_FALSE(texto.contains("Archivo del escenario"));
  EXPECT_FALSE(texto.contains(QString::fromUtf8("sobre la horizontal")));
}

TEST(Informe, CarpetaQueNoExiste) {
  const TEstudioSintetico e;
  const QString archivo = Carpeta() + "/no-existe/informe.pdf";
  try {
    EscribirInforme(archivo, Escenario(), QString(), e.r, e.s, QDateTime::currentDateTime());
    FAIL() << "written where no folder exists";
  } catch (const ErrorAlbor& error) {
    EXPECT_EQ(error.Clase(), ClaseDeError::EntradaSalida);
    EXPECT_TRUE(
        QString::fromUtf8(error.what()).startsWith("No se puede escribir el informe " + archivo))
        << error.what();
  }
}

// On a full disk the report fails with the file's name and the reason, and
// the previous report stays as it was, with no partial file beside it.
TEST(Informe, DiscoLlenoConservaElAnterior) {
  const pruebas::DiscoPequeno disco(256);
  REQUIERE_DISCO(disco);
  const TEstudioSintetico e;
  const QString archivo = QString::fromStdString((disco.Ruta() / "informe.pdf").string());
  {
    QFile anterior(archivo);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("el informe anterior");
  }
  disco.Llenar();
  try {
    EscribirInforme(archivo, Escenario(), QString(), e.r, e.s, QDateTime::currentDateTime());
    FAIL() << "a report written on a full disk";
  } catch (const ErrorAlbor& error) {
    EXPECT_EQ(std::string(error.what()),
              ("No se puede escribir el informe " + archivo + ": disco lleno").toStdString());
  }
  disco.Vaciar();
  QFile anterior(archivo);
  ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
  EXPECT_EQ(anterior.readAll(), QByteArray("el informe anterior"));
  EXPECT_EQ(QDir(QString::fromStdString(disco.Ruta().string())).entryList(QDir::Files),
            QStringList{"informe.pdf"});
}

// The main window after a real run of the default scenario: "Gráficos" and
// "Informe…" come alive, the report goes where the file dialog says (".pdf"
// added), a cancelled dialog writes nothing, and a new run's start puts
// them out again.
TEST(Informe, DesdeLaVentanaPrincipal) {
  TVentanaConEstudio conEstudio;
  TfAlbor& ventana = conEstudio.ventana;
  DialogosGuionados& dialogos = conEstudio.dialogos;
  const QTemporaryDir& carpeta = conEstudio.carpeta;
  auto* graficos = ventana.findChild<QPushButton*>("btGraficos");
  auto* informe = ventana.findChild<QPushButton*>("btInforme");
  ASSERT_NE(graficos, nullptr);
  ASSERT_NE(informe, nullptr);
  EXPECT_FALSE(graficos->isEnabled());
  ventana.findChild<QPushButton*>("Button5")->click();
  EXPECT_TRUE(dialogos.mostrados.empty());
  EXPECT_TRUE(graficos->isEnabled());
  ASSERT_TRUE(informe->isEnabled());

  dialogos.archivos.push_back(carpeta.filePath("cliente"));
  dialogos.archivos.push_back(std::nullopt);
  informe->click();
  informe->click();
  EXPECT_EQ(dialogos.Textos(Mostrado::Archivo),
            (std::vector<QString>{"Informe PDF (*.pdf)", "Informe PDF (*.pdf)"}));
  EXPECT_TRUE(dialogos.Textos(Mostrado::Error).empty());
  QFile pdf(carpeta.filePath("cliente.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray contenido = pdf.readAll();
  EXPECT_EQ(PaginasDelPdf(contenido), PaginasDelInforme);
  // The default scenario's report, for review.
  QFile::remove(Carpeta() + "/informe-por-defecto.pdf");
  QFile::copy(carpeta.filePath("cliente.pdf"), Carpeta() + "/informe-por-defecto.pdf");
}

// A path in the text: a blank, an opening bracket or quote, or the start,
// followed by "/", "~/" or "./"; a drive letter; a backslash.
bool TieneRuta(const QString& texto) {
  return texto.contains(QRegularExpression(R"((^|[\s(«"'])[~.]?/|[A-Za-z]:\\|\\)"));
}

TAparato AparatoDePrueba(const char* nombre, double potencia, int cantidad, double horas, int desde,
                         int hasta, bool ca) {
  TAparato a;
  a.Nombre = nombre;
  a.Potencia = potencia;
  a.Cantidad = cantidad;
  a.HorasDeUso = horas;
  for (int h = desde; h <= hasta; ++h) a.Horas[static_cast<std::size_t>(h)] = true;
  a.CA = ca;
  return a;
}

// The client's report of a system as an installer sizes it: names on the
// cover, the system in plain words with the controller's current (1.08 ×
// 1000 Wp / 35.2 V = 30.7 A of short circuit, × 1.25 = 38.4 A) and the
// inverter's power (the fridge and both TVs at once, 300 W, × 1.25 = 375 W,
// which the 300 W inverter does not reach), the appliance table, the verdict
// with the days with a cut, the monthly balance, and the assumptions with
// the sun and the calendar life; no path anywhere.
TEST(InformeParaCliente, ConAparatosYVidaDeCalendario) {
  TEstudioSintetico e;
  e.r.DiasConCorteEsperados = 6.4;
  e.r.DiasConCorteNoExcedidos90 = 11.0;
  e.r.Cumple = true;
  e.r.DiasDeficitNoExcedidos90 = 8.3;
  e.r.EstadoDeCargaMedio07 = 0.62;
  Escenario casa;
  casa.Cliente = "Juan Pérez";
  casa.Lugar = "Paraje Las Cañas, Tacuarembó";
  casa.NPaneles = 4;
  casa.PotenciaPicoPorPanel = 250;
  casa.Angulo = 35;
  casa.Capacidad = 400;
  casa.Tension = 24;
  AplicarQuimica(casa, *BuscarQuimica("OPzS"));  // calendar life 15 years
  casa.Regulador = 1;
  casa.PotenciaInversor = 300;
  casa.FraccionCA = 0.8;
  casa.PerdidasSistema = 10;
  const std::vector<TAparato> aparatos{AparatoDePrueba("Heladera", 100, 1, 10, 0, 23, true),
                                       AparatoDePrueba("Televisor", 100, 2, 3, 19, 22, true),
                                       AparatoDePrueba("Lámparas LED", 10, 5, 4, 18, 23, false)};
  const TOrigenDelSol sol{"años medidos", "Tacuarembó (31.71° sur, 55.98° oeste)"};
  const QString archivo = Carpeta() + "/informe-para-cliente.pdf";
  QFile::remove(archivo);
  EscribirInformeParaCliente(archivo, casa, aparatos, e.r, e.s, &sol,
                             QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(PaginasDelPdf(f.readAll()), PaginasDelInformeParaCliente);
  const QString texto = TextoDelPdf(archivo);
  if (texto.isEmpty()) GTEST_SKIP() << "pdftotext is needed to read the report";
  for (const char* esperado : {
           "Informe para el cliente Juan Pérez Paraje Las Cañas, Tacuarembó",
           "17 de diciembre de 2026",
           "Paneles solares 1000 Wp en total: 4 paneles de 250 Wp",
           "Inclinación 35.0º sobre la horizontal",
           "Batería 9.60 kWh: 400 Ah a 24 V",
           "Energía utilizable 7.68 kWh (descarga hasta 80 %)",
           "Tipo de batería Plomo-ácido abierta tubular (OPzS)",
           "Vida de calendario de la batería 15.0 años",
           "MPPT",
           "Corriente del regulador al menos 38.4 A (1.25 × 30.7 A de cortocircuito de los "
           "paneles)",
           "Inversor 300 W",
           "Potencia del inversor al menos 375 W (1.25 × 300 W de pico de la carga en alterna): "
           "el elegido no alcanza",
           "Pérdidas del sistema 10.0 %",
           // The appliance table, a row each, and its total 1000 + 600 + 200 Wh.
           "Heladera 100 1 10.0 todo el día alterna 1000",
           "Televisor 100 2 3.0 de 19 a 23 h alterna 600",
           "Lámparas LED 10 5 4.0 de 18 a 24 h continua 200",
           "Total 1800",
           "El sistema cumple lo pedido: en 9 de cada 10 años la energía que falta no pasa de "
           "10 días de consumo por año.",
           "Días con algún corte: 6.4 por año en promedio, y no más de 11.0 en 9 de cada 10 años",
           "Balance de cada mes",
           "Jul 5.6 4.8 0.6 0.8 62",
           "Radiación solar: modelo años medidos, con Tacuarembó (31.71° sur, 55.98° oeste).",
           "vida de calendario de 15.0 años en flotación",
           "El inversor de 300 W no alcanza: la carga en alterna pide al menos 375 W.",
       }) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                             << texto.toStdString();
  }
  for (const char* ausente :
       {"sólo por ciclos", "curva horaria", "No se indicó el tipo de regulador",
        "No se indicaron pérdidas", "Sitio fuera", "Wpico", "PPCB"}) {
    EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;
  }
  EXPECT_FALSE(TieneRuta(texto)) << texto.toStdString();
}

// Without appliances the load is the 24-hour curve's summary; without
// calendar life, controller, inverter or losses, the report warns of each;
// a site outside the data's grid is said; no name gives a placeholder.
TEST(InformeParaCliente, SinAparatosConSusAvisos) {
  TEstudioSintetico e;
  e.r.UbicacionFueraDeGrilla = true;
  Escenario casa;  // VidaCalendario 0, no controller, no inverter
  casa.CurvaDeCarga.fill(10);
  casa.CurvaDeCarga[20] = 200;
  casa.FactoresEstacionales.fill(1);
  casa.FraccionCA = 0.5;  // a 100 W AC peak: an inverter of at least 125 W
  const QString archivo = Carpeta() + "/informe-para-cliente-sin-aparatos.pdf";
  QFile::remove(archivo);
  EscribirInformeParaCliente(archivo, casa, {}, e.r, e.s, nullptr,
                             QDateTime(QDate(2027, 1, 5), QTime(9, 0)));
  const QString texto = TextoDelPdf(archivo);
  if (texto.isEmpty()) GTEST_SKIP() << "pdftotext is needed to read the report";
  for (const char* esperado : {
           "(sin nombre del cliente)",
           "5 de enero de 2027",
           "El consumo se describió como la potencia de cada hora del día",
           "Energía de un día 430 Wh",
           "Hora de más consumo de 20 a 21 h, 200 W",
           "Parte del consumo en alterna 50 %",
           "El sistema no cumple lo pedido",
           AvisoVidaSoloPorCiclos,
           AvisoFueraDeGrilla,
           "Hay carga en alterna y no se indicó inversor: hace falta uno de al menos 125 W.",
           "El pico de la carga en alterna se tomó de la curva horaria",
           "No se indicó el tipo de regulador de carga",
           "No se indicaron pérdidas del sistema",
           "Vida de calendario de la batería sin indicar",
       }) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado).simplified())) << esperado << "\n"
                                                                          << texto.toStdString();
  }
  for (const char* ausente : {"Radiación solar:", "Aparato", "Total"}) {
    EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;
  }
  EXPECT_FALSE(TieneRuta(texto)) << texto.toStdString();
}

// The proposed file name: the client's name with what file systems refuse
// made blanks, blanks run together, no dot at either end, 80 bytes at most
// cut between characters; the date padded.
TEST(InformeParaCliente, NombreDelArchivo) {
  const std::string enies(100, 'x');
  std::string largo;
  for (int k = 0; k < 50; ++k) largo += "ñ";  // 2 bytes each
  struct TCaso {
    std::string cliente;
    int anio, mes, dia;
    std::string esperado;
  };
  const TCaso casos[] = {
      {"Juan Pérez", 2026, 12, 17, "Informe Juan Pérez 2026-12-17.pdf"},
      {"  Pérez/Gómez: <S.A.>  ", 2026, 12, 17, "Informe Pérez Gómez S.A 2026-12-17.pdf"},
      {"a\\b*c?d\"e|f\tg\nh", 2027, 1, 5, "Informe a b c d e f g h 2027-01-05.pdf"},
      {"", 2027, 1, 5, "Informe 2027-01-05.pdf"},
      {"...", 2027, 1, 5, "Informe 2027-01-05.pdf"},
      {"../../etc", 2027, 1, 5, "Informe etc 2027-01-05.pdf"},
      {enies, 2027, 1, 5, "Informe " + std::string(80, 'x') + " 2027-01-05.pdf"},
      {largo, 2027, 1, 5, "Informe " + largo.substr(0, 80) + " 2027-01-05.pdf"},
      {"x" + largo, 2027, 1, 5, "Informe x" + largo.substr(0, 78) + " 2027-01-05.pdf"},
  };
  for (const TCaso& c : casos) {
    EXPECT_EQ(NombreDelInformeParaCliente(c.cliente, c.anio, c.mes, c.dia), c.esperado)
        << c.cliente;
  }
}

// From the main window after a real run: the button asks for the names
// (the scenario's to start with), keeps them in the scenario, which becomes
// modified while its results stay shown, offers the file name from the
// client and today, and writes the report with the sun that gave the
// figures; cancelling the names writes nothing and asks for no file.
TEST(InformeParaCliente, DesdeLaVentanaPrincipal) {
  TVentanaConEstudio conEstudio;
  TfAlbor& ventana = conEstudio.ventana;
  DialogosGuionados& dialogos = conEstudio.dialogos;
  auto* boton = ventana.findChild<QPushButton*>("btInformeCliente");
  ASSERT_NE(boton, nullptr);
  EXPECT_FALSE(boton->isEnabled());
  ventana.escenario().Lugar = "Rivera";
  ventana.findChild<QPushButton*>("Button5")->click();
  ASSERT_TRUE(boton->isEnabled());
  ASSERT_FALSE(ventana.findChild<QWidget*>("gbResultados")->isHidden());

  AlAbrirseElModal([](QDialog& d) { d.reject(); });
  boton->click();
  EXPECT_TRUE(dialogos.mostrados.empty());
  EXPECT_TRUE(ventana.escenario().Cliente.empty());

  QString lugarMostrado;
  AlAbrirseElModal([&lugarMostrado](QDialog& d) {
    lugarMostrado = d.findChild<QLineEdit*>("eLugar")->text();
    d.findChild<QLineEdit*>("eCliente")->setText(QStringLiteral("  Ana Gómez "));
    d.accept();
  });
  dialogos.archivos.push_back(conEstudio.carpeta.filePath("ana"));
  boton->click();
  EXPECT_EQ(lugarMostrado, "Rivera");
  EXPECT_EQ(ventana.escenario().Cliente, "Ana Gómez");
  EXPECT_TRUE(ventana.Modificado());
  EXPECT_FALSE(ventana.findChild<QWidget*>("gbResultados")->isHidden());
  const QDate hoy = QDate::currentDate();
  ASSERT_EQ(dialogos.Textos(Mostrado::Archivo), std::vector<QString>{"Informe PDF (*.pdf)"});
  EXPECT_EQ(dialogos.mostrados.back().titulo,
            QString::fromStdString(
                NombreDelInformeParaCliente("Ana Gómez", hoy.year(), hoy.month(), hoy.day())));
  EXPECT_TRUE(dialogos.Textos(Mostrado::Error).empty());
  const QString pdf = conEstudio.carpeta.filePath("ana.pdf");
  ASSERT_TRUE(QFile::exists(pdf));
  QFile::remove(Carpeta() + "/informe-para-cliente-por-defecto.pdf");
  QFile::copy(pdf, Carpeta() + "/informe-para-cliente-por-defecto.pdf");
  const QString texto = TextoDelPdf(pdf);
  if (texto.isEmpty()) GTEST_SKIP() << "pdftotext is needed to read the report";
  EXPECT_TRUE(texto.contains(QString::fromUtf8("Ana Gómez Rivera"))) << texto.toStdString();
  // The default scenario's single panel, named in the singular.
  EXPECT_TRUE(texto.contains(QString::fromUtf8("48 Wp en total: 1 panel de 48 Wp")))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains(
      QString::fromUtf8("Radiación solar: modelo CEGH, con datos de Uruguay que trae Albor.")))
      << texto.toStdString();
  EXPECT_FALSE(TieneRuta(texto)) << texto.toStdString();
}

// The load curve's chart follows the dialog's values and every edit of a
// cell; a cell that is not a number draws as 0.
TEST(GraficoCurvaDeCarga, SigueLasEdiciones) {
  DialogosGuionados dialogos;
  TfCarga carga(dialogos);
  const Escenario e;
  carga.MostrarValores(e.CurvaDeCarga, e.FactoresEstacionales);
  auto* vista = carga.findChild<TGraficoCurvaDeCarga*>("grCurvaDeCarga");
  ASSERT_NE(vista, nullptr);
  auto* serie = qobject_cast<QLineSeries*>(vista->chart()->series().value(0));
  ASSERT_NE(serie, nullptr);
  ASSERT_EQ(serie->count(), 48);  // each hour from its start to its end
  for (int h = 0; h < 24; ++h) {
    EXPECT_EQ(serie->at(2 * h).y(), e.CurvaDeCarga[h]) << h;
    EXPECT_EQ(serie->at(2 * h + 1).x(), h + 1);
  }
  auto* grilla = carga.findChild<TStringGrid*>("sg_CDC");
  grilla->FijarCelda(3, 2, "250");  // the third PM hour: 14:00
  EXPECT_EQ(serie->at(2 * 14).y(), 250);
  grilla->FijarCelda(4, 2, "12,5");  // a decimal comma, as the dialog reads it
  EXPECT_EQ(serie->at(2 * 15).y(), 12.5);
  grilla->FijarCelda(1, 1, "abc");  // hour 0
  EXPECT_EQ(serie->at(0).y(), 0);
  carga.show();
  QApplication::processEvents();
  EXPECT_TRUE(carga.grab().save(Carpeta() + "/carga.png"));
}

}  // namespace
}  // namespace albor
