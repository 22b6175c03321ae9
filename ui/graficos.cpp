#include "ui/graficos.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace albor {

namespace {

struct TMarca {
  QString Etiqueta;
  double X;
  QColor Color;
};

QString Numero(double x, int decimales = 1) { return QString::number(x, 'f', decimales); }

QValueAxis* Eje(QChart& g, Qt::Alignment lado, const QString& titulo, double desde, double hasta) {
  auto* eje = new QValueAxis;
  eje->setTitleText(titulo);
  eje->setRange(desde, hasta);
  g.addAxis(eje, lado);
  return eje;
}

void Vincular(QAbstractSeries* serie, QAbstractAxis* x, QAbstractAxis* y) {
  serie->attachAxis(x);
  serie->attachAxis(y);
}

std::unique_ptr<QChart> NuevoGrafico(const QString& titulo) {
  auto g = std::make_unique<QChart>();
  g->setTitle(titulo);
  g->legend()->setAlignment(Qt::AlignBottom);
  g->setAnimationOptions(QChart::NoAnimation);
  return g;
}

// The samples' histogram drawn as steps, so that markers can stand at any
// value on the same axis: about √n classes, from 5 to 30, from 0 (or the
// least sample, if negative) to the largest sample or marker.
std::unique_ptr<QChart> Histograma(const QString& titulo, const QString& ejeX,
                                   const std::vector<double>& valores,
                                   const std::vector<TMarca>& marcas) {
  auto g = NuevoGrafico(titulo);
  double menor = 0, mayor = 0;
  for (double v : valores) {
    menor = std::min(menor, v);
    mayor = std::max(mayor, v);
  }
  for (const TMarca& m : marcas) mayor = std::max(mayor, m.X);
  if (!(mayor > menor)) mayor = menor + 1;
  const int clases = std::clamp(static_cast<int>(std::lround(std::sqrt(valores.size()))), 5, 30);
  const double ancho = (mayor - menor) / clases;
  std::vector<int> cuentas(static_cast<std::size_t>(clases), 0);
  for (double v : valores) {
    const int k = std::min(clases - 1, static_cast<int>((v - menor) / ancho));
    ++cuentas[static_cast<std::size_t>(k)];
  }
  const int cuentaMaxima = std::max(1, *std::max_element(cuentas.begin(), cuentas.end()));

  auto* arriba = new QLineSeries;
  auto* abajo = new QLineSeries;
  for (int k = 0; k < clases; ++k) {
    const double x0 = menor + k * ancho;
    const int c = cuentas[static_cast<std::size_t>(k)];
    arriba->append(x0, c);
    arriba->append(x0 + ancho, c);
    abajo->append(x0, 0);
    abajo->append(x0 + ancho, 0);
  }
  auto* barras = new QAreaSeries(arriba, abajo);
  // The area does not own its two lines: they go with it.
  arriba->setParent(barras);
  abajo->setParent(barras);
  barras->setName(QStringLiteral("Años"));
  barras->setColor(QColor(90, 140, 200));
  barras->setBorderColor(QColor(40, 80, 140));
  g->addSeries(barras);
  QValueAxis* x = Eje(*g, Qt::AlignBottom, ejeX, menor, mayor);
  x->applyNiceNumbers();  // may widen the range: the classes keep their edges
  QValueAxis* y = Eje(*g, Qt::AlignLeft, QStringLiteral("Años [cantidad]"), 0, cuentaMaxima * 1.1);
  y->applyNiceNumbers();
  y->setLabelFormat(QStringLiteral("%d"));
  Vincular(barras, x, y);

  for (const TMarca& m : marcas) {
    auto* linea = new QLineSeries;
    linea->setName(m.Etiqueta);
    linea->append(m.X, 0);
    linea->append(m.X, y->max());
    QPen pluma(m.Color);
    pluma.setWidth(3);
    pluma.setStyle(Qt::DashLine);
    linea->setPen(pluma);
    g->addSeries(linea);
    Vincular(linea, x, y);
  }
  return g;
}

std::unique_ptr<QChart> GraficoDeficit(const TResultadoEstudio& r, const TSeriesEstudio& s) {
  return Histograma(
      QStringLiteral("Días de déficit por año (%1 años completos)").arg(s.DeficitsAnuales.size()),
      QStringLiteral("Déficit [días/año]"), s.DeficitsAnuales,
      {{QStringLiteral("Media: %1").arg(Numero(r.DiasDeficitEsperados)), r.DiasDeficitEsperados,
        QColor(20, 20, 20)},
       {QStringLiteral("p90: %1").arg(Numero(r.DiasDeficitNoExcedidos90)),
        r.DiasDeficitNoExcedidos90, QColor(200, 40, 40)},
       {QStringLiteral("Permitidos: %1").arg(r.DiasDeDeficitPermitidos),
        static_cast<double>(r.DiasDeDeficitPermitidos), QColor(30, 150, 60)}});
}

std::unique_ptr<QChart> GraficoExceso(const TResultadoEstudio& r, const TSeriesEstudio& s) {
  return Histograma(
      QStringLiteral("Días de exceso por año (%1 años completos)").arg(s.ExcesosAnuales.size()),
      QStringLiteral("Exceso [días/año]"), s.ExcesosAnuales,
      {{QStringLiteral("Media: %1").arg(Numero(r.DiasExcesoEsperados)), r.DiasExcesoEsperados,
        QColor(20, 20, 20)},
       {QStringLiteral("Excedido con prob. 90%: %1").arg(Numero(r.DiasExcesoExcedidos90)),
        r.DiasExcesoExcedidos90, QColor(200, 120, 0)}});
}

std::unique_ptr<QChart> GraficoVida(const TResultadoEstudio& r, const TSeriesEstudio& s) {
  QString titulo = QStringLiteral("Estimaciones de la vida de la batería");
  if (s.VidasDeBateria.empty()) {
    // Nothing to draw: the title says why.
    titulo += r.AniosVidaBateria ? QStringLiteral(
                                       "\nNinguna registrada: la batería no agotó su desgaste; "
                                       "vida extrapolada del desgaste de toda la corrida: %1 años")
                                       .arg(Numero(*r.AniosVidaBateria))
                                 : QStringLiteral("\nNinguna: la batería no se desgastó");
  }
  auto g = NuevoGrafico(titulo);
  auto* conjunto = new QBarSet(QStringLiteral("Vida estimada"));
  QStringList categorias;
  double mayor = 1;
  for (std::size_t k = 0; k < s.VidasDeBateria.size(); ++k) {
    *conjunto << s.VidasDeBateria[k];
    categorias << QString::number(k + 1);
    mayor = std::max(mayor, s.VidasDeBateria[k]);
  }
  auto* barras = new QBarSeries;
  barras->append(conjunto);
  g->addSeries(barras);
  auto* x = new QBarCategoryAxis;
  x->append(categorias);
  // A long run records hundreds of estimates: their numbers would shrink to
  // rows of "…", so past a few dozen the axis gives only their count.
  constexpr qsizetype kNumerosLegibles = 40;
  if (categorias.size() > kNumerosLegibles) {
    // Without its labels the axis leaves its title no room: the chart's
    // own title says what the bars are.
    x->setLabelsVisible(false);
    x->setTitleVisible(false);
    g->setTitle(g->title() + QStringLiteral(" (%1, en orden de registro)").arg(categorias.size()));
  } else {
    x->setTitleText(QStringLiteral("Estimación [n.º, en orden de registro]"));
  }
  g->addAxis(x, Qt::AlignBottom);
  QValueAxis* y = Eje(*g, Qt::AlignLeft, QStringLiteral("Vida [años]"), 0, mayor * 1.15);
  y->applyNiceNumbers();
  Vincular(barras, x, y);
  if (r.AniosVidaBateria && !s.VidasDeBateria.empty()) {
    conjunto->setLabel(
        QStringLiteral("Vida estimada (media %1 años)").arg(Numero(*r.AniosVidaBateria)));
  }
  return g;
}

std::unique_ptr<QChart> GraficoBalance(const TSeriesEstudio& s) {
  auto g = NuevoGrafico(QStringLiteral("Balance mensual de energía (promedio por año)"));
  struct TCampo {
    const char* Nombre;
    double TBalanceMes::*Valor;
    QColor Color;
  };
  const TCampo campos[] = {
      {"Carga", &TBalanceMes::Carga, QColor(60, 60, 60)},
      {"Producida FV", &TBalanceMes::ProducidaFV, QColor(240, 180, 20)},
      {"Servida por la batería", &TBalanceMes::ServidaPorBateria, QColor(60, 120, 200)},
      {"No servida", &TBalanceMes::NoServida, QColor(210, 50, 50)},
      {"Desperdiciada", &TBalanceMes::Desperdiciada, QColor(150, 150, 150)},
  };
  auto* barras = new QBarSeries;
  double mayor = 0;
  for (const TCampo& c : campos) {
    auto* conjunto = new QBarSet(QString::fromUtf8(c.Nombre));
    conjunto->setColor(c.Color);
    for (const TBalanceMes& b : s.BalanceMensual) {
      *conjunto << b.*(c.Valor);
      mayor = std::max(mayor, b.*(c.Valor));
    }
    barras->append(conjunto);
  }
  g->addSeries(barras);
  auto* x = new QBarCategoryAxis;
  x->append({"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Set", "Oct", "Nov", "Dic"});
  x->setTitleText(QStringLiteral("Mes"));
  g->addAxis(x, Qt::AlignBottom);
  QValueAxis* y =
      Eje(*g, Qt::AlignLeft, QStringLiteral("Energía [kWh/mes]"), 0, mayor > 0 ? mayor * 1.1 : 1);
  y->applyNiceNumbers();
  Vincular(barras, x, y);
  return g;
}

std::unique_ptr<QChart> GraficoSemana(const TSeriesEstudio& s) {
  auto g = NuevoGrafico(
      s.SemanaCarga.empty()
          ? QStringLiteral("Carga de la batería: la corrida no llegó a la semana de muestra")
          : QStringLiteral("Carga de la batería, semana del lunes %1/%2/%3")
                .arg(s.SemanaDia)
                .arg(s.SemanaMes)
                .arg(s.SemanaAnio));
  auto* carga = new QLineSeries;
  carga->setName(QStringLiteral("Carga"));
  for (std::size_t h = 0; h < s.SemanaCarga.size(); ++h)
    carga->append(static_cast<double>(h), s.SemanaCarga[h]);
  QPen pluma(QColor(40, 90, 170));
  pluma.setWidth(2);
  carga->setPen(pluma);
  g->addSeries(carga);
  QValueAxis* x =
      Eje(*g, Qt::AlignBottom, QStringLiteral("Hora desde el lunes 0:00 [h]"), 0, HorasDeLaSemana);
  x->setTickCount(8);  // one tick a day
  x->setLabelFormat(QStringLiteral("%d"));
  const double techo = s.Capacidad > 0 ? s.Capacidad * 1.05 : 1;
  QValueAxis* y = Eje(*g, Qt::AlignLeft, QStringLiteral("Carga [Ah]"), 0, techo);
  y->applyNiceNumbers();
  Vincular(carga, x, y);
  const std::pair<QString, double> limites[] = {
      {QStringLiteral("Capacidad: %1 Ah").arg(Numero(s.Capacidad)), s.Capacidad},
      {QStringLiteral("Mínimo permitido: %1 Ah").arg(Numero(s.CargaMinima)), s.CargaMinima}};
  for (const auto& [nombre, valor] : limites) {
    auto* linea = new QLineSeries;
    linea->setName(nombre);
    linea->append(0, valor);
    linea->append(HorasDeLaSemana, valor);
    QPen gris(QColor(120, 120, 120));
    gris.setStyle(Qt::DashLine);
    linea->setPen(gris);
    g->addSeries(linea);
    Vincular(linea, x, y);
  }
  return g;
}

}  // namespace

