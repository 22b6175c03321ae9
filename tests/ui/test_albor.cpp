// The main window: its summaries and status, the scenario file commands with
// their questions, the dialog pattern and the run seen from the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

#include "dialogos_guionados.h"
#include "modal.h"
#include "scenario/archivoescenario.h"
#include "solar/ajustesitio.h"
#include "solar/datossitio.h"
#include "solar/lectoresclima.h"
#include "study/costosestudio.h"
#include "study/validacion.h"
#include "ui/dialogos.h"
#include "ui/sitios.h"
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
    QSettings().clear();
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
  // A dialog the action leaves open is a failure, and is closed so the test
  // goes on.
  void ConDialogo(const char* boton, std::function<void(QDialog&)> accion) {
    AlAbrirseElModal([accion = std::move(accion)](QDialog& d) {
      accion(d);
      if (d.isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        d.done(QDialog::Rejected);
      }
    });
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
            "Años a simular: 100, Días Permitidos de Déficit: 10,\nUsar Modelo CEGH Solar: Sí");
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
  EXPECT_EQ(menus, (QStringList{"&Archivo", "&Estudio", "A&yuda"}));
  // Closing asks nothing.
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(dialogos.mostrados.empty());
}

// A fresh "&Nuevo" holds nothing to save until it is edited: reading a file
// or closing asks nothing; an edit makes closing ask.
TEST_F(VentanaPrincipal, NuevoSinEditarNoCuentaComoCambio) {
  Escenario otro;
  otro.NPaneles = 6;
  TransferirEscenario(otro, Ruta("n.esc").toStdString(), TModoArchivo::Escritura);
  dialogos.archivos = {Ruta("n.esc")};
  Menu("Leer1");
  Menu("Nuevo1");
  EXPECT_EQ(ventana->escenario(), Escenario());
  EXPECT_TRUE(ventana->NombreArchivo().isEmpty());
  EXPECT_EQ(Estado(), " ");
  EXPECT_FALSE(ventana->Modificado());
  dialogos.archivos = {Ruta("n.esc")};
  Menu("Leer1");
  EXPECT_EQ(ventana->escenario().NPaneles, 6);
  Menu("Nuevo1");
  EXPECT_TRUE(dialogos.Textos(Mostrado::Pregunta).empty());

  Modificar();
  EXPECT_EQ(Estado(), " (Modificado) ");
  // Now closing asks; Cancel keeps the window open and modified.
  dialogos.respuestas = {TRespuesta::Cancelar};
  EXPECT_FALSE(ventana->close());
  ASSERT_EQ(dialogos.Textos(Mostrado::Pregunta).size(), 1u);
  EXPECT_EQ(dialogos.mostrados.back().titulo, "Confirmación");
  EXPECT_EQ(dialogos.mostrados.back().texto,
            "Hay cambios sin guardar. ¿Desea guardar los cambios antes de salir?");
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_TRUE(ventana->Modificado());
}

TEST_F(VentanaPrincipal, NuevoConCambiosPregunta) {
  Menu("Nuevo1");
  ventana->escenario().NPaneles = 7;
  Modificar();

  // Cancel: nothing happens.
  dialogos.respuestas = {TRespuesta::Cancelar};
  Menu("Nuevo1");
  ASSERT_EQ(dialogos.mostrados.size(), 1u);
  // The question in the body of the box, the title short.
  EXPECT_EQ(dialogos.mostrados[0].titulo, "Albor");
  EXPECT_EQ(
      dialogos.mostrados[0].texto,
      "El escenario actual tiene cambios sin guardar.\n\n¿Desea guardarlo antes de continuar?");
  EXPECT_EQ(ventana->escenario().NPaneles, 7);

  // Yes without a file opens the file dialog; cancelling it leaves the
  // scenario untouched.
  dialogos.respuestas = {TRespuesta::Si};
  dialogos.archivos = {std::nullopt};
  Menu("Nuevo1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Archivo), std::vector<QString>{"Escenarios Albor (*.esc)"});
  EXPECT_EQ(ventana->escenario().NPaneles, 7);
  EXPECT_TRUE(ventana->Modificado());

  // No: the defaults, with nothing to save yet.
  dialogos.respuestas = {TRespuesta::No};
  Menu("Nuevo1");
  EXPECT_EQ(ventana->escenario().NPaneles, 1);
  EXPECT_EQ(Estado(), " ");

  // Yes with a file chosen: saved there, then the defaults.
  ventana->escenario().NPaneles = 9;
  Modificar();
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
  EXPECT_EQ(QDir::currentPath(), directorioInicial);  // never changed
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
            std::vector<QString>{Ruta("malo.esc") +
                                 QString::fromUtf8(", línea 40 (Coeficiente térmico de la "
                                                   "capacidad): se esperaba un número y se "
                                                   "encontró «0,001»")});
  EXPECT_EQ(ventana->escenario(), Escenario());
  EXPECT_EQ(Etiqueta("lblUbicacionGeografica"), "Latitud [º]: 31.7, Longitud [º]: 56.0");
  EXPECT_FALSE(ventana->Modificado());
  // Nothing else changes either: file name, title, working folder.
  EXPECT_TRUE(ventana->NombreArchivo().isEmpty());
  EXPECT_EQ(ventana->windowTitle(), "Albor v1.0");
  EXPECT_EQ(QDir::currentPath(), directorioInicial);
  EXPECT_TRUE(ventana->ArchivosRecientes().isEmpty());

  dialogos.archivos = {Ruta("no-existe/x.esc")};
  Menu("Leer1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Error).back(),
            QString::fromUtf8("No se puede abrir el archivo de escenario «") +
                QFileInfo(Ruta("no-existe/x.esc")).absoluteFilePath() +
                QString::fromUtf8("»: no existe"));
}

