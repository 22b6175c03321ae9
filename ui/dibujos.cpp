#include "ui/dibujos.h"

#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace albor {
namespace {

QPixmap Lienzo(int ancho, int alto) {
  QPixmap lienzo(ancho, alto);
  lienzo.fill(Qt::transparent);
  return lienzo;
}

}  // namespace

QPixmap DibujoLampara(int ancho, int alto) {
  QPixmap lienzo = Lienzo(ancho, alto);
  QPainter p(&lienzo);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 100 × 84 design grid, centred.
  const double escala = std::min(ancho / 100.0, alto / 84.0);
  p.translate((ancho - 100 * escala) / 2, (alto - 84 * escala) / 2);
  p.scale(escala, escala);

  // Glow behind the tubes.
  QRadialGradient brillo(QPointF(50, 30), 40);
  brillo.setColorAt(0, QColor(255, 244, 170, 200));
  brillo.setColorAt(1, QColor(255, 244, 170, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(brillo);
  p.drawEllipse(QPointF(50, 30), 40, 30);

  // Three U-shaped tubes of the lamp.
  QPen tubo(QColor(235, 235, 225), 7, Qt::SolidLine, Qt::RoundCap);
  QPen contorno(QColor(150, 150, 140), 9, Qt::SolidLine, Qt::RoundCap);
  for (const double x : {32.0, 46.0, 60.0}) {
    QPainterPath u;
    u.moveTo(x, 52);
    u.lineTo(x, 16);
    u.arcTo(QRectF(x, 9, 8, 14), 180, -180);
    u.lineTo(x + 8, 52);
    p.setBrush(Qt::NoBrush);
    p.setPen(contorno);
    p.drawPath(u);
    p.setPen(tubo);
    p.drawPath(u);
  }

  // Ballast housing and screw base.
  QLinearGradient blanco(QPointF(28, 0), QPointF(72, 0));
  blanco.setColorAt(0, QColor(205, 205, 200));
  blanco.setColorAt(0.4, QColor(250, 250, 248));
  blanco.setColorAt(1, QColor(185, 185, 180));
  p.setPen(QPen(QColor(120, 120, 115), 1));
  p.setBrush(blanco);
  QPainterPath caja;
  caja.moveTo(26, 52);
  caja.lineTo(74, 52);
  caja.lineTo(66, 66);
  caja.lineTo(34, 66);
  caja.closeSubpath();
  p.drawPath(caja);

  QLinearGradient metal(QPointF(38, 0), QPointF(62, 0));
  metal.setColorAt(0, QColor(150, 130, 80));
  metal.setColorAt(0.45, QColor(235, 215, 150));
  metal.setColorAt(1, QColor(130, 110, 60));
  p.setBrush(metal);
  p.drawRoundedRect(QRectF(38, 66, 24, 12), 3, 3);
  p.setPen(QPen(QColor(110, 90, 50), 1.2));
  for (const double y : {69.0, 72.0, 75.0}) p.drawLine(QPointF(38, y), QPointF(62, y + 1.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 60));
  p.drawEllipse(QRectF(45, 78, 10, 5));
  return lienzo;
}

QPixmap DibujoPanelInclinado(int ancho, int alto) {
  QPixmap lienzo = Lienzo(ancho, alto);
  QPainter p(&lienzo);
  p.setRenderHint(QPainter::Antialiasing);
  const double escala = std::min(ancho / 308.0, alto / 261.0);
  p.translate((ancho - 308 * escala) / 2, (alto - 261 * escala) / 2);
  p.scale(escala, escala);

  const double suelo = 215;
  const QPointF pie(70, suelo);                       // lower edge of the panel
  const double angulo = 38 * std::numbers::pi / 180;  // as drawn
  const double largo = 190;
  const QPointF cima(pie.x() + largo * std::cos(angulo), suelo - largo * std::sin(angulo));

  // Sun and its rays towards the panel.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 200, 40));
  p.drawEllipse(QPointF(60, 48), 20, 20);
  p.setPen(QPen(QColor(255, 180, 30), 2, Qt::DashLine));
  // Each ray ends on the panel's upper face, 12 units above its lower edge.
  const QPointF cara(-12 * std::sin(angulo), -12 * std::cos(angulo));
  for (int i = 0; i < 3; ++i) {
    const QPointF destino = pie + (cima - pie) * (0.3 + 0.25 * i) + cara;
    const QPointF origen(74 + 8 * i, 62 + 4 * i);
    p.drawLine(origen, destino);
  }

  // Ground.
  p.setPen(QPen(QColor(90, 70, 50), 3));
  p.drawLine(QPointF(20, suelo), QPointF(295, suelo));
  p.setPen(QPen(QColor(140, 120, 95), 1.5));
  for (int x = 26; x < 295; x += 14) p.drawLine(QPointF(x, suelo + 2), QPointF(x - 9, suelo + 11));

  // Support leg from the ground to the top edge.
  p.setPen(QPen(QColor(110, 110, 115), 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(cima.x() - 8, suelo), cima + QPointF(-8, 6));

  // The panel: a thick bar of cells along the tilted line.
  p.save();
  p.translate(pie);
  p.rotate(-38);
  QLinearGradient vidrio(QPointF(0, -12), QPointF(0, 0));
  vidrio.setColorAt(0, QColor(70, 110, 190));
  vidrio.setColorAt(1, QColor(20, 45, 110));
  p.setPen(QPen(QColor(170, 170, 175), 2));
  p.setBrush(vidrio);
  p.drawRect(QRectF(0, -12, largo, 12));
  p.setPen(QPen(QColor(160, 185, 230, 160), 1));
  for (int i = 1; i < 8; ++i) p.drawLine(QPointF(i * largo / 8, -12), QPointF(i * largo / 8, 0));
  p.restore();

  // The tilt: the angle between the horizontal and the panel.
  p.setPen(QPen(QColor(200, 30, 30), 2));
  p.setBrush(Qt::NoBrush);
  const double radio = 62;
  p.drawArc(QRectF(pie.x() - radio, suelo - radio, 2 * radio, 2 * radio), 0, 38 * 16);
  p.setPen(QPen(QColor(200, 30, 30), 1, Qt::DashLine));
  p.drawLine(pie, QPointF(pie.x() + largo + 20, suelo));
  QFont letra = p.font();
  letra.setPointSizeF(15);
  letra.setItalic(true);
  p.setFont(letra);
  p.setPen(QColor(200, 30, 30));
  p.drawText(QPointF(pie.x() + radio + 6, suelo - 10), QStringLiteral("α"));
  return lienzo;
}

QPixmap DibujoBateria(int ancho, int alto) {
  QPixmap lienzo = Lienzo(ancho, alto);
  QPainter p(&lienzo);
  p.setRenderHint(QPainter::Antialiasing);
  const double escala = std::min(ancho / 144.0, alto / 129.0);
  p.translate((ancho - 144 * escala) / 2, (alto - 129 * escala) / 2);
  p.scale(escala, escala);

  // Terminals.
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(190, 40, 40));
  p.drawRoundedRect(QRectF(28, 14, 20, 14), 2, 2);
  p.setBrush(QColor(50, 50, 55));
  p.drawRoundedRect(QRectF(96, 14, 20, 14), 2, 2);

  // Case, lid and the charge window.
  QLinearGradient caja(QPointF(12, 0), QPointF(132, 0));
  caja.setColorAt(0, QColor(45, 55, 70));
  caja.setColorAt(0.5, QColor(85, 100, 125));
  caja.setColorAt(1, QColor(40, 50, 62));
  p.setBrush(caja);
  p.setPen(QPen(QColor(25, 30, 40), 1.5));
  p.drawRoundedRect(QRectF(12, 26, 120, 92), 6, 6);
  p.setBrush(QColor(30, 36, 48));
  p.drawRoundedRect(QRectF(12, 26, 120, 16), 5, 5);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 190, 90));
  for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(32 + i * 21, 78, 16, 26), 2, 2);
  p.setBrush(QColor(90, 100, 110));
  p.drawRoundedRect(QRectF(32 + 4 * 21, 78, 16, 26), 2, 2);

  // Polarity marks.
  p.setPen(QPen(QColor(235, 235, 235), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(31, 58), QPointF(45, 58));
  p.drawLine(QPointF(38, 51), QPointF(38, 65));
  p.drawLine(QPointF(99, 58), QPointF(113, 58));
  return lienzo;
}

}  // namespace albor