std::vector<TGraficoDelEstudio> GraficosDelEstudio(const TResultadoEstudio& r,
                                                   const TSeriesEstudio& s) {
  std::vector<TGraficoDelEstudio> graficos;
  graficos.push_back(
      {QStringLiteral("Déficit"), QStringLiteral("grDeficit"), GraficoDeficit(r, s)});
  graficos.push_back({QStringLiteral("Exceso"), QStringLiteral("grExceso"), GraficoExceso(r, s)});
  graficos.push_back(
      {QStringLiteral("Vida de la batería"), QStringLiteral("grVida"), GraficoVida(r, s)});
  graficos.push_back(
      {QStringLiteral("Balance mensual"), QStringLiteral("grBalance"), GraficoBalance(s)});
  graficos.push_back(
      {QStringLiteral("Semana de muestra"), QStringLiteral("grSemana"), GraficoSemana(s)});
  return graficos;
}

std::unique_ptr<QChart> GraficoCurvaDeCarga(const TTablaR<0, 24>& curva) {
  // Untitled: the dialog's label above the grid names it.
  auto g = NuevoGrafico(QString());
  g->legend()->hide();
  auto* serie = new QLineSeries;
  g->addSeries(serie);
  QValueAxis* x = Eje(*g, Qt::AlignBottom, QStringLiteral("Hora [h]"), 0, 24);
  x->setTickCount(7);
  x->setLabelFormat(QStringLiteral("%d"));
  QValueAxis* y = Eje(*g, Qt::AlignLeft, QStringLiteral("Potencia [W]"), 0, 1);
  Vincular(serie, x, y);
  ActualizarCurvaDeCarga(*g, curva);
  return g;
}

