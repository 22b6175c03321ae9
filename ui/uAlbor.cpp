#include "ui/uAlbor.h"

#include <clocale>
#include <cstdio>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "presentacion/textosresultado.h"
#include "scenario/archivoescenario.h"
#include "study/validacion.h"
#include "ui/accionesresultados.h"
#include "ui/ayuda_enlace.h"
#include "ui/dialogos.h"
#include "ui/resumenes.h"
#include "ui/ufBaterias.h"
#include "ui/ufCarga.h"
#include "ui/ufDialogo.h"
#include "ui/ufPaneles.h"
#include "ui/ufSimulacion.h"
#include "ui/ufUbicacion.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

const QString kFiltroDeEscenarios = QStringLiteral("Escenarios Albor (*.esc)");

// How often a run lets the window process its pending messages [ms]: often
// enough for a live window, rarely enough to cost nothing beside the run.
constexpr qint64 kIntervaloDeEventos = 30;

std::filesystem::path Ruta(const QString& nombre) {
  return std::filesystem::path(QFile::encodeName(nombre).toStdString());
}

QPushButton* Boton(const QString& nombre, const QString& texto, QWidget* padre) {
  auto* boton = new QPushButton(texto, padre);
  boton->setObjectName(nombre);
  return boton;
}

QLabel* Resumen(const QString& nombre, QWidget* padre) {
  auto* etiqueta = new QLabel(padre);
  etiqueta->setObjectName(nombre);
  etiqueta->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  etiqueta->setMargin(3);
  etiqueta->setTextInteractionFlags(Qt::NoTextInteraction);
  etiqueta->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return etiqueta;
}

QLineEdit* Resultado(const QString& nombre, QWidget* padre) {
  auto* edicion = new QLineEdit(padre);
  edicion->setObjectName(nombre);
  edicion->setReadOnly(true);
  edicion->setAlignment(Qt::AlignRight);
  edicion->setFixedWidth(Escalar(*padre, 80));
  return edicion;
}

}  // namespace

