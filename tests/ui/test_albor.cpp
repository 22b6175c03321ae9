// The main window: its summaries and status, the scenario file commands with
// their questions, the dialog pattern and the run seen from the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include "dialogos_guionados.h"
#include "modal.h"
#include "scenario/archivoescenario.h"
#include "ui/ayuda_enlace.h"
#include "ui/uAlbor.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

class VentanaPrincipal : public testing::Test {
 protected:
  DialogosGuionados dialogos;
  std::unique_ptr<TfAlbor> ventana;
  QTemporaryDir carpeta;
  QString directorioInicial = QDir::currentPath();

  void SetUp() override {
    ASSERT_TRUE(carpeta.isValid());
    ventana = std::make_unique<TfAlbor>(dialogos, Ejecutor());
    ventana->show();
  }

  void TearDown() override {
    EXPECT_TRUE(dialogos.respuestas.empty()) << "answers left unused";
    EXPECT_TRUE(dialogos.archivos.empty()) << "paths left unused";
    ventana.reset();
    QDir::setCurrent(directorioInicial);
  }

  virtual EjecutorDeEstudio* Ejecutor() { return nullptr; }

  template <class T = QWidget>
  T* Hijo(const char* nombre) {
    T* hijo = ventana->findChild<T*>(QString::fromUtf8(nombre));
    if (!hijo) ADD_FAILURE() << "no control " << nombre;
    return hijo;
  }
  QString Etiqueta(const char* nombre) { return Hijo<QLabel>(nombre)->text(); }
  QString Estado() { return Hijo<QStatusBar>("barraDeEstado")->currentMessage(); }
  void Menu(const char* nombre) { Hijo<QAction>(nombre)->trigger(); }
  bool ResultadosVisibles() { return Hijo<QGroupBox>("gbResultados")->isVisibleTo(ventana.get()); }
  QString Ruta(const char* nombre) { return carpeta.filePath(QString::fromUtf8(nombre)); }

  // Accepts the simulation dialog unchanged: the scenario counts as modified.
  void Modificar() {
    ConDialogo("Button6", [](QDialog& d) { d.findChild<QPushButton*>("Button1")->click(); });
    ASSERT_TRUE(ventana->Modificado());
  }

  // Opens a dialog through its button and runs `accion` on it while modal.
  void ConDialogo(const char* boton, std::function<void(QDialog&)> accion) {
    AlAbrirseElModal(std::move(accion));
    Hijo<QPushButton>(boton)->click();
  }
};