void ActualizarCurvaDeCarga(QChart& grafico, const TTablaR<0, 24>& curva) {
  auto* serie = qobject_cast<QLineSeries*>(grafico.series().value(0));
  auto ejes = grafico.axes(Qt::Vertical);
  if (serie == nullptr || ejes.isEmpty()) return;
  QList<QPointF> puntos;
  double mayor = 0;
  // Each clock hour holds its power from its start to the next hour.
  for (int h = 0; h < 24; ++h) {
    puntos << QPointF(h, curva[h]) << QPointF(h + 1, curva[h]);
    mayor = std::max(mayor, curva[h]);
  }
  serie->replace(puntos);
  auto* y = qobject_cast<QValueAxis*>(ejes.first());
  if (y == nullptr) return;
  y->setRange(0, mayor > 0 ? mayor * 1.15 : 1);
  y->applyNiceNumbers();
}

QImage ImagenDelGrafico(QChart& grafico, int ancho, int alto, int escala) {
  QImage imagen(ancho * escala, alto * escala, QImage::Format_ARGB32_Premultiplied);
  imagen.fill(Qt::white);
  QGraphicsScene escena;
  escena.addItem(&grafico);
  grafico.resize(ancho, alto);
  grafico.setPos(0, 0);
  if (grafico.layout() != nullptr) grafico.layout()->activate();
  {
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    escena.render(&pintor, QRectF(0, 0, ancho * escala, alto * escala), QRectF(0, 0, ancho, alto));
  }
  // The chart stays its owner's, not the scene's.
  escena.removeItem(&grafico);
  return imagen;
}

