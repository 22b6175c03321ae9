// The five dialogs on their own: what they show, what they store, and how
// they close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/quimicas.h"
#include "dialogos_guionados.h"
#include "modal.h"
#include "numeric/errores.h"
#include "study/sistema.h"
#include "teclado.h"
#include "ui/ufBaterias.h"
#include "ui/ufCarga.h"
#include "ui/ufPaneles.h"
#include "ui/ufSimulacion.h"
#include "ui/ufSistema.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

template <class T>
T* Hijo(QWidget& w, const char* nombre) {
  T* hijo = w.findChild<T*>(QString::fromUtf8(nombre));
  if (!hijo) ADD_FAILURE() << "no control " << nombre;
  return hijo;
}

QString Texto(QWidget& w, const char* nombre) { return Hijo<QLineEdit>(w, nombre)->text(); }
void Escribir(QWidget& w, const char* nombre, const QString& texto) {
  Hijo<QLineEdit>(w, nombre)->setText(texto);
}

// Runs `leer` and returns the message of the ErrorAlbor it raises.
template <class F>
std::string ErrorDe(F leer) {
  try {
    leer();
  } catch (const ErrorAlbor& e) {
    return e.what();
  }
  return "(no error)";
}

// ---------------------------------------------------------------- files

// The real file dialog: its title and the extension a bare name gets follow
// what the file is for (a report saved as "informe" must not become
// "informe.esc").
TEST(DialogosQt, ElDialogoDeArchivoSegunSuUso) {
  struct Caso {
    TUsoDeArchivo uso;
    const char* titulo;
    const char* extension;
    QFileDialog::AcceptMode modo;
  };
  const Caso casos[] = {
      {TUsoDeArchivo::Leer, "Leer escenario", "", QFileDialog::AcceptOpen},
      {TUsoDeArchivo::Guardar, "Guardar escenario", "esc", QFileDialog::AcceptSave},
      {TUsoDeArchivo::GuardarInforme, "Guardar informe", "pdf", QFileDialog::AcceptSave},
      {TUsoDeArchivo::ExportarTabla, "Exportar tabla", "csv", QFileDialog::AcceptSave},
  };
  DialogosQt dialogos;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    bool visto = false;
    AlAbrirseElModal([&](QDialog& d) {
      auto* archivo = qobject_cast<QFileDialog*>(&d);
      ASSERT_NE(archivo, nullptr);
      visto = true;
      EXPECT_EQ(archivo->windowTitle(), c.titulo);
      EXPECT_EQ(archivo->defaultSuffix(), c.extension);
      EXPECT_EQ(archivo->acceptMode(), c.modo);
      archivo->reject();
    });
    EXPECT_FALSE(dialogos.ElegirArchivo(nullptr, c.uso, QStringLiteral("Algo (*.x)")).has_value());
    EXPECT_TRUE(visto);
  }
}

// ---------------------------------------------------------------- closing

// The three ways a dialog closes, alike for all five: its buttons close
// without a question; any other way asks "¿Aplicar los cambios?" when a
// field was changed, and nothing when none was.
class CierreDeDialogo : public testing::Test {
 protected:
  DialogosGuionados dialogos;
  Escenario escenario;
  TfSimulacion dialogo{dialogos};

  void SetUp() override {
    dialogo.MostrarValores(escenario);
    dialogo.show();
  }
};

TEST_F(CierreDeDialogo, AceptarYCancelarCierranSinPreguntar) {
  Hijo<QPushButton>(dialogo, "Button1")->click();
  EXPECT_EQ(dialogo.result(), QDialog::Accepted);
  EXPECT_TRUE(dialogo.cerradoConBoton);
  EXPECT_FALSE(dialogo.isVisible());

  dialogo.MostrarValores(escenario);
  dialogo.show();
  EXPECT_FALSE(dialogo.cerradoConBoton);  // every showing starts afresh
  Hijo<QPushButton>(dialogo, "Button2")->click();
  EXPECT_EQ(dialogo.result(), QDialog::Rejected);
  EXPECT_FALSE(dialogo.isVisible());
  EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_F(CierreDeDialogo, LaCajaDeCierrePreguntaSoloConCambios) {
  // Yes accepts, No cancels, Cancel keeps the dialog open.
  const std::pair<TRespuesta, int> casos[] = {{TRespuesta::Si, QDialog::Accepted},
                                              {TRespuesta::No, QDialog::Rejected}};
  for (const auto& [respuesta, resultado] : casos) {
    dialogo.MostrarValores(escenario);
    dialogo.show();
    Escribir(dialogo, "ePeriodosTotales", "20");
    dialogo.setResult(-1);
    dialogos.respuestas = {respuesta};
    dialogo.close();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), resultado);
  }
  dialogo.MostrarValores(escenario);
  dialogo.show();
  Escribir(dialogo, "ePeriodosTotales", "20");
  dialogos.respuestas = {TRespuesta::Cancelar};
  EXPECT_FALSE(dialogo.close());
  EXPECT_TRUE(dialogo.isVisible());

  ASSERT_EQ(dialogos.mostrados.size(), 3u);
  for (const auto& m : dialogos.mostrados) {
    EXPECT_EQ(m.titulo, "Confirmación");
    EXPECT_EQ(m.texto, "¿Aplicar los cambios?");
  }

  // Unchanged, or changed back, or only a setting beside the scenario's
  // fields: the first two close as cancelled without a word, the last asks.
  dialogos.mostrados.clear();
  Escribir(dialogo, "ePeriodosTotales", "100");
  EXPECT_TRUE(dialogo.close());
  EXPECT_EQ(dialogo.result(), QDialog::Rejected);
  dialogo.MostrarValores(escenario);
  dialogo.show();
  EXPECT_TRUE(dialogo.close());
  EXPECT_TRUE(dialogos.mostrados.empty());
  dialogo.MostrarValores(escenario);
  dialogo.show();
  auto* casilla = dialogo.findChild<QCheckBox*>("cbRegistroDePaneles");
  ASSERT_NE(casilla, nullptr);
  casilla->toggle();
  dialogos.respuestas = {TRespuesta::No};
  EXPECT_TRUE(dialogo.close());
  EXPECT_EQ(dialogos.mostrados.size(), 1u);
}

