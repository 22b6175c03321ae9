#include "ui/mapabarrido.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "numeric/errores.h"
#include "scenario/campos.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

constexpr int kSeparacion = 6;      // [px] between the parts of the drawing
constexpr int kAnchoDeEscala = 16;  // [px] of the colour bar
constexpr int kMarcasDeEscala = 5;
constexpr int kMuestra = 24;  // [px] of a legend's sample mark

const QColor kColorDelLimite(0, 70, 190);
const QColor kColorDelElegido(0, 0, 0);
const QColor kColorDelMasBarato(0, 130, 110);

QString Cifra(double x) { return TextoFijo(x, 6, 1); }
// Costs run to thousands: whole units read better than a decimal.
QString CifraDeCosto(double x) { return TextoFijo(x, 9, 0); }

// The widest of the texts [px].
int Ancho(const QFontMetrics& fm, const QStringList& textos) {
  int ancho = 0;
  for (const QString& t : textos) ancho = std::max(ancho, fm.horizontalAdvance(t));
  return ancho;
}

QStringList Textos(const std::vector<double>& valores) {
  QStringList textos;
  for (const double v : valores) textos << TextoCorto(v);
  return textos;
}

// The scale's tick values, lowest first.
std::vector<double> MarcasDeEscala(double minimo, double maximo) {
  std::vector<double> marcas;
  for (int k = 0; k < kMarcasDeEscala; ++k)
    marcas.push_back(minimo + (maximo - minimo) * k / (kMarcasDeEscala - 1));
  return marcas;
}

const QString kTitulo =
    QStringLiteral("Días de déficit no excedidos con probabilidad 90 % [días/año]");
const QString kTextoMasBarato = QStringLiteral("Sistema más barato que cumple");
// The axes read as the sweep's table and the dialogs name the two fields.
QString EjeDeCampo(const char* nombre) {
  const TCampoEscenario& campo = *BuscarCampo(nombre);
  QString texto = QString::fromStdString(campo.Titulo);
  if (!campo.Unidad.empty())
    texto += QStringLiteral(" [%1]").arg(QString::fromStdString(campo.Unidad));
  return texto;
}

}  // namespace

QColor ColorDeEscala(double t) {
  // Light yellow through orange to dark red: few deficit days read as light,
  // and the steps stay apart for readers who do not tell red from green.
  static const std::array<QColor, 5> paradas = {QColor(255, 255, 204), QColor(254, 204, 92),
                                                QColor(253, 141, 60), QColor(227, 26, 28),
                                                QColor(128, 0, 38)};
  const double x = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0) * (paradas.size() - 1);
  const auto i = std::min(static_cast<std::size_t>(x), paradas.size() - 2);
  const double f = x - static_cast<double>(i);
  const QColor& a = paradas[i];
  const QColor& b = paradas[i + 1];
  return QColor::fromRgbF(static_cast<float>(a.redF() + f * (b.redF() - a.redF())),
                          static_cast<float>(a.greenF() + f * (b.greenF() - a.greenF())),
                          static_cast<float>(a.blueF() + f * (b.blueF() - a.blueF())));
}

