#include "ui/uAlbor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

#include "presentacion/textosresultado.h"
#include "scenario/archivoescenario.h"
#include "study/cifrasresultado.h"
#include "study/validacion.h"
#include "ui/accionesresultados.h"
#include "ui/dialogos.h"
#include "ui/resumenes.h"
#include "ui/sitios.h"
#include "ui/ufBarrido.h"
#include "ui/ufBaterias.h"
#include "ui/ufCarga.h"
#include "ui/ufDialogo.h"
#include "ui/ufPaneles.h"
#include "ui/ufSimulacion.h"
#include "ui/ufSistema.h"
#include "ui/ufUbicacion.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

// Keys of the program's settings.
const QString kClaveRegistro = QStringLiteral("registroDePaneles");
const QString kClaveCsv = QStringLiteral("archivosCsv");

// The hourly panel log's size per simulated year [bytes] (albor-cli on the
// default scenario: 120 757 bytes a year between runs of 10 and 20 years),
// and the size past which the user is asked before a run.
constexpr double kBytesDeRegistroPorAnio = 121e3;
constexpr double kLimiteDeRegistro = 1e9;

QPushButton* Boton(const QString& nombre, const QString& texto, QWidget* padre) {
  auto* boton = new QPushButton(texto, padre);
  boton->setObjectName(nombre);
  return boton;
}

// What the battery's life counts, under the results. Trailing blanks of the
// first three lines intended.
constexpr const char* kNotaVidaSoloCiclado =
    "(!! Atención, los años de vida esperados son calculados teniendo \n"
    "en cuenta solamente el efecto del ciclado. Otros fenómenos \n"
    "adversos como cortocircuitos, exposición a la intemperie etc. no \n"
    "estan considerados )";
constexpr const char* kNotaVidaConCalendario =
    "(!! Atención, los años de vida esperados suman el desgaste del\n"
    "ciclado y el envejecimiento en flotación de la vida de calendario\n"
    "(regla de Miner). Otros fenómenos adversos como cortocircuitos,\n"
    "exposición a la intemperie etc. no estan considerados )";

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
    : TfAlbor(dialogos, ejecutor, QDir::currentPath(), padre) {}