TEST(Ayuda, CadaDialogoAbreSuTema) {
  DialogosGuionados dialogos;
  std::vector<QString> temas;
  dialogos.Ayuda().Ayuda = [&temas](const QString& tema) { temas.push_back(tema); };
  TfCarga carga(dialogos);
  TfPaneles paneles(dialogos);
  TfBaterias baterias(dialogos);
  TfSimulacion simulacion(dialogos);
  TfSistema sistema(dialogos);
  for (QDialog* d :
       std::initializer_list<QDialog*>{&carga, &paneles, &baterias, &simulacion, &sistema}) {
    Hijo<QPushButton>(*d, "Button3")->click();
  }
  EXPECT_EQ(temas, (std::vector<QString>{"carga", "paneles", "baterias", "parametrosgenerales",
                                         "sistema"}));
}

// ---------------------------------------------------------------- load

TEST(TfCarga, ConLosValoresPorDefecto) {
  DialogosGuionados dialogos;
  TfCarga dialogo(dialogos);
  const Escenario e;
  dialogo.MostrarValores(e.CurvaDeCarga, e.FactoresEstacionales);
  EXPECT_EQ(dialogo.windowTitle(), "Carga del sistema");

  auto& cdc = *Hijo<TStringGrid>(dialogo, "sg_CDC");
  const QStringList am = {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                          "0.00", "0.00", "3.00", "3.00", "9.00", "13.00"};
  const QStringList pm = {"73.00", "13.00", "13.00", "0.00", "0.00", "10.00",
                          "19.00", "9.00",  "0.00",  "0.00", "0.00", "0.00"};
  EXPECT_EQ(cdc.Celda(0, 1), "AM");
  EXPECT_EQ(cdc.Celda(0, 2), "PM");
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(cdc.Celda(i, 0), QString::number(i));
    EXPECT_EQ(cdc.Celda(i, 1), am[i - 1]) << i;
    EXPECT_EQ(cdc.Celda(i, 2), pm[i - 1]) << i;
  }
  EXPECT_EQ(Texto(dialogo, "eEnergiaDiaria_CDC"), "165.00");

  auto& factores = *Hijo<TStringGrid>(dialogo, "sg_Estacionalidad");
  auto& energias = *Hijo<TStringGrid>(dialogo, "sg_EnergiaMediaDiaria");
  for (int m = 0; m <= 11; ++m) {
    const bool invierno = m <= 2 || m >= 9;  // the months of factor 1.2
    // Months 1 to 12, as everywhere the user reads them.
    EXPECT_EQ(factores.Celda(m, 0), QString::number(m + 1));
    EXPECT_EQ(factores.Celda(m, 1), invierno ? "1.20" : "1.00");
    EXPECT_EQ(energias.Celda(m, 0), QString::number(m + 1));
    EXPECT_EQ(energias.Celda(m, 1), invierno ? "198.00" : "165.00") << m;
  }
  EXPECT_FALSE(energias.item(1, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(Hijo<QPushButton>(dialogo, "btExcelExpImp")->text(), "Exportar a la planilla");
  EXPECT_EQ(Hijo<QLabel>(dialogo, "Label8")->text(), "Energía diaria [Wh]: ");
}

TEST(TfCarga, LosTotalesSiguenCadaEdicionYUnaCeldaMalaNoGuardaNada) {
  DialogosGuionados dialogos;
  TfCarga dialogo(dialogos);
  Escenario e;
  dialogo.MostrarValores(e.CurvaDeCarga, e.FactoresEstacionales);
  auto& cdc = *Hijo<TStringGrid>(dialogo, "sg_CDC");
  auto& factores = *Hijo<TStringGrid>(dialogo, "sg_Estacionalidad");
  auto& energias = *Hijo<TStringGrid>(dialogo, "sg_EnergiaMediaDiaria");
  cdc.FijarCelda(1, 2, "40");   // hour 12: 73 -> 40
  cdc.FijarCelda(5, 1, "7,5");  // hour 4, decimal comma
  EXPECT_EQ(Texto(dialogo, "eEnergiaDiaria_CDC"), "139.50");
  EXPECT_EQ(energias.Celda(0, 1), "167.40");  // × 1.2
  factores.FijarCelda(3, 1, "2");
  EXPECT_EQ(energias.Celda(3, 1), "279.00");
  // A cell that is no number blanks what depends on it, nothing else.
  factores.FijarCelda(4, 1, "?");
  EXPECT_EQ(energias.Celda(4, 1), "");
  EXPECT_EQ(energias.Celda(5, 1), "139.50");
  factores.FijarCelda(4, 1, "1");
  dialogo.LeerValores(e.CurvaDeCarga, e.FactoresEstacionales);
  EXPECT_EQ(e.CurvaDeCarga[12], 40.0);
  EXPECT_EQ(e.CurvaDeCarga[4], 7.5);
  EXPECT_EQ(e.CurvaDeCarga[13], 13.0);
  EXPECT_EQ(e.FactoresEstacionales[3], 2.0);

  cdc.FijarCelda(1, 2, "50");
  cdc.FijarCelda(3, 1, "x");
  EXPECT_EQ(Texto(dialogo, "eEnergiaDiaria_CDC"), "");
  EXPECT_EQ(ErrorDe([&] { dialogo.LeerValores(e.CurvaDeCarga, e.FactoresEstacionales); }),
            "Curva de carga, columna 3 AM: se esperaba un número y se encontró «x»");
  EXPECT_EQ(e.CurvaDeCarga[12], 40.0);  // nothing stored
}

// The whole curve typed from the keyboard, Tab after each hour: from the end
// of the AM row Tab goes to the first PM hour, not to the "PM" heading, so
// every hour keeps its value and the energies are those of the typed curve.
// The energies, wider than the usual column here, are shown whole.
TEST(TfCarga, TabRecorreLasHorasEnOrdenYLaEnergiaEsLaEscrita) {
  DialogosGuionados dialogos;
  TfCarga dialogo(dialogos);
  const Escenario e;
  dialogo.MostrarValores(e.CurvaDeCarga, e.FactoresEstacionales);
  dialogo.show();
  dialogo.activateWindow();
  QApplication::processEvents();
  auto& cdc = *Hijo<TStringGrid>(dialogo, "sg_CDC");
  cdc.setFocus();
  cdc.setCurrentCell(1, 1);  // hour 0
  ASSERT_EQ(QApplication::focusWidget(), &cdc);
  for (int h = 0; h < 24; ++h) {
    Teclear(QString::number(100 + h));
    Pulsar(Qt::Key_Tab, QStringLiteral("\t"));
  }
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(cdc.Celda(i, 1), QString::number(99 + i)) << "AM " << i;
    EXPECT_EQ(cdc.Celda(i, 2), QString::number(111 + i)) << "PM " << i;
  }
  EXPECT_EQ(cdc.Celda(0, 2), "PM");
  // 100 + 101 + … + 123 = 24 × 100 + 276 [Wh]; winter months × 1.2.
  EXPECT_EQ(Texto(dialogo, "eEnergiaDiaria_CDC"), "2676.00");
  auto& energias = *Hijo<TStringGrid>(dialogo, "sg_EnergiaMediaDiaria");
  EXPECT_EQ(energias.Celda(0, 1), "3211.20");
  for (int m = 0; m <= 11; ++m) {
    EXPECT_GE(energias.columnWidth(m),
              energias.fontMetrics().horizontalAdvance(energias.Celda(m, 1)))
        << m;
  }
  TTablaR<0, 24> curva;
  TTablaR<0, 12> factores;
  dialogo.LeerValores(curva, factores);
  for (int h = 0; h < 24; ++h) EXPECT_EQ(curva[h], 100 + h) << h;

  // Shift+Tab walks back across the rows alike.
  cdc.setCurrentCell(2, 1);  // hour 12
  Pulsar(Qt::Key_Backtab, {}, Qt::ShiftModifier);
  EXPECT_EQ(cdc.currentRow(), 1);
  EXPECT_EQ(cdc.currentColumn(), 12);
}