TMapaDeBarrido::TMapaDeBarrido(QWidget* padre)
    : QWidget(padre),
      aviso_(QStringLiteral("Elija los rangos y pulse «Ejecutar» para ver el mapa")) {
  setObjectName(QStringLiteral("mapaBarrido"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  paleta.setColor(QPalette::WindowText, Qt::black);
  setPalette(paleta);
}

void TMapaDeBarrido::Mostrar(TDatosDelMapa datos) {
  const std::size_t casos = datos.X.size() * datos.Y.size();
  if (datos.Fallido.empty()) datos.Fallido.assign(casos, false);
  if (datos.Valores.size() != casos || datos.Cumple.size() != casos ||
      datos.Fallido.size() != casos || (datos.Elegido && *datos.Elegido >= casos) ||
      (datos.MasBarato && *datos.MasBarato >= casos)) {
    throw ErrorAlbor("Mapa del barrido: " + std::to_string(datos.Valores.size()) +
                         " valores para " + std::to_string(datos.X.size()) + " × " +
                         std::to_string(datos.Y.size()) + " casos",
                     ClaseDeError::Rango);
  }
  datos_ = std::move(datos);
  updateGeometry();
  update();
}

void TMapaDeBarrido::Limpiar(const QString& aviso) {
  datos_ = TDatosDelMapa{};
  aviso_ = aviso;
  update();
}

QSize TMapaDeBarrido::sizeHint() const {
  const int h = fontMetrics().height();
  return {h * 48, h * 30};
}

QSize TMapaDeBarrido::minimumSizeHint() const {
  const int h = fontMetrics().height();
  return {h * 32, h * 20};
}

std::pair<double, double> TMapaDeBarrido::Extremos() const {
  // A failed case has no figure: it takes no part in the scale.
  std::optional<double> menor, mayor;
  for (std::size_t i = 0; i < datos_.Valores.size(); ++i) {
    if (datos_.Fallido[i]) continue;
    const double x = datos_.Valores[i];
    menor = std::min(menor.value_or(x), x);
    mayor = std::max(mayor.value_or(x), x);
  }
  if (!menor) return {0, 1};
  // A map of one value still has a scale of some height.
  return {*menor, *mayor > *menor ? *mayor : *menor + 1};
}

QRect TMapaDeBarrido::AreaDeCeldas() const {
  const QFontMetrics fm = fontMetrics();
  const int h = fm.height();
  const int izquierda = kSeparacion + h + kSeparacion + Ancho(fm, Textos(datos_.Y)) + kSeparacion;
  QStringList marcas;
  if (!Vacio()) {
    const auto [minimo, maximo] = Extremos();
    for (const double v : MarcasDeEscala(minimo, maximo)) marcas << Texto(v);
  }
  const int derecha = 2 * kSeparacion + kAnchoDeEscala + kSeparacion + Ancho(fm, marcas) +
                      kSeparacion + h + kSeparacion;
  const int arriba = kSeparacion + h + 2 * kSeparacion;
  // Tick labels, the axis caption and the legend's lines.
  const int lineasDeLeyenda = LeyendaEnDosLineas() ? 2 : 1;
  const int abajo =
      kSeparacion + h + kSeparacion + h + 2 * kSeparacion + lineasDeLeyenda * (h + kSeparacion);
  return rect().adjusted(izquierda, arriba, -derecha, -abajo);
}

QRectF TMapaDeBarrido::Celda(const QRect& area, std::size_t columna, std::size_t fila) const {
  const double ancho = static_cast<double>(area.width()) / static_cast<double>(datos_.X.size());
  const double alto = static_cast<double>(area.height()) / static_cast<double>(datos_.Y.size());
  // Row 0, the smallest capacity, at the bottom.
  return {area.left() + ancho * static_cast<double>(columna),
          area.bottom() + 1 - alto * static_cast<double>(fila + 1), ancho, alto};
}

QPoint TMapaDeBarrido::CentroDeCelda(std::size_t caso) const {
  if (Vacio() || caso >= datos_.Valores.size()) return {};
  return Celda(AreaDeCeldas(), caso / datos_.Y.size(), caso % datos_.Y.size()).center().toPoint();
}

std::optional<std::size_t> TMapaDeBarrido::CasoEn(const QPoint& punto) const {
  if (Vacio()) return std::nullopt;
  const QRect area = AreaDeCeldas();
  for (std::size_t c = 0; c < datos_.X.size(); ++c) {
    for (std::size_t f = 0; f < datos_.Y.size(); ++f) {
      if (Celda(area, c, f).contains(punto)) return c * datos_.Y.size() + f;
    }
  }
  return std::nullopt;
}

bool TMapaDeBarrido::event(QEvent* evento) {
  if (evento->type() != QEvent::ToolTip) return QWidget::event(evento);
  auto* ayuda = static_cast<QHelpEvent*>(evento);
  const std::optional<std::size_t> caso = CasoEn(ayuda->pos());
  if (!caso) {
    QToolTip::hideText();
    evento->ignore();
    return true;
  }
  const std::size_t ny = datos_.Y.size();
  if (datos_.Fallido[*caso]) {
    QToolTip::showText(ayuda->globalPos(),
                       QStringLiteral("%1 paneles, %2 Ah: error")
                           .arg(TextoCorto(datos_.X[*caso / ny]), TextoCorto(datos_.Y[*caso % ny])),
                       this);
    return true;
  }
  QToolTip::showText(
      ayuda->globalPos(),
      QStringLiteral("%1 paneles, %2 Ah: %3 %4, %5\nClic: usar este caso en el escenario")
          .arg(TextoCorto(datos_.X[*caso / ny]), TextoCorto(datos_.Y[*caso % ny]),
               Texto(datos_.Valores[*caso]), Unidad(),
               datos_.Cumple[*caso] ? QStringLiteral("cumple") : QStringLiteral("no cumple")),
      this);
  return true;
}

void TMapaDeBarrido::mousePressEvent(QMouseEvent* evento) {
  if (evento->button() == Qt::LeftButton) {
    if (const auto caso = CasoEn(evento->position().toPoint())) {
      emit CeldaPulsada(static_cast<int>(*caso));
      return;
    }
  }
  QWidget::mousePressEvent(evento);
}

void TMapaDeBarrido::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm = fontMetrics();
  const int h = fm.height();
  if (Vacio()) {
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, aviso_);
    return;
  }
  const QRect area = AreaDeCeldas();
  const std::size_t nx = datos_.X.size(), ny = datos_.Y.size();
  const auto [minimo, maximo] = Extremos();
  const auto fraccion = [&](double v) { return (v - minimo) / (maximo - minimo); };

  QFont negrita = font();
  negrita.setBold(true);
  p.setFont(negrita);
  p.setPen(Qt::black);
  p.drawText(
      QRect(area.left(), kSeparacion, width() - area.left() - kSeparacion, h),
      Qt::AlignLeft | Qt::AlignVCenter,
      datos_.PorCosto ? QStringLiteral("Costo del ciclo de vida [%1]").arg(Unidad()) : kTitulo);
  p.setFont(font());

  // The cells, each with its figure where it fits; filled without
  // antialiasing, which would leave light seams between neighbours.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (std::size_t c = 0; c < nx; ++c) {
    for (std::size_t f = 0; f < ny; ++f) {
      const std::size_t caso = c * ny + f;
      const QRectF celda = Celda(area, c, f);
      const bool fallido = datos_.Fallido[caso];
      const QColor color =
          fallido ? QColor(190, 190, 190) : ColorDeEscala(fraccion(datos_.Valores[caso]));
      p.fillRect(celda, color);
      const QString texto = fallido ? QString() : Texto(datos_.Valores[caso]);
      if (fm.horizontalAdvance(texto) + 4 < celda.width() && h + 2 < celda.height()) {
        p.setPen(color.lightnessF() > 0.55 ? Qt::black : Qt::white);
        p.drawText(celda, Qt::AlignCenter, texto);
      }
    }
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 120, 120), 1));
  p.drawRect(QRectF(area).adjusted(0, 0, -1, -1));

  // The boundary between the cases that meet the allowed days and the rest:
  // the shared edge of every neighbouring pair whose verdicts differ, drawn
  // over a white band so that it shows on any colour.
  QPainterPath limite;
  for (std::size_t c = 0; c < nx; ++c) {
    for (std::size_t f = 0; f < ny; ++f) {
      const QRectF celda = Celda(area, c, f);
      const bool cumple = datos_.Cumple[c * ny + f];
      if (c + 1 < nx && datos_.Cumple[(c + 1) * ny + f] != cumple) {
        limite.moveTo(celda.topRight());
        limite.lineTo(celda.bottomRight());
      }
      if (f + 1 < ny && datos_.Cumple[c * ny + f + 1] != cumple) {
        limite.moveTo(celda.topLeft());
        limite.lineTo(celda.topRight());
      }
    }
  }
  p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::SquareCap));
  p.drawPath(limite);
  p.setPen(QPen(kColorDelLimite, 3, Qt::SolidLine, Qt::SquareCap));
  p.drawPath(limite);

  if (datos_.Elegido) {
    const QRectF celda =
        Celda(area, *datos_.Elegido / ny, *datos_.Elegido % ny).adjusted(3, 3, -3, -3);
    p.setPen(QPen(Qt::white, 5));
    p.drawRect(celda);
    p.setPen(QPen(kColorDelElegido, 3));
    p.drawRect(celda);
  }
  // The cheapest as a ring inside its cell, so that it still shows when it
  // is the chosen case too.
  if (datos_.MasBarato) {
    const QRectF celda =
        Celda(area, *datos_.MasBarato / ny, *datos_.MasBarato % ny).adjusted(8, 8, -8, -8);
    p.setPen(QPen(Qt::white, 5));
    p.drawEllipse(celda);
    p.setPen(QPen(kColorDelMasBarato, 3));
    p.drawEllipse(celda);
  }

  // Axes: a label under every column and beside every row, thinned out when
  // they would overlap.
  p.setPen(Qt::black);
  const QStringList textosX = Textos(datos_.X), textosY = Textos(datos_.Y);
  const double anchoCelda = static_cast<double>(area.width()) / static_cast<double>(nx);
  const double altoCelda = static_cast<double>(area.height()) / static_cast<double>(ny);
  const auto cadaX = static_cast<std::size_t>(
      std::ceil((Ancho(fm, textosX) + kSeparacion) / std::max(1.0, anchoCelda)));
  const auto cadaY = static_cast<std::size_t>(std::ceil(h / std::max(1.0, altoCelda)));
  const int yMarcasX = area.bottom() + kSeparacion;
  for (std::size_t c = 0; c < nx; c += std::max<std::size_t>(1, cadaX)) {
    const QRectF celda = Celda(area, c, 0);
    p.drawText(QRectF(celda.left() - 50, yMarcasX, celda.width() + 100, h), Qt::AlignCenter,
               textosX[static_cast<int>(c)]);
  }
  for (std::size_t f = 0; f < ny; f += std::max<std::size_t>(1, cadaY)) {
    const QRectF celda = Celda(area, 0, f);
    p.drawText(QRectF(0, celda.center().y() - h / 2.0, area.left() - kSeparacion, h),
               Qt::AlignRight | Qt::AlignVCenter, textosY[static_cast<int>(f)]);
  }
  p.drawText(QRect(area.left(), yMarcasX + h + kSeparacion, area.width(), h), Qt::AlignCenter,
             EjeDeCampo("NPaneles"));
  p.save();
  p.translate(kSeparacion, area.center().y());
  p.rotate(-90);
  p.drawText(QRect(-area.height() / 2, 0, area.height(), h), Qt::AlignCenter,
             EjeDeCampo("Capacidad"));
  p.restore();

  // The colour bar with its ticks and caption.
  const QRect barra(area.right() + 2 * kSeparacion, area.top(), kAnchoDeEscala, area.height());
  QLinearGradient degradado(barra.bottomLeft(), barra.topLeft());
  for (int k = 0; k <= 20; ++k) degradado.setColorAt(k / 20.0, ColorDeEscala(k / 20.0));
  p.fillRect(barra, degradado);
  p.setPen(QColor(120, 120, 120));
  p.drawRect(barra.adjusted(0, 0, -1, -1));
  p.setPen(Qt::black);
  int anchoMarcas = 0;
  for (const double v : MarcasDeEscala(minimo, maximo)) {
    const double y = barra.bottom() - fraccion(v) * (barra.height() - 1);
    p.drawLine(QPointF(barra.right(), y), QPointF(barra.right() + 4, y));
    const QString texto = Texto(v);
    anchoMarcas = std::max(anchoMarcas, fm.horizontalAdvance(texto));
    p.drawText(QRectF(barra.right() + kSeparacion, y - h / 2.0, 200, h),
               Qt::AlignLeft | Qt::AlignVCenter, texto);
  }
  p.save();
  p.translate(barra.right() + 2 * kSeparacion + anchoMarcas, area.center().y());
  p.rotate(-90);
  p.drawText(QRect(-area.height() / 2, 0, area.height(), h), Qt::AlignCenter, Unidad());
  p.restore();

  // The legend of the two marks, on one line when it fits.
  const QString textoLimite =
      QStringLiteral("Límite entre los casos que cumplen (≤ %1 días/año) y los que no")
          .arg(datos_.DiasPermitidos);
  const QString textoElegido = datos_.Elegido ? QStringLiteral("Sistema más chico que cumple")
                                              : QStringLiteral("Ningún caso cumple");
  const bool dosLineas = LeyendaEnDosLineas();
  int y = yMarcasX + 2 * h + 3 * kSeparacion;
  int x = area.left();
  p.setPen(QPen(kColorDelLimite, 3));
  p.drawLine(x, y + h / 2, x + kMuestra, y + h / 2);
  p.setPen(Qt::black);
  p.drawText(QPoint(x + kMuestra + kSeparacion, y + fm.ascent()), textoLimite);
  if (dosLineas) {
    y += h + kSeparacion;
  } else {
    x += kMuestra + kSeparacion + fm.horizontalAdvance(textoLimite) + 3 * kSeparacion;
  }
  p.setPen(QPen(kColorDelElegido, 3));
  p.drawRect(x + (kMuestra - h) / 2 + 1, y + 1, h - 2, h - 2);
  p.setPen(Qt::black);
  p.drawText(QPoint(x + kMuestra + kSeparacion, y + fm.ascent()), textoElegido);
  if (datos_.MasBarato) {
    x += kMuestra + kSeparacion + fm.horizontalAdvance(textoElegido) + 3 * kSeparacion;
    p.setPen(QPen(kColorDelMasBarato, 3));
    p.drawEllipse(x + (kMuestra - h) / 2 + 1, y + 1, h - 2, h - 2);
    p.setPen(Qt::black);
    p.drawText(QPoint(x + kMuestra + kSeparacion, y + fm.ascent()), kTextoMasBarato);
  }
}

QString TMapaDeBarrido::Texto(double x) const {
  return datos_.PorCosto ? CifraDeCosto(x) : Cifra(x);
}

QString TMapaDeBarrido::Unidad() const {
  return datos_.PorCosto ? datos_.UnidadDeCosto : QStringLiteral("días/año");
}

bool TMapaDeBarrido::LeyendaEnDosLineas() const {
  const QFontMetrics fm = fontMetrics();
  const int ancho = 2 * kMuestra + 5 * kSeparacion +
                    fm.horizontalAdvance(QStringLiteral(
                        "Límite entre los casos que cumplen (≤ 00 días/año) y los que no")) +
                    fm.horizontalAdvance(QStringLiteral("Sistema más chico que cumple"));
  // The third mark always goes on the second line, beside the chosen one.
  if (datos_.MasBarato) return true;
  return ancho > width() - 2 * kSeparacion - fm.height() * 4;
}

}  // namespace albor
