#include "ui/ufSitioMensual.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QVBoxLayout>

#include "numeric/errores.h"
#include "solar/seriemedida.h"
#include "solar/sitiomensual.h"
#include "study/archivosresultado.h"
#include "ui/dialogos.h"
#include "ui/logica/mundo.h"
#include "ui/sitios.h"
#include "ui/ufUbicacion.h"
#include "ui/utilidades.h"
#include "ui/vistavalidacion.h"

namespace albor {
namespace {

QString Q(const std::string& texto) { return QString::fromStdString(texto); }

// The field names the engine's messages start with.
const std::string kCampoIrradiacion = "Irradiación";
const std::string kCampoTemperatura = "Temperatura";

// The values in a field's text: one, or several when a row or a column of a
// spreadsheet was pasted. Tabs, line ends, semicolons and blanks separate;
// a comma separates only in a list of commas alone ("5.1,5.6,…", as the
// command line takes it), and is otherwise a decimal comma ("5,1").
std::vector<std::string> Celdas(const QString& texto) {
  const QString t = texto.trimmed();
  static const QRegularExpression separadores(QStringLiteral("[\\t\\r\\n; ]+"));
  QStringList partes = t.split(separadores, Qt::SkipEmptyParts);
  if (partes.size() == 1 && t.count(',') > 1) partes = t.split(',', Qt::SkipEmptyParts);
  std::vector<std::string> celdas;
  for (const QString& p : partes) celdas.push_back(p.trimmed().toStdString());
  return celdas;
}

// The value of one month's field, or the engine's message why not; an empty
// field is neither.
struct TCampo {
  std::optional<double> valor;
  std::string error;
};

TCampo LeerCampo(const QLineEdit& edicion, int mes, const std::string& campo) {
  const std::vector<std::string> celdas = Celdas(edicion.text());
  if (celdas.empty()) return {};
  try {
    if (celdas.size() > 1) {
      // Too few or too many values pasted: the count, as the command line
      // says it.
      std::string lista;
      for (std::string c : celdas) {
        std::replace(c.begin(), c.end(), ',', '.');  // a decimal comma is no separator here
        lista += c + "\n";
      }
      ValoresMensualesDeTexto(lista, campo);
    }
    return {ValorMensualDeTexto(celdas.front(), mes, campo), {}};
  } catch (const ErrorAlbor& e) {
    return {std::nullopt, e.what()};
  }
}

std::optional<double> LeerCoordenada(const QLineEdit& edicion, EjeDeCoordenada eje,
                                     QStringList& errores) {
  const std::string texto = edicion.text().trimmed().toStdString();
  if (texto.empty()) return std::nullopt;
  try {
    return CoordenadaDeTexto(texto, eje);
  } catch (const ErrorAlbor& e) {
    errores << Q(e.what());
    return std::nullopt;
  }
}

}  // namespace

TfSitioMensual::TfSitioMensual(Dialogos& dialogos, double latitud, double longitud, QWidget* padre)
    : QDialog(padre), dialogos_(dialogos) {
  setObjectName("TfSitioMensual");
  setWindowTitle(QStringLiteral("Sitio por valores mensuales"));

  lblEstado = new QLabel(this);
  lblEstado->setObjectName("lblEstado");
  lblEstado->setWordWrap(true);

  eNombre = new QLineEdit(this);
  eNombre->setObjectName("eNombre");
  eNombre->setPlaceholderText(QStringLiteral("el nombre de su carpeta de datos"));
  eLatitud = new QLineEdit(QString::number(latitud, 'f', 4), this);
  eLatitud->setObjectName("eLatitud");
  eLatitud->setToolTip(
      QStringLiteral("En grados: norte positivo y sur negativo, o con la letra del hemisferio "
                     "(33.45S)"));
  eLongitud = new QLineEdit(QString::number(longitud, 'f', 4), this);
  eLongitud->setObjectName("eLongitud");
  eLongitud->setToolTip(
      QStringLiteral("En grados: este positivo y oeste negativo, o con la letra del hemisferio "
                     "(70.66W u O)"));
  lblCoordenadas = new QLabel(this);
  lblCoordenadas->setObjectName("lblCoordenadas");
  lblErrorCoordenadas = new QLabel(this);
  lblErrorCoordenadas->setObjectName("lblErrorCoordenadas");
  lblErrorCoordenadas->setWordWrap(true);
  lblErrorCoordenadas->setStyleSheet(QStringLiteral("color: #b00000"));
  auto* sitio = new QFormLayout;
  sitio->addRow(QStringLiteral("Nombre del sitio:"), eNombre);
  sitio->addRow(QStringLiteral("Latitud [º]:"), eLatitud);
  sitio->addRow(QStringLiteral("Longitud [º]:"), eLongitud);
  sitio->addRow(QString(), lblCoordenadas);
  sitio->addRow(QString(), lblErrorCoordenadas);

  // A month a row: its irradiation, its temperature, and what is wrong
  // with either.
  panelMeses = new QWidget(this);
  panelMeses->setObjectName("panelMeses");
  auto* meses = new QGridLayout(panelMeses);
  meses->setContentsMargins(0, 0, 0, 0);
  meses->addWidget(new QLabel(QStringLiteral("Mes"), this), 0, 0);
  meses->addWidget(new QLabel(QStringLiteral("H [kWh/m²/día]"), this), 0, 1);
  meses->addWidget(new QLabel(QStringLiteral("T [°C] (opcional)"), this), 0, 2);
  for (int m = 0; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    QString mes = Q(NombresDeMeses[i]);
    mes[0] = mes[0].toUpper();
    meses->addWidget(new QLabel(mes, this), m + 1, 0);
    eIrradiacion[i] = new QLineEdit(this);
    eIrradiacion[i]->setObjectName(QStringLiteral("eIrradiacion%1").arg(m + 1));
    eTemperatura[i] = new QLineEdit(this);
    eTemperatura[i]->setObjectName(QStringLiteral("eTemperatura%1").arg(m + 1));
    for (QLineEdit* e : {eIrradiacion[i], eTemperatura[i]}) {
      e->setMaximumWidth(Escalar(*this, 110));
    }
    lblError[i] = new QLabel(this);
    lblError[i]->setObjectName(QStringLiteral("lblError%1").arg(m + 1));
    lblError[i]->setWordWrap(true);
    lblError[i]->setStyleSheet(QStringLiteral("color: #b00000"));
    // Room for the longest message in two lines: the rows do not move as
    // faults come and go.
    lblError[i]->setMinimumHeight(2 * lblError[i]->fontMetrics().lineSpacing());
    meses->addWidget(eIrradiacion[i], m + 1, 1);
    meses->addWidget(eTemperatura[i], m + 1, 2);
    meses->addWidget(lblError[i], m + 1, 3);
    connect(eIrradiacion[i], &QLineEdit::textChanged, this,
            [this, m] { CampoMensualCambiado(eIrradiacion, m); });
    connect(eTemperatura[i], &QLineEdit::textChanged, this,
            [this, m] { CampoMensualCambiado(eTemperatura, m); });
  }
  meses->setColumnStretch(3, 1);
  pista = new QLabel(
      QStringLiteral("Medias mensuales de la irradiación global horizontal diaria. Pegue una "
                     "fila o una columna de una planilla en cualquier campo para llenar los "
                     "doce."),
      this);
  pista->setWordWrap(true);

  mapaMundo = new TMapaMundo(this);
  mapaMundo->setObjectName("mapaMundo");
  mapaMundo->setFixedSize(Escalar(*this, 400), Escalar(*this, 200));
  mapaMundo->setToolTip(QStringLiteral("Un clic elige las coordenadas"));
  connect(mapaMundo, &TMapaMundo::Presionado, this, [this](double lat, double lon) {
    eLatitud->setText(QString::number(lat, 'f', 4));
    eLongitud->setText(QString::number(lon, 'f', 4));
  });

  auto* arriba = new QHBoxLayout;
  arriba->addLayout(sitio, 1);
  arriba->addWidget(mapaMundo, 0, Qt::AlignTop);

  vistaValidacion = new TVistaValidacion(this);
  vistaValidacion->hide();

  btCrear = new QPushButton(QStringLiteral("Crear"), this);
  btCrear->setObjectName("btCrear");
  btCrear->setEnabled(false);
  btCerrar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCerrar->setObjectName("btCerrar");
  btCerrar->setAutoDefault(false);
  connect(btCrear, &QPushButton::clicked, this, &TfSitioMensual::Crear);
  connect(btCerrar, &QPushButton::clicked, this, &TfSitioMensual::reject);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btCrear);
  botones->addWidget(btCerrar);