TfAlbor::TfAlbor(Dialogos& dialogos, EjecutorDeEstudio* ejecutor, QWidget* padre)
    : QMainWindow(padre), dialogos_(dialogos), ejecutor_(ejecutor) {
  setObjectName("TfAlbor");
  setWindowTitle(QStringLiteral("Albor v1.0"));

  // --- menu
  QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
  QAction* Leer1 = archivo->addAction(QStringLiteral("&Leer"), this, &TfAlbor::Leer1Click);
  Leer1->setObjectName("Leer1");
  QAction* Guardar1 = archivo->addAction(QStringLiteral("&Guardar"), this, &TfAlbor::Guardar1Click);
  Guardar1->setObjectName("Guardar1");
  QAction* Nuevo1 = archivo->addAction(QStringLiteral("&Nuevo"), this, &TfAlbor::Nuevo1Click);
  Nuevo1->setObjectName("Nuevo1");
  QMenu* ayuda = menuBar()->addMenu(QStringLiteral("A&yuda"));
  QAction* Contents1 = ayuda->addAction(QStringLiteral("&Manual de uso"), this,
                                        [] { PedirAyuda(QStringLiteral("manualdelusuario")); });
  Contents1->setObjectName("Contents1");
  QAction* About1 = ayuda->addAction(QStringLiteral("&Créditos..."), this,
                                     [] { PedirAyuda(QStringLiteral("creditos")); });
  About1->setObjectName("About1");

  // --- top panel: the dialogs' buttons with their summaries, the run
  auto* central = new QWidget(this);
  auto* panel = new QFrame(central);
  panel->setObjectName("Panel1");
  Button1 = Boton("Button1", QStringLiteral("Ubicación geográfica"), panel);
  Button2 = Boton("Button2", QStringLiteral("Carga"), panel);
  Button3 = Boton("Button3", QStringLiteral("Paneles"), panel);
  Button4 = Boton("Button4", QStringLiteral("Banco de baterías"), panel);
  Button6 = Boton("Button6", QStringLiteral("Parámetros generales"), panel);
  Button5 = Boton("Button5", QStringLiteral("Ejecutar"), panel);
  QPushButton* Button7 = CrearBotonDeAyuda("Button7", QString(), panel);
  lblUbicacionGeografica = Resumen("lblUbicacionGeografica", panel);
  lblCarga = Resumen("lblCarga", panel);
  lblPaneles = Resumen("lblPaneles", panel);
  lblBaterias = Resumen("lblBaterias", panel);
  lblSimulacion = Resumen("lblSimulacion", panel);
  ProgressBar1 = new QProgressBar(panel);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  barraDeEstado = new QStatusBar(panel);
  barraDeEstado->setObjectName("barraDeEstado");
  barraDeEstado->setSizeGripEnabled(false);

  const int anchoDeBoton = Escalar(*this, 130);
  auto* grilla = new QGridLayout(panel);
  grilla->setVerticalSpacing(Escalar(*this, 6));
  grilla->setHorizontalSpacing(Escalar(*this, 10));
  int fila = 0;
  for (auto [boton, resumen] : {std::pair{Button1, lblUbicacionGeografica},
                                {Button2, lblCarga},
                                {Button3, lblPaneles},
                                {Button4, lblBaterias},
                                {Button6, lblSimulacion}}) {
    boton->setMinimumWidth(anchoDeBoton);
    boton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    grilla->addWidget(boton, fila, 0);
    grilla->addWidget(resumen, fila, 1, 1, 2);
    ++fila;
  }
  Button5->setMinimumWidth(anchoDeBoton);
  grilla->addWidget(Button5, fila, 0);
  grilla->addWidget(ProgressBar1, fila, 1);
  grilla->addWidget(Button7, fila, 2);
  ++fila;
  auto* linea = new QFrame(panel);
  linea->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  grilla->addWidget(linea, fila, 0, 1, 3);
  ++fila;
  grilla->addWidget(barraDeEstado, fila, 0, 1, 3);
  grilla->setColumnMinimumWidth(1, Escalar(*this, 470));
  grilla->setColumnStretch(1, 1);

  // --- results of the last run
  gbResultados = new QGroupBox(QStringLiteral("Resultados"), central);
  gbResultados->setObjectName("gbResultados");
  eDDDEsperados = Resultado("eDDDEsperados", gbResultados);
  eDDDpne90 = Resultado("eDDDpne90", gbResultados);
  eDDEEsperados = Resultado("eDDEEsperados", gbResultados);
  eDDEpe90 = Resultado("eDDEpe90", gbResultados);
  eBatDeg_med = Resultado("eBatDeg_med", gbResultados);
  lblEnergiaDelDiaMedio = new QLabel(gbResultados);
  lblEnergiaDelDiaMedio->setObjectName("lblEnergiaDelDiaMedio");
  QPushButton* Button8 = CrearBotonDeAyuda("Button8", QStringLiteral("resultados"), gbResultados);
  auto* Memo1 = new QPlainTextEdit(gbResultados);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFocusPolicy(Qt::NoFocus);
  // Trailing blanks of the first three lines intended.
  Memo1->setPlainText(
      QStringLiteral("(!! Atención, los años de vida esperados son calculados teniendo \n"
                     "en cuenta solamente el efecto del ciclado. Otros fenómenos \n"
                     "adversos como cortocircuitos, exposición a la intemperie etc. no \n"
                     "estan considerados )"));
  Memo1->setFixedHeight(
      Memo1->fontMetrics().lineSpacing() * 4 +
      2 * (Memo1->frameWidth() + static_cast<int>(Memo1->document()->documentMargin())) + 2);
  QPalette apagado = Memo1->palette();
  apagado.setColor(QPalette::Base, apagado.color(QPalette::Window));
  Memo1->setPalette(apagado);

  auto* resultados = new QGridLayout(gbResultados);
  const std::pair<const char*, QLineEdit*> filas[] = {
      {"Días de Déficit esperados:", eDDDEsperados},
      {"Días de déficit con probabilidad 90% de no ser excedidos:", eDDDpne90},
      {"Días de exceso esperados:", eDDEEsperados},
      {"Días de exceso con probabilidad 90% de ser excedidos:", eDDEpe90},
      {"Años de vida esperados de la batería:", eBatDeg_med},
  };
  fila = 0;
  for (const auto& [texto, edicion] : filas) {
    auto* etiqueta = new QLabel(QString::fromUtf8(texto), gbResultados);
    etiqueta->setObjectName(QStringLiteral("Label%1").arg(fila + 1));
    resultados->addWidget(etiqueta, fila, 0);
    resultados->addWidget(edicion, fila, 1);
    ++fila;
  }
  resultados->addWidget(lblEnergiaDelDiaMedio, fila, 0);
  resultados->addWidget(Button8, fila, 1, Qt::AlignRight);
  ++fila;
  resultados->addWidget(Memo1, fila, 0, 1, 2);
  ++fila;
  accionesResultados_ = new TAccionesDeResultados(dialogos_, gbResultados);
  resultados->addWidget(accionesResultados_, fila, 0, 1, 2);
  resultados->setColumnStretch(0, 1);

  auto* columna = new QVBoxLayout(central);
  columna->addWidget(panel);
  columna->addWidget(gbResultados);
  setCentralWidget(central);
  // Sized to its contents: the window grows when the results appear.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(Button1, &QPushButton::clicked, this, &TfAlbor::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfAlbor::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TfAlbor::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TfAlbor::Button4Click);
  connect(Button6, &QPushButton::clicked, this, &TfAlbor::Button6Click);
  connect(Button5, &QPushButton::clicked, this, &TfAlbor::Button5Click);

  // Numbers are written and read with "." whatever the user's regional
  // settings; Qt's start-up has taken the numeric locale of the environment.
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
  Nuevo1Click();  // asks nothing: nothing is modified yet
  MarcarGuardado();
  HabilitarBotones(true);
}