std::unique_ptr<QChart> GraficoFlujoDeCaja(const TCostos& costos, const QString& moneda) {
  auto g = NuevoGrafico(QStringLiteral("Flujo de caja por año"));
  auto* nominal = new QBarSet(QStringLiteral("Pagado"));
  nominal->setColor(QColor(150, 150, 150));
  auto* descontado = new QBarSet(QStringLiteral("Valor presente"));
  descontado->setColor(QColor(40, 90, 170));
  // Year 0 dwarfs the rest, yet the axis must still show the credit at N.
  double menor = 0, mayor = 0;
  QStringList anios;
  for (const TFlujoAnual& f : costos.Flujo) {
    *nominal << f.Monto.Nominal;
    *descontado << f.Monto.Descontado;
    menor = std::min({menor, f.Monto.Nominal, f.Monto.Descontado});
    mayor = std::max({mayor, f.Monto.Nominal, f.Monto.Descontado});
    // A long project labels every fifth year only, so the labels stay legible.
    const bool rotulado = costos.Flujo.size() <= 26 || f.Anio % 5 == 0;
    anios << (rotulado ? QString::number(f.Anio) : QString(f.Anio, QChar(0x200B)));
  }
  auto* barras = new QBarSeries;
  barras->append(nominal);
  barras->append(descontado);
  g->addSeries(barras);
  auto* x = new QBarCategoryAxis;
  x->append(anios);
  x->setTitleText(QStringLiteral("Año"));
  g->addAxis(x, Qt::AlignBottom);
  const double margen = (mayor - menor) * 0.05;
  QValueAxis* y = Eje(*g, Qt::AlignLeft, QStringLiteral("Monto [%1]").arg(moneda),
                      menor < 0 ? menor - margen : 0, mayor > 0 ? mayor + margen : 1);
  y->applyNiceNumbers();
  Vincular(barras, x, y);
  return g;
}

}  // namespace albor
