#include "ui/utilidades.h"

#include <QLineEdit>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>
#include <string>

#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>

#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {
namespace {

// Blanks the user may leave around a number (space, tab and the like).
std::string SinBlancos(const std::string& s) {
  const auto primero = s.find_first_not_of(" \t\r\n\f\v");
  if (primero == std::string::npos) return {};
  const auto ultimo = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(primero, ultimo - primero + 1);
}

ErrorAlbor ErrorDeConversion(const QString& texto, const char* que) {
  return ErrorAlbor(
      "se esperaba " + std::string(que) + " y se encontró «" + texto.toStdString() + "»",
      ClaseDeError::Conversion);
}

}  // namespace

double LeerReal(const QString& texto) {
  // Only the plain syntax: an optional sign, digits with at most one decimal
  // separator ("." or ","), an optional exponent. No "inf", "nan" nor
  // hexadecimal.
  static const std::regex sintaxis(R"([+-]?(\d+[.,]?\d*|[.,]\d+)([eE][+-]?\d+)?)");
  std::string s = SinBlancos(texto.toStdString());
  if (!std::regex_match(s, sintaxis)) throw ErrorDeConversion(texto, "un número");
  std::replace(s.begin(), s.end(), ',', '.');
  if (s.front() == '+') s.erase(0, 1);  // from_chars takes no "+"
  double valor = 0;
  const auto [fin, error] = std::from_chars(s.data(), s.data() + s.size(), valor);
  if (error != std::errc() || fin != s.data() + s.size() || !std::isfinite(valor)) {
    throw ErrorDeConversion(texto, "un número");
  }
  return valor;
}

int32_t LeerEntero(const QString& texto) {
  static const std::regex sintaxis(R"([+-]?\d+)");
  std::string s = SinBlancos(texto.toStdString());
  if (!std::regex_match(s, sintaxis)) throw ErrorDeConversion(texto, "un número entero");
  if (s.front() == '+') s.erase(0, 1);
  int32_t valor = 0;
  const auto [fin, error] = std::from_chars(s.data(), s.data() + s.size(), valor);
  if (error != std::errc() || fin != s.data() + s.size()) {
    throw ErrorDeConversion(texto, "un número entero");
  }
  return valor;
}

ErrorDeCampo::ErrorDeCampo(const QString& campo, const std::exception& causa, TLugar lugar)
    : ErrorAlbor(campo.toStdString() + ": " + causa.what(), ClaseDeError::Conversion),
      lugar_(lugar) {}

double LeerRealDe(QLineEdit& edicion) {
  try {
    return LeerReal(edicion.text());
  } catch (const ErrorAlbor& error) {
    throw ErrorDeCampo(edicion.accessibleName(), error, {&edicion});
  }
}

int32_t LeerEnteroDe(QLineEdit& edicion) {
  try {
    return LeerEntero(edicion.text());
  } catch (const ErrorAlbor& error) {
    throw ErrorDeCampo(edicion.accessibleName(), error, {&edicion});
  }
}

double LeerRealDe(TStringGrid& grilla, int columna, int fila, const QString& campo) {
  try {
    return LeerReal(grilla.Celda(columna, fila));
  } catch (const ErrorAlbor& error) {
    throw ErrorDeCampo(campo, error, {&grilla, columna, fila});
  }
}

void NombrarCampo(QLineEdit& edicion, const QString& rotulo) {
  QString nombre = rotulo.trimmed();
  while (nombre.endsWith(':')) nombre.chop(1);
  edicion.setAccessibleName(nombre.trimmed());
}

void Senalar(const TLugar& lugar) {
  if (!lugar.control) return;
  if (auto* grilla = qobject_cast<TStringGrid*>(lugar.control); grilla && lugar.columna >= 0) {
    grilla->setCurrentCell(lugar.fila, lugar.columna);
  } else if (auto* edicion = qobject_cast<QLineEdit*>(lugar.control)) {
    edicion->selectAll();
  }
  lugar.control->setFocus(Qt::OtherFocusReason);
}

QLineEdit* Edicion(const QString& nombre, QWidget* padre) {
  auto* edicion = new QLineEdit(padre);
  edicion->setObjectName(nombre);
  edicion->setAlignment(Qt::AlignRight);
  edicion->setFixedWidth(Escalar(*padre, 80));
  return edicion;
}

QString TextoFijo(double x, int precision, int decimales) {
  return QString::fromStdString(FormatoFijo(x, precision, decimales));
}

QString TextoCorto(double x) { return QString::fromStdString(FormatoCorto(x)); }

std::filesystem::path Ruta(const QString& nombre) {
  return std::filesystem::path(QFile::encodeName(nombre).toStdString());
}

int Escalar(const QWidget& w, int pixeles) {
  return static_cast<int>(std::lround(pixeles * w.fontMetrics().height() / 13.0));
}

TStringGrid::TStringGrid(int columnas, int filas, int filasFijas, int columnasFijas, QWidget* padre)
    : QTableWidget(filas, columnas, padre), filasFijas_(filasFijas), columnasFijas_(columnasFijas) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Columns wide enough for "888.88" in the user's font, 40 pixels at least.
  anchoDeColumna_ = std::max(Escalar(*this, 40), fontMetrics().horizontalAdvance("888.88") + 8);
  horizontalHeader()->setDefaultSectionSize(anchoDeColumna_);
  horizontalHeader()->setMinimumSectionSize(8);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  verticalHeader()->setMinimumSectionSize(8);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  for (int f = 0; f < filas; ++f) {
    for (int c = 0; c < columnas; ++c) FijarCelda(c, f, QString());
  }
  // The first editable cell is current, without showing it selected until
  // the user comes to the grid.
  if (filasFijas < filas && columnasFijas < columnas) {
    selectionModel()->setCurrentIndex(model()->index(filasFijas, columnasFijas),
                                      QItemSelectionModel::NoUpdate);
  }
}