// ---------------------------------------------------------------- panels

TEST(TfPaneles, ConLosValoresPorDefecto) {
  DialogosGuionados dialogos;
  TfPaneles dialogo(dialogos);
  dialogo.MostrarValores(Escenario());
  EXPECT_EQ(dialogo.windowTitle(), "Paneles solares");
  EXPECT_EQ(Texto(dialogo, "eNPaneles"), "1");
  EXPECT_EQ(Texto(dialogo, "ePotenciaPicoPorPanel"), "48.0");
  EXPECT_EQ(Texto(dialogo, "eAngulo"), "50.0");
  EXPECT_FALSE(Hijo<QCheckBox>(dialogo, "cbUnAnguloPorMes")->isChecked());
  auto& angulos = *Hijo<TStringGrid>(dialogo, "sgAngulos");
  EXPECT_FALSE(angulos.isVisibleTo(&dialogo));
  EXPECT_TRUE(Hijo<QLineEdit>(dialogo, "eAngulo")->isVisibleTo(&dialogo));
  EXPECT_EQ(angulos.Celda(0, 1), "[º]");
  EXPECT_EQ(Hijo<QLabel>(dialogo, "Label3")->text(), "Cantidad de paneles:");
  EXPECT_EQ(Hijo<QLabel>(dialogo, "Label1")->text(), "Potencia pico por panel [W]:");
  EXPECT_EQ(Hijo<QLabel>(dialogo, "Label6")->text(), "Ángulo de colocación de los paneles [º]:");
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(angulos.Celda(i, 0), QString::number(i));
    EXPECT_EQ(angulos.Celda(i, 1), "50.00");
  }
}