  auto* columna = new QVBoxLayout(this);
  columna->addLayout(arriba);
  columna->addWidget(pista);
  columna->addWidget(panelMeses);
  columna->addWidget(lblEstado);
  columna->addWidget(vistaValidacion, 1);
  columna->addLayout(botones);

  for (QLineEdit* e : {eNombre, eLatitud, eLongitud}) {
    connect(e, &QLineEdit::textChanged, this, [this] { Comprobar(); });
  }
  Comprobar();
  resize(Escalar(*this, 900), sizeHint().height());
}

TfSitioMensual::~TfSitioMensual() {
  // The worker writes into this dialog: it ends first.
  if (hilo_) hilo_->wait();
}

void TfSitioMensual::CampoMensualCambiado(std::array<QLineEdit*, 12>& columna, int mes) {
  if (repartiendo_) return;
  const std::vector<std::string> celdas = Celdas(columna[static_cast<std::size_t>(mes)]->text());
  if (celdas.size() == 12) {
    // Twelve values pasted: January first whichever field took them.
    repartiendo_ = true;
    for (std::size_t m = 0; m < 12; ++m) columna[m]->setText(Q(celdas[m]));
    repartiendo_ = false;
  }
  Comprobar();
}

std::optional<TfSitioMensual::TValores> TfSitioMensual::Comprobar() {
  TValores v;
  bool completo = true;
  bool bien = true;

  QStringList errores;
  const std::optional<double> latitud =
      LeerCoordenada(*eLatitud, EjeDeCoordenada::Latitud, errores);
  const std::optional<double> longitud =
      LeerCoordenada(*eLongitud, EjeDeCoordenada::Longitud, errores);
  lblErrorCoordenadas->setText(errores.join('\n'));
  lblErrorCoordenadas->setVisible(!errores.isEmpty());
  bien = errores.isEmpty();
  completo = latitud && longitud;
  if (latitud && longitud) {
    v.latitud = *latitud;
    v.longitud = *longitud;
    lblCoordenadas->setText(Q(TextoCoordenadasEnPalabras(*latitud, *longitud, 4)));
    mapaMundo->Marcar(*latitud, *longitud);
  } else {
    lblCoordenadas->clear();
  }

  int temperaturas = 0;
  std::array<double, 12> t{};
  for (int mes = 1; mes <= 12; ++mes) {
    const auto i = static_cast<std::size_t>(mes - 1);
    QStringList fallas;
    TCampo h = LeerCampo(*eIrradiacion[i], mes, kCampoIrradiacion);
    if (h.valor && latitud) {
      // Against the month's extraterrestrial irradiation: needs the latitude.
      try {
        ComprobarIrradiacionMensual(mes, *h.valor, *latitud);
      } catch (const ErrorAlbor& e) {
        h = {std::nullopt, e.what()};
      }
    }
    if (!h.error.empty()) fallas << Q(h.error);
    if (h.valor) v.irradiacion[i] = *h.valor;
    completo = completo && h.valor;

    TCampo c = LeerCampo(*eTemperatura[i], mes, kCampoTemperatura);
    if (c.valor) {
      try {
        ComprobarTemperaturaMensual(mes, *c.valor);
        t[i] = *c.valor;
        ++temperaturas;
      } catch (const ErrorAlbor& e) {
        c = {std::nullopt, e.what()};
      }
    }
    if (!c.error.empty()) fallas << Q(c.error);
    bien = bien && fallas.isEmpty();
    lblError[i]->setText(fallas.join('\n'));
  }
  // The temperatures are all twelve or none: a year with holes has no mean.
  const bool temperaturasACompletar = temperaturas > 0 && temperaturas < 12 && bien;
  if (temperaturas == 12) v.temperaturas = t;

  v.nombre = eNombre->text().trimmed().toStdString();
  completo = completo && !v.nombre.empty();

  const bool listo = completo && bien && !temperaturasACompletar;
  btCrear->setEnabled(listo && !Ocupado() && sitio_.empty());
  if (!sitio_.empty() || Ocupado()) return std::nullopt;
  if (!bien) {
    lblEstado->setText(QStringLiteral("Corrija lo señalado en rojo."));
  } else if (temperaturasACompletar) {
    lblEstado->setText(QStringLiteral("Escriba las doce temperaturas, o ninguna."));
  } else if (!completo) {
    lblEstado->setText(
        QStringLiteral("Escriba el nombre del sitio, sus coordenadas y los doce valores."));
  } else {
    lblEstado->setText(QStringLiteral("Listo para crear el sitio."));
  }
  if (!listo) return std::nullopt;
  return v;
}