TfAlbor::TfAlbor(Dialogos& dialogos, EjecutorDeEstudio* ejecutor, QString carpetaSinArchivo,
                 QWidget* padre)
    : QMainWindow(padre),
      dialogos_(dialogos),
      documento_(new TDocumentoEscenario(dialogos, this)),
      corrida_(new TCorrida(ejecutor, this)),
      carpetaSinArchivo_(std::move(carpetaSinArchivo)) {
  setObjectName("TfAlbor");
  setWindowTitle(QStringLiteral("Albor v1.0"));

  // --- menu
  QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
  Leer1 = archivo->addAction(QStringLiteral("&Leer..."), this, &TfAlbor::Leer1Click);
  Leer1->setObjectName("Leer1");
  Leer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction* Guardar1 = archivo->addAction(QStringLiteral("&Guardar"), this, &TfAlbor::Guardar1Click);
  Guardar1->setObjectName("Guardar1");
  Guardar1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  QAction* GuardarComo1 =
      archivo->addAction(QStringLiteral("Guardar &como..."), this, &TfAlbor::GuardarComo1Click);
  GuardarComo1->setObjectName("GuardarComo1");
  GuardarComo1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  Nuevo1 = archivo->addAction(QStringLiteral("&Nuevo"), this, &TfAlbor::Nuevo1Click);
  Nuevo1->setObjectName("Nuevo1");
  Nuevo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  archivo->addSeparator();
  menuRecientes = archivo->addMenu(QStringLiteral("Archivos &recientes"));
  menuRecientes->setObjectName("menuRecientes");
  menuRecientes->setToolTipsVisible(true);  // each entry's full path
  archivo->addSeparator();
  Salir1 = archivo->addAction(QStringLiteral("&Salir"), this, &QWidget::close);
  Salir1->setObjectName("Salir1");
  Salir1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  QMenu* estudio = menuBar()->addMenu(QStringLiteral("&Estudio"));
  Barrido1 = estudio->addAction(QStringLiteral("&Barrido…"), this, &TfAlbor::Barrido1Click);
  Barrido1->setObjectName("Barrido1");
  Barrido1->setStatusTip(
      QStringLiteral("Simula el escenario con varios números de paneles y "
                     "capacidades del banco"));
  QMenu* ayuda = menuBar()->addMenu(QStringLiteral("A&yuda"));
  QAction* Contents1 = ayuda->addAction(QStringLiteral("&Manual de uso"), this, [this] {
    dialogos_.Ayuda().PedirAyuda(QStringLiteral("manualdelusuario"));
  });
  Contents1->setObjectName("Contents1");
  Contents1->setShortcut(QKeySequence(Qt::Key_F1));
  QAction* About1 = ayuda->addAction(QStringLiteral("&Créditos..."), this, [this] {
    dialogos_.Ayuda().PedirAyuda(QStringLiteral("creditos"));
  });
  About1->setObjectName("About1");

  // --- top panel: the dialogs' buttons with their summaries, the run
  auto* central = new QWidget(this);
  auto* panel = new QFrame(central);
  panel->setObjectName("Panel1");
  Button1 = Boton("Button1", QStringLiteral("Ubicación geográfica"), panel);
  Button2 = Boton("Button2", QStringLiteral("Carga"), panel);
  Button3 = Boton("Button3", QStringLiteral("Paneles"), panel);
  Button4 = Boton("Button4", QStringLiteral("Banco de baterías"), panel);
  Button9 = Boton("Button9", QStringLiteral("Regulador e inversor"), panel);
  Button6 = Boton("Button6", QStringLiteral("Parámetros generales"), panel);
  Button5 = Boton("Button5", QStringLiteral("Ejecutar"), panel);
  QPushButton* Button7 = CrearBotonDeAyuda(dialogos_, "Button7", QString(), panel);
  lblUbicacionGeografica = Resumen("lblUbicacionGeografica", panel);
  lblCarga = Resumen("lblCarga", panel);
  lblPaneles = Resumen("lblPaneles", panel);
  lblBaterias = Resumen("lblBaterias", panel);
  lblSistema = Resumen("lblSistema", panel);
  lblSimulacion = Resumen("lblSimulacion", panel);
  ProgressBar1 = new QProgressBar(panel);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(true);
  ProgressBar1->setFormat(QString());
  ProgressBar1->setAlignment(Qt::AlignCenter);
  btnCancelar = Boton("btnCancelar", QStringLiteral("Cancelar"), panel);
  btnCancelar->setToolTip(
      QStringLiteral("Detiene la simulación; quedan los resultados anteriores"));
  btnCancelar->setEnabled(false);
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
                                {Button9, lblSistema},
                                {Button6, lblSimulacion}}) {
    boton->setMinimumWidth(anchoDeBoton);
    boton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    grilla->addWidget(boton, fila, 0);
    grilla->addWidget(resumen, fila, 1, 1, 2);
    ++fila;
  }
  Button5->setMinimumWidth(anchoDeBoton);
  grilla->addWidget(Button5, fila, 0);
  auto* corrida = new QHBoxLayout;
  corrida->setSpacing(Escalar(*this, 10));
  corrida->addWidget(ProgressBar1, 1);
  corrida->addWidget(btnCancelar);
  grilla->addLayout(corrida, fila, 1);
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
  QPushButton* Button8 =
      CrearBotonDeAyuda(dialogos_, "Button8", QStringLiteral("resultados"), gbResultados);
  Memo1 = new QPlainTextEdit(gbResultados);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setPlainText(QString::fromUtf8(kNotaVidaSoloCiclado));
  Memo1->setFixedHeight(
      Memo1->fontMetrics().lineSpacing() * 4 +
      2 * (Memo1->frameWidth() + static_cast<int>(Memo1->document()->documentMargin())) + 2);
  QPalette apagado = Memo1->palette();
  apagado.setColor(QPalette::Base, apagado.color(QPalette::Window));
  Memo1->setPalette(apagado);

  // One row per line of the caption table: caption, figure, unit. The first
  // five captions keep their old names, Label1 to Label5.
  auto* resultados = new QGridLayout(gbResultados);
  fila = 0;
  for (const TFilaDeResultado& f : FilasDeResultado(TResultadoEstudio{})) {
    auto* etiqueta = new QLabel(QString::fromStdString(f.Titulo), gbResultados);
    if (fila < 5) etiqueta->setObjectName(QStringLiteral("Label%1").arg(fila + 1));
    const QString nombre = QString::fromStdString(f.Control);
    QWidget* valor = nullptr;
    if (nombre.startsWith(QLatin1String("lbl"))) {
      auto* cifra = new QLabel(gbResultados);
      cifra->setObjectName(nombre);
      cifra->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      cifra->setMinimumWidth(Escalar(*this, 80));
      valor = cifra;
    } else {
      valor = Resultado(nombre, gbResultados);
    }
    auto* unidad = new QLabel(QString::fromStdString(f.Unidad), gbResultados);
    unidad->setObjectName(QStringLiteral("lblUnidad_") + nombre);
    resultados->addWidget(etiqueta, fila, 0);
    resultados->addWidget(valor, fila, 1);
    resultados->addWidget(unidad, fila, 2);
    ++fila;
  }
  // The bank's monthly state of charge: its caption, then the twelve
  // figures on a line of their own, too long for the figures' column.
  {
    const TFilaDeResultado f = FilaEstadoDeCargaMensual(TResultadoEstudio{});
    auto* etiqueta = new QLabel(QString::fromStdString(f.Titulo), gbResultados);
    auto* meses = new QLabel(gbResultados);
    meses->setObjectName(QString::fromStdString(f.Control));
    meses->setIndent(Escalar(*this, 16));
    resultados->addWidget(etiqueta, fila++, 0, 1, 3);
    resultados->addWidget(meses, fila++, 0, 1, 3);
  }
  // The cost rows, shown only for a study whose scenario gives prices: a
  // record with costs lays them out once.
  TResultadoEstudio conCostos;
  conCostos.CostoInicial = conCostos.CostoCicloDeVida = conCostos.CostoDeLaEnergia = 0;
  for (const TFilaDeResultado& f : FilasDeCostos(conCostos)) {
    const QString nombre = QString::fromStdString(f.Control);
    auto* etiqueta = new QLabel(QString::fromStdString(f.Titulo), gbResultados);
    auto* unidad = new QLabel(gbResultados);
    unidad->setObjectName(QStringLiteral("lblUnidad_") + nombre);
    QLineEdit* valor = Resultado(nombre, gbResultados);
    resultados->addWidget(etiqueta, fila, 0);
    resultados->addWidget(valor, fila, 1);
    resultados->addWidget(unidad, fila, 2);
    for (QWidget* w : {static_cast<QWidget*>(etiqueta), static_cast<QWidget*>(valor),
                       static_cast<QWidget*>(unidad)}) {
      w->hide();
      filasDeCostos_.push_back(w);
    }
    ++fila;
  }
  lblVeredicto = new QLabel(gbResultados);
  lblVeredicto->setObjectName("lblVeredicto");
  QFont negrita = lblVeredicto->font();
  negrita.setBold(true);
  lblVeredicto->setFont(negrita);
  resultados->addWidget(lblVeredicto, fila, 0, 1, 2);
  resultados->addWidget(Button8, fila, 2, Qt::AlignRight);
  ++fila;
  lblAvisoUbicacion = new QLabel(gbResultados);
  lblAvisoUbicacion->setObjectName("lblAvisoUbicacion");
  lblAvisoUbicacion->setWordWrap(true);
  lblAvisoUbicacion->hide();
  resultados->addWidget(lblAvisoUbicacion, fila, 0, 1, 3);
  ++fila;
  lblOrigenDelSol = new QLabel(gbResultados);
  lblOrigenDelSol->setObjectName("lblOrigenDelSol");
  lblOrigenDelSol->setWordWrap(true);
  lblOrigenDelSol->hide();
  resultados->addWidget(lblOrigenDelSol, fila, 0, 1, 3);
  ++fila;
  resultados->addWidget(Memo1, fila, 0, 1, 3);
  ++fila;
  accionesResultados_ = new TAccionesDeResultados(dialogos_, gbResultados);
  resultados->addWidget(accionesResultados_, fila, 0, 1, 3);
  resultados->setColumnStretch(0, 1);
  resultados->setColumnMinimumWidth(2, Escalar(*this, 110));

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
  connect(Button9, &QPushButton::clicked, this, &TfAlbor::Button9Click);
  connect(Button5, &QPushButton::clicked, this, &TfAlbor::Button5Click);
  connect(btnCancelar, &QPushButton::clicked, this, &TfAlbor::CancelarEjecucion);

  connect(documento_, &TDocumentoEscenario::EstadoCambiado, this, &TfAlbor::MostrarEstado);
  connect(documento_, &TDocumentoEscenario::EscenarioReemplazado, this,
          &TfAlbor::EscenarioReemplazado);
  connect(documento_, &TDocumentoEscenario::RecientesCambiados, this, &TfAlbor::MostrarRecientes);
  connect(corrida_, &TCorrida::Avance, this, [this](int hechos, int, const QString& texto) {
    ProgressBar1->setValue(std::clamp(hechos, ProgressBar1->minimum(), ProgressBar1->maximum()));
    if (!corrida_->Cancelada()) ProgressBar1->setFormat(texto);
  });
  connect(corrida_, &TCorrida::ResultadoListo, this, &TfAlbor::MostrarResultados);
  connect(corrida_, &TCorrida::SeriesListas, accionesResultados_,
          &TAccionesDeResultados::RecordarSeries);
  // The client's and the place's names typed for the client's report are
  // the scenario's: saved with it, and the results stay, as names change
  // no figure.
  connect(accionesResultados_, &TAccionesDeResultados::DatosDelClienteCambiados, this,
          [this](const QString& cliente, const QString& lugar) {
            escenario().Cliente = cliente.toStdString();
            escenario().Lugar = lugar.toStdString();
            documento_->MarcarModificado();
          });
  connect(corrida_, &TCorrida::Fallo, this,
          [this](const QString& mensaje) { dialogos_.MostrarError(this, mensaje); });

  EscenarioReemplazado();
  MostrarEstado();
  HabilitarBotones(true);
  MostrarRecientes();
}