TEST(TfPaneles, LaCasillaAlternaAnguloUnicoYGrilla) {
  DialogosGuionados dialogos;
  TfPaneles dialogo(dialogos);
  Escenario e;
  dialogo.MostrarValores(e);
  auto* casilla = Hijo<QCheckBox>(dialogo, "cbUnAnguloPorMes");
  casilla->click();
  EXPECT_TRUE(Hijo<TStringGrid>(dialogo, "sgAngulos")->isVisibleTo(&dialogo));
  EXPECT_FALSE(Hijo<QLineEdit>(dialogo, "eAngulo")->isVisibleTo(&dialogo));
  EXPECT_TRUE(Hijo<QLabel>(dialogo, "Label6")->isVisibleTo(&dialogo));
  // The caption points to the grid instead of hanging beside a blank.
  EXPECT_TRUE(Hijo<QLabel>(dialogo, "lblAnguloMensual")->isVisibleTo(&dialogo));
  e.Angulo = 1;  // shows that the single tilt is read back although hidden
  dialogo.LeerValores(e);
  EXPECT_EQ(e.UnAnguloPorMes, 1);
  EXPECT_EQ(e.Angulo, 50.0);
  casilla->click();
  EXPECT_FALSE(Hijo<TStringGrid>(dialogo, "sgAngulos")->isVisibleTo(&dialogo));
  EXPECT_TRUE(Hijo<QLineEdit>(dialogo, "eAngulo")->isVisibleTo(&dialogo));
  EXPECT_FALSE(Hijo<QLabel>(dialogo, "lblAnguloMensual")->isVisibleTo(&dialogo));
}

TEST(TfPaneles, UnAnguloPorMesSeMuestraPorSuSigno) {
  // Any positive value ticks the box; a negative one (from a hand-edited
  // file) does not, and accepting stores 1 or 0.
  const std::pair<int32_t, int32_t> casos[] = {{5, 1}, {1, 1}, {0, 0}, {-3, 0}};
  for (const auto& [guardado, leido] : casos) {
    DialogosGuionados dialogos;
    TfPaneles dialogo(dialogos);
    Escenario e;
    e.UnAnguloPorMes = guardado;
    dialogo.MostrarValores(e);
    EXPECT_EQ(Hijo<QCheckBox>(dialogo, "cbUnAnguloPorMes")->isChecked(), guardado > 0);
    dialogo.LeerValores(e);
    EXPECT_EQ(e.UnAnguloPorMes, leido) << guardado;
  }
}

TEST(TfPaneles, UnaCeldaOcultaMalaNoGuardaNada) {
  DialogosGuionados dialogos;
  TfPaneles dialogo(dialogos);
  Escenario e;
  e.UnAnguloPorMes = 1;
  dialogo.MostrarValores(Escenario());  // box not ticked: the grid is hidden
  Escribir(dialogo, "eNPaneles", "4");
  Escribir(dialogo, "ePotenciaPicoPorPanel", "120");
  Escribir(dialogo, "eAngulo", "35");
  Hijo<TStringGrid>(dialogo, "sgAngulos")->FijarCelda(3, 1, "abc");
  EXPECT_EQ(ErrorDe([&] { dialogo.LeerValores(e); }),
            "Ángulo del mes 3: se esperaba un número y se encontró «abc»");
  EXPECT_EQ(e.NPaneles, 1);
  EXPECT_EQ(e.PotenciaPicoPorPanel, 48.0);
  EXPECT_EQ(e.UnAnguloPorMes, 1);
}