void TfSitioMensual::Crear() {
  if (Ocupado()) return;
  const std::optional<TValores> v = Comprobar();
  if (!v) return;
  valores_ = *v;
  carpeta_ = CarpetaDelSitio(valores_.nombre);
  std::error_code ec;
  if (std::filesystem::exists(carpeta_, ec) &&
      dialogos_.Preguntar(this, QStringLiteral("Sitio por valores mensuales"),
                          QStringLiteral("Ya hay un sitio «%1». ¿Reemplazarlo?")
                              .arg(Q(carpeta_.filename().string()))) != TRespuesta::Si) {
    return;
  }
  setEnabled(false);  // nothing changes while the folder is built
  btCrear->setEnabled(false);
  lblEstado->setText(QStringLiteral("Creando el sitio y %1 años sintéticos para comparar…")
                         .arg(ValidacionDeSitio::AniosSinteticos));
  creacion_ = {};
  hilo_ = QThread::create([this] {
    try {
      creacion_.datos =
          DatosDeValoresMensuales(valores_.irradiacion, valores_.latitud, valores_.longitud,
                                  valores_.temperaturas, valores_.nombre);
      creacion_.validacion = ValidarSitioMensual(*creacion_.datos);
      EscribirDatosSitio(*creacion_.datos, carpeta_);
      EscribirArchivoCompleto(carpeta_ / ArchivoDeValidacion,
                              TextoValidacionCsv(*creacion_.validacion));
    } catch (const std::exception& e) {
      creacion_.error = e.what();
    }
  });
  connect(hilo_, &QThread::finished, this, [this] {
    hilo_->deleteLater();
    hilo_ = nullptr;
    Creado();
  });
  hilo_->start();
}