// --- summaries and state

void TfAlbor::MostrarEstado() {
  barraDeEstado->showMessage(NombreArchivo() +
                             (Modificado() ? QStringLiteral(" (Modificado)") : QString()) +
                             QStringLiteral(" "));
  MostrarTitulo();
}

void TfAlbor::MostrarTitulo() {
  // "Albor v1.0" alone for an untouched scenario without a file; otherwise
  // the file's name (or "Sin nombre") and whether it has unsaved changes.
  QString titulo = QStringLiteral("Albor v1.0");
  if (!NombreArchivo().isEmpty() || Modificado()) {
    titulo +=
        QStringLiteral(" — ") + (NombreArchivo().isEmpty() ? QStringLiteral("Sin nombre")
                                                           : QFileInfo(NombreArchivo()).fileName());
    if (Modificado()) titulo += QStringLiteral(" (modificado)");
  }
  setWindowTitle(titulo);
}

void TfAlbor::MarcarModificado() {
  resultadosVigentes_ = false;
  gbResultados->hide();
  documento_->MarcarModificado();
}

void TfAlbor::EscenarioReemplazado() {
  MostrarTodo();
  resultadosVigentes_ = false;
  gbResultados->hide();
  ReiniciarBarra();
}

std::filesystem::path TfAlbor::CarpetaDeResultados() const {
  const QString carpeta = documento_->Carpeta();
  return Ruta(carpeta.isEmpty() ? carpetaSinArchivo_ : carpeta);
}

