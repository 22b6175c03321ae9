#include "ui/ufImportarSerie.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>

#include "numeric/errores.h"
#include "solar/datossitio.h"
#include "study/archivosresultado.h"
#include "ui/dialogos.h"
#include "ui/logica/mundo.h"
#include "ui/sitios.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

QString Q(const std::string& texto) { return QString::fromStdString(texto); }

std::string LeerTexto(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f)
    throw ErrorAlbor("No se puede abrir el archivo «" + ruta + "»", ClaseDeError::EntradaSalida);
  std::ostringstream texto;
  texto << f.rdbuf();
  return texto.str();
}

QString TextoDeZona(double horas) {
  return QStringLiteral("UTC%1%2")
      .arg(horas < 0 ? QStringLiteral("−") : QStringLiteral("+"))
      .arg(QString::number(std::abs(horas)));
}

// A coordinate or time zone the user typed, or the error naming the field.
double Numero(QLineEdit& edicion, const QString& campo, double minimo, double maximo) {
  bool ok = false;
  const double v = edicion.text().trimmed().replace(',', '.').toDouble(&ok);
  if (!ok || !(v >= minimo && v <= maximo)) {
    throw ErrorAlbor(QStringLiteral("%1: escriba un número entre %2 y %3")
                         .arg(campo)
                         .arg(minimo)
                         .arg(maximo)
                         .toStdString(),
                     ClaseDeError::Rango);
  }
  return v;
}

const char* const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul",
                              "ago", "sep", "oct", "nov", "dic", "año"};

}  // namespace

TfImportarSerie::TfImportarSerie(Dialogos& dialogos, const QString& archivo, QWidget* padre)
    : QDialog(padre), dialogos_(dialogos), archivo_(archivo.toStdString()) {
  setObjectName("TfImportarSerie");
  setWindowTitle(QStringLiteral("Importar serie medida"));

  lblEstado = new QLabel(this);
  lblEstado->setObjectName("lblEstado");
  lblEstado->setWordWrap(true);
  txtEncontrado = new QPlainTextEdit(this);
  txtEncontrado->setObjectName("txtEncontrado");
  txtEncontrado->setReadOnly(true);

  // What the file does not say; the edits of what it says stay disabled.
  eNombre = new QLineEdit(this);
  eNombre->setObjectName("eNombre");
  eLatitud = new QLineEdit(this);
  eLatitud->setObjectName("eLatitud");
  eLatitud->setToolTip(QStringLiteral("En grados, norte positivo (sur negativo)"));
  eLongitud = new QLineEdit(this);
  eLongitud->setObjectName("eLongitud");
  eLongitud->setToolTip(QStringLiteral("En grados, este positivo (oeste negativo)"));
  eZonaHoraria = new QLineEdit(this);
  eZonaHoraria->setObjectName("eZonaHoraria");
  eZonaHoraria->setToolTip(QStringLiteral("Horas de la hora estándar local respecto de UTC"));
  auto* campos = new QFormLayout;
  campos->addRow(QStringLiteral("Nombre del sitio:"), eNombre);
  campos->addRow(QStringLiteral("Latitud [º, norte +]:"), eLatitud);
  campos->addRow(QStringLiteral("Longitud [º, este +]:"), eLongitud);
  campos->addRow(QStringLiteral("Zona horaria [h desde UTC]:"), eZonaHoraria);
  for (QLineEdit* e : {eNombre, eLatitud, eLongitud, eZonaHoraria}) e->setEnabled(false);

  tablaValidacion = new QTableWidget(13, 6, this);
  tablaValidacion->setObjectName("tablaValidacion");
  tablaValidacion->setHorizontalHeaderLabels(
      {QStringLiteral("H [kWh/m²/día]"), QStringLiteral("Fracción difusa"),
       QStringLiteral("KT 10 %"), QStringLiteral("KT 50 %"), QStringLiteral("KT 90 %"),
       QStringLiteral("Autocorrelación")});
  QStringList meses;
  for (const char* m : kMeses) meses << QString::fromUtf8(m);
  tablaValidacion->setVerticalHeaderLabels(meses);
  tablaValidacion->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tablaValidacion->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tablaValidacion->setToolTip(QStringLiteral("Cada celda: serie medida / %1 años sintéticos")
                                  .arg(ValidacionDeSitio::AniosSinteticos));
  tablaValidacion->hide();
  graficoMensual = new QChartView(this);
  graficoMensual->setObjectName("graficoMensual");
  graficoMensual->setRenderHint(QPainter::Antialiasing);
  graficoMensual->setMinimumHeight(Escalar(*this, 220));
  graficoMensual->hide();

  btImportar = new QPushButton(QStringLiteral("Importar"), this);
  btImportar->setObjectName("btImportar");
  btImportar->setEnabled(false);
  btCerrar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCerrar->setObjectName("btCerrar");
  btCerrar->setAutoDefault(false);
  connect(btImportar, &QPushButton::clicked, this, &TfImportarSerie::Importar);
  connect(btCerrar, &QPushButton::clicked, this, [this] {
    if (!sitio_.empty()) {
      accept();
    } else {
      reject();
    }
  });
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btImportar);
  botones->addWidget(btCerrar);

  auto* columna = new QVBoxLayout(this);
  columna->addWidget(lblEstado);
  columna->addWidget(txtEncontrado, 1);
  columna->addLayout(campos);
  columna->addWidget(tablaValidacion, 2);
  columna->addWidget(graficoMensual, 1);
  columna->addLayout(botones);
  resize(Escalar(*this, 760), Escalar(*this, 760));

  lblEstado->setText(QStringLiteral("Leyendo «%1»…").arg(QFileInfo(archivo).fileName()));
  EnSegundoPlano(
      [this] {
        try {
          lectura_.lectura = LeerArchivoClima(
              LeerTexto(archivo_), QFileInfo(Q(archivo_)).fileName().toStdString(), opciones_);
        } catch (const std::exception& e) {
          lectura_.error = e.what();
        }
      },
      &TfImportarSerie::Leido);
}