void TfSitioMensual::Creado() {
  setEnabled(true);
  if (!creacion_.error.empty()) {
    dialogos_.MostrarError(this, Q(creacion_.error));
    Comprobar();
    return;
  }
  const DatosSitio& datos = *creacion_.datos;
  sitio_ = carpeta_.filename().string();
  latitud_ = datos.Latitud;
  longitud_ = datos.Longitud;
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->setReadOnly(true);
  mapaMundo->setEnabled(false);
  // The values given are the table's first side now: the table takes
  // their room.
  panelMeses->hide();
  pista->hide();
  // Every month was given: the given side has a figure in each.
  std::array<int, 12> diasPorMes{};
  diasPorMes.fill(1);
  vistaValidacion->Mostrar(*creacion_.validacion, diasPorMes, QStringLiteral("Valores dados"));
  lblEstado->setText(QStringLiteral("Sitio «%1» creado en %2. Los valores dados frente a %3 "
                                    "años sintéticos del modelo:")
                         .arg(Q(sitio_), Q(carpeta_.string()))
                         .arg(ValidacionDeSitio::AniosSinteticos));
  btCrear->hide();
  btCerrar->setText(QStringLiteral("Cerrar"));
  resize(width(), std::max(height(), Escalar(*this, 820)));
}

void TfSitioMensual::closeEvent(QCloseEvent* evento) {
  if (Ocupado()) {
    evento->ignore();  // the worker's result has nowhere else to go
    return;
  }
  QDialog::closeEvent(evento);
}

void TfSitioMensual::reject() {
  if (Ocupado()) return;
  if (!sitio_.empty()) {
    accept();  // the folder is made: the site is there to choose
    return;
  }
  QDialog::reject();
}

}  // namespace albor