void TfAlbor::MostrarUbicacion() {
  QString texto = QString::fromStdString(TextoUbicacion(escenario()));
  if (!documento_->Sitio().empty()) {
    texto += QStringLiteral("\nDatos del sitio: ") + QString::fromStdString(documento_->Sitio());
  }
  lblUbicacionGeografica->setText(texto);
  // The studies read the scenario's site data.
  corrida_->UsarCarpetaDeSitio(documento_->Sitio().empty()
                                   ? std::nullopt
                                   : std::optional(CarpetaDelSitio(documento_->Sitio())));
}
void TfAlbor::MostrarCarga() { lblCarga->setText(QString::fromStdString(TextoCarga(escenario()))); }
void TfAlbor::MostrarPaneles() {
  lblPaneles->setText(QString::fromStdString(TextoPaneles(escenario())));
}
void TfAlbor::MostrarBaterias() {
  lblBaterias->setText(QString::fromStdString(TextoBaterias(escenario())));
}
void TfAlbor::MostrarSistema() {
  lblSistema->setText(QString::fromStdString(TextoSistema(escenario())));
}
void TfAlbor::MostrarSimulacion() {
  // The carriage return of the summary breaks the label into two lines.
  lblSimulacion->setText(QString::fromStdString(TextoSimulacion(escenario())).replace('\r', '\n'));
}