TEST(TfPaneles, NPanelesEsEntero) {
  DialogosGuionados dialogos;
  TfPaneles dialogo(dialogos);
  Escenario e;
  dialogo.MostrarValores(e);
  Escribir(dialogo, "eNPaneles", "2.5");
  EXPECT_EQ(ErrorDe([&] { dialogo.LeerValores(e); }),
            "Cantidad de paneles: se esperaba un número entero y se encontró «2.5»");
}

// ---------------------------------------------------------------- battery

class TfBateriasPrueba : public testing::Test {
 protected:
  DialogosGuionados dialogos;
  TfBaterias dialogo{dialogos};
  Escenario e;

  void SetUp() override { dialogo.MostrarValores(e); }

  void Puntos(const char* p1, const char* c1, const char* p2, const char* c2) {
    Escribir(dialogo, "eVidaUtil_profundidad1", p1);
    Escribir(dialogo, "eVidaUtil_ciclos1", c1);
    Escribir(dialogo, "eVidaUtil_Profundidad2", p2);
    Escribir(dialogo, "eVidaUtil_Ciclos2", c2);
  }
};

TEST_F(TfBateriasPrueba, ConLosValoresPorDefecto) {
  EXPECT_EQ(dialogo.windowTitle(), "Descripción del banco de baterías.");
  const std::pair<const char*, const char*> casos[] = {
      {"eCapacidad", "150.0"},
      {"eCoeficienteTermico", "0.00100"},
      {"eTemperaturaNominal", "25.0"},
      {"eImaxDescarga", "30.0"},
      {"eImaxRecarga", "20.0"},
      {"eTension", "12.0"},
      {"eProfundidadPermitida", "0.300"},
      {"eRendimientoCarga", "0.920"},
      {"eVidaUtil_profundidad1", "0.300"},
      {"eVidaUtil_ciclos1", "1200"},
      {"eVidaUtil_Profundidad2", "0.500"},
      {"eVidaUtil_Ciclos2", "200"},
  };
  for (const auto& [nombre, texto] : casos) EXPECT_EQ(Texto(dialogo, nombre), texto) << nombre;
  EXPECT_EQ(Hijo<QPushButton>(dialogo, "Button2")->text(), "Salir");
  EXPECT_EQ(dialogo.findChild<QGroupBox*>()->title(), "Curva de vida útil ");
  QStringList etiquetas;
  for (const QLabel* l : dialogo.findChildren<QLabel*>()) etiquetas << l->text();
  EXPECT_TRUE(etiquetas.contains("Corriente  máxima de recarga [A]:"));
  EXPECT_TRUE(etiquetas.contains("Profundidad de descarga  permitida [p.u.]:"));
  EXPECT_TRUE(etiquetas.contains("Capacidad del banco (20h) [Ah]:"));
  // A factor on the capacity per degree.
  EXPECT_TRUE(
      etiquetas.contains("Coeficiente de variación de la capacidad con la temperatura [1/ºC]:"))
      << etiquetas.join(" | ").toStdString();
}