// --- summaries and state

void TfAlbor::MostrarEstado() {
  barraDeEstado->showMessage(nombreArchivo_ +
                             (modificado_ ? QStringLiteral(" (Modificado)") : QString()) +
                             QStringLiteral(" "));
}

void TfAlbor::MarcarModificado() {
  modificado_ = true;
  MostrarEstado();
  gbResultados->hide();
}

void TfAlbor::MarcarGuardado() {
  modificado_ = false;
  MostrarEstado();
}

void TfAlbor::MostrarUbicacion() {
  lblUbicacionGeografica->setText(QString::fromStdString(TextoUbicacion(escenario_)));
}
void TfAlbor::MostrarCarga() { lblCarga->setText(QString::fromStdString(TextoCarga(escenario_))); }
void TfAlbor::MostrarPaneles() {
  lblPaneles->setText(QString::fromStdString(TextoPaneles(escenario_)));
}
void TfAlbor::MostrarBaterias() {
  lblBaterias->setText(QString::fromStdString(TextoBaterias(escenario_)));
}
void TfAlbor::MostrarSimulacion() {
  // The carriage return of the summary breaks the label into two lines.
  lblSimulacion->setText(QString::fromStdString(TextoSimulacion(escenario_)).replace('\r', '\n'));
}

void TfAlbor::MostrarTodo() {
  MostrarUbicacion();
  MostrarCarga();
  MostrarPaneles();
  MostrarBaterias();
  MostrarSimulacion();
}

void TfAlbor::MostrarError(const std::exception& error) {
  dialogos_.MostrarError(this, QString::fromStdString(error.what()));
}

bool TfAlbor::AvisarSiEnEjecucion() {
  if (!enEjecucion_) return false;
  dialogos_.Avisar(this, kTituloDeLaAplicacion,
                   QStringLiteral("Hay una simulación en curso. Espere a que termine."));
  return true;
}

// --- scenario file

void TfAlbor::Nuevo1Click() {
  if (AvisarSiEnEjecucion()) return;
  if (modificado_ && !PreguntarGuardarActual()) return;
  nombreArchivo_.clear();
  MarcarGuardado();
  escenario_.Nuevo();
  MarcarModificado();  // a new scenario counts as unsaved
  MostrarTodo();
}