void TfAlbor::MostrarTodo() {
  MostrarUbicacion();
  MostrarCarga();
  MostrarPaneles();
  MostrarBaterias();
  MostrarSistema();
  MostrarSimulacion();
}

void TfAlbor::MostrarError(const std::exception& error) {
  dialogos_.MostrarError(this, QString::fromStdString(error.what()));
}

bool TfAlbor::AvisarSiEnEjecucion() {
  if (!EnEjecucion()) return false;
  dialogos_.Avisar(this, kTituloDeLaAplicacion,
                   QStringLiteral("Hay una simulación en curso. Espere a que termine o "
                                  "deténgala con «Cancelar»."));
  return true;
}

// --- scenario file

void TfAlbor::Nuevo1Click() {
  if (!AvisarSiEnEjecucion()) documento_->Nuevo();
}

void TfAlbor::Guardar1Click() { documento_->Guardar(); }

void TfAlbor::GuardarComo1Click() { documento_->GuardarComo(); }

void TfAlbor::Leer1Click() {
  if (!AvisarSiEnEjecucion()) documento_->LeerConDialogo();
}

void TfAlbor::AbrirReciente(const QString& ruta) {
  if (!AvisarSiEnEjecucion()) documento_->AbrirReciente(ruta);
}

void TfAlbor::MostrarRecientes() {
  menuRecientes->clear();
  const QStringList lista = ArchivosRecientes();
  const QStringList nombres = TDocumentoEscenario::NombresDeRecientes(lista);
  for (int i = 0; i < lista.size(); ++i) {
    const QString ruta = lista[i];
    QString nombre = nombres[i];
    nombre.replace('&', QStringLiteral("&&"));  // a name's "&" is no shortcut
    QAction* accion = menuRecientes->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(nombre),
                                               this, [this, ruta] { AbrirReciente(ruta); });
    accion->setObjectName(QStringLiteral("Reciente%1").arg(i + 1));
    accion->setToolTip(ruta);
    accion->setStatusTip(ruta);
  }
  menuRecientes->setEnabled(!lista.isEmpty() && !EnEjecucion());
}

void TfAlbor::closeEvent(QCloseEvent* evento) {
  if (AvisarSiEnEjecucion() || !documento_->PuedeCerrar()) {
    evento->ignore();
  } else {
    evento->accept();
  }
}