TEST_F(TfBateriasPrueba, LosPuntosSeOrdenanPorProfundidad) {
  Puntos("0.5", "200", "0.3", "1200");
  dialogo.LeerValores(e);
  EXPECT_EQ(e.VidaUtil_Profundidad1, 0.3);
  EXPECT_EQ(e.VidaUtil_Ciclos1, 1200.0);
  EXPECT_EQ(e.VidaUtil_Profundidad2, 0.5);
  EXPECT_EQ(e.VidaUtil_Ciclos2, 200.0);
  EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_F(TfBateriasPrueba, AvisaCuandoLaDescargaMasHondaNoDaMenosCiclos) {
  // (depth 1, cycles 1, depth 2, cycles 2, warned?)
  struct Caso {
    const char *p1, *c1, *p2, *c2;
    bool aviso;
  };
  const Caso casos[] = {
      {"0.3", "200", "0.5", "1200", true},  // stored unchanged, warned
      {"0.4", "500", "0.4", "500", true},   // equal depth, equal cycles
      {"0.4", "500", "0.4", "300", false},  // equal depth, fewer cycles second
      {"0.5", "1200", "0.3", "200", true},  // swapped, then more cycles deeper
  };
  for (const Caso& c : casos) {
    dialogos.mostrados.clear();
    Puntos(c.p1, c.c1, c.p2, c.c2);
    dialogo.LeerValores(e);
    ASSERT_EQ(dialogos.mostrados.size(), c.aviso ? 1u : 0u) << c.p1 << " " << c.c1;
    if (c.aviso) {
      EXPECT_EQ(dialogos.mostrados[0].tipo, Mostrado::Aviso);
      EXPECT_EQ(dialogos.mostrados[0].texto,
                "Revise los datos. A mayor profunidad de descarga la batería debiera durar "
                "menos ciclos.");
    }
  }
  // The warning does not reject: the last points stay stored, sorted.
  EXPECT_EQ(e.VidaUtil_Profundidad1, 0.3);
  EXPECT_EQ(e.VidaUtil_Ciclos1, 200.0);
}

TEST_F(TfBateriasPrueba, UnaEntradaMalaNoGuardaNada) {
  Escribir(dialogo, "eCapacidad", "200");
  Escribir(dialogo, "eTension", "24 V");
  Puntos("0.5", "200", "0.3", "1200");
  EXPECT_EQ(ErrorDe([&] { dialogo.LeerValores(e); }),
            "Tensión nominal [V]: se esperaba un número y se encontró «24 V»");
  EXPECT_EQ(e.Capacidad, 150.0);
  EXPECT_EQ(e.Tension, 12.0);
  EXPECT_EQ(e.VidaUtil_Profundidad1, 0.3);
  EXPECT_TRUE(dialogos.mostrados.empty());
}

// A chemistry chosen fills exactly the values it sets (the engine's
// AplicarQuimica) and keeps capacity, voltage and currents; editing a
// filled value keeps the choice; "Personalizada" fills nothing. The
// charging voltage travels with a choice made here, not with reopening.
TEST_F(TfBateriasPrueba, LaQuimicaElegidaLlenaSusValoresEditables) {
  auto* quimica = Hijo<QComboBox>(dialogo, "cbQuimica");
  ASSERT_EQ(quimica->count(), 5);
  EXPECT_EQ(quimica->itemText(0), "Personalizada");
  EXPECT_EQ(quimica->currentIndex(), 0);  // the default scenario names none
  Escribir(dialogo, "eCapacidad", "400");
  Escribir(dialogo, "eTension", "24");
  // LiFePO4, by the user's hand (activated), as the list shows it.
  const int litio = quimica->findData(4);
  ASSERT_GT(litio, 0);
  quimica->setCurrentIndex(litio);
  emit quimica->activated(litio);
  EXPECT_EQ(Texto(dialogo, "eRendimientoCarga"), "0.970");
  EXPECT_EQ(Texto(dialogo, "eProfundidadPermitida"), "0.900");
  EXPECT_EQ(Texto(dialogo, "eVidaUtil_ciclos1"), "7000");
  EXPECT_EQ(Texto(dialogo, "eVidaUtil_Ciclos2"), "4000");
  EXPECT_EQ(Texto(dialogo, "eVidaCalendario"), "15.0");
  Escribir(dialogo, "eVidaUtil_ciclos1", "6000");  // the datasheet says otherwise
  EXPECT_EQ(quimica->currentIndex(), litio);
  dialogo.LeerValores(e);
  Escenario esperado;
  AplicarQuimica(esperado, *BuscarQuimica(4));
  esperado.Capacidad = 400;
  esperado.Tension = 24;
  esperado.VidaUtil_Ciclos1 = 6000;
  EXPECT_EQ(e, esperado);

  // Reopened, the choice shows; the charging voltage set elsewhere since
  // stays when nothing is chosen again.
  e.TensionDeCargaRelativa = 1.15;
  dialogo.MostrarValores(e);
  EXPECT_EQ(quimica->currentIndex(), litio);
  dialogo.LeerValores(e);
  EXPECT_EQ(e.TensionDeCargaRelativa, 1.15);

  // "Personalizada" leaves every value as typed and records no chemistry.
  quimica->setCurrentIndex(0);
  emit quimica->activated(0);
  EXPECT_EQ(Texto(dialogo, "eVidaUtil_ciclos1"), "6000");
  dialogo.LeerValores(e);
  EXPECT_EQ(e.QuimicaBateria, 0);
  EXPECT_EQ(e.VidaUtil_Ciclos1, 6000.0);
}

// The bank's energy and autonomy follow each edit, over the mean daily load
// of the scenario the dialog checks against: 150 Ah × 12 V = 1.80 kWh,
// × 0.3 = 0.54 kWh; the default load is 165 Wh × mean seasonal factor 1.1
// = 181.5 Wh/día, so 540 / 181.5 = 2.98 días.
TEST_F(TfBateriasPrueba, EnergiaYAutonomiaSiguenLasEdiciones) {
  dialogo.FijarEscenario(e);
  dialogo.MostrarValores(e);
  auto* energia = Hijo<QLabel>(dialogo, "lblEnergiaBanco");
  auto* autonomia = Hijo<QLabel>(dialogo, "lblAutonomia");
  EXPECT_EQ(energia->text(), "= 1.80 kWh; utilizables 0.54 kWh");
  EXPECT_EQ(autonomia->text(),
            "Autonomía: 3.0 días de energía utilizable con el consumo medio de la carga (181.5 "
            "Wh/día)");
  Escribir(dialogo, "eTension", "48");  // 7.20 kWh, 2.16 usable: 11.9 días
  EXPECT_EQ(energia->text(), "= 7.20 kWh; utilizables 2.16 kWh");
  EXPECT_TRUE(autonomia->text().startsWith("Autonomía: 11.9 días"))
      << autonomia->text().toStdString();
  Escribir(dialogo, "eProfundidadPermitida", "x");
  EXPECT_EQ(energia->text(), "= — kWh");
  EXPECT_EQ(autonomia->text(), "Autonomía: —");
  // No load at all: no days to count.
  Escenario sinCarga = e;
  for (int h = 0; h <= 23; ++h) sinCarga.CurvaDeCarga[h] = 0;
  dialogo.FijarEscenario(sinCarga);
  dialogo.MostrarValores(e);
  EXPECT_EQ(autonomia->text(), "Autonomía: sin carga");
}

// ---------------------------------------------------------------- system

// Each controller enables only its own values, and the factor it puts on
// the array's energy follows the edits over the bank of the checked
// scenario: 12 V × 1.2 = 14.4 V of charge; PWM on 18 V panels gives
// 14.4 / 18 = 0.800, on 12 V panels the cap of 1.
TEST(TfSistema, CadaReguladorHabilitaLoSuyoYMuestraSuFactor) {
  DialogosGuionados dialogos;
  TfSistema dialogo(dialogos);
  Escenario e;
  dialogo.FijarEscenario(e);
  dialogo.MostrarValores(e);
  EXPECT_EQ(dialogo.windowTitle(), "Regulador, inversor y pérdidas");
  auto* regulador = Hijo<QComboBox>(dialogo, "cbRegulador");
  auto* factor = Hijo<QLabel>(dialogo, "lblFactorRegulador");
  struct Caso {
    int tipo;
    const char* vmp;
    bool mppt, pwm;
    const char* factor;
  };
  const Caso casos[] = {
      {0, "0", false, false, "1.000"}, {1, "0", true, false, "0.970"},
      {2, "18", false, true, "0.800"}, {2, "12", false, true, "1.000"},
      {2, "0", false, true, "—"},  // the check on "Aceptar" will ask for it
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    regulador->setCurrentIndex(regulador->findData(c.tipo));
    Escribir(dialogo, "eTensionMaximaPotencia", c.vmp);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "eRendimientoMPPT")->isEnabled(), c.mppt);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "eTensionMaximaPotencia")->isEnabled(), c.pwm);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "eTensionDeCargaRelativa")->isEnabled(), c.pwm);
    EXPECT_EQ(factor->text(),
              QStringLiteral("Factor sobre la energía de los paneles: %1 (banco de 12.0 V, carga "
                             "a 14.40 V)")
                  .arg(QString::fromUtf8(c.factor)));
  }
  // The inverter's values wait for a rated power.
  EXPECT_FALSE(Hijo<QLineEdit>(dialogo, "eConsumoVacioInversor")->isEnabled());
  EXPECT_FALSE(Hijo<QCheckBox>(dialogo, "cbInversorSiempreEncendido")->isEnabled());
  Escribir(dialogo, "ePotenciaInversor", "800");
  EXPECT_TRUE(Hijo<QLineEdit>(dialogo, "eConsumoVacioInversor")->isEnabled());
  EXPECT_TRUE(Hijo<QCheckBox>(dialogo, "cbInversorSiempreEncendido")->isEnabled());
}