// A text file that is not a scenario: reading it fails and must not make it
// the target of the next save, or "&Nuevo" answered Yes would overwrite it.
TEST_F(VentanaPrincipal, UnaLecturaFallidaNoCambiaElArchivoDeDestino) {
  QFile notas(Ruta("notas.esc"));
  ASSERT_TRUE(notas.open(QIODevice::WriteOnly));
  notas.write("notas del usuario\n");
  notas.close();
  dialogos.archivos = {Ruta("notas.esc")};
  Menu("Leer1");
  ASSERT_EQ(dialogos.Textos(Mostrado::Error).size(), 1u);
  Modificar();
  dialogos.respuestas = {TRespuesta::Si};
  dialogos.archivos = {std::nullopt};  // Yes asks for a file: there is none
  Menu("Nuevo1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Archivo).size(), 2u);
  ASSERT_TRUE(notas.open(QIODevice::ReadOnly));
  EXPECT_EQ(notas.readAll(), "notas del usuario\n");
}

TEST_F(VentanaPrincipal, LeerConCambiosPreguntaPrimero) {
  Escenario otro;
  otro.NPaneles = 4;
  TransferirEscenario(otro, Ruta("g.esc").toStdString(), TModoArchivo::Escritura);
  Modificar();
  // Cancel: no file dialog, nothing read.
  dialogos.respuestas = {TRespuesta::Cancelar};
  Menu("Leer1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Pregunta).size(), 1u);
  EXPECT_TRUE(dialogos.Textos(Mostrado::Archivo).empty());
  EXPECT_TRUE(ventana->Modificado());
  // No: the changes are dropped and the file read.
  dialogos.respuestas = {TRespuesta::No};
  dialogos.archivos = {Ruta("g.esc")};
  Menu("Leer1");
  EXPECT_EQ(ventana->escenario().NPaneles, 4);
  EXPECT_FALSE(ventana->Modificado());
}

TEST_F(VentanaPrincipal, GuardarAgregaLaExtensionYGuardarComoPreguntaElNombre) {
  dialogos.archivos = {Ruta("prueba")};
  Menu("Guardar1");
  const QString ruta = QFileInfo(Ruta("prueba.esc")).absoluteFilePath();
  EXPECT_EQ(ventana->NombreArchivo(), ruta);
  EXPECT_TRUE(QFile::exists(ruta));
  EXPECT_FALSE(QFile::exists(Ruta("prueba")));
  EXPECT_EQ(ventana->windowTitle(), "Albor v1.0 — prueba.esc");

  // "&Guardar" with a file writes it without asking; the title marks changes.
  ventana->escenario().NPaneles = 3;
  Modificar();
  EXPECT_EQ(ventana->windowTitle(), "Albor v1.0 — prueba.esc (modificado)");
  Menu("Guardar1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Archivo).size(), 1u);
  EXPECT_EQ(LeerEscenario(ruta.toStdString()).NPaneles, 3);

  // "Guardar como..." always asks; a name with its own extension keeps it.
  dialogos.archivos = {Ruta("copia.txt")};
  Menu("GuardarComo1");
  EXPECT_EQ(ventana->NombreArchivo(), QFileInfo(Ruta("copia.txt")).absoluteFilePath());
  EXPECT_EQ(ventana->ArchivosRecientes(),
            (QStringList{QFileInfo(Ruta("copia.txt")).absoluteFilePath(), ruta}));
}

TEST_F(VentanaPrincipal, AtajosSalirYRecientes) {
  const std::pair<const char*, const char*> atajos[] = {{"Nuevo1", "Ctrl+N"},
                                                        {"Leer1", "Ctrl+O"},
                                                        {"Guardar1", "Ctrl+S"},
                                                        {"GuardarComo1", "Ctrl+Shift+S"},
                                                        {"Salir1", "Ctrl+Q"}};
  for (const auto& [accion, atajo] : atajos) {
    EXPECT_EQ(Hijo<QAction>(accion)->shortcut().toString(), atajo) << accion;
  }
  // The recent list: newest first, at most five, and each entry reads its
  // file (after the question about unsaved changes).
  for (int i = 1; i <= 6; ++i) {
    dialogos.archivos = {Ruta(qPrintable(QStringLiteral("r%1.esc").arg(i)))};
    Menu("GuardarComo1");
  }
  const QStringList recientes = ventana->ArchivosRecientes();
  ASSERT_EQ(recientes.size(), 5);
  EXPECT_TRUE(recientes.front().endsWith("r6.esc"));
  EXPECT_TRUE(recientes.back().endsWith("r2.esc"));
  Escenario otro;
  otro.NPaneles = 8;
  TransferirEscenario(otro, Ruta("r3.esc").toStdString(), TModoArchivo::Escritura);
  Modificar();
  dialogos.respuestas = {TRespuesta::No};
  Hijo<QAction>("Reciente4")->trigger();  // r3.esc
  EXPECT_EQ(ventana->escenario().NPaneles, 8);
  EXPECT_TRUE(ventana->ArchivosRecientes().front().endsWith("r3.esc"));

  // "Salir" closes the window, asking first about unsaved changes.
  Modificar();
  dialogos.respuestas = {TRespuesta::Cancelar};
  Menu("Salir1");
  EXPECT_TRUE(ventana->isVisible());
  dialogos.respuestas = {TRespuesta::No};
  Menu("Salir1");
  EXPECT_FALSE(ventana->isVisible());
}

// Two recent files of one name are told apart by their folders; every
// entry shows its full path as a tooltip.
TEST_F(VentanaPrincipal, RecientesConElMismoNombreMuestranSuCarpeta) {
  QDir(carpeta.path()).mkpath("norte");
  QDir(carpeta.path()).mkpath("sur");
  for (const char* ruta : {"norte/tacuarembo.esc", "sur/tacuarembo.esc", "rivera.esc"}) {
    dialogos.archivos = {Ruta(ruta)};
    Menu("GuardarComo1");
  }
  auto* menu = Hijo<QMenu>("menuRecientes");
  EXPECT_TRUE(menu->toolTipsVisible());
  const QString casa = QDir::homePath();
  const auto Carpeta = [&](const char* sub) {
    QString c = QFileInfo(Ruta(sub)).absoluteFilePath();
    if (c.startsWith(casa + '/')) c = "~" + c.mid(casa.size());
    return c;
  };
  QStringList textos;
  QStringList consejos;
  for (const QAction* a : menu->actions()) {
    textos << a->text();
    consejos << a->toolTip();
  }
  EXPECT_EQ(textos, (QStringList{"&1 rivera.esc", "&2 tacuarembo.esc — " + Carpeta("sur"),
                                 "&3 tacuarembo.esc — " + Carpeta("norte")}));
  EXPECT_EQ(consejos, (QStringList{QFileInfo(Ruta("rivera.esc")).absoluteFilePath(),
                                   QFileInfo(Ruta("sur/tacuarembo.esc")).absoluteFilePath(),
                                   QFileInfo(Ruta("norte/tacuarembo.esc")).absoluteFilePath()}));
}

// A settings file with a huge recent list (edited by hand, or by another
// program) gives five entries, and the next save keeps five.
TEST(Recientes, UnaListaEnormeSeCortaAlLeerla) {
  QStringList enorme;
  for (int i = 0; i < 20000; ++i) enorme << QStringLiteral("/tmp/x%1.esc").arg(i);
  QSettings().setValue("archivosRecientes", enorme);
  DialogosGuionados dialogos;
  TfAlbor ventana(dialogos, nullptr);
  EXPECT_EQ(ventana.ArchivosRecientes(), enorme.mid(0, 5));
  EXPECT_EQ(ventana.findChild<QMenu*>("menuRecientes")->actions().size(), 5);
  QTemporaryDir carpeta;
  dialogos.archivos = {carpeta.filePath("a.esc")};
  ventana.findChild<QAction*>("GuardarComo1")->trigger();
  EXPECT_EQ(QSettings().value("archivosRecientes").toStringList().size(), 5);
  QSettings().clear();
}

TEST(TraduccionesDeQt, BotonesEstandarEnCastellano) {
  ASSERT_TRUE(InstalarTraduccionesDeQt(*QCoreApplication::instance()));
  QMessageBox caja(QMessageBox::Question, "Albor", "¿Seguro?",
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(caja.button(QMessageBox::Yes)->text().remove('&'), "Sí");
  EXPECT_EQ(caja.button(QMessageBox::No)->text().remove('&'), "No");
  EXPECT_EQ(caja.button(QMessageBox::Cancel)->text().remove('&'), "Cancelar");
  // The file dialogs' type column, which Qt's catalogue leaves in English,
  // and the web viewer's context menu.
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "Carpeta");
  EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Size"), "Tamaño");
  EXPECT_EQ(QCoreApplication::translate("QWebEnginePage", "Back"), "Atrás");
  EXPECT_EQ(QCoreApplication::translate("QWebEnginePage", "Reload"), "Recargar");
  EXPECT_EQ(QCoreApplication::translate("RenderViewContextMenuQt", "Back"), "Atrás");
  EXPECT_EQ(QCoreApplication::translate("RenderViewContextMenuQt", "Save page"),
            "Guardar la página");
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
  Modificar();
  dialogos.respuestas = {TRespuesta::Si};
  dialogos.archivos = {std::nullopt};
  EXPECT_FALSE(ventana->close());
  EXPECT_TRUE(ventana->isVisible());
}

TEST_F(VentanaPrincipal, UnaGrabacionFallidaNoCuentaComoHecha) {
  Modificar();
  dialogos.archivos = {Ruta("no-existe/f.esc")};
  Menu("Guardar1");
  EXPECT_EQ(dialogos.Textos(Mostrado::Error),
            std::vector<QString>{QString::fromUtf8("No se puede crear el archivo de escenario «") +
                                 QFileInfo(Ruta("no-existe/f.esc")).absoluteFilePath() +
                                 QString::fromUtf8("»: no existe")});
  // The failed name is not kept: nothing later writes there unasked.
  EXPECT_TRUE(ventana->NombreArchivo().isEmpty());
  EXPECT_TRUE(ventana->Modificado());
  EXPECT_EQ(QDir::currentPath(), directorioInicial);

  // Closing with Yes asks for a file again; cancelled, the window stays.
  dialogos.respuestas = {TRespuesta::Si};
  dialogos.archivos = {std::nullopt};
  EXPECT_FALSE(ventana->close());
  EXPECT_EQ(dialogos.Textos(Mostrado::Archivo).size(), 2u);
}

// ---------------------------------------------------------------- dialogs

TEST_F(VentanaPrincipal, DialogoAceptadoRefrescaYMarca) {
  ConDialogo("Button6", [](QDialog& d) {
    d.findChild<QLineEdit*>("ePeriodosTotales")->setText("20");
    d.findChild<QLineEdit*>("eDiasDeDeficitPermitidos")->setText("3");
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_EQ(Etiqueta("lblSimulacion"),
            "Años a simular: 20, Días Permitidos de Déficit: 3,\nUsar Modelo CEGH Solar: Sí");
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

// A bad field keeps the dialog open with that field selected, says in
// Spanish what is expected and stores nothing; the engine's checks decide
// what a good value is.
TEST_F(VentanaPrincipal, UnCampoMaloDejaElDialogoAbiertoYNoGuardaNada) {
  struct Caso {
    const char* boton;
    std::function<void(QDialog&)> escribir;
    const char* foco;  // object name of the control that gets the focus
    QString mensaje;
  };
  const Caso casos[] = {
      {"Button6",
       [](QDialog& d) {
         d.findChild<QLineEdit*>("ePeriodosTotales")->setText("20");
         d.findChild<QLineEdit*>("eDiasDeDeficitPermitidos")->setText("1,5");
       },
       "eDiasDeDeficitPermitidos",
       "Días de déficit permitidos: se esperaba un número entero y se encontró «1,5»"},
      {"Button6", [](QDialog& d) { d.findChild<QLineEdit*>("ePeriodosTotales")->setText("1"); },
       "ePeriodosTotales", "Cantidad de años a simular = 1: debe estar entre 2 y 100000."},
      {"Button3",
       [](QDialog& d) {
         d.findChild<QLineEdit*>("eNPaneles")->setText("6");
         d.findChild<QCheckBox*>("cbUnAnguloPorMes")->setChecked(true);
         d.findChild<TStringGrid*>("sgAngulos")->FijarCelda(3, 1, "abc");
       },
       "sgAngulos", "Ángulo del mes 3: se esperaba un número y se encontró «abc»"},
      {"Button4", [](QDialog& d) { d.findChild<QLineEdit*>("eTension")->setText("24 V"); },
       "eTension", "Tensión nominal [V]: se esperaba un número y se encontró «24 V»"},
      // A fault tying fields together lands on the field the engine names.
      {"Button9",
       [](QDialog& d) {
         auto* regulador = d.findChild<QComboBox*>("cbRegulador");
         regulador->setCurrentIndex(regulador->findData(2));
       },
       "eTensionMaximaPotencia",
       "Con regulador PWM (Regulador = 2) hace falta la tensión de máxima potencia de los "
       "paneles (TensionMaximaPotencia), mayor que 0."},
      {"Button2", [](QDialog& d) { d.findChild<TStringGrid*>("sg_CDC")->FijarCelda(2, 2, "-5"); },
       "sg_CDC", ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.foco);
    dialogos.mostrados.clear();
    bool abierto = false;
    QString enfocado;
    ConDialogo(caso.boton, [&](QDialog& d) {
      caso.escribir(d);
      d.findChild<QPushButton*>("Button1")->click();
      abierto = d.isVisible();
      enfocado = d.focusWidget() ? d.focusWidget()->objectName() : QString();
      if (auto* grilla = qobject_cast<TStringGrid*>(d.focusWidget())) {
        enfocado +=
            QStringLiteral("(%1,%2)").arg(grilla->currentColumn()).arg(grilla->currentRow());
      }
      d.findChild<QPushButton*>("Button2")->click();
    });
    EXPECT_TRUE(abierto);
    const auto avisos = dialogos.Textos(Mostrado::Aviso);
    ASSERT_EQ(avisos.size(), 1u);
    if (!caso.mensaje.isEmpty()) {
      EXPECT_EQ(avisos[0], caso.mensaje);
    }
    EXPECT_TRUE(enfocado.startsWith(caso.foco)) << enfocado.toStdString();
    EXPECT_EQ(ventana->escenario(), Escenario());
    EXPECT_FALSE(ventana->Modificado());
  }
  // The negative load of 12:00 (PM row, second column) is the engine's fault.
  EXPECT_TRUE(dialogos.Textos(Mostrado::Aviso)[0].startsWith("Curva de carga, 13 h = "));
}

TEST_F(VentanaPrincipal, ComaDecimalAceptada) {
  ConDialogo("Button3", [](QDialog& d) {
    d.findChild<QLineEdit*>("ePotenciaPicoPorPanel")->setText("1,5");
    d.findChild<QLineEdit*>("eAngulo")->setText(" 32.25 ");
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_EQ(ventana->escenario().PotenciaPicoPorPanel, 1.5);
  EXPECT_EQ(ventana->escenario().Angulo, 32.25);
  EXPECT_TRUE(ventana->Modificado());
}

TEST_F(VentanaPrincipal, AvisoDeBateriasYResumen) {
  ConDialogo("Button4", [](QDialog& d) {
    // Equal cycles at both depths: allowed, with the warning.
    d.findChild<QLineEdit*>("eVidaUtil_ciclos1")->setText("500");
    d.findChild<QLineEdit*>("eVidaUtil_Ciclos2")->setText("500");
    d.findChild<QLineEdit*>("eCapacidad")->setText("220");
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso).size(), 1u);
  EXPECT_EQ(Etiqueta("lblBaterias"), "Cap.[Ah]: 220.0 [V]: 12.0 PPCB[p.u.]: 0.300");
  EXPECT_TRUE(ventana->Modificado());
}

// The controller's dialog from its button: stored, summarised, modified.
TEST_F(VentanaPrincipal, SistemaEditadoYResumen) {
  EXPECT_EQ(Etiqueta("lblSistema"), "Regulador: ninguno; inversor: ninguno; pérdidas [%]: 0.00");
  ConDialogo("Button9", [](QDialog& d) {
    auto* regulador = d.findChild<QComboBox*>("cbRegulador");
    regulador->setCurrentIndex(regulador->findData(1));
    d.findChild<QLineEdit*>("eFraccionCA")->setText("0.6");
    d.findChild<QLineEdit*>("ePotenciaInversor")->setText("800");
    d.findChild<QLineEdit*>("ePerdidasSistema")->setText("5");
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_EQ(ventana->escenario().Regulador, 1);
  EXPECT_EQ(ventana->escenario().PotenciaInversor, 800.0);
  EXPECT_EQ(Etiqueta("lblSistema"),
            "Regulador: MPPT, 0.970; inversor: 800.0 W, CA 0.600, todo el día; pérdidas [%]: "
            "5.00");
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
  dialogos.Ayuda().Ayuda = [&temas](const QString& tema) { temas.push_back(tema); };
  Menu("Contents1");
  Menu("About1");
  Hijo<QPushButton>("Button7")->click();
  Hijo<QPushButton>("Button8")->click();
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

  std::vector<std::filesystem::path> carpetas;  // of each run's results

  TFinDeEstudio Ejecutar(const Escenario& escenario, const std::filesystem::path& carpeta,
                         TObservadorEstudio& observador, const TOpcionesEstudio&) override {
    ++corridas;
    carpetas.push_back(carpeta);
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
    r.AniosCompletos = escenario.AniosASimular() - 1;
    r.PorcentajeNoServido = 0.8;
    r.DiasDeDeficitPermitidos = escenario.DiasDeDeficitPermitidos;
    r.Cumple = true;
    r.EnergiaServidaMedia = 80;
    r.DiasConCorteEsperados = 12.24;
    r.DiasConCorteNoExcedidos90 = 20;
    r.DiasConBateriaLlenaEsperados = 150.04;
    r.EstadoDeCargaMedio01 = 0.9;
    r.EstadoDeCargaMedio07 = 0.624;
    r.EstadoDeCargaMedio12 = 1;
    AsentarCostos(escenario, r);
    observador.Resultados(r);
    return TFinDeEstudio::Completo;
  }
};

class Ejecucion : public VentanaPrincipal {
 protected:
  EstudioDePrueba estudio;
  EjecutorDeEstudio* Ejecutor() override { return &estudio; }
};

// The cost rows of the results box: absent for a scenario without prices,
// in the currency of the settings with them; a later run without prices
// hides them again.
TEST_F(Ejecucion, CostosEnLaCajaDeResultadosSoloConPrecios) {
  const char* const filas[] = {"eEnergiaServida", "eCostoInicial", "eCostoCicloDeVida",
                               "eCostoDeLaEnergia"};
  Hijo<QPushButton>("Button5")->click();
  ASSERT_TRUE(ResultadosVisibles());
  for (const char* fila : filas) {
    EXPECT_FALSE(Hijo<QLineEdit>(fila)->isVisibleTo(ventana.get())) << fila;
  }

  // The currency set in "Simulación" is kept for the next time it opens.
  ConDialogo("Button6", [](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("eMoneda")->text(), "$");
    d.findChild<QLineEdit*>("eMoneda")->setText("€");
    d.findChild<QPushButton*>("Button1")->click();
  });
  ConDialogo("Button6", [](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("eMoneda")->text(), "€");
    d.findChild<QPushButton*>("Button2")->click();
  });
  Escenario& e = ventana->escenario();
  e.NPaneles = 4;
  e.PrecioPanel = 100;
  e.CostoFijo = 50;
  e.Capacidad = 100;
  e.Tension = 12;
  e.PrecioBateriaKWh = 200;  // 1.2 kWh: 240
  Hijo<QPushButton>("Button5")->click();
  FijarSimboloDeMoneda("$");
  for (const char* fila : filas) {
    EXPECT_TRUE(Hijo<QLineEdit>(fila)->isVisibleTo(ventana.get())) << fila;
  }
  EXPECT_EQ(Hijo<QLineEdit>("eEnergiaServida")->text(), "80.0");
  EXPECT_EQ(Etiqueta("lblUnidad_eEnergiaServida"), "kWh/año");
  EXPECT_EQ(Hijo<QLineEdit>("eCostoInicial")->text(), "690.00");
  EXPECT_EQ(Etiqueta("lblUnidad_eCostoInicial"), "€");
  EXPECT_EQ(Etiqueta("lblUnidad_eCostoDeLaEnergia"), "€/kWh");

  e.PrecioPanel = e.CostoFijo = e.PrecioBateriaKWh = 0;
  Hijo<QPushButton>("Button5")->click();
  for (const char* fila : filas) {
    EXPECT_FALSE(Hijo<QLineEdit>(fila)->isVisibleTo(ventana.get())) << fila;
  }
}

TEST_F(Ejecucion, MuestraResultadosYHabilitaDeNuevo) {
  ConDialogo("Button6", [](QDialog& d) {
    d.findChild<QLineEdit*>("ePeriodosTotales")->setText("5");
    d.findChild<QPushButton*>("Button1")->click();
  });
  estudio.durante = [this] {
    EXPECT_TRUE(ventana->EnEjecucion());
    for (const char* boton :
         {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button9"}) {
      EXPECT_FALSE(Hijo<QPushButton>(boton)->isEnabled()) << boton;
    }
    EXPECT_TRUE(Hijo<QPushButton>("Button7")->isEnabled());
    EXPECT_FALSE(ResultadosVisibles());
    EXPECT_EQ(Hijo<QProgressBar>("ProgressBar1")->maximum(), 5);
    EXPECT_EQ(Hijo<QProgressBar>("ProgressBar1")->value(), 5);
    // Commands that would replace the scenario are disabled; closing asks
    // the user to wait.
    EXPECT_FALSE(Hijo<QAction>("Nuevo1")->isEnabled());
    EXPECT_FALSE(Hijo<QAction>("Leer1")->isEnabled());
    EXPECT_TRUE(Hijo<QPushButton>("btnCancelar")->isEnabled());
    EXPECT_FALSE(ventana->close());
    EXPECT_EQ(dialogos.Textos(Mostrado::Aviso).size(), 1u);
    EXPECT_EQ(Hijo<QProgressBar>("ProgressBar1")->text(), "Año 5 de 5");
  };
  Hijo<QPushButton>("Button5")->click();
  EXPECT_EQ(estudio.corridas, 1);
  EXPECT_FALSE(ventana->EnEjecucion());
  EXPECT_TRUE(ResultadosVisibles());
  for (const char* boton :
       {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button9"}) {
    EXPECT_TRUE(Hijo<QPushButton>(boton)->isEnabled()) << boton;
  }
  EXPECT_EQ(Hijo<QLineEdit>("eDDDEsperados")->text(), "1.5");
  EXPECT_EQ(Hijo<QLineEdit>("eDDDpne90")->text(), "4.0");
  EXPECT_EQ(Hijo<QLineEdit>("eDDEEsperados")->text(), "12.3");
  EXPECT_EQ(Hijo<QLineEdit>("eDDEpe90")->text(), "2.1");
  EXPECT_EQ(Hijo<QLineEdit>("eBatDeg_med")->text(), "10.2");
  EXPECT_EQ(Etiqueta("lblEnergiaDelDiaMedio"), "181.5");
  EXPECT_EQ(Etiqueta("lblUnidad_eDDDEsperados"), "días/año");
  EXPECT_EQ(Etiqueta("lblUnidad_eBatDeg_med"), "años");
  EXPECT_EQ(Etiqueta("lblUnidad_eEnergiaNoServida"), "kWh/año");
  EXPECT_EQ(Hijo<QLineEdit>("eAniosCompletos")->text(), "4");
  EXPECT_EQ(Hijo<QLineEdit>("ePorcentajeNoServido")->text(), "0.8");
  EXPECT_EQ(Etiqueta("lblVeredicto"), "Cumple: déficit p90 4.0 ≤ 10 días permitidos");
  // The calendar days with their captions, and the months on a line.
  EXPECT_EQ(Hijo<QLineEdit>("eDiasConCorte")->text(), "12.2");
  EXPECT_EQ(Hijo<QLineEdit>("eDiasConCorte90")->text(), "20.0");
  EXPECT_EQ(Hijo<QLineEdit>("eDiasConBateriaLlena")->text(), "150.0");
  EXPECT_EQ(Etiqueta("lblUnidad_eDiasConCorte90"), "días/año");
  EXPECT_EQ(Etiqueta("lblEstadoDeCargaMensual"),
            "0.90 0.00 0.00 0.00 0.00 0.00 0.62 0.00 0.00 0.00 0.00 1.00 p.u.");
  QStringList rotulos;
  for (const QLabel* l : Hijo<QGroupBox>("gbResultados")->findChildren<QLabel*>()) {
    rotulos << l->text();
  }
  EXPECT_TRUE(rotulos.contains("Días con algún corte con probabilidad 90% de no ser excedidos:"));
  EXPECT_TRUE(
      rotulos.contains("Estado de carga medio de la batería por mes, de enero a diciembre:"));
  EXPECT_TRUE(
      Hijo<QPlainTextEdit>("Memo1")->toPlainText().contains("solamente el efecto del ciclado"));
  // A runner that cannot say which sun it used: no line about it.
  EXPECT_FALSE(Hijo<QLabel>("lblOrigenDelSol")->isVisibleTo(ventana.get()));
  EXPECT_TRUE(Hijo<QAction>("Nuevo1")->isEnabled());
  EXPECT_FALSE(Hijo<QPushButton>("btnCancelar")->isEnabled());

  // Results belong to the current scenario: an accepted dialog hides them.
  ConDialogo("Button6", [](QDialog& d) { d.findChild<QPushButton*>("Button1")->click(); });
  EXPECT_FALSE(ResultadosVisibles());

  // With a calendar life the note under the results says it counts too.
  estudio.durante = nullptr;
  ventana->escenario().VidaCalendario = 12;
  Hijo<QPushButton>("Button5")->click();
  const QString nota = Hijo<QPlainTextEdit>("Memo1")->toPlainText();
  EXPECT_FALSE(nota.contains("solamente")) << nota.toStdString();
  EXPECT_TRUE(nota.contains("vida de calendario")) << nota.toStdString();
}

TEST_F(Ejecucion, UnErrorDelEstudioSeMuestraUnaVez) {
  estudio.fallar = true;
  Hijo<QPushButton>("Button5")->click();
  // The user reads the message alone, without the kind of fault.
  EXPECT_EQ(dialogos.Textos(Mostrado::Error),
            std::vector<QString>{QString::fromUtf8("No se puede abrir «x»: no existe")});
  // No results of this scenario: no empty box.
  EXPECT_FALSE(ResultadosVisibles());
  EXPECT_EQ(Hijo<QProgressBar>("ProgressBar1")->text(), "La simulación falló");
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

// The results go beside the scenario's file, handed to the run; without a
// file, to the folder the window was given. The process's working folder
// plays no part and never changes.
TEST_F(Ejecucion, LosResultadosVanALaCarpetaDelEscenario) {
  QTemporaryDir otra;
  TfAlbor propia(dialogos, &estudio, otra.path());
  propia.findChild<QPushButton*>("Button5")->click();
  QDir(carpeta.path()).mkdir("sub");
  Escenario leido;
  TransferirEscenario(leido, Ruta("sub/e.esc").toStdString(), TModoArchivo::Escritura);
  dialogos.archivos = {Ruta("sub/e.esc")};
  propia.findChild<QAction*>("Leer1")->trigger();
  propia.findChild<QPushButton*>("Button5")->click();
  ASSERT_EQ(estudio.carpetas.size(), 2u);
  EXPECT_EQ(estudio.carpetas[0], std::filesystem::path(otra.path().toStdString()));
  EXPECT_EQ(estudio.carpetas[1],
            std::filesystem::path(QFileInfo(Ruta("sub")).absoluteFilePath().toStdString()));
  EXPECT_EQ(QDir::currentPath(), directorioInicial);
}

}  // namespace
}  // namespace albor

namespace albor {
namespace {

// The site data chosen in the location dialog travel with the scenario: the
// summary names them, the file keeps them, and reading it brings them back;
// a file of the shipped data reads as the shipped data.
TEST_F(VentanaPrincipal, LosDatosDelSitioViajanConElEscenario) {
  // A kept site: its folder with its site file, in the scratch data home.
  const std::filesystem::path sitio = CarpetaDelSitio("Nairobi Este");
  std::filesystem::create_directories(sitio);
  std::ofstream(sitio / ArchivoDelSitio) << "{}";
  struct TBorrar {
    std::filesystem::path ruta;
    ~TBorrar() { std::filesystem::remove_all(ruta); }
  } borrar{sitio};

  ConDialogo("Button1", [](QDialog& d) {
    auto* datos = d.findChild<QComboBox*>("cbDatosDelSitio");
    ASSERT_NE(datos, nullptr);
    EXPECT_EQ(datos->currentIndex(), 0);  // the shipped data of a new scenario
    const int nairobi = datos->findText("Nairobi Este");
    ASSERT_GT(nairobi, 0);
    datos->setCurrentIndex(nairobi);
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_TRUE(Etiqueta("lblUbicacionGeografica").endsWith("\nDatos del sitio: Nairobi Este"));
  dialogos.archivos = {Ruta("sitio.esc")};
  Menu("Guardar1");
  QFile guardado(Ruta("sitio.esc"));
  ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
  EXPECT_TRUE(guardado.readAll().endsWith("\r\nSitio=Nairobi Este\r\n"));

  // A new scenario goes back to the shipped data; reading the file, to the site.
  Menu("Nuevo1");
  EXPECT_FALSE(Etiqueta("lblUbicacionGeografica").contains("Datos del sitio"));
  ASSERT_TRUE(ventana->LeerArchivo(Ruta("sitio.esc")));
  EXPECT_TRUE(Etiqueta("lblUbicacionGeografica").endsWith("\nDatos del sitio: Nairobi Este"));
  ConDialogo("Button1", [](QDialog& d) {
    EXPECT_EQ(d.findChild<QComboBox*>("cbDatosDelSitio")->currentText(), "Nairobi Este");
    d.findChild<QPushButton*>("Button2")->click();
  });

  // The same scenario saved with the shipped data: the file of every day.
  ConDialogo("Button1", [](QDialog& d) {
    d.findChild<QComboBox*>("cbDatosDelSitio")->setCurrentIndex(0);
    d.findChild<QPushButton*>("Button1")->click();
  });
  Menu("Guardar1");
  ASSERT_TRUE(ventana->LeerArchivo(Ruta("sitio.esc")));
  EXPECT_FALSE(Etiqueta("lblUbicacionGeografica").contains("Datos del sitio"));
  std::ifstream f(Ruta("sitio.esc").toStdString(), std::ios::binary);
  const std::string texto{std::istreambuf_iterator<char>(f), {}};
  EXPECT_EQ(texto.find("Sitio="), std::string::npos);

  // A site the scenario names but this computer lacks stays named.
  std::filesystem::remove_all(sitio);
  {
    std::ofstream(Ruta("otro.esc").toStdString(), std::ios::binary | std::ios::app)
        << texto << "Sitio=Lejos\r\n";
  }
  ASSERT_TRUE(ventana->LeerArchivo(Ruta("otro.esc")));
  ConDialogo("Button1", [](QDialog& d) {
    EXPECT_EQ(d.findChild<QComboBox*>("cbDatosDelSitio")->currentText(), "Lejos (no está)");
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_TRUE(Etiqueta("lblUbicacionGeografica").endsWith("\nDatos del sitio: Lejos"));
}

}  // namespace
}  // namespace albor

namespace albor {
namespace {

// "Años medidos" is offered only for a site made from a measured series,
// and the choice reaches the scenario; the CEGH choice does not apply then.
TEST_F(VentanaPrincipal, AniosMedidosSoloConUnSitioDeSerieMedida) {
  ConDialogo("Button6", [](QDialog& d) {
    EXPECT_FALSE(d.findChild<QCheckBox*>("cbSolMedido")->isEnabled());  // the shipped data
    d.findChild<QPushButton*>("Button2")->click();
  });

  const std::filesystem::path carpeta = CarpetaDelSitio("Amsterdam");
  EscribirDatosSitio(DatosDeSerie(LeerSerieMedida({ALBOR_CLIMA "/amsterdam-mayo.epw"}, {})),
                     carpeta);
  struct TBorrar {
    std::filesystem::path ruta;
    ~TBorrar() { std::filesystem::remove_all(ruta); }
  } borrar{carpeta};
  ConDialogo("Button1", [](QDialog& d) {
    auto* datos = d.findChild<QComboBox*>("cbDatosDelSitio");
    datos->setCurrentIndex(datos->findText("Amsterdam"));
    d.findChild<QPushButton*>("Button1")->click();
  });
  ConDialogo("Button6", [](QDialog& d) {
    auto* medido = d.findChild<QCheckBox*>("cbSolMedido");
    EXPECT_TRUE(medido->isEnabled());
    EXPECT_FALSE(medido->isChecked());
    medido->setChecked(true);
    EXPECT_FALSE(d.findChild<QCheckBox*>("CBModeloCEGH")->isEnabled());
    d.findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_TRUE(ventana->escenario().SolMedido);
  ConDialogo("Button6", [](QDialog& d) {
    EXPECT_TRUE(d.findChild<QCheckBox*>("cbSolMedido")->isChecked());
    d.findChild<QPushButton*>("Button2")->click();
  });
}

}  // namespace
}  // namespace albor