bool TfAlbor::TerminarPorSenal() {
  if (!EnEjecucion()) return false;
  CancelarEjecucion();
  return true;
}

// --- dialogs
template <class TDialogo, class FMostrar, class FLeer>
void TfAlbor::AbrirDialogo(FMostrar mostrar, FLeer leer, void (TfAlbor::*refrescar)()) {
  TDialogo dialogo(dialogos_, this);
  dialogo.FijarEscenario(escenario());
  mostrar(dialogo);
  // "Aceptar" closes the dialog only when every field is good.
  if (dialogo.exec() != QDialog::Accepted) return;
  try {
    leer(dialogo);
  } catch (const std::exception& error) {
    MostrarError(error);  // nothing was stored
    return;
  }
  (this->*refrescar)();
  MarcarModificado();
}

void TfAlbor::Button1Click() {
  AbrirDialogo<TfUbicacion>(
      [this](TfUbicacion& f) {
        f.MostrarValores(escenario().Latitud, escenario().Longitud);
        f.MostrarSitio(documento_->Sitio());
      },
      [this](TfUbicacion& f) {
        f.LeerValores(escenario().Latitud, escenario().Longitud);
        documento_->FijarSitio(f.Sitio());
      },
      &TfAlbor::MostrarUbicacion);
}

void TfAlbor::Button2Click() {
  AbrirDialogo<TfCarga>(
      [this](TfCarga& f) {
        f.MostrarValores(escenario().CurvaDeCarga, escenario().FactoresEstacionales);
        f.MostrarAparatos(escenario().Aparatos);
      },
      [this](TfCarga& f) {
        f.LeerValores(escenario().CurvaDeCarga, escenario().FactoresEstacionales);
        escenario().Aparatos = f.Aparatos();
      },
      &TfAlbor::MostrarCarga);
}

void TfAlbor::Button3Click() {
  AbrirDialogo<TfPaneles>([this](TfPaneles& f) { f.MostrarValores(escenario()); },
                          [this](TfPaneles& f) { f.LeerValores(escenario()); },
                          &TfAlbor::MostrarPaneles);
}

void TfAlbor::Button4Click() {
  AbrirDialogo<TfBaterias>([this](TfBaterias& f) { f.MostrarValores(escenario()); },
                           [this](TfBaterias& f) { f.LeerValores(escenario()); },
                           &TfAlbor::MostrarBaterias);
}

void TfAlbor::Button9Click() {
  AbrirDialogo<TfSistema>([this](TfSistema& f) { f.MostrarValores(escenario()); },
                          [this](TfSistema& f) { f.LeerValores(escenario()); },
                          &TfAlbor::MostrarSistema);
}

void TfAlbor::Button6Click() {
  AbrirDialogo<TfSimulacion>(
      [this](TfSimulacion& f) {
        f.MostrarValores(escenario());
        f.MostrarSitioConSerieMedida(EsSitioDeSerieMedida(documento_->Sitio()));
        f.MostrarRegistroDePaneles(QSettings().value(kClaveRegistro, true).toBool());
        f.MostrarArchivosCsv(QSettings().value(kClaveCsv, false).toBool());
        f.MostrarMoneda(SimboloDeMoneda());
      },
      [this](TfSimulacion& f) {
        f.LeerValores(escenario());
        // A setting of the program, not of the scenario.
        QSettings().setValue(kClaveRegistro, f.RegistroDePaneles());
        QSettings().setValue(kClaveCsv, f.ArchivosCsv());
        FijarSimboloDeMoneda(f.Moneda());
      },
      &TfAlbor::MostrarSimulacion);
}

// --- the run

void TfAlbor::HabilitarBotones(bool habilitados) {
  for (QPushButton* boton : {Button1, Button2, Button3, Button4, Button9, Button6}) {
    boton->setEnabled(habilitados);
  }
  Button5->setEnabled(habilitados && corrida_->Disponible());
  // The commands that would replace the scenario the study is reading.
  for (QAction* accion : {Nuevo1, Leer1}) accion->setEnabled(habilitados);
  Barrido1->setEnabled(habilitados && corrida_->CarpetaDeDatos().has_value());
  menuRecientes->setEnabled(habilitados && !ArchivosRecientes().isEmpty());
  btnCancelar->setEnabled(!habilitados);
}

