// Helpers shared by the windows: reading numbers typed by the user, writing
// numbers with the windows' fixed-point rule, the string grid and its fitting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <QString>
#include <QTableWidget>

#include "numeric/duraciones.h"
#include "numeric/errores.h"

class QLineEdit;

namespace albor {

// The number in `texto`, with "." or "," as decimal separator; blanks
// around it are allowed. Otherwise an ErrorAlbor of class Conversion
// "se esperaba un número y se encontró «<texto>»".
double LeerReal(const QString& texto);

// The 32-bit integer in `texto`; otherwise "se esperaba un número entero y
// se encontró «<texto>»" (also for a value outside the 32-bit range).
int32_t LeerEntero(const QString& texto);

class TStringGrid;

// Where a field of a dialog is shown: an edit, or a cell of a grid.
struct TLugar {
  QWidget* control = nullptr;
  int columna = -1;
  int fila = -1;
};

// A typed entry that is not a number: the message names the field, and the
// dialog selects the place that holds it.
class ErrorDeCampo : public ErrorAlbor {
 public:
  ErrorDeCampo(const QString& campo, const std::exception& causa, TLugar lugar);
  const TLugar& Lugar() const noexcept { return lugar_; }

 private:
  TLugar lugar_;
};

// The number in an edit, named in errors by the edit's accessible name.
double LeerRealDe(QLineEdit& edicion);
int32_t LeerEnteroDe(QLineEdit& edicion);
// The number in a grid cell, named in errors by `campo`.
double LeerRealDe(TStringGrid& grilla, int columna, int fila, const QString& campo);

// Names an edit for its error messages (and for screen readers) after the
// caption of its label, without the closing colon.
void NombrarCampo(QLineEdit& edicion, const QString& rotulo);

// Selects the place and gives it the focus.
void Senalar(const TLugar& lugar);

// FormatoFijo as a QString: the fixed-point rule of every window.
QString TextoFijo(double x, int precision, int decimales);
// FormatoCorto as a QString: the shortest text that reads back as x.
QString TextoCorto(double x);

// A file name from a dialog as the engine's path, in the file system's
// encoding.
std::filesystem::path Ruta(const QString& nombre);

// A right-aligned number edit named `nombre`, as wide as the old 80 pixels.
QLineEdit* Edicion(const QString& nombre, QWidget* padre);

// An old pixel size turned into one for the widget's font: the windows were
// laid out for a font 13 pixels high.
int Escalar(const QWidget& w, int pixeles);

// A grid of text cells addressed (column, row) from the top-left corner; the
// first `filasFijas` rows and `columnasFijas` columns are headings drawn like
// buttons and never edited.
class TStringGrid : public QTableWidget {
  Q_OBJECT

 public:
  TStringGrid(int columnas, int filas, int filasFijas, int columnasFijas, QWidget* padre);

  QString Celda(int columna, int fila) const;
  void FijarCelda(int columna, int fila, const QString& texto);

  // Whether the cells outside the headings can be edited.
  void FijarEditable(bool editable);
  // Background of the cells outside the headings.
  void FijarFondo(const QColor& color);

  // Widens every column to its widest text (never below the usual width),
  // so that a number is never cut; true when a width changed.
  bool AnchoSegunTextos();

  // An old pixel width in this grid's proportions: the columns were 40
  // pixels wide, and the limits of the windows keep their ratio to them.
  int Escalado(int pixeles) const;

  int FilasFijas() const noexcept { return filasFijas_; }
  int ColumnasFijas() const noexcept { return columnasFijas_; }

 protected:
  // Tab and Shift+Tab walk the editable cells in reading order, past the
  // headings: from the end of one row to the first editable cell of the
  // next, so that a value typed after Tab lands in a cell, never on a
  // heading that would swallow it.
  QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) override;

 private:
  bool EsFija(int columna, int fila) const noexcept;

  int filasFijas_;
  int columnasFijas_;
  int anchoDeColumna_;
  bool editable_ = true;
};

// Makes `grilla` exactly as large as its cells, up to the limits [px]: past
// the height limit it keeps that height and gains room for a vertical scroll
// bar; past the width limit likewise for a horizontal one. The controls below
// the grid follow it through the window's layout.
void AjustarGrilla(TStringGrid& grilla, int anchoLimite, int altoLimite);

// The currency symbol the window and the report write money in, a setting
// of the program ("$" until the user sets another). Files keep "$": other
// programs read their headers.
QString SimboloDeMoneda();
void FijarSimboloDeMoneda(const QString& simbolo);
// `unidad` ("$", "$/kWh") in `simbolo`; a unit not of money as it is.
std::string UnidadEnMoneda(const std::string& unidad, const QString& simbolo);

}  // namespace albor
