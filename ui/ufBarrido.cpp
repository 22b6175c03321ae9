#include "ui/ufBarrido.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <variant>

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "scenario/campos.h"
#include "study/costosestudio.h"
#include "ui/dialogos.h"
#include "ui/frentebarrido.h"
#include "ui/mapabarrido.h"
#include "ui/ufDialogo.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

constexpr const char* kCampoX = "NPaneles";
constexpr const char* kCampoY = "Capacidad";
constexpr const char* kColumnaDeCosto = "CostoCicloDeVida";
constexpr const char* kColumnaDeDeficit = "DiasDeficitNoExcedidos90";

// The table's column of that key, if it has one: the cost columns are there
// only when the scenario has prices.
const TColumnaBarrido* BuscarColumna(const TTablaBarrido& tabla, std::string_view clave) {
  for (const TColumnaBarrido& c : tabla.Columnas)
    if (c.Cifra != nullptr && c.Cifra->Clave == clave) return &c;
  return nullptr;
}

QLineEdit* Campo(const QString& nombre, const QString& rotulo, const QString& valor,
                 QWidget* padre) {
  QLineEdit* edicion = Edicion(nombre, padre);
  NombrarCampo(*edicion, rotulo);
  edicion->setText(valor);
  return edicion;
}

// A cell of the sweep's table as the window shows it: a flag as "sí" or
// "no" (the verdict in its own words), a count as a whole number, a real
// with two decimals in a column that holds a fraction, else as the file has
// it.
QString TextoDeCelda(const TTablaBarrido& tabla, std::size_t columna, std::size_t fila,
                     bool conDecimales) {
  const TColumnaBarrido& c = tabla.Columnas[columna];
  const std::optional<double>& x = c.Valores[fila];
  // A failed case's figures are empty and its verdict is "error".
  if (c.Cifra != nullptr && !tabla.Errores.at(fila).empty())
    return QString::fromStdString(tabla.TextoCsv(columna, fila));
  if (!x) return QString();
  if (c.Cifra != nullptr && std::holds_alternative<bool TResultadoEstudio::*>(c.Cifra->Miembro)) {
    if (c.Cifra->TextoSi != "1") return QString::fromStdString(tabla.TextoCsv(columna, fila));
    return *x != 0 ? QStringLiteral("sí") : QStringLiteral("no");
  }
  if (conDecimales) return QString::number(*x, 'f', 2);
  return QString::fromStdString(tabla.TextoCsv(columna, fila));
}

// Case i as people read it: "Número de paneles = 2, Capacidad del banco
// (20h) = 75 Ah"; the keys stay in files and the command line.
QString CasoParaLeer(const std::vector<std::string>& campos, const std::vector<double>& valores) {
  QStringList partes;
  for (std::size_t v = 0; v < campos.size(); ++v) {
    const TCampoEscenario* campo = BuscarCampo(campos[v]);
    QString parte = QString::fromStdString(campo != nullptr ? campo->Titulo : campos[v]) +
                    QStringLiteral(" = ") + QString::fromStdString(FormatoCorto(valores[v]));
    if (campo != nullptr && !campo->Unidad.empty())
      parte += QStringLiteral(" ") + QString::fromStdString(campo->Unidad);
    partes << parte;
  }
  return partes.join(QStringLiteral(", "));
}

QString CasoParaLeer(const TPlanBarrido& plan, std::size_t i) {
  std::vector<std::string> campos;
  for (const TVariableBarrido& v : plan.Variables()) campos.push_back(v.Campo);
  return CasoParaLeer(campos, plan.ValoresDelCaso(i));
}

}  // namespace