void TfAlbor::ReiniciarBarra() {
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  ProgressBar1->setFormat(QString());
}

bool TfAlbor::ConfirmarRegistro(TOpcionesEstudio& opciones) {
  const double bytes = kBytesDeRegistroPorAnio * escenario().AniosASimular();
  if (!opciones.RegistroDePaneles || bytes <= kLimiteDeRegistro) return true;
  const QString texto =
      QStringLiteral(
          "El registro hora a hora de los paneles (panlog.xlt) ocupará unos %1 GB en la carpeta "
          "«%2».\n\n¿Desea escribirlo?\n\nSí: simular con el registro.\nNo: simular sin el "
          "registro.\nCancelar: no simular.")
          .arg(TextoFijo(bytes / 1e9, 6, 1), QFile::decodeName(CarpetaDeResultados().c_str()));
  switch (dialogos_.Preguntar(this, kTituloDeLaAplicacion, texto)) {
    case TRespuesta::Si: return true;
    case TRespuesta::No: opciones.RegistroDePaneles = false; return true;
    case TRespuesta::Cancelar: break;
  }
  return false;
}

void TfAlbor::Button5Click() {
  if (!corrida_->Disponible() || EnEjecucion()) return;
  TOpcionesEstudio opciones;
  opciones.RegistroDePaneles = QSettings().value(kClaveRegistro, true).toBool();
  opciones.ArchivosCsv = QSettings().value(kClaveCsv, false).toBool();
  if (!ConfirmarRegistro(opciones)) return;

  gbResultados->hide();
  accionesResultados_->Olvidar();
  // One step per simulated year. A range of 0 would turn the bar into a busy
  // indicator, so a study of no years still gets a range of one.
  ProgressBar1->setRange(0, std::max(1, escenario().AniosASimular()));
  ProgressBar1->setValue(0);
  ProgressBar1->setFormat(QStringLiteral("Año 0 de %1").arg(escenario().AniosASimular()));
  HabilitarBotones(false);
  const TFinDeEstudio fin = corrida_->Ejecutar(escenario(), CarpetaDeResultados(), opciones);
  switch (fin) {
    case TFinDeEstudio::Completo:
      ProgressBar1->setFormat(QStringLiteral("Terminada: %1 años en %2 s")
                                  .arg(escenario().AniosASimular())
                                  .arg(TextoFijo(corrida_->Segundos(), 6, 1)));
      break;
    case TFinDeEstudio::Cancelado:
      ProgressBar1->setFormat(
          QStringLiteral("Simulación cancelada en el año %1").arg(ProgressBar1->value()));
      break;
    case TFinDeEstudio::Fallido:
      ProgressBar1->setFormat(QStringLiteral("La simulación falló"));
      break;
  }
  // Results of an earlier run of this same scenario stay; an empty box is
  // never shown.
  gbResultados->setVisible(resultadosVigentes_);
  HabilitarBotones(true);
}

void TfAlbor::Barrido1Click() {
  if (AvisarSiEnEjecucion()) return;
  const std::optional<std::filesystem::path> datos = corrida_->CarpetaDeDatos();
  if (!datos) return;
  TfBarrido barrido(dialogos_, escenario(), *datos, this);
  connect(&barrido, &TfBarrido::CasoElegido, this, [this, &barrido](int caso) {
    const TPlanBarrido* plan = barrido.Plan();
    if (!plan) return;
    // Only the varied fields: the sweep's years per case stay the sweep's.
    Escenario nuevo = escenario();
    try {
      const std::vector<double>& valores = plan->ValoresDelCaso(static_cast<std::size_t>(caso));
      for (std::size_t v = 0; v < valores.size(); ++v)
        FijarCampo(nuevo, plan->Variables()[v].Campo, valores[v]);
    } catch (const std::exception& error) {
      MostrarError(error);
      return;
    }
    escenario() = nuevo;
    MostrarTodo();
    MarcarModificado();
  });
  connect(&barrido, &TfBarrido::DimensionadoElegido, this,
          [this](double nPaneles, double capacidad) {
            Escenario nuevo = escenario();
            try {
              FijarCampo(nuevo, "NPaneles", nPaneles);
              FijarCampo(nuevo, "Capacidad", capacidad);
            } catch (const std::exception& error) {
              MostrarError(error);
              return;
            }
            escenario() = nuevo;
            MostrarTodo();
            MarcarModificado();
          });
  barrido.exec();
}