TEST_F(VentanaPrincipal, AlArrancar) {
  EXPECT_EQ(ventana->windowTitle(), "Albor v1.0");
  EXPECT_EQ(Estado(), " ");
  EXPECT_EQ(Etiqueta("lblUbicacionGeografica"), "Latitud [º]: 31.7, Longitud [º]: 56.0");
  EXPECT_EQ(Etiqueta("lblCarga"), "Consumo medio diario [Wh/día]: 181.50");
  EXPECT_EQ(Etiqueta("lblPaneles"), "Paneles: 1 x 48.0Wpico, angulo [º]: 50.0");
  EXPECT_EQ(Etiqueta("lblBaterias"), "Cap.[Ah]: 150.0 [V]: 12.0 PPCB[p.u.]: 0.300");
  EXPECT_EQ(Etiqueta("lblSimulacion"),
            "Años a simular: 100, Días Permitidos de Déficit: 10,\nUsar Modelo CEGH Solar: True");
  EXPECT_FALSE(ventana->Modificado());
  EXPECT_FALSE(ResultadosVisibles());
  EXPECT_EQ(Hijo<QGroupBox>("gbResultados")->title(), "Resultados");
  EXPECT_EQ(Hijo<QPlainTextEdit>("Memo1")->toPlainText(),
            "(!! Atención, los años de vida esperados son calculados teniendo \n"
            "en cuenta solamente el efecto del ciclado. Otros fenómenos \n"
            "adversos como cortocircuitos, exposición a la intemperie etc. no \n"
            "estan considerados )");
  QStringList menus;
  for (const QAction* a : ventana->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&Archivo", "A&yuda"}));
  // Closing asks nothing.
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_F(VentanaPrincipal, NuevoSinCambiosNoPreguntaYQuedaModificado) {
  Menu("Nuevo1");
  EXPECT_TRUE(dialogos.mostrados.empty());
  EXPECT_EQ(Estado(), " (Modificado) ");
  EXPECT_TRUE(ventana->Modificado());
  // Now closing asks; Cancel keeps the window open and modified.
  dialogos.respuestas = {TRespuesta::Cancelar};
  EXPECT_FALSE(ventana->close());
  ASSERT_EQ(dialogos.mostrados.size(), 1u);
  EXPECT_EQ(dialogos.mostrados[0].titulo, "Confirmación");
  EXPECT_EQ(dialogos.mostrados[0].texto,
            "Hay cambios sin guardar. ¿Desea guardar los cambios antes de salir?");
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_TRUE(ventana->Modificado());
}

TEST_F(VentanaPrincipal, NuevoConCambiosPregunta) {
  Menu("Nuevo1");
  ventana->escenario().NPaneles = 7;

  // Cancel: nothing happens.
  dialogos.respuestas = {TRespuesta::Cancelar};
  Menu("Nuevo1");
  ASSERT_EQ(dialogos.mostrados.size(), 1u);
  EXPECT_EQ(dialogos.mostrados[0].titulo, "Desea guardar el archivo actual?");
  EXPECT_EQ(dialogos.mostrados[0].texto, "Atención!");
  EXPECT_EQ(ventana->escenario().NPaneles, 7);

  // Yes without a file opens the file dialog; cancelling it leaves the
  // scenario untouched.
  dialogos.respuestas = {TRespuesta::Si};
  dialogos.archivos = {std::nullopt};
  Menu("Nuevo1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Archivo), std::vector<QString>{"Escenarios Albor (*.esc)"});
  EXPECT_EQ(ventana->escenario().NPaneles, 7);
  EXPECT_TRUE(ventana->Modificado());

  // No: the defaults.
  dialogos.respuestas = {TRespuesta::No};
  Menu("Nuevo1");
  EXPECT_EQ(ventana->escenario().NPaneles, 1);
  EXPECT_EQ(Estado(), " (Modificado) ");

  // Yes with a file chosen: saved there, then the defaults.
  ventana->escenario().NPaneles = 9;
  dialogos.respuestas = {TRespuesta::Si};
  dialogos.archivos = {Ruta("nuevo.esc")};
  Menu("Nuevo1");
  EXPECT_EQ(ventana->escenario().NPaneles, 1);
  EXPECT_TRUE(ventana->NombreArchivo().isEmpty());
  Escenario leido;
  TransferirEscenario(leido, Ruta("nuevo.esc").toStdString(), TModoArchivo::Lectura);
  EXPECT_EQ(leido.NPaneles, 9);
}

TEST_F(VentanaPrincipal, GuardarYLeer) {
  ventana->escenario().Capacidad = 400;
  dialogos.archivos = {Ruta("a.esc")};
  Menu("Guardar1");
  const QString ruta = QFileInfo(Ruta("a.esc")).absoluteFilePath();
  EXPECT_EQ(ventana->NombreArchivo(), ruta);
  EXPECT_EQ(Estado(), ruta + " ");
  EXPECT_FALSE(ventana->Modificado());
  EXPECT_EQ(QDir::currentPath(), QFileInfo(ruta).absolutePath());
  QFile escrito(ruta);
  ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
  EXPECT_EQ(escrito.readAll().count('\n'), 69);

  // Another file with other values: read, summaries refreshed, saved state.
  Escenario otro;
  otro.Latitud = 33.25;
  otro.NPaneles = 3;
  otro.UnAnguloPorMes = 1;
  for (int i = 1; i <= 12; ++i) otro.AngulosMensuales[i] = 10.0 * i;
  TransferirEscenario(otro, Ruta("b.esc").toStdString(), TModoArchivo::Escritura);
  Menu("Nuevo1");
  dialogos.archivos = {Ruta("b.esc")};
  Menu("Leer1");
  EXPECT_TRUE(dialogos.Textos(Mostrado::Pregunta).empty());
  EXPECT_FALSE(ventana->Modificado());
  EXPECT_EQ(Etiqueta("lblUbicacionGeografica"), "Latitud [º]: 33.3, Longitud [º]: 56.0");
  EXPECT_EQ(Etiqueta("lblPaneles"), "Paneles: 3 x 48.0Wpico, angulo [º] Mín: 10.0 Máximo: 120.0");
  EXPECT_EQ(ventana->escenario(), otro);
  EXPECT_EQ(Estado(), QFileInfo(Ruta("b.esc")).absoluteFilePath() + " ");
}

TEST_F(VentanaPrincipal, UnArchivoMaloSeInformaYNoRefresca) {
  // Line 40 holds "0,001": the scenario keeps every value it had.
  QFile archivo(Ruta("malo.esc"));
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write("30\r\n");
  for (int linea = 2; linea <= 38; ++linea) archivo.write("1\r\n");
  archivo.write("99\r\n0,001\r\n");
  archivo.close();
  dialogos.archivos = {Ruta("malo.esc")};
  Menu("Leer1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Error),
            std::vector<QString>{Ruta("malo.esc") + QString::fromUtf8(
                                                        ", línea 40 (CoeficienteTermico): se "
                                                        "esperaba un número y se encontró «0,001»")});
  EXPECT_EQ(ventana->escenario(), Escenario());
  EXPECT_EQ(Etiqueta("lblUbicacionGeografica"), "Latitud [º]: 31.7, Longitud [º]: 56.0");
  EXPECT_FALSE(ventana->Modificado());
  EXPECT_EQ(ventana->NombreArchivo(), QFileInfo(Ruta("malo.esc")).absoluteFilePath());

  dialogos.archivos = {Ruta("no-existe/x.esc")};
  Menu("Leer1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Error).back(),
            QString::fromUtf8("No se puede abrir el archivo de escenario «") +
                QFileInfo(Ruta("no-existe/x.esc")).absoluteFilePath() +
                QString::fromUtf8("»: no existe"));
}

TEST_F(VentanaPrincipal, CerrarConArchivoModificado) {
  dialogos.archivos = {Ruta("c.esc")};
  Menu("Guardar1");
  ventana->escenario().Tension = 48;
  Modificar();

  // Cancel keeps the window open and the scenario modified.
  dialogos.respuestas = {TRespuesta::Cancelar};
  EXPECT_FALSE(ventana->close());
  EXPECT_TRUE(ventana->Modificado());

  // No closes without writing.
  dialogos.respuestas = {TRespuesta::No};
  EXPECT_TRUE(ventana->close());
  Escenario leido;
  TransferirEscenario(leido, Ruta("c.esc").toStdString(), TModoArchivo::Lectura);
  EXPECT_EQ(leido.Tension, 12.0);
}

TEST_F(VentanaPrincipal, CerrarConSiEscribeElArchivoSinDialogo) {
  dialogos.archivos = {Ruta("d.esc")};
  Menu("Guardar1");
  ventana->escenario().Tension = 24;
  Modificar();
  dialogos.respuestas = {TRespuesta::Si};
  EXPECT_TRUE(ventana->close());
  EXPECT_EQ(dialogos.Textos(Mostrado::Archivo).size(), 1u);  // only the first save's
  Escenario leido;
  TransferirEscenario(leido, Ruta("d.esc").toStdString(), TModoArchivo::Lectura);
  EXPECT_EQ(leido.Tension, 24.0);
}

TEST_F(VentanaPrincipal, CerrarConSiSinArchivoYDialogoCancelado) {
  Menu("Nuevo1");
  dialogos.respuestas = {TRespuesta::Si};
  dialogos.archivos = {std::nullopt};
  EXPECT_FALSE(ventana->close());
  EXPECT_TRUE(ventana->isVisible());
}

TEST_F(VentanaPrincipal, UnaGrabacionFallidaNoCuentaComoHecha) {
  Menu("Nuevo1");
  dialogos.archivos = {Ruta("no-existe/f.esc")};
  Menu("Guardar1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Error),
            std::vector<QString>{QString::fromUtf8("No se puede crear el archivo de escenario «") +
                                 QFileInfo(Ruta("no-existe/f.esc")).absoluteFilePath() +
                                 QString::fromUtf8("»: no existe")});
  EXPECT_EQ(ventana->NombreArchivo(), QFileInfo(Ruta("no-existe/f.esc")).absoluteFilePath());
  EXPECT_TRUE(ventana->Modificado());
  EXPECT_EQ(QDir::currentPath(), directorioInicial);

  // Closing with Yes tries the same file again; it fails, so the window stays.
  dialogos.respuestas = {TRespuesta::Si};
  EXPECT_FALSE(ventana->close());
  EXPECT_EQ(dialogos.Textos(Mostrado::Error).size(), 2u);
}

// ---------------------------------------------------------------- dialogs

TEST_F(VentanaPrincipal, DialogoAceptadoRefrescaYMarca) {
  ConDialogo("Button6", [](QDialog& d) {
    d.findChild<QLineEdit*>("ePeriodosTotales")->setText("20");
    d.findChild<QLineEdit*>("eDiasDeDeficitPermitidos")->setText("3");
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_EQ(Etiqueta("lblSimulacion"),
            "Años a simular: 20, Días Permitidos de Déficit: 3,\nUsar Modelo CEGH Solar: True");
  EXPECT_EQ(Estado(), " (Modificado) ");
  EXPECT_EQ(ventana->escenario().AniosASimular(), 20);
}

TEST_F(VentanaPrincipal, DialogoCanceladoOCerradoConNoNoCambiaNada) {
  ConDialogo("Button3", [](QDialog& d) {
    d.findChild<QLineEdit*>("eNPaneles")->setText("12");
    d.findChild<QPushButton*>("Button2")->click();
  });
  dialogos.respuestas = {TRespuesta::No};
  ConDialogo("Button3", [](QDialog& d) {
    d.findChild<QLineEdit*>("eNPaneles")->setText("12");
    d.close();
  });
  EXPECT_EQ(ventana->escenario().NPaneles, 1);
  EXPECT_FALSE(ventana->Modificado());
  EXPECT_EQ(Estado(), " ");

  // Closed by the close box with Yes: accepted.
  dialogos.respuestas = {TRespuesta::Si};
  ConDialogo("Button3", [](QDialog& d) {
    d.findChild<QLineEdit*>("eNPaneles")->setText("12");
    d.close();
  });
  EXPECT_EQ(ventana->escenario().NPaneles, 12);
  EXPECT_EQ(Etiqueta("lblPaneles"), "Paneles: 12 x 48.0Wpico, angulo [º]: 50.0");
}

TEST_F(VentanaPrincipal, EntradaMalaSeMuestraSinRefrescarNiMarcar) {
  ConDialogo("Button6", [](QDialog& d) {
    d.findChild<QLineEdit*>("ePeriodosTotales")->setText("100.0");
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_EQ(dialogos.Textos(Mostrado::Error),
            std::vector<QString>{"'100.0' is not a valid integer value"});
  EXPECT_FALSE(ventana->Modificado());

  // The panels dialog stores the fields before the bad cell, but the summary
  // still shows the old ones.
  ConDialogo("Button3", [](QDialog& d) {
    d.findChild<QLineEdit*>("eNPaneles")->setText("6");
    d.findChild<TStringGrid*>("sgAngulos")->FijarCelda(2, 1, "abc");
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_EQ(dialogos.Textos(Mostrado::Error).back(), "'abc' is not a valid floating point value");
  EXPECT_EQ(ventana->escenario().NPaneles, 6);
  EXPECT_EQ(Etiqueta("lblPaneles"), "Paneles: 1 x 48.0Wpico, angulo [º]: 50.0");
  EXPECT_FALSE(ventana->Modificado());
}

TEST_F(VentanaPrincipal, AvisoDeBateriasYResumen) {
  ConDialogo("Button4", [](QDialog& d) {
    d.findChild<QLineEdit*>("eVidaUtil_ciclos1")->setText("200");
    d.findChild<QLineEdit*>("eVidaUtil_Ciclos2")->setText("1200");
    d.findChild<QLineEdit*>("eCapacidad")->setText("220");
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso).size(), 1u);
  EXPECT_EQ(Etiqueta("lblBaterias"), "Cap.[Ah]: 220.0 [V]: 12.0 PPCB[p.u.]: 0.300");
  EXPECT_TRUE(ventana->Modificado());
}

TEST_F(VentanaPrincipal, CargaEditada) {
  ConDialogo("Button2", [](QDialog& d) {
    d.findChild<TStringGrid*>("sg_CDC")->FijarCelda(1, 1, "16.5");  // hour 0
    d.findChild<QPushButton*>("Button1")->click();
  });
  // (165 + 16.5) × 13.2 / 12
  EXPECT_EQ(Etiqueta("lblCarga"), "Consumo medio diario [Wh/día]: 199.65");
}

TEST_F(VentanaPrincipal, AyudaDelMenuYDeLosBotones) {
  std::vector<QString> temas;
  GanchoDeAyuda() = [&temas](const QString& tema) { temas.push_back(tema); };
  Menu("Contents1");
  Menu("About1");
  Hijo<QPushButton>("Button7")->click();
  Hijo<QPushButton>("Button8")->click();
  GanchoDeAyuda() = nullptr;
  EXPECT_EQ(temas, (std::vector<QString>{"manualdelusuario", "creditos", "", "resultados"}));
}

TEST_F(VentanaPrincipal, SinEstudioEjecutarQuedaDeshabilitado) {
  EXPECT_FALSE(Hijo<QPushButton>("Button5")->isEnabled());
  EXPECT_TRUE(Hijo<QPushButton>("Button1")->isEnabled());
}

// ---------------------------------------------------------------- the run

// A study that reports a few years and its results, and lets the test look
// at the window in the middle of the run.
class EstudioDePrueba : public EjecutorDeEstudio {
 public:
  std::function<void()> durante;
  bool fallar = false;
  int corridas = 0;

  TFinDeEstudio Ejecutar(const Escenario& escenario, TObservadorEstudio& observador,
                         const TOpcionesEstudio&) override {
    ++corridas;
    for (int anio = 1; anio <= escenario.AniosASimular(); ++anio) {
      observador.ProcesarMensajes();
      observador.Progreso(anio, escenario.AniosASimular());
    }
    if (durante) durante();
    if (fallar) {
      observador.Error(ErrorAlbor("No se puede abrir «x»: no existe", ClaseDeError::EntradaSalida));
      return TFinDeEstudio::Fallido;
    }
    TResultadoEstudio r;
    r.DiasDeficitEsperados = 1.5;
    r.DiasDeficitNoExcedidos90 = 4.0;
    r.DiasExcesoEsperados = 12.3;
    r.DiasExcesoExcedidos90 = 2.1;
    r.AniosVidaBateria = 10.2;
    r.EnergiaDelDiaMedio = 181.5;
    observador.Resultados(r);
    return TFinDeEstudio::Completo;
  }
};

class Ejecucion : public VentanaPrincipal {
 protected:
  EstudioDePrueba estudio;
  EjecutorDeEstudio* Ejecutor() override { return &estudio; }
};

TEST_F(Ejecucion, MuestraResultadosYHabilitaDeNuevo) {
  ConDialogo("Button6", [](QDialog& d) {
    d.findChild<QLineEdit*>("ePeriodosTotales")->setText("5");
    d.findChild<QPushButton*>("Button1")->click();
  });
  estudio.durante = [this] {
    EXPECT_TRUE(ventana->EnEjecucion());
    for (const char* boton : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6"}) {
      EXPECT_FALSE(Hijo<QPushButton>(boton)->isEnabled()) << boton;
    }
    EXPECT_TRUE(Hijo<QPushButton>("Button7")->isEnabled());
    EXPECT_FALSE(ResultadosVisibles());
    EXPECT_EQ(Hijo<QProgressBar>("ProgressBar1")->maximum(), 5);
    EXPECT_EQ(Hijo<QProgressBar>("ProgressBar1")->value(), 5);
    // Commands that would replace the scenario ask the user to wait.
    Menu("Nuevo1");
    Menu("Leer1");
    EXPECT_FALSE(ventana->close());
    EXPECT_EQ(dialogos.Textos(Mostrado::Aviso).size(), 3u);
    EXPECT_EQ(ventana->escenario().AniosASimular(), 5);
  };
  Hijo<QPushButton>("Button5")->click();
  EXPECT_EQ(estudio.corridas, 1);
  EXPECT_FALSE(ventana->EnEjecucion());
  EXPECT_TRUE(ResultadosVisibles());
  for (const char* boton : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6"}) {
    EXPECT_TRUE(Hijo<QPushButton>(boton)->isEnabled()) << boton;
  }
  EXPECT_EQ(Hijo<QLineEdit>("eDDDEsperados")->text(), "1.5");
  EXPECT_EQ(Hijo<QLineEdit>("eDDDpne90")->text(), "4.0");
  EXPECT_EQ(Hijo<QLineEdit>("eDDEEsperados")->text(), "12.3");
  EXPECT_EQ(Hijo<QLineEdit>("eDDEpe90")->text(), "2.1");
  EXPECT_EQ(Hijo<QLineEdit>("eBatDeg_med")->text(), "10.2");
  EXPECT_EQ(Etiqueta("lblEnergiaDelDiaMedio"), "Energía del día medio [Wh]:181.5");

  // Results belong to the current scenario: an accepted dialog hides them.
  ConDialogo("Button6", [](QDialog& d) { d.findChild<QPushButton*>("Button1")->click(); });
  EXPECT_FALSE(ResultadosVisibles());
}

TEST_F(Ejecucion, UnErrorDelEstudioSeMuestraUnaVez) {
  estudio.fallar = true;
  Hijo<QPushButton>("Button5")->click();
  // The user reads the message alone, without the kind of fault.
  EXPECT_EQ(dialogos.Textos(Mostrado::Error),
            std::vector<QString>{QString::fromUtf8("No se puede abrir «x»: no existe")});
  EXPECT_TRUE(ResultadosVisibles());
  EXPECT_TRUE(Hijo<QPushButton>("Button5")->isEnabled());
}

TEST_F(Ejecucion, LeerOcultaLosResultados) {
  Hijo<QPushButton>("Button5")->click();
  ASSERT_TRUE(ResultadosVisibles());
  TransferirEscenario(ventana->escenario(), Ruta("e.esc").toStdString(), TModoArchivo::Escritura);
  dialogos.archivos = {Ruta("e.esc")};
  Menu("Leer1");
  EXPECT_FALSE(ResultadosVisibles());
}

}  // namespace
}  // namespace albor