bool TfAlbor::PreguntarGuardarActual() {
  // The question stands in the title bar, the text only calls for attention.
  switch (dialogos_.Preguntar(this, QStringLiteral("Desea guardar el archivo actual?"),
                              QStringLiteral("Atención!"))) {
    case TRespuesta::Si:
      return GuardarSiSePide();
    case TRespuesta::No:
      return true;
    case TRespuesta::Cancelar:
      break;
  }
  return false;
}

bool TfAlbor::EscribirArchivo() {
  try {
    TransferirEscenario(escenario_, Ruta(nombreArchivo_), TModoArchivo::Escritura);
  } catch (const std::exception& error) {
    MostrarError(error);
    return false;
  }
  return true;
}

bool TfAlbor::GuardarSiSePide() {
  if (!nombreArchivo_.isEmpty()) {
    if (!EscribirArchivo()) return false;
    MarcarGuardado();
    return true;
  }
  return GuardarConDialogo();
}

bool TfAlbor::GuardarConDialogo() {
  const auto elegido = dialogos_.ElegirArchivo(this, TUsoDeArchivo::Guardar, kFiltroDeEscenarios);
  if (!elegido) return false;
  nombreArchivo_ = QFileInfo(*elegido).absoluteFilePath();
  if (!EscribirArchivo()) return false;  // the name stays, the flag too
  MarcarGuardado();
  directorioEscenario_ = QFileInfo(nombreArchivo_).absolutePath();
  QDir::setCurrent(directorioEscenario_);
  return true;
}

void TfAlbor::Guardar1Click() { GuardarConDialogo(); }

void TfAlbor::Leer1Click() {
  if (AvisarSiEnEjecucion()) return;
  const auto elegido = dialogos_.ElegirArchivo(this, TUsoDeArchivo::Leer, kFiltroDeEscenarios);
  if (!elegido) return;
  nombreArchivo_ = QFileInfo(*elegido).absoluteFilePath();
  directorioEscenario_ = QFileInfo(nombreArchivo_).absolutePath();
  QDir::setCurrent(directorioEscenario_);
  try {
    // The whole file is read and checked before it replaces the scenario.
    escenario_ = LeerEscenario(Ruta(nombreArchivo_));
  } catch (const std::exception& error) {
    MostrarError(error);
    return;
  }
  MostrarTodo();
  MarcarGuardado();
  gbResultados->hide();
}

void TfAlbor::closeEvent(QCloseEvent* evento) {
  if (AvisarSiEnEjecucion()) {
    evento->ignore();
    return;
  }
  if (!modificado_) {
    evento->accept();
    return;
  }
  switch (dialogos_.Preguntar(
      this, QStringLiteral("Confirmación"),
      QStringLiteral("Hay cambios sin guardar. ¿Desea guardar los cambios antes de salir?"))) {
    case TRespuesta::Si:
      if (GuardarSiSePide()) {
        evento->accept();
      } else {
        evento->ignore();
      }
      break;
    case TRespuesta::No:
      evento->accept();
      break;
    case TRespuesta::Cancelar:
      evento->ignore();
      break;
  }
}

// --- dialogs

template <class TDialogo, class FMostrar, class FLeer>
void TfAlbor::AbrirDialogo(FMostrar mostrar, FLeer leer, void (TfAlbor::*refrescar)()) {
  TDialogo dialogo(dialogos_, this);
  mostrar(dialogo);
  if (dialogo.exec() != QDialog::Accepted) return;
  try {
    leer(dialogo);
  } catch (const std::exception& error) {
    // The fields read before the bad entry are stored; the summary and the
    // modified flag stay as they were.
    MostrarError(error);
    return;
  }
  (this->*refrescar)();
  MarcarModificado();
}

void TfAlbor::Button1Click() {
  AbrirDialogo<TfUbicacion>(
      [this](TfUbicacion& f) { f.MostrarValores(escenario_.Latitud, escenario_.Longitud); },
      [this](TfUbicacion& f) { f.LeerValores(escenario_.Latitud, escenario_.Longitud); },
      &TfAlbor::MostrarUbicacion);
}

