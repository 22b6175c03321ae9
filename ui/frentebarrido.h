// The sweep window's cost-versus-deficit chart: every case with a cost as a
// dot, and the front of the cases no other case beats on both joined by a
// line, with the allowed days as a level. Painted by hand, as the map is.
#pragma once

#include <cstddef>
#include <vector>

#include <QString>
#include <QWidget>

#include "ui/logica/frente.h"

namespace albor {

class TFrenteDeBarrido : public QWidget {
  Q_OBJECT

 public:
  explicit TFrenteDeBarrido(QWidget* padre = nullptr);

  // `casos` in the sweep's order; the front is computed here.
  void Mostrar(std::vector<TPuntoDeCosto> casos, int diasPermitidos, QString unidadDeCosto);
  // No chart; `aviso` in its place.
  void Limpiar(const QString& aviso);

  // The front's cases, cheapest first; empty before Mostrar.
  const std::vector<std::size_t>& Frente() const noexcept { return frente_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  std::vector<TPuntoDeCosto> casos_;
  std::vector<std::size_t> frente_;
  int diasPermitidos_ = 0;
  QString unidad_;
  QString aviso_;
};

}  // namespace albor