bool TStringGrid::AnchoSegunTextos() {
  bool cambiado = false;
  for (int c = 0; c < columnCount(); ++c) {
    int ancho = anchoDeColumna_;
    for (int f = 0; f < rowCount(); ++f) {
      // The cell's margins as for "888.88" in the usual width.
      ancho = std::max(ancho, fontMetrics().horizontalAdvance(Celda(c, f)) + 8);
    }
    if (columnWidth(c) != ancho) {
      setColumnWidth(c, ancho);
      cambiado = true;
    }
  }
  return cambiado;
}

int TStringGrid::Escalado(int pixeles) const {
  return static_cast<int>(std::lround(pixeles * anchoDeColumna_ / 40.0));
}

QModelIndex TStringGrid::moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) {
  if (accion != MoveNext && accion != MovePrevious) {
    return QTableWidget::moveCursor(accion, modificadores);
  }
  const int columnas = columnCount();
  const int celdas = rowCount() * columnas;
  if (celdas == 0) return {};
  const QModelIndex actual = currentIndex();
  // Without a current cell, the walk starts just before the first one.
  int posicion = actual.isValid() ? actual.row() * columnas + actual.column() : -1;
  const int paso = accion == MoveNext ? 1 : -1;
  for (int i = 0; i < celdas; ++i) {
    posicion = ((posicion + paso) % celdas + celdas) % celdas;
    const int fila = posicion / columnas;
    const int columna = posicion % columnas;
    if (!EsFija(columna, fila)) return model()->index(fila, columna);
  }
  return actual;  // no editable cell: stay
}

bool TStringGrid::EsFija(int columna, int fila) const noexcept {
  return fila < filasFijas_ || columna < columnasFijas_;
}

QString TStringGrid::Celda(int columna, int fila) const {
  const QTableWidgetItem* celda = item(fila, columna);
  return celda ? celda->text() : QString();
}

void TStringGrid::FijarCelda(int columna, int fila, const QString& texto) {
  QTableWidgetItem* celda = item(fila, columna);
  if (!celda) {
    celda = new QTableWidgetItem;  // owned by the grid
    if (EsFija(columna, fila)) {
      celda->setFlags(Qt::ItemIsEnabled);
      celda->setBackground(palette().button());
      celda->setTextAlignment(Qt::AlignCenter);
    } else {
      celda->setFlags(editable_ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                : Qt::ItemIsEnabled);
      celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    setItem(fila, columna, celda);
  }
  celda->setText(texto);
}

void TStringGrid::FijarEditable(bool editable) {
  editable_ = editable;
  for (int f = 0; f < rowCount(); ++f) {
    for (int c = 0; c < columnCount(); ++c) {
      if (EsFija(c, f)) continue;
      if (QTableWidgetItem* celda = item(f, c)) {
        celda->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                 : Qt::ItemIsEnabled);
      }
    }
  }
  setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
  setSelectionMode(editable ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
}

void TStringGrid::FijarFondo(const QColor& color) {
  for (int f = 0; f < rowCount(); ++f) {
    for (int c = 0; c < columnCount(); ++c) {
      if (EsFija(c, f)) continue;
      if (QTableWidgetItem* celda = item(f, c)) celda->setBackground(color);
    }
  }
}

void AjustarGrilla(TStringGrid& grilla, int anchoLimite, int altoLimite) {
  // Qt draws each grid line inside its row or column, so the sections'
  // sizes already hold the lines; the frame stands where the old border did.
  const int marco = 2 * grilla.frameWidth();
  const int barra = grilla.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grilla);
  int ancho = marco;
  int alto = marco;
  bool barraVertical = false;
  bool barraHorizontal = false;
  for (int f = 0; f < grilla.rowCount(); ++f) {
    if (alto < altoLimite) {
      alto += grilla.rowHeight(f);
    } else {
      alto = altoLimite;
      ancho += barra;
      barraVertical = true;
      break;
    }
  }
  for (int c = 0; c < grilla.columnCount(); ++c) {
    if (ancho < anchoLimite) {
      ancho += grilla.columnWidth(c);
    } else {
      ancho = anchoLimite;
      alto += barra;
      barraHorizontal = true;
      break;
    }
  }
  grilla.setVerticalScrollBarPolicy(barraVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  grilla.setHorizontalScrollBarPolicy(barraHorizontal ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
  grilla.setFixedSize(ancho, alto);
}

namespace {
const QString kClaveMoneda = QStringLiteral("simboloDeMoneda");
const QString kMonedaPorOmision = QStringLiteral("$");
}  // namespace

QString SimboloDeMoneda() {
  const QString simbolo = QSettings().value(kClaveMoneda, kMonedaPorOmision).toString().trimmed();
  return simbolo.isEmpty() ? kMonedaPorOmision : simbolo;
}

void FijarSimboloDeMoneda(const QString& simbolo) {
  const QString limpio = simbolo.trimmed();
  if (limpio.isEmpty() || limpio == kMonedaPorOmision) {
    QSettings().remove(kClaveMoneda);
  } else {
    QSettings().setValue(kClaveMoneda, limpio);
  }
}

std::string UnidadEnMoneda(const std::string& unidad, const QString& simbolo) {
  if (!unidad.starts_with('$')) return unidad;
  return simbolo.toStdString() + unidad.substr(1);
}

}  // namespace albor