TfImportarSerie::~TfImportarSerie() {
  // The worker writes into this dialog: it ends first.
  if (hilo_) hilo_->wait();
}

void TfImportarSerie::EnSegundoPlano(std::function<void()> trabajo,
                                     void (TfImportarSerie::*luego)()) {
  btImportar->setEnabled(false);
  hilo_ = QThread::create(std::move(trabajo));
  connect(hilo_, &QThread::finished, this, [this, luego] {
    hilo_->deleteLater();
    hilo_ = nullptr;
    (this->*luego)();
  });
  hilo_->start();
}

void TfImportarSerie::closeEvent(QCloseEvent* evento) {
  if (Ocupado()) {
    evento->ignore();  // the worker's result has nowhere else to go
    return;
  }
  QDialog::closeEvent(evento);
}

void TfImportarSerie::reject() {
  if (Ocupado()) return;
  if (!sitio_.empty()) {
    accept();  // the folder is made: the site is there to choose
    return;
  }
  QDialog::reject();
}

void TfImportarSerie::Leido() {
  if (!lectura_.lectura) {
    lblEstado->setText(QStringLiteral("No se pudo leer el archivo."));
    txtEncontrado->setPlainText(Q(lectura_.error));
    return;
  }
  const LecturaDeArchivo& l = *lectura_.lectura;
  QString t;
  t += QStringLiteral("Archivo: %1 (%2 registros)\n").arg(Q(l.Nombre)).arg(l.Registros.size());
  t += QStringLiteral("Sitio: %1\n")
           .arg(l.NombreDelSitio.empty() ? QStringLiteral("el archivo no lo dice")
                                         : Q(l.NombreDelSitio));
  const bool conCoordenadas = std::isfinite(l.Latitud) && std::isfinite(l.Longitud);
  t += QStringLiteral("Coordenadas: %1\n")
           .arg(conCoordenadas ? Q(TextoCoordenadasEnPalabras(l.Latitud, l.Longitud, 4))
                               : QStringLiteral("el archivo no las dice"));
  if (std::isfinite(l.Elevacion)) t += QStringLiteral("Elevación: %1 m\n").arg(l.Elevacion);
  const bool conZona = std::isfinite(l.ZonaHoraria);
  t += QStringLiteral("Hora estándar local: %1\n")
           .arg(conZona ? TextoDeZona(l.ZonaHoraria) : QStringLiteral("el archivo no la dice"));
  t += QStringLiteral("Componentes: global%1%2%3\n")
           .arg(l.TieneDhi ? QStringLiteral(", difusa") : QString())
           .arg(l.TieneDni ? QStringLiteral(", directa normal") : QString())
           .arg(l.TieneTemperatura ? QStringLiteral(", temperatura") : QString());
  if (l.AnioTipico) t += QStringLiteral("Año típico (meses de años distintos)\n");
  txtEncontrado->setPlainText(t);

  // The name is always the user's to change: it names the folder.
  QString nombre = Q(l.NombreDelSitio);
  if (nombre.isEmpty()) nombre = QFileInfo(Q(archivo_)).completeBaseName();
  eNombre->setText(nombre);
  eNombre->setEnabled(true);
  if (conCoordenadas) {
    eLatitud->setText(QString::number(l.Latitud, 'f', 4));
    eLongitud->setText(QString::number(l.Longitud, 'f', 4));
  } else {
    eLatitud->setEnabled(true);
    eLongitud->setEnabled(true);
  }
  if (conZona) {
    eZonaHoraria->setText(QString::number(l.ZonaHoraria));
  } else {
    eZonaHoraria->setEnabled(true);
  }
  lblEstado->setText(conCoordenadas && conZona
                         ? QStringLiteral("Revise el nombre del sitio e importe.")
                         : QStringLiteral("Complete lo que el archivo no dice e importe."));
  btImportar->setEnabled(true);
}

