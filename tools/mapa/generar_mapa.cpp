// Draws the location dialog's map picture from the geodata in a folder
// (extracted from GSHHG by extraer-geodatos) and writes it as a PNG.
//
//   generar-mapa <geodata folder> <picture.png>
//
// Every geographic point goes through the dialog's own calibration before
// rounding (GeoAPixelReal), so a click anywhere on the picture reads the
// position drawn there. Run with QT_QPA_PLATFORM=offscreen where there is no
// display; the labels use the DejaVu fonts.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/logica/mapa.h"

namespace {

constexpr int kAncho = 1012;  // [px]
constexpr int kAlto = 1166;   // [px]

// One segment of a GMT multi-segment text file: its header and its points,
// longitude and latitude in degrees with east and north positive.
struct Segmento {
  std::string cabecera;
  std::vector<QPointF> puntos;  // (longitude, latitude) [º]
};

std::vector<Segmento> LeerSegmentos(const std::string& ruta) {
  std::ifstream f(ruta);
  if (!f) throw std::runtime_error("no se puede abrir " + ruta);
  std::vector<Segmento> segmentos;
  std::string linea;
  while (std::getline(f, linea)) {
    if (linea.empty() || linea[0] == '#') continue;
    if (linea[0] == '>') {
      segmentos.push_back({linea, {}});
      continue;
    }
    if (segmentos.empty()) segmentos.push_back({">", {}});
    std::istringstream campos(linea);
    double lon = 0, lat = 0;
    if (!(campos >> lon >> lat))
      throw std::runtime_error("línea ilegible en " + ruta + ": " + linea);
    segmentos.back().puntos.emplace_back(lon, lat);
  }
  return segmentos;
}

// The level or class GMT writes at the end of a header: "..., Level 2".
int NivelDe(const Segmento& s) {
  const auto pos = s.cabecera.rfind("Level ");
  return pos == std::string::npos ? 0 : std::stoi(s.cabecera.substr(pos + 6));
}

// Map pixel of a point given with east and north positive [º].
QPointF AlMapa(double lon, double lat) {
  const albor::PixelReal p = albor::GeoAPixelReal(-lat, -lon);
  return {p.x, p.y};
}

QPainterPath Trazo(const std::vector<QPointF>& puntos, bool cerrado) {
  QPainterPath camino;
  for (std::size_t i = 0; i < puntos.size(); ++i) {
    const QPointF p = AlMapa(puntos[i].x(), puntos[i].y());
    if (i == 0)
      camino.moveTo(p);
    else
      camino.lineTo(p);
  }
  if (cerrado) camino.closeSubpath();
  return camino;
}

struct Localidad {
  std::string nombre;
  double lat = 0, lon = 0;  // [º], north and east positive
  int rango = 0;            // 1 capital, 2 departmental capital, 3 other town
  int lado = 0;             // where the name goes: 0 right, 1 left, 2 above, 3 below
};

std::vector<Localidad> LeerLocalidades(const std::string& ruta) {
  std::ifstream f(ruta);
  if (!f) throw std::runtime_error("no se puede abrir " + ruta);
  std::vector<Localidad> localidades;
  std::string linea;
  while (std::getline(f, linea)) {
    if (linea.empty() || linea[0] == '#') continue;
    // name|latitude|longitude|rank|side
    std::vector<std::string> campos;
    std::istringstream partes(linea);
    std::string campo;
    while (std::getline(partes, campo, '|')) campos.push_back(campo);
    if (campos.size() != 5) throw std::runtime_error("localidad ilegible: " + linea);
    localidades.push_back({campos[0], std::stod(campos[1]), std::stod(campos[2]),
                           std::stoi(campos[3]), std::stoi(campos[4])});
  }
  return localidades;
}

// Colours of the map.
const QColor kAgua(0xb3, 0xd1, 0xe6);
const QColor kAguaCostera(0x9c, 0xc2, 0xdd);
const QColor kTierra(0xf6, 0xf1, 0xe0);        // Uruguay
const QColor kTierraVecina(0xe4, 0xe2, 0xdb);  // Argentina and Brazil
const QColor kCosta(0x4f, 0x86, 0xb3);
const QColor kRio(0x4f, 0x8c, 0xc4);
const QColor kLimite(0x6e, 0x4f, 0x7a);
const QColor kBandaLimite(0xc9, 0xb4, 0xd2, 150);
const QColor kGraticula(0x5f, 0x70, 0x82);
const QColor kTextoAgua(0x2f, 0x66, 0x96);
const QColor kTextoPais(0x8a, 0x80, 0x72);
const QColor kTexto(0x26, 0x26, 0x26);

// Text with a soft halo in the colour below it, so that lines crossing the
// text do not cut it.
void TextoConHalo(QPainter& p, const QPointF& base, const QString& texto, const QFont& fuente,
                  const QColor& color, const QColor& halo, double anchoHalo = 3.0) {
  QPainterPath camino;
  camino.addText(base, fuente, texto);
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(halo, anchoHalo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(camino);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(camino);
  p.restore();
}

// A label centred on a geographic point, optionally turned [º clockwise].
void Rotulo(QPainter& p, double lon, double lat, const QString& texto, const QFont& fuente,
            const QColor& color, const QColor& halo, double giro = 0, double espaciado = 0) {
  QFont f = fuente;
  if (espaciado > 0) f.setLetterSpacing(QFont::AbsoluteSpacing, espaciado);
  const QFontMetricsF m(f);
  const double ancho = m.horizontalAdvance(texto) - (espaciado > 0 ? espaciado : 0);
  p.save();
  p.translate(AlMapa(lon, lat));
  p.rotate(giro);
  TextoConHalo(p, QPointF(-ancho / 2, m.ascent() / 2 - m.descent() / 2), texto, f, color, halo);
  p.restore();
}

QFont Fuente(double pixeles, bool negrita = false, bool italica = false) {
  QFont f("DejaVu Sans");
  f.setPixelSize(static_cast<int>(std::lround(pixeles)));
  f.setBold(negrita);
  f.setItalic(italica);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// The sea, a faint band of deeper water along the shore, and the land.
void DibujarSuelo(QImage& imagen, const QPainterPath& suelo,
                  const std::vector<QPainterPath>& costas, const QColor& tierra) {
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(imagen.rect(), kAgua);
  p.setPen(QPen(kAguaCostera, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  for (const auto& c : costas) p.drawPath(c);
  p.fillPath(suelo, tierra);
}

constexpr uint8_t kNadie = 0, kVecino = 1, kUruguay = 2;

// Which country each pixel's ground belongs to: the land, cut by the
// national borders, is flooded from the towns of Uruguay; the rest of the
// land is a neighbour's. Water and the borders themselves take the country
// within three pixels, so the anti-aliased edges of the land take its tone.
std::vector<uint8_t> MapaDePaises(const QPainterPath& suelo,
                                  const std::vector<QPainterPath>& limites,
                                  const std::vector<Localidad>& localidades) {
  QImage mascara(kAncho, kAlto, QImage::Format_Grayscale8);
  mascara.fill(0);
  {
    QPainter p(&mascara);
    p.fillPath(suelo, Qt::white);
    p.setPen(QPen(Qt::black, 3.0));
    for (const auto& l : limites) p.drawPath(l);
  }
  const auto indice = [](int x, int y) { return static_cast<std::size_t>(y) * kAncho + x; };
  std::vector<uint8_t> pais(static_cast<std::size_t>(kAncho) * kAlto, kNadie);
  for (int y = 0; y < kAlto; ++y)
    for (int x = 0; x < kAncho; ++x)
      if (mascara.constScanLine(y)[x] > 127) pais[indice(x, y)] = kVecino;

  std::vector<std::pair<int, int>> pendientes;
  for (const auto& l : localidades) {
    if (l.rango > 2) continue;  // capitals of Uruguay's departments
    const QPointF c = AlMapa(l.lon, l.lat);
    const int x = static_cast<int>(c.x()), y = static_cast<int>(c.y());
    if (x >= 0 && x < kAncho && y >= 0 && y < kAlto && pais[indice(x, y)] == kVecino) {
      pais[indice(x, y)] = kUruguay;
      pendientes.emplace_back(x, y);
    }
  }
  while (!pendientes.empty()) {
    const auto [x, y] = pendientes.back();
    pendientes.pop_back();
    const int vecinos[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& v : vecinos) {
      if (v[0] < 0 || v[0] >= kAncho || v[1] < 0 || v[1] >= kAlto) continue;
      if (pais[indice(v[0], v[1])] != kVecino) continue;
      pais[indice(v[0], v[1])] = kUruguay;
      pendientes.emplace_back(v[0], v[1]);
    }
  }

  std::vector<uint8_t> resultado = pais;
  constexpr int kAlcance = 3;  // [px]
  for (int y = 0; y < kAlto; ++y)
    for (int x = 0; x < kAncho; ++x) {
      if (pais[indice(x, y)] != kNadie) continue;
      int mejor = kAlcance * kAlcance + 1;
      for (int dy = -kAlcance; dy <= kAlcance; ++dy)
        for (int dx = -kAlcance; dx <= kAlcance; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || xx >= kAncho || yy < 0 || yy >= kAlto) continue;
          const uint8_t q = pais[indice(xx, yy)];
          const int d = dx * dx + dy * dy;
          if (q != kNadie && d < mejor) {
            mejor = d;
            resultado[indice(x, y)] = q;
          }
        }
    }
  return resultado;
}

void DibujarMapa(QImage& imagen, const std::string& carpeta) {
  const auto tierra = LeerSegmentos(carpeta + "/tierra.txt");
  const auto costas = LeerSegmentos(carpeta + "/costas.txt");
  const auto limites = LeerSegmentos(carpeta + "/limites.txt");
  const auto rios = LeerSegmentos(carpeta + "/rios.txt");
  const auto localidades = LeerLocalidades(carpeta + "/localidades.txt");

  // Land: the closed land/water boundaries, filled even-odd so that lakes are
  // holes and islands in lakes are land again.
  QPainterPath suelo;
  suelo.setFillRule(Qt::OddEvenFill);
  for (const auto& s : tierra) suelo.addPath(Trazo(s.puntos, true));
  std::vector<QPainterPath> trazosCosta, trazosLimite;
  for (const auto& s : costas) trazosCosta.push_back(Trazo(s.puntos, false));
  for (const auto& s : limites) trazosLimite.push_back(Trazo(s.puntos, false));

  // Uruguay in a warmer tone than its neighbours: the same ground drawn twice
  // and merged through the map of countries.
  QImage vecinos(imagen.size(), imagen.format());
  DibujarSuelo(imagen, suelo, trazosCosta, kTierra);
  DibujarSuelo(vecinos, suelo, trazosCosta, kTierraVecina);
  const std::vector<uint8_t> paises = MapaDePaises(suelo, trazosLimite, localidades);
  for (int y = 0; y < kAlto; ++y) {
    auto* destino = reinterpret_cast<QRgb*>(imagen.scanLine(y));
    const auto* otro = reinterpret_cast<const QRgb*>(vecinos.constScanLine(y));
    for (int x = 0; x < kAncho; ++x)
      if (paises[static_cast<std::size_t>(y) * kAncho + x] == kVecino) destino[x] = otro[x];
  }

  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // National borders: a light band first, under the rivers that many of
  // them follow, and the dash-dot line last.
  p.setPen(QPen(kBandaLimite, 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  for (const auto& l : trazosLimite) p.drawPath(l);

  // Rivers, thicker for the major classes.
  for (const auto& s : rios) {
    const int clase = NivelDe(s);
    const double ancho = clase == 1 ? 2.0 : clase == 2 ? 1.7 : clase == 3 ? 1.0 : 0.6;
    p.setPen(QPen(kRio, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(Trazo(s.puntos, false));
  }

  // Shorelines of the sea, lakes and islands.
  for (std::size_t i = 0; i < costas.size(); ++i) {
    p.setPen(QPen(kCosta, NivelDe(costas[i]) == 1 ? 1.0 : 0.8, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(trazosCosta[i]);
  }

  QPen pluma(kLimite, 1.1, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
  pluma.setDashPattern({7, 3, 1.5, 3});
  p.setPen(pluma);
  for (const auto& l : trazosLimite) p.drawPath(l);

  // One-degree graticule.
  QPen graticula(kGraticula, 0.7);
  graticula.setColor(QColor(kGraticula.red(), kGraticula.green(), kGraticula.blue(), 150));
  p.setPen(graticula);
  for (int lon = -60; lon <= -51; ++lon) {
    std::vector<QPointF> meridiano;
    for (double lat = -37; lat <= -28; lat += 0.1) meridiano.emplace_back(lon, lat);
    p.drawPath(Trazo(meridiano, false));
  }
  for (int lat = -37; lat <= -28; ++lat) {
    std::vector<QPointF> paralelo;
    for (double lon = -60; lon <= -51; lon += 0.1) paralelo.emplace_back(lon, lat);
    p.drawPath(Trazo(paralelo, false));
  }

  // Names of countries and waters.
  const QColor haloTierra(kTierra.red(), kTierra.green(), kTierra.blue(), 220);
  const QColor haloVecina(kTierraVecina.red(), kTierraVecina.green(), kTierraVecina.blue(), 220);
  const QColor haloAgua(kAgua.red(), kAgua.green(), kAgua.blue(), 220);
  Rotulo(p, -56.0, -32.15, "URUGUAY", Fuente(30, true), kTextoPais, haloTierra, 0, 9);
  Rotulo(p, -58.45, -31.0, "ARGENTINA", Fuente(20, true), kTextoPais, haloVecina, -90, 6);
  Rotulo(p, -54.0, -30.35, "BRASIL", Fuente(22, true), kTextoPais, haloVecina, 0, 7);
  Rotulo(p, -53.6, -35.05, "Océano Atlántico", Fuente(22, false, true), kTextoAgua, haloAgua, 0,
         1.5);
  Rotulo(p, -57.15, -35.0, "Río de la Plata", Fuente(17, false, true), kTextoAgua, haloAgua, -22,
         1);
  Rotulo(p, -52.93, -32.57, "Laguna Merín", Fuente(12, false, true), kTextoAgua, haloAgua, -52);
  Rotulo(p, -57.70, -30.62, "Río Uruguay", Fuente(12, false, true), kTextoAgua, haloTierra, -62);
  Rotulo(p, -58.30, -32.70, "Río Uruguay", Fuente(12, false, true), kTextoAgua, haloTierra, -80);
  Rotulo(p, -56.85, -32.80, "Río Negro", Fuente(12, false, true), kTextoAgua, haloTierra, -28);

  // Towns: an open circle, so the land under the town's own pixel shows;
  // the capital a ringed dot.
  for (const auto& l : localidades) {
    const QPointF c = AlMapa(l.lon, l.lat);
    p.setBrush(Qt::NoBrush);
    if (l.rango == 1) {
      p.setPen(QPen(kTexto, 1.6));
      p.drawEllipse(c, 5.5, 5.5);
      p.setBrush(kTexto);
      p.setPen(Qt::NoPen);
      p.drawEllipse(c, 2.4, 2.4);
    } else {
      p.setPen(QPen(kTexto, l.rango == 2 ? 1.5 : 1.1));
      const double r = l.rango == 2 ? 3.8 : 3.0;
      p.drawEllipse(c, r, r);
    }
    const QFont f = Fuente(l.rango == 1 ? 15 : l.rango == 2 ? 13 : 11, l.rango <= 2);
    const QFontMetricsF m(f);
    const QString nombre = QString::fromStdString(l.nombre);
    const double ancho = m.horizontalAdvance(nombre);
    const double separacion = l.rango == 1 ? 8 : 6;
    QPointF base;
    switch (l.lado) {
      case 1: base = {c.x() - separacion - ancho, c.y() + m.ascent() / 2 - 1}; break;
      case 2: base = {c.x() - ancho / 2, c.y() - separacion - m.descent()}; break;
      case 3: base = {c.x() - ancho / 2, c.y() + separacion + m.ascent()}; break;
      default: base = {c.x() + separacion, c.y() + m.ascent() / 2 - 1}; break;
    }
    TextoConHalo(p, base, nombre, f, l.rango == 3 ? QColor(0x4a, 0x4a, 0x4a) : kTexto,
                 QColor(255, 255, 255, 200));
  }

  // Graticule labels along the picture's edges, where each line leaves it.
  const QFont fBorde = Fuente(12, true);
  const QFontMetricsF mBorde(fBorde);
  const QColor haloBorde(255, 255, 255, 210);
  // The calibration maps meridians and parallels to straight lines, but the
  // crossings with the edges are found by bisection all the same.
  const auto biseccion = [](double a, double b, auto&& f) {
    for (int i = 0; i < 60; ++i) {
      const double m = (a + b) / 2;
      if ((f(a) < 0) == (f(m) < 0))
        a = m;
      else
        b = m;
    }
    return (a + b) / 2;
  };
  for (int lon = 53; lon <= 58; ++lon) {
    const QString t = QString::number(lon) + "°O";
    for (const double fila : {0.0, static_cast<double>(kAlto)}) {
      const double lat =
          biseccion(25.0, 40.0, [&](double la) { return albor::GeoAPixelReal(la, lon).y - fila; });
      const double x = albor::GeoAPixelReal(lat, lon).x;
      const double base = fila == 0 ? mBorde.ascent() + 5 : fila - mBorde.descent() - 5;
      TextoConHalo(p, {x + 4, base}, t, fBorde, kTexto, haloBorde);
    }
  }
  for (int lat = 30; lat <= 35; ++lat) {
    const QString t = QString::number(lat) + "°S";
    const double w = mBorde.horizontalAdvance(t);
    for (const double columna : {0.0, static_cast<double>(kAncho)}) {
      const double lon = biseccion(
          50.0, 62.0, [&](double lo) { return albor::GeoAPixelReal(lat, lo).x - columna; });
      const double y = albor::GeoAPixelReal(lat, lon).y;
      const double x = columna == 0 ? 5 : kAncho - 5 - w;
      TextoConHalo(p, {x, y - 4}, t, fBorde, kTexto, haloBorde);
    }
  }

  // Scale bar in the open sea: 100 km along the parallel through it.
  {
    const double latBarra = -35.35, lonBarra = -54.35;
    const double kmPorGrado = 111.32 * std::cos(std::abs(latBarra) * M_PI / 180);  // [km/º]
    const QPointF a = AlMapa(lonBarra, latBarra);
    const QPointF b = AlMapa(lonBarra + 100 / kmPorGrado, latBarra);
    const QPointF m50 = AlMapa(lonBarra + 50 / kmPorGrado, latBarra);
    const double alto = 5;
    p.setPen(QPen(kTexto, 1));
    p.setBrush(kTexto);
    p.drawRect(QRectF(a.x(), a.y() - alto, m50.x() - a.x(), alto));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(m50.x(), a.y() - alto, b.x() - m50.x(), alto));
    const QFont f = Fuente(11);
    const QFontMetricsF m(f);
    const QColor halo(kAgua.red(), kAgua.green(), kAgua.blue(), 230);
    TextoConHalo(p, {a.x() - m.horizontalAdvance("0") / 2, a.y() - alto - 4}, "0", f, kTexto, halo);
    TextoConHalo(p, {m50.x() - m.horizontalAdvance("50") / 2, a.y() - alto - 4}, "50", f, kTexto,
                 halo);
    TextoConHalo(p, {b.x() - m.horizontalAdvance("100 km") / 2 + 12, a.y() - alto - 4}, "100 km", f,
                 kTexto, halo);
  }

  // Legend, in the open sea.
  {
    const QRectF caja(832, 904, 172, 112);
    p.setPen(QPen(QColor(0x8a, 0x9b, 0xab), 0.8));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(caja, 3, 3);
    const QFont f = Fuente(11);
    const QFontMetricsF m(f);
    const double x0 = caja.left() + 10, xTexto = caja.left() + 34;
    double y = caja.top() + 16;
    const auto texto = [&](const QString& t) {
      p.setPen(kTexto);
      p.setFont(f);
      p.drawText(QPointF(xTexto, y + m.ascent() / 2 - 1.5), t);
      y += 19;
    };
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTexto, 1.6));
    p.drawEllipse(QPointF(x0 + 8, y), 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kTexto);
    p.drawEllipse(QPointF(x0 + 8, y), 2.4, 2.4);
    texto("Capital");
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTexto, 1.5));
    p.drawEllipse(QPointF(x0 + 8, y), 3.8, 3.8);
    texto("Capital departamental");
    p.setPen(QPen(kTexto, 1.1));
    p.drawEllipse(QPointF(x0 + 8, y), 3.0, 3.0);
    texto("Otra localidad");
    p.setPen(QPen(kBandaLimite, 5.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x0, y), QPointF(x0 + 17, y));
    QPen limite(kLimite, 1.1, Qt::CustomDashLine, Qt::FlatCap);
    limite.setDashPattern({7, 3, 1.5, 3});
    p.setPen(limite);
    p.drawLine(QPointF(x0, y), QPointF(x0 + 17, y));
    texto("Límite internacional");
    p.setPen(QPen(kRio, 1.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x0, y), QPointF(x0 + 17, y));
    texto("Río");
  }

  // Source of the geodata.
  {
    const QFont f = Fuente(10, false, true);
    const QString fuente = "Costas, ríos y límites: GSHHG 2.3.7 (LGPL)";
    const QFontMetricsF m(f);
    TextoConHalo(p, {kAncho - 8 - m.horizontalAdvance(fuente), kAlto - 26.0}, fuente, f,
                 QColor(0x40, 0x50, 0x60), QColor(kAgua.red(), kAgua.green(), kAgua.blue(), 230));
  }

  // Neat line.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x33, 0x33, 0x33), 2));
  p.drawRect(QRectF(1, 1, kAncho - 2, kAlto - 2));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication aplicacion(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "uso: generar-mapa <carpeta de geodatos> <mapa.png>\n");
    return 2;
  }
  try {
    QImage imagen(kAncho, kAlto, QImage::Format_RGB32);
    DibujarMapa(imagen, argv[1]);
    if (!imagen.save(QString::fromLocal8Bit(argv[2]), "PNG", 9))
      throw std::runtime_error(std::string("no se puede escribir ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generar-mapa: %s\n", e.what());
    return 1;
  }
  return 0;
}