void TfAlbor::CancelarEjecucion() {
  if (!EnEjecucion()) return;
  corrida_->Cancelar();
  btnCancelar->setEnabled(false);
  ProgressBar1->setFormat(QStringLiteral("Cancelando…"));
}

void TfAlbor::MostrarResultados(const TResultadoEstudio& r) {
  accionesResultados_->RecordarResultado(escenario(), NombreArchivo(), r,
                                         corrida_->OrigenDelSol(escenario()));
  for (const TFilaDeResultado& fila : FilasDeResultado(r)) {
    const QString nombre = QString::fromStdString(fila.Control);
    const QString valor = QString::fromStdString(fila.Valor);
    if (auto* edicion = gbResultados->findChild<QLineEdit*>(nombre)) {
      edicion->setText(valor);
    } else if (auto* etiqueta = gbResultados->findChild<QLabel*>(nombre)) {
      etiqueta->setText(valor);
    }
    if (auto* unidad = gbResultados->findChild<QLabel*>(QStringLiteral("lblUnidad_") + nombre)) {
      unidad->setText(QString::fromStdString(fila.Unidad));
    }
  }
  {
    const TFilaDeResultado meses = FilaEstadoDeCargaMensual(r);
    if (auto* etiqueta = gbResultados->findChild<QLabel*>(QString::fromStdString(meses.Control))) {
      etiqueta->setText(QString::fromStdString(meses.Valor + " " + meses.Unidad));
    }
  }
  const QString moneda = SimboloDeMoneda();
  for (const TFilaDeResultado& fila : FilasDeCostos(r)) {
    const QString nombre = QString::fromStdString(fila.Control);
    if (auto* edicion = gbResultados->findChild<QLineEdit*>(nombre)) {
      edicion->setText(QString::fromStdString(fila.Valor));
    }
    if (auto* unidad = gbResultados->findChild<QLabel*>(QStringLiteral("lblUnidad_") + nombre)) {
      unidad->setText(QString::fromStdString(UnidadEnMoneda(fila.Unidad, moneda)));
    }
  }
  for (QWidget* w : filasDeCostos_) w->setVisible(ConCostos(r));
  Memo1->setPlainText(QString::fromUtf8(escenario().VidaCalendario > 0 ? kNotaVidaConCalendario
                                                                       : kNotaVidaSoloCiclado));
  lblVeredicto->setText(QString::fromStdString(TextoVeredicto(r)));
  QPalette paleta = lblVeredicto->palette();
  paleta.setColor(QPalette::WindowText, r.Cumple ? QColor(0, 110, 0) : QColor(170, 0, 0));
  lblVeredicto->setPalette(paleta);
  const QString aviso = QString::fromStdString(TextoAvisoUbicacion(r));
  lblAvisoUbicacion->setText(aviso);
  lblAvisoUbicacion->setVisible(!aviso.isEmpty());
  const std::optional<TOrigenDelSol> sol = corrida_->OrigenDelSol(escenario());
  lblOrigenDelSol->setText(sol ? QString::fromStdString(TextoOrigenDelSol(*sol)) : QString());
  lblOrigenDelSol->setVisible(sol.has_value());
  resultadosVigentes_ = true;
}

}  // namespace albor