void TfImportarSerie::Importar() {
  if (Ocupado()) return;
  const std::string nombre = eNombre->text().trimmed().toStdString();
  try {
    if (nombre.empty()) {
      throw ErrorAlbor("Escriba el nombre del sitio", ClaseDeError::Rango);
    }
    opciones_.Nombre = nombre;
    if (eLatitud->isEnabled()) {
      opciones_.Latitud = Numero(*eLatitud, QStringLiteral("Latitud"), -90, 90);
      opciones_.Longitud = Numero(*eLongitud, QStringLiteral("Longitud"), -180, 180);
    }
    if (eZonaHoraria->isEnabled()) {
      opciones_.ZonaHoraria = Numero(*eZonaHoraria, QStringLiteral("Zona horaria"), -12, 14);
    }
  } catch (const ErrorAlbor& e) {
    dialogos_.MostrarError(this, Q(e.what()));
    return;
  }
  carpeta_ = CarpetaDelSitio(nombre);
  std::error_code ec;
  if (std::filesystem::exists(carpeta_, ec) &&
      dialogos_.Preguntar(this, QStringLiteral("Importar serie medida"),
                          QStringLiteral("Ya hay un sitio «%1». ¿Reemplazarlo?")
                              .arg(Q(carpeta_.filename().string()))) != TRespuesta::Si) {
    return;
  }
  for (QLineEdit* e : {eNombre, eLatitud, eLongitud, eZonaHoraria}) e->setEnabled(false);
  lblEstado->setText(QStringLiteral("Importando: la serie, el modelo ajustado y %1 años "
                                    "sintéticos para comparar…")
                         .arg(ValidacionDeSitio::AniosSinteticos));
  EnSegundoPlano(
      [this] {
        try {
          importacion_.serie = LeerSerieMedida({archivo_}, opciones_);
          importacion_.datos = DatosDeSerie(*importacion_.serie);
          importacion_.validacion = ValidarSitio(*importacion_.datos);
          EscribirDatosSitio(*importacion_.datos, carpeta_);
          EscribirArchivoCompleto(carpeta_ / ArchivoDeValidacion,
                                  TextoValidacionCsv(*importacion_.validacion));
        } catch (const std::exception& e) {
          importacion_.error = e.what();
        }
      },
      &TfImportarSerie::Importado);
}