void TfAlbor::Button2Click() {
  AbrirDialogo<TfCarga>(
      [this](TfCarga& f) {
        f.MostrarValores(escenario_.CurvaDeCarga, escenario_.FactoresEstacionales);
      },
      [this](TfCarga& f) {
        f.LeerValores(escenario_.CurvaDeCarga, escenario_.FactoresEstacionales);
      },
      &TfAlbor::MostrarCarga);
}

void TfAlbor::Button3Click() {
  AbrirDialogo<TfPaneles>([this](TfPaneles& f) { f.MostrarValores(escenario_); },
                          [this](TfPaneles& f) { f.LeerValores(escenario_); },
                          &TfAlbor::MostrarPaneles);
}

void TfAlbor::Button4Click() {
  AbrirDialogo<TfBaterias>([this](TfBaterias& f) { f.MostrarValores(escenario_); },
                           [this](TfBaterias& f) { f.LeerValores(escenario_); },
                           &TfAlbor::MostrarBaterias);
}

void TfAlbor::Button6Click() {
  AbrirDialogo<TfSimulacion>([this](TfSimulacion& f) { f.MostrarValores(escenario_); },
                             [this](TfSimulacion& f) { f.LeerValores(escenario_); },
                             &TfAlbor::MostrarSimulacion);
}

// --- the run

void TfAlbor::HabilitarBotones(bool habilitados) {
  for (QPushButton* boton : {Button1, Button2, Button3, Button4, Button6}) {
    boton->setEnabled(habilitados);
  }
  Button5->setEnabled(habilitados && ejecutor_ != nullptr);
}

void TfAlbor::Button5Click() {
  if (!ejecutor_ || enEjecucion_) return;
  gbResultados->hide();
  accionesResultados_->Olvidar();
  HabilitarBotones(false);
  // One step per simulated year. A range of 0 would turn the bar into a busy
  // indicator, so a study of no years still gets a range of one.
  ProgressBar1->setRange(0, std::max(1, escenario_.AniosASimular()));
  ProgressBar1->setValue(0);
  enEjecucion_ = true;
  desdeEventos_.start();
  try {
    ejecutor_->Ejecutar(escenario_, *this, TOpcionesEstudio{});
  } catch (const std::exception& error) {
    MostrarError(error);  // the study reports its own errors; this is a last guard
  }
  enEjecucion_ = false;
  gbResultados->show();
  HabilitarBotones(true);
}

void TfAlbor::Progreso(int32_t aniosHechos, int32_t) {
  ProgressBar1->setValue(std::clamp(aniosHechos, ProgressBar1->minimum(), ProgressBar1->maximum()));
}

void TfAlbor::ProcesarMensajes() {
  // The run stays on this thread; here the window repaints and answers the
  // user. Menus stay live meanwhile: "&Guardar" and help may run, while
  // "&Nuevo", "&Leer" and closing the window ask the user to wait, so the
  // scenario the study reads does not change under it.
  if (!desdeEventos_.hasExpired(kIntervaloDeEventos)) return;
  QCoreApplication::processEvents();
  desdeEventos_.restart();
}

void TfAlbor::Resultados(const TResultadoEstudio& r) {
  accionesResultados_->RecordarResultado(escenario_, nombreArchivo_, r);
  for (const TFilaDeResultado& fila : FilasDeResultado(r)) {
    const QString valor = QString::fromStdString(fila.Valor);
    if (auto* edicion = gbResultados->findChild<QLineEdit*>(QString::fromStdString(fila.Control))) {
      edicion->setText(valor);
    } else if (auto* etiqueta =
                   gbResultados->findChild<QLabel*>(QString::fromStdString(fila.Control))) {
      etiqueta->setText(QString::fromStdString(fila.Titulo) + valor);
    }
  }
}

void TfAlbor::Series(const TSeriesEstudio& series) { accionesResultados_->RecordarSeries(series); }

void TfAlbor::Error(const ErrorAlbor& error) {
  // The user reads the message; the kind of fault goes to the log.
  std::fprintf(stderr, "albor: %s\n", error.Informe().c_str());
  dialogos_.MostrarError(this, QString::fromUtf8(error.what()));
}

}  // namespace albor
