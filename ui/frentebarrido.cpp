#include "ui/frentebarrido.h"

#include <algorithm>
#include <optional>

#include <QPainter>
#include <QPainterPath>

#include "ui/utilidades.h"

namespace albor {
namespace {

constexpr int kSeparacion = 6;  // [px]
constexpr int kMarcas = 4;      // ticks per axis
const QColor kColorDelFrente(0, 130, 110);

}  // namespace

TFrenteDeBarrido::TFrenteDeBarrido(QWidget* padre)
    : QWidget(padre), aviso_(QStringLiteral("Sin costos: el escenario no tiene precios")) {
  setObjectName(QStringLiteral("frenteBarrido"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  paleta.setColor(QPalette::WindowText, Qt::black);
  setPalette(paleta);
}

void TFrenteDeBarrido::Mostrar(std::vector<TPuntoDeCosto> casos, int diasPermitidos,
                               QString unidadDeCosto) {
  casos_ = std::move(casos);
  frente_ = FrenteDeCostoYDeficit(casos_);
  diasPermitidos_ = diasPermitidos;
  unidad_ = std::move(unidadDeCosto);
  update();
}

void TFrenteDeBarrido::Limpiar(const QString& aviso) {
  casos_.clear();
  frente_.clear();
  aviso_ = aviso;
  update();
}

QSize TFrenteDeBarrido::sizeHint() const {
  const int h = fontMetrics().height();
  return {h * 24, h * 20};
}

QSize TFrenteDeBarrido::minimumSizeHint() const {
  const int h = fontMetrics().height();
  return {h * 14, h * 12};
}

void TFrenteDeBarrido::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::black);
  if (frente_.empty()) {
    p.drawText(rect().adjusted(kSeparacion, 0, -kSeparacion, 0), Qt::AlignCenter | Qt::TextWordWrap,
               aviso_);
    return;
  }
  const QFontMetrics fm = fontMetrics();
  const int h = fm.height();

  // The ranges over every case with a cost, the allowed days included.
  std::optional<double> c0, c1;
  double d1 = diasPermitidos_;
  for (const TPuntoDeCosto& caso : casos_) {
    if (!caso.Costo) continue;
    c0 = std::min(c0.value_or(*caso.Costo), *caso.Costo);
    c1 = std::max(c1.value_or(*caso.Costo), *caso.Costo);
    d1 = std::max(d1, caso.Deficit);
  }
  const double cMin = *c0, cMax = *c1 > *c0 ? *c1 : *c0 + 1;
  const double dMax = d1 > 0 ? d1 * 1.05 : 1;

  QFont negrita = font();
  negrita.setBold(true);
  p.setFont(negrita);
  p.drawText(QRect(kSeparacion, kSeparacion, width() - 2 * kSeparacion, h),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Costo y déficit: el frente"));
  p.setFont(font());

  const int izquierda = kSeparacion + h + kSeparacion + fm.horizontalAdvance(TextoFijo(dMax, 6, 1));
  const QRect area = rect().adjusted(
      izquierda, 2 * kSeparacion + h + kSeparacion,
      -(kSeparacion + fm.horizontalAdvance(TextoFijo(cMax, 9, 0)) / 2), -(3 * kSeparacion + 2 * h));
  const auto punto = [&](double costo, double deficit) {
    return QPointF(area.left() + (costo - cMin) / (cMax - cMin) * area.width(),
                   area.bottom() - deficit / dMax * area.height());
  };
  p.setPen(QColor(120, 120, 120));
  p.drawRect(QRectF(area).adjusted(0, 0, -1, -1));
  p.setPen(Qt::black);
  // As many cost ticks as fit side by side; never fewer than both ends.
  const int anchoDeMarca = fm.horizontalAdvance(TextoFijo(cMax, 9, 0)) + 2 * kSeparacion;
  const int marcasX = std::clamp(area.width() / std::max(1, anchoDeMarca), 1, kMarcas);
  for (int k = 0; k <= marcasX; ++k) {
    const double c = cMin + (cMax - cMin) * k / marcasX;
    const double x = punto(c, 0).x();
    p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
    p.drawText(QRectF(x - 60, area.bottom() + kSeparacion, 120, h), Qt::AlignCenter,
               TextoFijo(c, 9, 0));
  }
  for (int k = 0; k <= kMarcas; ++k) {
    const double d = dMax * k / kMarcas;
    const double y = punto(cMin, d).y();
    p.drawLine(QPointF(area.left() - 4, y), QPointF(area.left(), y));
    p.drawText(QRectF(0, y - h / 2.0, area.left() - kSeparacion, h),
               Qt::AlignRight | Qt::AlignVCenter, TextoFijo(d, 6, 1));
  }
  p.drawText(QRect(0, area.bottom() + kSeparacion + h + kSeparacion, width(), h), Qt::AlignCenter,
             fm.elidedText(QStringLiteral("Costo del ciclo de vida [%1]").arg(unidad_),
                           Qt::ElideRight, width() - 2 * kSeparacion));
  p.save();
  p.translate(kSeparacion, area.center().y());
  p.rotate(-90);
  p.drawText(QRect(-area.height() / 2, 0, area.height(), h), Qt::AlignCenter,
             QStringLiteral("Déficit p90 [días/año]"));
  p.restore();

  // The allowed days: the cases below the level meet the criterion.
  p.setPen(QPen(QColor(0, 70, 190), 1, Qt::DashLine));
  const double yPermitido = punto(cMin, diasPermitidos_).y();
  p.drawLine(QPointF(area.left(), yPermitido), QPointF(area.right(), yPermitido));

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 150, 150));
  for (const TPuntoDeCosto& caso : casos_) {
    if (caso.Costo) p.drawEllipse(punto(*caso.Costo, caso.Deficit), 2.5, 2.5);
  }
  // The front as a staircase: from one case the next cheaper-in-deficit one
  // is only reached by paying its cost first.
  QPainterPath escalera;
  for (std::size_t k = 0; k < frente_.size(); ++k) {
    const TPuntoDeCosto& caso = casos_[frente_[k]];
    const QPointF q = punto(*caso.Costo, caso.Deficit);
    if (k == 0) {
      escalera.moveTo(q);
    } else {
      escalera.lineTo(q.x(), escalera.currentPosition().y());
      escalera.lineTo(q);
    }
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kColorDelFrente, 2));
  p.drawPath(escalera);
  p.setBrush(kColorDelFrente);
  for (const std::size_t i : frente_)
    p.drawEllipse(punto(*casos_[i].Costo, casos_[i].Deficit), 3.5, 3.5);
}

}  // namespace albor