// Closing by the window's box asks about a change of the controller's kind
// alone, as about any field, and nothing when it is back as shown.
TEST(TfSistema, CambiarSoloElReguladorPreguntaAlCerrar) {
  DialogosGuionados dialogos;
  TfSistema dialogo(dialogos);
  Escenario e;
  dialogo.MostrarValores(e);
  dialogo.show();
  auto* regulador = Hijo<QComboBox>(dialogo, "cbRegulador");
  regulador->setCurrentIndex(regulador->findData(1));
  dialogos.respuestas = {TRespuesta::Si};
  EXPECT_TRUE(dialogo.close());
  EXPECT_EQ(dialogo.result(), QDialog::Accepted);
  ASSERT_EQ(dialogos.mostrados.size(), 1u);
  EXPECT_EQ(dialogos.mostrados[0].texto, "¿Aplicar los cambios?");
  dialogo.LeerValores(e);
  EXPECT_EQ(e.Regulador, 1);

  dialogos.mostrados.clear();
  dialogo.MostrarValores(e);
  dialogo.show();
  regulador->setCurrentIndex(regulador->findData(2));
  regulador->setCurrentIndex(regulador->findData(1));
  EXPECT_TRUE(dialogo.close());
  EXPECT_EQ(dialogo.result(), QDialog::Rejected);
  EXPECT_TRUE(dialogos.mostrados.empty());
}