TfBarrido::TfBarrido(Dialogos& dialogos, const Escenario& escenario,
                     std::filesystem::path carpetaDatos, QWidget* padre)
    : QDialog(padre),
      dialogos_(dialogos),
      escenario_(escenario),
      carpetaDatos_(std::move(carpetaDatos)) {
  setObjectName(QStringLiteral("fBarrido"));
  setWindowTitle(QStringLiteral("Barrido de paneles y capacidad"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);

  // --- the ranges, prefilled around the scenario: a few panels either side
  // and half to twice its capacity.
  auto* rangos = new QGroupBox(QStringLiteral("Rangos"), this);
  const int n = escenario_.NPaneles;
  const int desdeN = std::max(1, n - 2);
  const double c = escenario_.Capacidad;
  auto* grilla = new QGridLayout(rangos);
  grilla->addWidget(new QLabel(QStringLiteral("Desde"), rangos), 0, 1, Qt::AlignCenter);
  grilla->addWidget(new QLabel(QStringLiteral("Hasta"), rangos), 0, 2, Qt::AlignCenter);
  grilla->addWidget(new QLabel(QStringLiteral("Paso"), rangos), 0, 3, Qt::AlignCenter);
  grilla->addWidget(new QLabel(QStringLiteral("Número de paneles:"), rangos), 1, 0);
  ePanelesDesde =
      Campo("ePanelesDesde", QStringLiteral("Paneles desde"), TextoCorto(desdeN), rangos);
  ePanelesHasta =
      Campo("ePanelesHasta", QStringLiteral("Paneles hasta"), TextoCorto(desdeN + 4), rangos);
  ePanelesPaso = Campo("ePanelesPaso", QStringLiteral("Paso de paneles"), TextoCorto(1), rangos);
  grilla->addWidget(new QLabel(QStringLiteral("Capacidad [Ah]:"), rangos), 2, 0);
  eCapacidadDesde =
      Campo("eCapacidadDesde", QStringLiteral("Capacidad desde"), TextoCorto(c / 2), rangos);
  eCapacidadHasta =
      Campo("eCapacidadHasta", QStringLiteral("Capacidad hasta"), TextoCorto(c * 2), rangos);
  eCapacidadPaso =
      Campo("eCapacidadPaso", QStringLiteral("Paso de capacidad"), TextoCorto(c / 2), rangos);
  int columna = 1;
  for (QLineEdit* e : {ePanelesDesde, ePanelesHasta, ePanelesPaso})
    grilla->addWidget(e, 1, columna++);
  columna = 1;
  for (QLineEdit* e : {eCapacidadDesde, eCapacidadHasta, eCapacidadPaso})
    grilla->addWidget(e, 2, columna++);
  eAnios = Campo("eAnios", QStringLiteral("Años por caso"),
                 QString::number(escenario_.AniosASimular()), rangos);
  sbHilos = new QSpinBox(rangos);
  sbHilos->setObjectName(QStringLiteral("sbHilos"));
  sbHilos->setAccessibleName(QStringLiteral("Hilos"));
  sbHilos->setRange(1, 256);
  sbHilos->setValue(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  grilla->addWidget(new QLabel(QStringLiteral("Años por caso:"), rangos), 1, 4);
  grilla->addWidget(eAnios, 1, 5);
  grilla->addWidget(new QLabel(QStringLiteral("Hilos:"), rangos), 2, 4);
  grilla->addWidget(sbHilos, 2, 5);
  grilla->setColumnMinimumWidth(4, Escalar(*this, 100));
  grilla->setColumnStretch(6, 1);

  // --- the run
  btEjecutar = new QPushButton(QStringLiteral("Ejecutar"), this);
  btEjecutar->setObjectName(QStringLiteral("btEjecutar"));
  btEjecutar->setDefault(true);
  pbBarrido = new QProgressBar(this);
  pbBarrido->setObjectName(QStringLiteral("pbBarrido"));
  pbBarrido->setRange(0, 1);
  pbBarrido->setValue(0);
  pbBarrido->setTextVisible(true);
  pbBarrido->setFormat(QString());
  pbBarrido->setAlignment(Qt::AlignCenter);
  btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  btCancelar->setToolTip(QStringLiteral("Detiene el barrido"));
  btDimensionar = new QPushButton(QStringLiteral("Dimensionar"), this);
  btDimensionar->setObjectName(QStringLiteral("btDimensionar"));
  btDimensionar->setAutoDefault(false);
  btDimensionar->setToolTip(
      QStringLiteral("Busca el sistema más barato que cumple (el más chico si el escenario no "
                     "tiene precios) sin correr toda la grilla"));
  btCargarDimensionado = new QPushButton(QStringLiteral("Cargar en el escenario"), this);
  btCargarDimensionado->setObjectName(QStringLiteral("btCargarDimensionado"));
  btCargarDimensionado->setAutoDefault(false);
  auto* corrida = new QHBoxLayout;
  corrida->addWidget(btEjecutar);
  corrida->addWidget(btDimensionar);
  corrida->addWidget(pbBarrido, 1);
  corrida->addWidget(btCancelar);
  corrida->addWidget(btCargarDimensionado);

  // --- the results: the map above the table
  cbColorMapa = new QComboBox(this);
  cbColorMapa->setObjectName(QStringLiteral("cbColorMapa"));
  cbColorMapa->setAccessibleName(QStringLiteral("Color del mapa"));
  cbColorMapa->addItems({QStringLiteral("Déficit p90"), QStringLiteral("Costo del ciclo de vida")});
  cbColorMapa->setToolTip(
      QStringLiteral("El costo está disponible cuando el escenario tiene precios"));
  auto* colorDelMapa = new QHBoxLayout;
  colorDelMapa->addWidget(new QLabel(QStringLiteral("Colorear el mapa por:"), this));
  colorDelMapa->addWidget(cbColorMapa);
  colorDelMapa->addStretch(1);
  mapa = new TMapaDeBarrido(this);
  frente = new TFrenteDeBarrido(this);
  auto* graficos = new QSplitter(Qt::Horizontal, this);
  graficos->addWidget(mapa);
  graficos->addWidget(frente);
  graficos->setStretchFactor(0, 3);
  graficos->setStretchFactor(1, 1);
  graficos->setChildrenCollapsible(false);
  tabla = new QTableWidget(this);
  tabla->setObjectName(QStringLiteral("tablaBarrido"));
  tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabla->setSelectionMode(QAbstractItemView::SingleSelection);
  tabla->setToolTip(QStringLiteral("Doble clic en una fila: usar ese caso en el escenario"));
  auto* divisor = new QSplitter(Qt::Vertical, this);
  divisor->addWidget(graficos);
  divisor->addWidget(tabla);
  divisor->setStretchFactor(0, 3);
  divisor->setStretchFactor(1, 2);
  divisor->setChildrenCollapsible(false);

  lblElegido = new QLabel(this);
  lblElegido->setObjectName(QStringLiteral("lblElegido"));
  lblElegido->setWordWrap(true);
  btExportar = new QPushButton(QStringLiteral("Exportar…"), this);
  btExportar->setObjectName(QStringLiteral("btExportar"));
  auto* btCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
  btCerrar->setObjectName(QStringLiteral("btCerrar"));
  btCerrar->setAutoDefault(false);
  auto* pie = new QHBoxLayout;
  pie->addWidget(lblElegido, 1);
  pie->addWidget(btExportar);
  pie->addWidget(btCerrar);
  pie->addWidget(
      CrearBotonDeAyuda(dialogos_, QStringLiteral("btAyuda"), QStringLiteral("barrido"), this));

  auto* columnaPrincipal = new QVBoxLayout(this);
  columnaPrincipal->addWidget(rangos);
  columnaPrincipal->addLayout(corrida);
  columnaPrincipal->addLayout(colorDelMapa);
  columnaPrincipal->addWidget(divisor, 1);
  columnaPrincipal->addLayout(pie);

  connect(btEjecutar, &QPushButton::clicked, this, &TfBarrido::Ejecutar);
  connect(btCancelar, &QPushButton::clicked, this, &TfBarrido::Cancelar);
  connect(btDimensionar, &QPushButton::clicked, this, &TfBarrido::Dimensionar);
  connect(btCargarDimensionado, &QPushButton::clicked, this, &TfBarrido::CargarDimensionado);
  connect(btExportar, &QPushButton::clicked, this, &TfBarrido::Exportar);
  connect(btCerrar, &QPushButton::clicked, this, &TfBarrido::reject);
  connect(cbColorMapa, &QComboBox::currentIndexChanged, this, [this] {
    if (!resultados_.empty()) MostrarMapa();
  });
  connect(mapa, &TMapaDeBarrido::CeldaPulsada, this, &TfBarrido::ElegirCaso);
  connect(tabla, &QTableWidget::cellDoubleClicked, this,
          [this](int fila, int) { ElegirCaso(fila); });
  Habilitar();
  // Room for the map and a few rows of the table, within the screen.
  QSize tamanio(Escalar(*this, 1000), Escalar(*this, 820));
  if (const QScreen* pantalla = screen())
    tamanio = tamanio.boundedTo(pantalla->availableGeometry().size() * 0.9);
  resize(tamanio);
}

TfBarrido::~TfBarrido() { Detener(); }

void TfBarrido::Detener() {
  if (!hilo_.joinable()) return;
  cancelar_ = true;
  hilo_.join();
}

void TfBarrido::Habilitar() {
  const bool corriendo = EnEjecucion();
  btEjecutar->setEnabled(!corriendo);
  btDimensionar->setEnabled(!corriendo);
  btCargarDimensionado->setEnabled(!corriendo && dimensionado_.has_value());
  btCancelar->setEnabled(corriendo);
  btExportar->setEnabled(!corriendo && !csv_.empty());
  const bool conCostos = !corriendo && BuscarColumna(tabla_, kColumnaDeCosto) != nullptr;
  if (!conCostos) cbColorMapa->setCurrentIndex(0);
  cbColorMapa->setEnabled(conCostos);
  for (QWidget* w :
       std::initializer_list<QWidget*>{ePanelesDesde, ePanelesHasta, ePanelesPaso, eCapacidadDesde,
                                       eCapacidadHasta, eCapacidadPaso, eAnios, sbHilos}) {
    w->setEnabled(!corriendo);
  }
}

std::unique_ptr<TPlanBarrido> TfBarrido::LeerPlan() {
  try {
    Escenario base = escenario_;
    base.FijarAniosASimular(LeerEnteroDe(*eAnios));
    // The plan checks the ranges and every member scenario.
    return std::make_unique<TPlanBarrido>(
        base,
        std::vector<TVariableBarrido>{{kCampoX, LeerRealDe(*ePanelesDesde),
                                       LeerRealDe(*ePanelesHasta), LeerRealDe(*ePanelesPaso)},
                                      {kCampoY, LeerRealDe(*eCapacidadDesde),
                                       LeerRealDe(*eCapacidadHasta), LeerRealDe(*eCapacidadPaso)}});
  } catch (const ErrorDeCampo& e) {
    dialogos_.MostrarError(this, QString::fromUtf8(e.what()));
    Senalar(e.Lugar());
  } catch (const std::exception& e) {
    dialogos_.MostrarError(this, QString::fromUtf8(e.what()));
  }
  return nullptr;
}

void TfBarrido::Ejecutar() {
  if (EnEjecucion()) return;
  std::unique_ptr<TPlanBarrido> plan = LeerPlan();
  if (!plan) return;

  plan_ = std::move(plan);
  resultados_.clear();
  tabla_ = TTablaBarrido{};
  csv_.clear();
  mapa->Limpiar(QStringLiteral("Barrido en curso…"));
  frente->Limpiar(QStringLiteral("Barrido en curso…"));
  tabla->clear();
  tabla->setRowCount(0);
  tabla->setColumnCount(0);
  lblElegido->clear();
  cancelar_ = false;
  const auto total = plan_->Casos();
  pbBarrido->setRange(0, static_cast<int>(total));
  pbBarrido->setValue(0);
  pbBarrido->setFormat(QStringLiteral("Caso 0 de %1").arg(total));
  dimensionando_ = false;
  desdeInicio_.start();

  TOpcionesBarrido opciones;
  opciones.CarpetaDatos = carpetaDatos_;
  opciones.Hilos = static_cast<unsigned>(sbHilos->value());
  opciones.Parada = &cancelar_;
  // Called on the workers: the window is told through its event queue.
  opciones.Progreso = [this](std::size_t hechos, std::size_t casos) {
    QMetaObject::invokeMethod(
        this, [this, hechos, casos] { MostrarProgreso(hechos, casos); }, Qt::QueuedConnection);
  };
  hilo_ = std::jthread([this, plan = plan_.get(), opciones = std::move(opciones)] {
    TFinDelHilo fin;
    try {
      fin.resultado = EjecutarBarrido(*plan, opciones);
    } catch (const std::exception& e) {
      fin.error = e.what();
    }
    // The window outlives the thread (its destructor joins), so the queued
    // call finds it; one destroyed meanwhile drops the call.
    QMetaObject::invokeMethod(
        this, [this, fin = std::move(fin)] { Terminar(fin); }, Qt::QueuedConnection);
  });
  Habilitar();
}

void TfBarrido::MostrarProgreso(std::size_t hechos, std::size_t total) {
  if (!EnEjecucion()) return;
  pbBarrido->setValue(static_cast<int>(std::min(hechos, total)));
  if (cancelar_) return;
  if (dimensionando_) {
    // The search stops well short of the grid: no time left to tell.
    pbBarrido->setFormat(
        QStringLiteral("Estudio %1 (la grilla tiene %2 casos)").arg(hechos).arg(total));
    return;
  }
  QString texto = QStringLiteral("Caso %1 de %2").arg(hechos).arg(total);
  const auto segundos =
      SegundosRestantes(desdeInicio_.elapsed() / 1000.0, static_cast<std::int64_t>(hechos),
                        static_cast<std::int64_t>(total));
  if (segundos) {
    texto += QStringLiteral(" — quedan ") + QString::fromStdString(TextoDeDuracion(*segundos));
  }
  pbBarrido->setFormat(texto);
}

void TfBarrido::Dimensionar() {
  if (EnEjecucion()) return;
  const std::unique_ptr<TPlanBarrido> plan = LeerPlan();
  if (!plan) return;
  dimensionado_.reset();
  cancelar_ = false;
  dimensionando_ = true;
  casosDeLaGrilla_ = plan->Casos();
  pbBarrido->setRange(0, static_cast<int>(casosDeLaGrilla_));
  pbBarrido->setValue(0);
  pbBarrido->setFormat(QStringLiteral("Dimensionando…"));
  desdeInicio_.start();

  TOpcionesDimensionadoEstudio opciones;
  opciones.CarpetaDatos = carpetaDatos_;
  opciones.Hilos = static_cast<unsigned>(sbHilos->value());
  opciones.Parada = &cancelar_;
  opciones.Objetivo =
      TienePrecios(plan->Base()) ? TObjetivoDimensionado::Costo : TObjetivoDimensionado::Tamano;
  opciones.Progreso = [this, total = casosDeLaGrilla_](std::size_t hechos) {
    QMetaObject::invokeMethod(
        this, [this, hechos, total] { MostrarProgreso(hechos, total); }, Qt::QueuedConnection);
  };
  hilo_ = std::jthread([this, base = plan->Base(), paneles = plan->Variables()[0],
                        capacidades = plan->Variables()[1], opciones = std::move(opciones)] {
    TFinDelDimensionado fin;
    try {
      fin.resultado = EjecutarDimensionado(base, paneles, capacidades, opciones);
    } catch (const std::exception& e) {
      fin.error = e.what();
    }
    QMetaObject::invokeMethod(
        this, [this, fin = std::move(fin)] { TerminarDimensionado(fin); }, Qt::QueuedConnection);
  });
  Habilitar();
}

void TfBarrido::TerminarDimensionado(const TFinDelDimensionado& fin) {
  if (hilo_.joinable()) hilo_.join();
  const double segundos = desdeInicio_.elapsed() / 1000.0;
  if (!fin.error.empty()) {
    pbBarrido->setFormat(QStringLiteral("El dimensionado falló"));
    Habilitar();
    dialogos_.MostrarError(this, QString::fromUtf8(fin.error.c_str()));
    return;
  }
  if (!fin.resultado || fin.resultado->Busqueda.Cancelado) {
    pbBarrido->setFormat(QStringLiteral("Dimensionado cancelado: sin resultado"));
    Habilitar();
    return;
  }
  const TResultadoDimensionado& busqueda = fin.resultado->Busqueda;
  pbBarrido->setValue(pbBarrido->maximum());
  pbBarrido->setFormat(QStringLiteral("Dimensionado: %1 estudios de los %2 de la grilla en %3 s")
                           .arg(busqueda.Evaluaciones())
                           .arg(casosDeLaGrilla_)
                           .arg(TextoFijo(segundos, 6, 1)));
  const bool porCosto = TienePrecios(escenario_);
  if (busqueda.Elegido) {
    const TCasoDimensionado& caso = busqueda.Evaluados.at(*busqueda.Elegido).Caso;
    dimensionado_ = std::pair{caso.NPaneles, caso.Capacidad};
    lblElegido->setText(
        (porCosto ? QStringLiteral("Dimensionado: sistema más barato que cumple: %1.")
                  : QStringLiteral("Dimensionado: sistema más chico que cumple: %1."))
            .arg(CasoParaLeer({kCampoX, kCampoY}, {caso.NPaneles, caso.Capacidad})) +
        QStringLiteral(" «Cargar en el escenario»: usarlo."));
  } else {
    lblElegido->setText(QStringLiteral(
        "Dimensionado: ningún caso de la grilla cumple los días de déficit permitidos."));
  }
  Habilitar();
}

void TfBarrido::CargarDimensionado() {
  if (EnEjecucion() || !dimensionado_) return;
  emit DimensionadoElegido(dimensionado_->first, dimensionado_->second);
  pbBarrido->setFormat(QStringLiteral("En el escenario: %1=%2, %3=%4")
                           .arg(kCampoX, TextoCorto(dimensionado_->first), kCampoY,
                                TextoCorto(dimensionado_->second)));
}

void TfBarrido::Cancelar() {
  if (!EnEjecucion()) return;
  cancelar_ = true;
  btCancelar->setEnabled(false);
  pbBarrido->setFormat(QStringLiteral("Cancelando…"));
}

void TfBarrido::Terminar(const TFinDelHilo& fin) {
  if (hilo_.joinable()) hilo_.join();
  const double segundos = desdeInicio_.elapsed() / 1000.0;
  if (!fin.error.empty()) {
    mapa->Limpiar(QStringLiteral("El barrido falló: sin resultados"));
    frente->Limpiar(QStringLiteral("El barrido falló: sin resultados"));
    pbBarrido->setFormat(QStringLiteral("El barrido falló"));
    Habilitar();
    dialogos_.MostrarError(this, QString::fromUtf8(fin.error.c_str()));
    return;
  }
  if (!fin.resultado || fin.resultado->Cancelado) {
    mapa->Limpiar(QStringLiteral("Barrido cancelado: sin resultados"));
    frente->Limpiar(QStringLiteral("Barrido cancelado: sin resultados"));
    pbBarrido->setFormat(QStringLiteral("Barrido cancelado: %1 de %2 casos hechos")
                             .arg(pbBarrido->value())
                             .arg(plan_->Casos()));
    Habilitar();
    return;
  }
  resultados_ = fin.resultado->Resultados;
  tabla_ = fin.resultado->Tabla;
  csv_ = TextoCsvBarrido(tabla_);
  pbBarrido->setValue(pbBarrido->maximum());
  pbBarrido->setFormat(QStringLiteral("Terminado: %1 casos en %2 s con %3 hilos")
                           .arg(plan_->Casos())
                           .arg(TextoFijo(segundos, 6, 1))
                           .arg(fin.resultado->Hilos));
  MostrarResultados();
  Habilitar();
}

void TfBarrido::MostrarResultados() {
  const TPlanBarrido& plan = *plan_;
  const std::optional<std::size_t> elegido = tabla_.Elegido;

  // The table: the sweep's own table, as barrido.csv is, with the captions
  // for people in the header; each cell keeps the file's exact text in its
  // data and tip, and that is what "Exportar…" writes.
  const std::size_t columnas = tabla_.Columnas.size();
  tabla->setColumnCount(static_cast<int>(columnas));
  tabla->setRowCount(static_cast<int>(tabla_.Filas));
  QFont negrita = tabla->font();
  negrita.setBold(true);
  for (std::size_t c = 0; c < columnas; ++c) {
    const TColumnaBarrido& columna = tabla_.Columnas[c];
    auto* cabecera = new QTableWidgetItem(
        QString::fromStdString(columna.Titulo) +
        (columna.Unidad.empty()
             ? QString()
             : QStringLiteral(" [%1]").arg(QString::fromStdString(columna.Unidad))));
    cabecera->setToolTip(QString::fromStdString(tabla_.Cabecera(c)));
    tabla->setHorizontalHeaderItem(static_cast<int>(c), cabecera);
    const bool esReal =
        columna.Cifra == nullptr ||
        std::holds_alternative<double TResultadoEstudio::*>(columna.Cifra->Miembro) ||
        std::holds_alternative<std::optional<double> TResultadoEstudio::*>(columna.Cifra->Miembro);
    const bool conDecimales = esReal && std::any_of(columna.Valores.begin(), columna.Valores.end(),
                                                    [](const std::optional<double>& x) {
                                                      return x && *x != std::round(*x);
                                                    });
    const bool veredicto = columna.Cifra != nullptr && columna.Cifra->Clave == "Veredicto";
    // Numbers line up on the right, whole or not; only words ("sí", the
    // verdict) read from the left.
    const bool palabras = columna.Cifra != nullptr &&
                          std::holds_alternative<bool TResultadoEstudio::*>(columna.Cifra->Miembro);
    for (std::size_t f = 0; f < tabla_.Filas; ++f) {
      const QString exacto = QString::fromStdString(tabla_.TextoCsv(c, f));
      auto* item = new QTableWidgetItem(TextoDeCelda(tabla_, c, f, conDecimales));
      item->setData(Qt::UserRole, exacto);
      // A failed case's reason shows over each cell of its row.
      const std::string& error = tabla_.Errores.at(f);
      item->setToolTip(error.empty() ? exacto : QString::fromStdString(error));
      item->setTextAlignment((palabras ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      if (veredicto) item->setForeground(tabla_.Cumple[f] ? QColor(0, 110, 0) : QColor(170, 0, 0));
      if (elegido && *elegido == f) item->setFont(negrita);
      tabla->setItem(static_cast<int>(f), static_cast<int>(c), item);
    }
  }
  tabla->resizeColumnsToContents();

  MostrarMapa();
  if (const TColumnaBarrido* costos = BuscarColumna(tabla_, kColumnaDeCosto)) {
    frente->Mostrar(PuntosDeCosto(), plan.Base().DiasDeDeficitPermitidos,
                    QString::fromStdString(costos->Unidad));
  } else {
    frente->Limpiar(QStringLiteral("Sin costos: el escenario no tiene precios"));
  }

  if (elegido) {
    lblElegido->setText(QStringLiteral("Sistema más chico que cumple: %1 (caso %2). Clic en una "
                                       "celda o doble clic en una fila: usarlo en el escenario.")
                            .arg(CasoParaLeer(plan, *elegido))
                            .arg(*elegido + 1));
    if (const std::optional<std::size_t> barato = MasBarato()) {
      lblElegido->setText(lblElegido->text() +
                          QStringLiteral(" Sistema más barato que cumple: %1 (caso %2).")
                              .arg(CasoParaLeer(plan, *barato))
                              .arg(*barato + 1));
    }
    tabla->selectRow(static_cast<int>(*elegido));
    tabla->scrollToItem(tabla->item(static_cast<int>(*elegido), 0));
  } else {
    lblElegido->setText(
        QStringLiteral(
            "Ningún caso cumple: en todos, los días de déficit con probabilidad 90 % de no ser "
            "excedidos superan los %1 días permitidos por año.")
            .arg(plan.Base().DiasDeDeficitPermitidos));
  }
}

std::vector<TPuntoDeCosto> TfBarrido::PuntosDeCosto() const {
  const TColumnaBarrido* costos = BuscarColumna(tabla_, kColumnaDeCosto);
  if (costos == nullptr) return {};
  const TColumnaBarrido& deficits = tabla_.Columna(kColumnaDeDeficit);
  std::vector<TPuntoDeCosto> puntos(tabla_.Filas);
  for (std::size_t f = 0; f < tabla_.Filas; ++f) {
    // A failed case has no figures and takes no part.
    if (!deficits.Valores[f]) continue;
    puntos[f] = {costos->Valores[f], *deficits.Valores[f], tabla_.Cumple[f]};
  }
  return puntos;
}

void TfBarrido::MostrarMapa() {
  const TPlanBarrido& plan = *plan_;
  // The map, another rendering of the same table: the columns of panels and
  // rows of capacity the plan formed, coloured by the deficit's p90 or by
  // the life-cycle cost.
  const TColumnaBarrido* costos = BuscarColumna(tabla_, kColumnaDeCosto);
  TDatosDelMapa datos;
  datos.X = ValoresDeVariable(plan.Variables()[0]);
  datos.Y = ValoresDeVariable(plan.Variables()[1]);
  datos.PorCosto = costos != nullptr && cbColorMapa->currentIndex() == 1;
  const TColumnaBarrido& valores = datos.PorCosto ? *costos : tabla_.Columna(kColumnaDeDeficit);
  for (const std::optional<double>& x : valores.Valores) datos.Valores.push_back(x.value_or(0));
  if (costos != nullptr) datos.UnidadDeCosto = QString::fromStdString(costos->Unidad);
  datos.Cumple = tabla_.Cumple;
  for (const std::string& error : tabla_.Errores) datos.Fallido.push_back(!error.empty());
  datos.Elegido = tabla_.Elegido;
  datos.MasBarato = MasBarato();
  datos.DiasPermitidos = plan.Base().DiasDeDeficitPermitidos;
  mapa->Mostrar(std::move(datos));
}

void TfBarrido::ElegirCaso(int caso) {
  if (EnEjecucion() || caso < 0 || static_cast<std::size_t>(caso) >= resultados_.size()) return;
  tabla->selectRow(caso);
  emit CasoElegido(caso);
  pbBarrido->setFormat(
      QStringLiteral("En el escenario: %1")
          .arg(QString::fromStdString(plan_->DescribirCaso(static_cast<std::size_t>(caso)))));
}

void TfBarrido::Exportar() {
  if (csv_.empty()) return;
  const std::optional<QString> archivo = ElegirArchivoParaGuardar(
      dialogos_, this, TUsoDeArchivo::ExportarTabla, QStringLiteral("Tabla CSV (*.csv)"));
  if (!archivo) return;
  try {
    EscribirTablaBarrido(Ruta(*archivo), csv_);
  } catch (const std::exception& e) {
    dialogos_.MostrarError(this, QString::fromUtf8(e.what()));
  }
}

void TfBarrido::reject() {
  // Closing (the button, the window's cross or Esc) while cases run would
  // throw away the work done so far: the user says so first.
  if (EnEjecucion() &&
      dialogos_.Preguntar(this, kTituloDeLaAplicacion,
                          QStringLiteral("¿Descartar el barrido en curso? Los casos ya hechos "
                                         "se pierden.")) != TRespuesta::Si) {
    return;
  }
  Detener();
  QDialog::reject();
}

}  // namespace albor
