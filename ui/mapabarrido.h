// The sweep window's heat map: one cell per case over panels (x) and
// capacity (y), coloured by the deficit days not exceeded with probability
// 90 % or by the life-cycle cost, with the boundary between the cases that
// meet the allowed days and those that do not, and the chosen (smallest) and
// cheapest meeting cases marked. Painted by hand so that it
// renders the same offscreen.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

namespace albor {

// What the map shows. Case i lies at column i / Y.size() and row
// i % Y.size(): the sweep's case order with panels outermost.
struct TDatosDelMapa {
  std::vector<double> X;  // panels, ascending
  std::vector<double> Y;  // capacity [Ah], ascending
  // Each case's deficit p90 [días/año], or its life-cycle cost when
  // PorCosto.
  std::vector<double> Valores;
  std::vector<bool> Cumple;  // each case's verdict
  std::optional<std::size_t> Elegido;
  int DiasPermitidos = 0;  // [días/año]
  // Each case that failed, a grey cell with no figure; empty for none.
  std::vector<bool> Fallido;
  bool PorCosto = false;
  QString UnidadDeCosto = QStringLiteral("$");
  // The cheapest case that meets the criterion; empty without prices.
  std::optional<std::size_t> MasBarato;
};

// The colour of `t` in [0, 1] on the map's scale, light (few deficit days)
// to dark (many).
QColor ColorDeEscala(double t);

class TMapaDeBarrido : public QWidget {
  Q_OBJECT

 public:
  explicit TMapaDeBarrido(QWidget* padre = nullptr);

  // Raises ErrorAlbor when the sizes do not agree.
  void Mostrar(TDatosDelMapa datos);
  // No map; `aviso` in its place.
  void Limpiar(const QString& aviso);
  bool Vacio() const noexcept { return datos_.Valores.empty(); }

  // The centre of case `caso`'s cell, in the widget's coordinates.
  QPoint CentroDeCelda(std::size_t caso) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A click on the cell of case `caso`.
  void CeldaPulsada(int caso);

 protected:
  // The tip of a cell: its case, figure and verdict.
  bool event(QEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;

 private:
  // The scale's lowest and highest value [días/año]; needs a case.
  std::pair<double, double> Extremos() const;
  QRect AreaDeCeldas() const;
  bool LeyendaEnDosLineas() const;
  QRectF Celda(const QRect& area, std::size_t columna, std::size_t fila) const;
  std::optional<std::size_t> CasoEn(const QPoint& punto) const;
  // A value as the map writes it, and its unit, for the colouring shown.
  QString Texto(double x) const;
  QString Unidad() const;

  TDatosDelMapa datos_;
  QString aviso_;
};

}  // namespace albor