// Every field shown is stored, disabled ones too; a bad entry stores none.
TEST(TfSistema, GuardaTodosLosCamposOCuandoUnoEsMaloNinguno) {
  DialogosGuionados dialogos;
  TfSistema dialogo(dialogos);
  Escenario e;
  dialogo.MostrarValores(e);
  const std::pair<const char*, const char*> mostrados[] = {
      {"eRendimientoMPPT", "0.970"},        {"eTensionMaximaPotencia", "0.00"},
      {"eTensionDeCargaRelativa", "1.200"}, {"eFraccionCA", "0.000"},
      {"ePotenciaInversor", "0.0"},         {"eConsumoVacioInversor", "0.0"},
      {"eRendimientoInversor50", "0.930"},  {"eRendimientoInversor100", "0.920"},
      {"ePerdidasSistema", "0.00"},
  };
  for (const auto& [nombre, texto] : mostrados) EXPECT_EQ(Texto(dialogo, nombre), texto) << nombre;
  EXPECT_TRUE(Hijo<QCheckBox>(dialogo, "cbInversorSiempreEncendido")->isChecked());

  auto* regulador = Hijo<QComboBox>(dialogo, "cbRegulador");
  regulador->setCurrentIndex(regulador->findData(2));
  Escribir(dialogo, "eTensionMaximaPotencia", "17.5");
  Escribir(dialogo, "eTensionDeCargaRelativa", "1.15");
  Escribir(dialogo, "eRendimientoMPPT", "0.95");  // disabled, kept
  Escribir(dialogo, "eFraccionCA", "0.6");
  Escribir(dialogo, "ePotenciaInversor", "800");
  Escribir(dialogo, "eConsumoVacioInversor", "9");
  Escribir(dialogo, "eRendimientoInversor50", "0.94");
  Escribir(dialogo, "eRendimientoInversor100", "0.91");
  Hijo<QCheckBox>(dialogo, "cbInversorSiempreEncendido")->setChecked(false);
  Escribir(dialogo, "ePerdidasSistema", "7,5");
  Escenario esperado = e;
  esperado.Regulador = 2;
  esperado.TensionMaximaPotencia = 17.5;
  esperado.TensionDeCargaRelativa = 1.15;
  esperado.RendimientoMPPT = 0.95;
  esperado.FraccionCA = 0.6;
  esperado.PotenciaInversor = 800;
  esperado.ConsumoVacioInversor = 9;
  esperado.RendimientoInversor50 = 0.94;
  esperado.RendimientoInversor100 = 0.91;
  esperado.InversorSiempreEncendido = false;
  esperado.PerdidasSistema = 7.5;

  Escribir(dialogo, "eConsumoVacioInversor", "9 W");
  Escenario intacto = e;
  EXPECT_EQ(ErrorDe([&] { dialogo.LeerValores(intacto); }),
            "Consumo en vacío del inversor [W]: se esperaba un número y se encontró «9 W»");
  EXPECT_EQ(intacto, e);
  Escribir(dialogo, "eConsumoVacioInversor", "9");
  dialogo.LeerValores(e);
  EXPECT_EQ(e, esperado);
}

// ---------------------------------------------------------------- simulation

TEST(TfSimulacion, ConLosValoresPorDefectoYEnteros) {
  DialogosGuionados dialogos;
  TfSimulacion dialogo(dialogos);
  Escenario e;
  dialogo.MostrarValores(e);
  EXPECT_EQ(dialogo.windowTitle(), "Parámetros generales de la simulación");
  EXPECT_EQ(Texto(dialogo, "ePeriodosTotales"), "100");
  EXPECT_EQ(Texto(dialogo, "eDiasDeDeficitPermitidos"), "10");
  auto* cegh = Hijo<QCheckBox>(dialogo, "CBModeloCEGH");
  EXPECT_TRUE(cegh->isChecked());
  EXPECT_EQ(cegh->text(), "Usar Modelo CEGH  Solar?");

  Escribir(dialogo, "ePeriodosTotales", "100.0");
  EXPECT_EQ(ErrorDe([&] { dialogo.LeerValores(e); }),
            "Cantidad de años a simular: se esperaba un número entero y se encontró «100.0»");

  Escribir(dialogo, "ePeriodosTotales", "-5");
  Escribir(dialogo, "eDiasDeDeficitPermitidos", "x");
  EXPECT_EQ(ErrorDe([&] { dialogo.LeerValores(e); }),
            "Días de déficit permitidos: se esperaba un número entero y se encontró «x»");
  EXPECT_EQ(e.AniosASimular(), 100);  // nothing stored
  EXPECT_EQ(e.DiasDeDeficitPermitidos, 10);
  // Out of range is the engine's check, made when "Aceptar" is pressed.
  dialogo.show();
  Hijo<QPushButton>(dialogo, "Button1")->click();
  EXPECT_TRUE(dialogo.isVisible());
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso).size(), 1u);
  Escribir(dialogo, "ePeriodosTotales", "20");

  Escribir(dialogo, "eDiasDeDeficitPermitidos", "0");
  cegh->setChecked(false);
  dialogo.LeerValores(e);
  EXPECT_EQ(e.DiasDeDeficitPermitidos, 0);
  EXPECT_FALSE(e.UsarModeloCEGH);
}

}  // namespace
}  // namespace albor