void TfImportarSerie::Importado() {
  if (!importacion_.error.empty()) {
    lblEstado->setText(QStringLiteral("No se pudo importar la serie."));
    dialogos_.MostrarError(this, Q(importacion_.error));
    importacion_ = {};
    eNombre->setEnabled(true);
    Leido();  // back to the questions
    return;
  }
  const SerieMedida& serie = *importacion_.serie;
  const DatosSitio& datos = *importacion_.datos;
  sitio_ = carpeta_.filename().string();
  latitud_ = datos.Latitud;
  longitud_ = datos.Longitud;
  QString t = txtEncontrado->toPlainText();
  t += QStringLiteral("\nSitio importado: %1, %2\n")
           .arg(Q(datos.Nombre), Q(TextoCoordenadasEnPalabras(datos.Latitud, datos.Longitud, 4)));
  QStringList anios;
  for (const int a : datos.Anios) anios << QString::number(a);
  t += QStringLiteral("Años: %1%2\n")
           .arg(anios.join(' '))
           .arg(datos.AnioTipico ? QStringLiteral(" (año típico)") : QString());
  t += QStringLiteral("Días utilizables: %1; dejados fuera: %2\n")
           .arg(datos.Dias.size())
           .arg(datos.DiasDescartados.size());
  for (const std::string& d : datos.DiasDescartados) t += QStringLiteral("  %1\n").arg(Q(d));
  for (const std::string& aviso : serie.Avisos) t += QStringLiteral("Aviso: %1\n").arg(Q(aviso));
  txtEncontrado->setPlainText(t);
  std::array<int, 12> diasPorMes{};
  for (const DiaDelSitio& d : datos.Dias) ++diasPorMes[static_cast<std::size_t>(d.Mes - 1)];
  MostrarValidacion(*importacion_.validacion, diasPorMes);
  lblEstado->setText(QStringLiteral("Sitio «%1» importado en %2. La serie medida frente a %3 "
                                    "años sintéticos del modelo ajustado:")
                         .arg(Q(sitio_), Q(carpeta_.string()))
                         .arg(ValidacionDeSitio::AniosSinteticos));
  btImportar->hide();
  btCerrar->setText(QStringLiteral("Cerrar"));
}

void TfImportarSerie::MostrarValidacion(const ValidacionDeSitio& v,
                                        const std::array<int, 12>& diasPorMes) {
  for (int m = 0; m < 13; ++m) {
    const bool medido = m == 12 || diasPorMes[static_cast<std::size_t>(m)] > 0;
    const auto Celda = [medido](double medida, double sintetica, int decimales) {
      return new QTableWidgetItem(
          QStringLiteral("%1 / %2")
              .arg(medido ? QString::number(medida, 'f', decimales) : QStringLiteral("—"))
              .arg(sintetica, 0, 'f', decimales));
    };
    const CifrasDeValidacion& a = v.Medida[static_cast<std::size_t>(m)];
    const CifrasDeValidacion& b = v.Sintetica[static_cast<std::size_t>(m)];
    tablaValidacion->setItem(m, 0, Celda(a.HMedia, b.HMedia, 2));
    tablaValidacion->setItem(m, 1, Celda(a.FraccionDifusa, b.FraccionDifusa, 3));
    tablaValidacion->setItem(m, 2, Celda(a.KT10, b.KT10, 3));
    tablaValidacion->setItem(m, 3, Celda(a.KT50, b.KT50, 3));
    tablaValidacion->setItem(m, 4, Celda(a.KT90, b.KT90, 3));
    tablaValidacion->setItem(m, 5, Celda(a.Autocorrelacion, b.Autocorrelacion, 3));
  }
  tablaValidacion->show();

  // The monthly means, measured beside synthetic; a month the series lacks
  // shows no measured bar.
  auto* medida = new QBarSet(QStringLiteral("Serie medida"));
  auto* sintetica =
      new QBarSet(QStringLiteral("%1 años sintéticos").arg(ValidacionDeSitio::AniosSinteticos));
  double mayor = 0;
  QStringList meses;
  for (int m = 0; m < 12; ++m) {
    const double a = v.Medida[static_cast<std::size_t>(m)].HMedia;
    const double b = v.Sintetica[static_cast<std::size_t>(m)].HMedia;
    *medida << (std::isfinite(a) ? a : 0);
    *sintetica << (std::isfinite(b) ? b : 0);
    if (std::isfinite(a)) mayor = std::max(mayor, a);
    if (std::isfinite(b)) mayor = std::max(mayor, b);
    meses << QString::fromUtf8(kMeses[m]);
  }
  auto* barras = new QBarSeries;
  barras->append(medida);
  barras->append(sintetica);
  auto* grafico = new QChart;
  grafico->addSeries(barras);
  grafico->setTitle(QStringLiteral("Irradiación global horizontal media diaria"));
  auto* x = new QBarCategoryAxis;
  x->append(meses);
  grafico->addAxis(x, Qt::AlignBottom);
  barras->attachAxis(x);
  auto* y = new QValueAxis;
  y->setTitleText(QStringLiteral("kWh/m²/día"));
  y->setRange(0, mayor > 0 ? mayor * 1.1 : 1);
  grafico->addAxis(y, Qt::AlignLeft);
  barras->attachAxis(y);
  graficoMensual->setChart(grafico);  // the view owns it
  graficoMensual->show();
}

}  // namespace albor
