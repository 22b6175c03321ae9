/*
 * The dialog alternates between two background steps. Leer reads every file into lectura_ on a
 * worker, and Leido fills the summary and the open fields from it. Importar gathers the typed
 * values into opciones_ and builds the site into importacion_ on a worker, and Importado shows the
 * result. Only one worker runs at a time: hilo_ is non-null while it does, and each user action,
 * close and reject checks Ocupado first. Once sitio_ is set, closing counts as accepted.
 */
#include "ui/ufImportarSerie.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "numeric/errores.h"
#include "solar/datossitio.h"
#include "solar/seriemedida.h"
#include "study/archivosresultado.h"
#include "ui/dialogos.h"
#include "ui/logica/mundo.h"
#include "ui/sitios.h"
#include "ui/utilidades.h"
#include "ui/vistavalidacion.h"

namespace albor {
namespace {

QString Q(const std::string& texto) { return QString::fromStdString(texto); }

std::string LeerTexto(const std::string& ruta) {
  // Binary mode hands the parsers the bytes as stored, line endings included; rdbuf then streams
  // the whole file in one go.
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
  // A comma counts as a decimal point: " -4,5 " is trimmed and read as -4.5. If the text is not a
  // number, ok stays false.
  const double v = edicion.text().trimmed().replace(',', '.').toDouble(&ok);
  // The negated range test also rejects NaN, which compares false both ways.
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

}  // namespace

// Qt filter syntax: a description with its patterns in parentheses, with entries separated by
// ";;".
const QString TfImportarSerie::kFiltroDeSeries =
    QStringLiteral("Series meteorológicas (*.epw *.csv *.json *.txt);;Todos los archivos (*)");

TfImportarSerie::TfImportarSerie(Dialogos& dialogos, const QStringList& archivos, QWidget* padre)
    : QDialog(padre), dialogos_(dialogos) {
  setObjectName("TfImportarSerie");
  setWindowTitle(QStringLiteral("Importar serie medida"));

  lblEstado = new QLabel(this);
  lblEstado->setObjectName("lblEstado");
  lblEstado->setWordWrap(true);

  // The files: one, or the yearly files of a longer record, in any order.
  lstArchivos = new QListWidget(this);
  lstArchivos->setObjectName("lstArchivos");
  lstArchivos->setMaximumHeight(Escalar(*this, 80));
  lstArchivos->setToolTip(
      QStringLiteral("Varios archivos del mismo sitio (un archivo por año) forman una sola serie"));
  btAgregarArchivos = new QPushButton(QStringLiteral("Agregar archivos…"), this);
  btAgregarArchivos->setObjectName("btAgregarArchivos");
  btAgregarArchivos->setAutoDefault(false);
  btQuitarArchivo = new QPushButton(QStringLiteral("Quitar"), this);
  btQuitarArchivo->setObjectName("btQuitarArchivo");
  btQuitarArchivo->setAutoDefault(false);
  connect(btAgregarArchivos, &QPushButton::clicked, this, &TfImportarSerie::AgregarArchivos);
  connect(btQuitarArchivo, &QPushButton::clicked, this, &TfImportarSerie::QuitarArchivo);
  auto* botonesArchivos = new QVBoxLayout;
  botonesArchivos->addWidget(btAgregarArchivos);
  botonesArchivos->addWidget(btQuitarArchivo);
  botonesArchivos->addStretch(1);
  auto* listaArchivos = new QVBoxLayout;
  listaArchivos->addWidget(new QLabel(QStringLiteral("Archivos de la serie:"), this));
  listaArchivos->addWidget(lstArchivos);
  auto* filaArchivos = new QHBoxLayout;
  filaArchivos->addLayout(listaArchivos, 1);
  filaArchivos->addLayout(botonesArchivos);

  // The format, recognised from the content unless the user says it, and
  // where a plain CSV's stamps lie in their hours (the other formats say).
  cbFormato = new QComboBox(this);
  cbFormato->setObjectName("cbFormato");
  // Each item's data is the text form of its FormatoClima, which Leer turns back with
  // FormatoClimaDeTexto. Auto comes first, so the combo starts on recognition from the content.
  const std::pair<FormatoClima, const char*> formatos[] = {
      {FormatoClima::Auto, "Reconocerlo por el contenido"},
      {FormatoClima::Epw, "EPW (EnergyPlus)"},
      {FormatoClima::Tmy3, "TMY3 (CSV)"},
      {FormatoClima::PvgisCsv, "PVGIS (CSV)"},
      {FormatoClima::PvgisJson, "PVGIS (JSON)"},
      {FormatoClima::Nsrdb, "NSRDB / PSM3 (CSV)"},
      {FormatoClima::Csv, "CSV propio (fecha,ghi,…)"},
  };
  for (const auto& [formato, texto] : formatos) {
    cbFormato->addItem(QString::fromUtf8(texto), QString::fromUtf8(TextoDeFormatoClima(formato)));
  }
  cbMarca = new QComboBox(this);
  cbMarca->setObjectName("cbMarca");
  // The data "inicio", "centro" and "fin" are what Leer passes to MarcaHorariaDeTexto.
  cbMarca->addItem(QStringLiteral("al inicio de su hora"), QStringLiteral("inicio"));
  cbMarca->addItem(QStringLiteral("en el centro de su hora"), QStringLiteral("centro"));
  cbMarca->addItem(QStringLiteral("al fin de su hora"), QStringLiteral("fin"));
  cbMarca->setToolTip(
      QStringLiteral("Sólo para el CSV propio: dónde cae cada marca horaria "
                     "en la hora cuya media da"));
  // Leido enables it only when a plain CSV is being read.
  cbMarca->setEnabled(false);
  // Any change of format or stamp rereads all the files; while a worker runs, Leer returns at once
  // and the change waits for the next reading.
  connect(cbFormato, &QComboBox::currentIndexChanged, this, &TfImportarSerie::Leer);
  connect(cbMarca, &QComboBox::currentIndexChanged, this, &TfImportarSerie::Leer);
  auto* lectura = new QFormLayout;
  lectura->addRow(QStringLiteral("Formato:"), cbFormato);
  lectura->addRow(QStringLiteral("Marca horaria:"), cbMarca);

  txtEncontrado = new QPlainTextEdit(this);
  txtEncontrado->setObjectName("txtEncontrado");
  txtEncontrado->setReadOnly(true);
  // What the file does not say; the edits of what it says stay disabled.
  eNombre = new QLineEdit(this);
  eNombre->setObjectName("eNombre");
  eLatitud = new QLineEdit(this);
  eLatitud->setObjectName("eLatitud");
  eLatitud->setToolTip(
      QStringLiteral("En grados, norte positivo (sur negativo), o con la letra del hemisferio "
                     "(33.45S)"));
  eLongitud = new QLineEdit(this);
  eLongitud->setObjectName("eLongitud");
  eLongitud->setToolTip(
      QStringLiteral("En grados, este positivo (oeste negativo), o con la letra del hemisferio "
                     "(70.66W u O)"));
  eZonaHoraria = new QLineEdit(this);
  eZonaHoraria->setObjectName("eZonaHoraria");
  eZonaHoraria->setToolTip(QStringLiteral("Horas de la hora estándar local respecto de UTC"));
  auto* campos = new QFormLayout;
  campos->addRow(QStringLiteral("Nombre del sitio:"), eNombre);
  campos->addRow(QStringLiteral("Latitud [º, norte +]:"), eLatitud);
  campos->addRow(QStringLiteral("Longitud [º, este +]:"), eLongitud);
  campos->addRow(QStringLiteral("Zona horaria [h desde UTC]:"), eZonaHoraria);
  // All four stay disabled until Leido enables the ones the files leave open.
  for (QLineEdit* e : {eNombre, eLatitud, eLongitud, eZonaHoraria}) e->setEnabled(false);

  vistaValidacion = new TVistaValidacion(this);
  vistaValidacion->hide();

  btImportar = new QPushButton(QStringLiteral("Importar"), this);
  btImportar->setObjectName("btImportar");
  btImportar->setEnabled(false);
  btCerrar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCerrar->setObjectName("btCerrar");
  btCerrar->setAutoDefault(false);
  connect(btImportar, &QPushButton::clicked, this, &TfImportarSerie::Importar);
  // After an import this button reads "Cerrar" and closes as accepted, so the caller can take
  // Sitio(); before that it cancels.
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
  columna->addLayout(filaArchivos);
  columna->addLayout(lectura);
  columna->addWidget(lblEstado);
  columna->addWidget(txtEncontrado, 1);
  columna->addLayout(campos);
  columna->addWidget(vistaValidacion, 3);
  columna->addLayout(botones);
  resize(Escalar(*this, 760), Escalar(*this, 760));

  // Reading starts from the constructor, before the dialog is shown.
  for (const QString& a : archivos) archivos_.push_back(a.toStdString());
  Leer();
}

TfImportarSerie::~TfImportarSerie() {
  // The worker writes into this dialog: it ends first.
  if (hilo_) hilo_->wait();
}

void TfImportarSerie::EnSegundoPlano(std::function<void()> trabajo,
                                     void (TfImportarSerie::*luego)()) {
  // Disabled for the worker's time; Leido or Importado decide whether it comes back.
  btImportar->setEnabled(false);
  // QThread::create runs trabajo once in the new thread.
  hilo_ = QThread::create(std::move(trabajo));
  // With this as context, finished is handled on the dialog's thread. hilo_ is cleared before
  // luego runs, so Ocupado is already false inside luego.
  connect(hilo_, &QThread::finished, this, [this, luego] {
    // Deleted later rather than now, because its finished signal is still being handled.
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
  // Escape while a worker runs does nothing.
  if (Ocupado()) return;
  if (!sitio_.empty()) {
    accept();  // the folder is made: the site is there to choose
    return;
  }
  QDialog::reject();
}

void TfImportarSerie::Leer() {
  if (Ocupado()) return;
  // The list is rebuilt from archivos_ each time, so its rows match archivos_ indexes, as
  // QuitarArchivo needs.
  lstArchivos->clear();
  for (const std::string& a : archivos_) lstArchivos->addItem(QFileInfo(Q(a)).fileName());
  // Removal needs at least two files, so this button never empties the series.
  btQuitarArchivo->setEnabled(archivos_.size() > 1);
  opciones_.Formato = FormatoClimaDeTexto(cbFormato->currentData().toString().toStdString());
  opciones_.Marca = MarcaHorariaDeTexto(cbMarca->currentData().toString().toStdString());
  // The previous reading is dropped before the worker appends to it again.
  lectura_ = {};
  txtEncontrado->clear();
  for (QLineEdit* e : {eNombre, eLatitud, eLongitud, eZonaHoraria}) e->setEnabled(false);
  // One file shows its name, "Leyendo «a.epw»…"; three show "Leyendo 3 archivos…".
  lblEstado->setText(archivos_.size() == 1
                         ? QStringLiteral("Leyendo «%1»…").arg(lstArchivos->item(0)->text())
                         : QStringLiteral("Leyendo %1 archivos…").arg(archivos_.size()));
  EnSegundoPlano(
      [this] {
        try {
          for (const std::string& ruta : archivos_) {
            const std::string texto = LeerTexto(ruta);
            const std::string nombre = QFileInfo(Q(ruta)).fileName().toStdString();
            // The format recorded is the one recognised from the content when Auto is chosen, and
            // stays Auto if recognition fails. LeerArchivoClima still gets opciones_ as chosen.
            FormatoClima formato = opciones_.Formato;
            if (formato == FormatoClima::Auto) {
              formato = ReconocerFormatoClima(texto).value_or(FormatoClima::Auto);
            }
            lectura_.lecturas.push_back(LeerArchivoClima(texto, nombre, opciones_));
            lectura_.formatos.push_back(formato);
          }
        } catch (const std::exception& e) {
          // The first failing file ends the loop; readings before it stay in lectura_, but Leido
          // then shows only the error.
          lectura_.error = e.what();
        }
      },
      &TfImportarSerie::Leido);
}

void TfImportarSerie::AgregarArchivos() {
  if (Ocupado()) return;
  const std::optional<QStringList> nuevos = dialogos_.ElegirArchivos(
      this, QStringLiteral("Agregar archivos de la serie"), kFiltroDeSeries);
  if (!nuevos) return;
  for (const QString& a : *nuevos) {
    const std::string ruta = a.toStdString();
    // A path already listed, compared as text, is not added again.
    if (std::find(archivos_.begin(), archivos_.end(), ruta) == archivos_.end()) {
      archivos_.push_back(ruta);
    }
  }
  Leer();
}

void TfImportarSerie::QuitarArchivo() {
  const int fila = lstArchivos->currentRow();
  // currentRow is -1 when no row is selected.
  if (Ocupado() || archivos_.size() < 2 || fila < 0) return;
  archivos_.erase(archivos_.begin() + fila);
  Leer();
}

void TfImportarSerie::Leido() {
  // The stamp's place matters only where a plain CSV is read.
  const bool hayCsv = opciones_.Formato == FormatoClima::Csv ||
                      std::find(lectura_.formatos.begin(), lectura_.formatos.end(),
                                FormatoClima::Csv) != lectura_.formatos.end();
  cbMarca->setEnabled(hayCsv);
  // The fields and Importar stay disabled after an error, so only another file or format can move
  // on.
  if (!lectura_.error.empty()) {
    lblEstado->setText(archivos_.size() == 1 ? QStringLiteral("No se pudo leer el archivo.")
                                             : QStringLiteral("No se pudieron leer los archivos."));
    txtEncontrado->setPlainText(Q(lectura_.error));
    return;
  }
  QString t;
  for (std::size_t i = 0; i < lectura_.lecturas.size(); ++i) {
    const LecturaDeArchivo& a = lectura_.lecturas[i];
    // One line per file, in archivos_ order, with the format it was read in and its record count.
    t += QStringLiteral("Archivo: %1 (%2, %3 registros)\n")
             .arg(Q(a.Nombre), QString::fromUtf8(TextoDeFormatoClima(lectura_.formatos[i])))
             .arg(a.Registros.size());
  }
  // The site as the first file that says it; the series joins them.
  const auto primero = [this](auto&& tiene) -> const LecturaDeArchivo* {
    for (const LecturaDeArchivo& a : lectura_.lecturas) {
      if (tiene(a)) return &a;
    }
    return nullptr;
  };
  const LecturaDeArchivo* conNombre =
      primero([](const LecturaDeArchivo& a) { return !a.NombreDelSitio.empty(); });
  const LecturaDeArchivo* conCoordenadas = primero([](const LecturaDeArchivo& a) {
    // Only finite values count as given, and both coordinates must be finite in the same file.
    return std::isfinite(a.Latitud) && std::isfinite(a.Longitud);
  });
  const LecturaDeArchivo* conZona =
      primero([](const LecturaDeArchivo& a) { return std::isfinite(a.ZonaHoraria); });
  const LecturaDeArchivo* conElevacion =
      primero([](const LecturaDeArchivo& a) { return std::isfinite(a.Elevacion); });
  t += QStringLiteral("Sitio: %1\n")
           .arg(conNombre ? Q(conNombre->NombreDelSitio) : QStringLiteral("el archivo no lo dice"));
  t += QStringLiteral("Coordenadas: %1\n")
           .arg(conCoordenadas ? Q(TextoCoordenadasEnPalabras(conCoordenadas->Latitud,
                                                              conCoordenadas->Longitud, 4))
                               : QStringLiteral("el archivo no las dice"));
  if (conElevacion) t += QStringLiteral("Elevación: %1 m\n").arg(conElevacion->Elevacion);
  t += QStringLiteral("Hora estándar local: %1\n")
           .arg(conZona ? TextoDeZona(conZona->ZonaHoraria)
                        : QStringLiteral("el archivo no la dice"));
  const LecturaDeArchivo& l = lectura_.lecturas.front();
  t += QStringLiteral("Componentes: global%1%2%3\n")
           .arg(l.TieneDhi ? QStringLiteral(", difusa") : QString())
           .arg(l.TieneDni ? QStringLiteral(", directa normal") : QString())
           .arg(l.TieneTemperatura ? QStringLiteral(", temperatura") : QString());
  if (l.AnioTipico) t += QStringLiteral("Año típico (meses de años distintos)\n");
  txtEncontrado->setPlainText(t);

  // The name is always the user's to change: it names the folder. A name
  // typed already stays.
  if (eNombre->text().isEmpty()) {
    QString nombre = conNombre ? Q(conNombre->NombreDelSitio) : QString();
    // With no name in any file, the first file's name is used: completeBaseName drops only the
    // last suffix, so "sitio.2020.csv" gives "sitio.2020".
    if (nombre.isEmpty()) nombre = QFileInfo(Q(archivos_.front())).completeBaseName();
    eNombre->setText(nombre);
  }
  eNombre->setEnabled(true);
  // Values the files give are shown but their edits stay disabled; Importar reads only enabled
  // edits, so these values are not replaced from the edits.
  if (conCoordenadas) {
    eLatitud->setText(QString::number(conCoordenadas->Latitud, 'f', 4));
    eLongitud->setText(QString::number(conCoordenadas->Longitud, 'f', 4));
  } else {
    eLatitud->setEnabled(true);
    eLongitud->setEnabled(true);
  }
  if (conZona) {
    eZonaHoraria->setText(QString::number(conZona->ZonaHoraria));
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
    // Only the coordinates the files left open are taken from the edits.
    if (eLatitud->isEnabled()) {
      // As the command line takes them: signed, or with the hemisphere's letter.
      opciones_.Latitud =
          CoordenadaDeTexto(eLatitud->text().trimmed().toStdString(), EjeDeCoordenada::Latitud);
      opciones_.Longitud =
          CoordenadaDeTexto(eLongitud->text().trimmed().toStdString(), EjeDeCoordenada::Longitud);
    }
    if (eZonaHoraria->isEnabled()) {
      // "5,5" gives 5.5; "15" fails with the range message naming "Zona horaria".
      opciones_.ZonaHoraria = Numero(*eZonaHoraria, QStringLiteral("Zona horaria"), -12, 14);
    }
  } catch (const ErrorAlbor& e) {
    dialogos_.MostrarError(this, Q(e.what()));
    return;
  }
  carpeta_ = CarpetaDelSitio(nombre);
  // The error_code overload of exists does not throw; on an error it returns false, and the import
  // goes on without asking.
  std::error_code ec;
  // Any answer other than Si leaves the dialog as it was, with its fields still editable.
  if (std::filesystem::exists(carpeta_, ec) &&
      dialogos_.Preguntar(this, QStringLiteral("Importar serie medida"),
                          QStringLiteral("Ya hay un sitio «%1». ¿Reemplazarlo?")
                              .arg(Q(carpeta_.filename().string()))) != TRespuesta::Si) {
    return;
  }
  // Everything that changes opciones_ or archivos_ is locked while the worker builds.
  for (QLineEdit* e : {eNombre, eLatitud, eLongitud, eZonaHoraria}) e->setEnabled(false);
  for (QWidget* w :
       std::initializer_list<QWidget*>{cbFormato, cbMarca, btAgregarArchivos, btQuitarArchivo}) {
    w->setEnabled(false);
  }
  lblEstado->setText(QStringLiteral("Importando: la serie, el modelo ajustado y %1 años "
                                    "sintéticos para comparar…")
                         .arg(ValidacionDeSitio::AniosSinteticos));
  EnSegundoPlano(
      [this] {
        try {
          // Each step feeds the next. The folder is written only after validation succeeds. A
          // throw leaves the later optionals empty and sets error.
          importacion_.serie = LeerSerieMedida(archivos_, opciones_);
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
  // On failure the record is cleared and the controls reopen; Leido then restores cbMarca, the
  // open edits and Importar from the unchanged lectura_.
  if (!importacion_.error.empty()) {
    lblEstado->setText(QStringLiteral("No se pudo importar la serie."));
    dialogos_.MostrarError(this, Q(importacion_.error));
    importacion_ = {};
    eNombre->setEnabled(true);
    cbFormato->setEnabled(true);
    btAgregarArchivos->setEnabled(true);
    btQuitarArchivo->setEnabled(archivos_.size() > 1);
    Leido();  // back to the questions
    return;
  }
  const SerieMedida& serie = *importacion_.serie;
  const DatosSitio& datos = *importacion_.datos;
  // From here on, closing the dialog counts as accepted.
  sitio_ = carpeta_.filename().string();
  // The coordinates reported are those of the built data, not the text typed.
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
  // Days in use per month for the validation view; Mes runs from 1 to 12, so January lands in slot
  // 0.
  std::array<int, 12> diasPorMes{};
  for (const DiaDelSitio& d : datos.Dias) ++diasPorMes[static_cast<std::size_t>(d.Mes - 1)];
  vistaValidacion->Mostrar(*importacion_.validacion, diasPorMes, QStringLiteral("Serie medida"));
  lblEstado->setText(QStringLiteral("Sitio «%1» importado en %2. La serie medida frente a %3 "
                                    "años sintéticos del modelo ajustado:")
                         .arg(Q(sitio_), Q(carpeta_.string()))
                         .arg(ValidacionDeSitio::AniosSinteticos));
  // The import cannot be repeated from this dialog: Importar hides and the other button becomes
  // Cerrar, which now accepts.
  btImportar->hide();
  btCerrar->setText(QStringLiteral("Cerrar"));
}

}  // namespace albor
