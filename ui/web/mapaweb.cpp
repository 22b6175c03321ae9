#include "ui/web/mapaweb.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

#include "numeric/carpetas.h"
#include "numeric/formatos.h"
#include "ui/logica/mapa.h"

namespace albor {

void RegistrarEsquemaAlbor() {
  if (!QWebEngineUrlScheme::schemeByName(EsquemaAlbor).name().isEmpty()) return;
  QWebEngineUrlScheme esquema(EsquemaAlbor);
  // Host syntax, so the page's relative "mapa.png" resolves against it; a
  // secure scheme, so the page may embed the https map.
  esquema.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  esquema.setFlags(QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(esquema);
}

void InstalarManejadorAlbor(QWebEngineProfile& perfil) {
  if (perfil.urlSchemeHandler(EsquemaAlbor) != nullptr) return;
  perfil.installUrlSchemeHandler(EsquemaAlbor, new ManejadorEsquemaAlbor(&perfil));
}

QString ArchivoDelMapa() {
  return QString::fromStdString(CarpetaDeDatos()) + QStringLiteral("/mapa.png");
}

namespace {

QString Fijo(double x, int decimales) {
  return QString::fromStdString(FormatoFijo(x, 9, decimales));
}

std::optional<double> Numero(const QUrlQuery& consulta, const QString& clave) {
  if (!consulta.hasQueryItem(clave)) return std::nullopt;
  bool ok = false;
  const double valor = consulta.queryItemValue(clave, QUrl::FullyDecoded).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(valor)) return std::nullopt;
  return valor;
}

// The map pixel of the marker's centre, rounded half to even like the
// location dialog's marker; none when it falls outside the picture.
// Latitudes within ±90º and longitudes within ±180º stay far inside the
// 32-bit pixel range of GeoAPixel.
std::optional<Pixel> PixelDelMarcador(double latitud, double longitud) {
  const Pixel p = GeoAPixel(latitud, longitud);
  if (!(p.x >= 0 && p.x < AnchoMapa && p.y >= 0 && p.y < AltoMapa)) return std::nullopt;
  return p;
}

// The bare graticule, whole degrees from 29 to 36 S and 52 to 60 W, drawn
// through the calibration when the picture is missing.
QString Reticula() {
  QString svg = QStringLiteral(
                    "<svg class=\"reticula\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                    "xmlns=\"http://www.w3.org/2000/svg\">")
                    .arg(AnchoMapa)
                    .arg(AltoMapa);
  const auto linea = [&svg](PixelReal a, PixelReal b) {
    svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>")
               .arg(a.x, 0, 'f', 1)
               .arg(a.y, 0, 'f', 1)
               .arg(b.x, 0, 'f', 1)
               .arg(b.y, 0, 'f', 1);
  };
  const auto rotulo = [&svg](PixelReal p, const QString& texto) {
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>")
               .arg(p.x, 0, 'f', 1)
               .arg(p.y, 0, 'f', 1)
               .arg(texto);
  };
  for (int lat = 29; lat <= 36; ++lat) {
    linea(GeoAPixelReal(lat, 60), GeoAPixelReal(lat, 52));
    rotulo(GeoAPixelReal(lat - 0.05, 58.95), QStringLiteral("%1º S").arg(lat));
  }
  for (int lon = 52; lon <= 60; ++lon) {
    linea(GeoAPixelReal(29, lon), GeoAPixelReal(36, lon));
    rotulo(GeoAPixelReal(29.6, lon - 0.05), QStringLiteral("%1º O").arg(lon));
  }
  return svg + QStringLiteral("</svg>");
}

// The OpenStreetMap tile under a position at a zoom (north and east positive),
// for the probe that tells whether the public map is reachable.
QString TeselaOSM(double latitudNorte, double longitudEste, int z) {
  const double n = std::ldexp(1.0, z);
  const double fi = latitudNorte * std::numbers::pi / 180;
  const auto x = static_cast<long long>(std::floor((longitudEste + 180) / 360 * n));
  const auto y =
      static_cast<long long>(std::floor((1 - std::asinh(std::tan(fi)) / std::numbers::pi) / 2 * n));
  return QStringLiteral("https://tile.openstreetmap.org/%1/%2/%3.png").arg(z).arg(x).arg(y);
}

// A page template of the program's resources (ui/web/plantillas) with each
// {{NAME}} replaced by its value; the style sheet goes in as {{ESTILO}}.
QByteArray Rellenar(const QString& nombre, const QList<std::pair<QString, QString>>& valores) {
  const auto leer = [](const QString& ruta) {
    QFile archivo(ruta);
    // The templates are built into the program: a missing one is a build fault.
    if (!archivo.open(QIODevice::ReadOnly)) qFatal("falta el recurso %s", qPrintable(ruta));
    return QString::fromUtf8(archivo.readAll());
  };
  QString pagina = leer(QStringLiteral(":/web/") + nombre);
  pagina.replace(QStringLiteral("{{ESTILO}}"), leer(QStringLiteral(":/web/mapa.css")));
  for (const auto& [clave, valor] : valores) {
    pagina.replace(QStringLiteral("{{") + clave + QStringLiteral("}}"), valor);
  }
  return pagina.toUtf8();
}

}  // namespace

QByteArray PaginaDelMapa(const QUrlQuery& consulta, bool hayImagen) {
  const std::optional<double> latitudNorte = Numero(consulta, QStringLiteral("Latitud"));
  const std::optional<double> longitudEste = Numero(consulta, QStringLiteral("Longitud"));
  if (!latitudNorte || !longitudEste || std::abs(*latitudNorte) > 90 ||
      std::abs(*longitudEste) > 180) {
    return Rellenar(QStringLiteral("mapa-sin-posicion.html"), {});
  }
  int z = 10;
  if (const std::optional<double> pedido = Numero(consulta, QStringLiteral("z"))) {
    z = static_cast<int>(std::clamp(std::round(*pedido), 1.0, 18.0));
  }

  const double latN = *latitudNorte;
  const double lonE = *longitudEste;
  const QString textoLat = Fijo(latN, 5);
  const QString textoLon = Fijo(lonE, 5);

  // The scenario holds south and west positive: the page gets them negated.
  const std::optional<Pixel> marcador = PixelDelMarcador(-latN, -lonE);
  QString lienzo =
      hayImagen ? QStringLiteral("<img src=\"mapa.png\" width=\"%1\" height=\"%2\" alt=\"\">")
                      .arg(AnchoMapa)
                      .arg(AltoMapa)
                : Reticula();
  if (marcador) {
    // The marker of the location dialog: 25 × 33, centred on the pixel.
    lienzo += QStringLiteral(
                  "<div class=\"marcador\" id=\"marcador\" style=\"left:%1px;top:%2px\"></div>")
                  .arg(marcador->x - 25 / 2)
                  .arg(marcador->y - 33 / 2);
  }
  QString avisos;
  if (!hayImagen) {
    avisos += QStringLiteral(
        "<p class=\"pie aviso\">Falta el archivo mapa.png entre los datos del programa: se "
        "muestra solo la retícula.</p>");
  }
  if (!marcador) {
    avisos += QStringLiteral("<p class=\"pie aviso\">La posición queda fuera del mapa.</p>");
  }

  // About two tiles across at the requested zoom, centred on the position.
  const double medioAncho = 360.0 / std::ldexp(1.0, z);  // [º]
  const double medioAlto =
      medioAncho * 0.6 * std::max(0.1, std::cos(latN * std::numbers::pi / 180));  // [º]
  const QString embebido =
      QStringLiteral(
          "https://www.openstreetmap.org/export/embed.html?bbox=%1,%2,%3,%4"
          "&amp;layer=mapnik&amp;marker=%5,%6")
          .arg(Fijo(lonE - medioAncho, 5), Fijo(latN - medioAlto, 5), Fijo(lonE + medioAncho, 5),
               Fijo(latN + medioAlto, 5), textoLat, textoLon);
  const QString enlace =
      QStringLiteral("https://www.openstreetmap.org/?mlat=%1&amp;mlon=%2#map=%3/%1/%2")
          .arg(textoLat, textoLon)
          .arg(z);

  return Rellenar(
      QStringLiteral("mapa.html"),
      {{QStringLiteral("LATITUD"), textoLat},
       {QStringLiteral("LONGITUD"), textoLon},
       {QStringLiteral("LATITUD_ABS"), Fijo(std::abs(latN), 5)},
       {QStringLiteral("RUMBO_LAT"), latN <= 0 ? QStringLiteral("S") : QStringLiteral("N")},
       {QStringLiteral("LONGITUD_ABS"), Fijo(std::abs(lonE), 5)},
       {QStringLiteral("RUMBO_LON"), lonE <= 0 ? QStringLiteral("O") : QStringLiteral("E")},
       {QStringLiteral("LIENZO"), lienzo},
       {QStringLiteral("AVISOS"), avisos},
       {QStringLiteral("EMBEBIDO"), embebido},
       {QStringLiteral("ENLACE"), enlace},
       {QStringLiteral("TESELA"), TeselaOSM(latN, lonE, z)}});
}

void ManejadorEsquemaAlbor::requestStarted(QWebEngineUrlRequestJob* pedido) {
  const QUrl url = pedido->requestUrl();
  const QString ruta = url.path();
  if (ruta == QLatin1String("/mapa.php")) {
    const bool hayImagen = QFileInfo::exists(ArchivoDelMapa());
    // The buffer belongs to the request, which outlives the reply.
    auto* contenido = new QBuffer(pedido);
    contenido->setData(PaginaDelMapa(QUrlQuery(url), hayImagen));
    pedido->reply("text/html;charset=utf-8", contenido);
  } else if (ruta == QLatin1String("/mapa.png")) {
    auto* imagen = new QFile(ArchivoDelMapa(), pedido);
    if (!imagen->open(QIODevice::ReadOnly)) {
      pedido->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    pedido->reply("image/png", imagen);
  } else {
    pedido->fail(QWebEngineUrlRequestJob::UrlNotFound);
  }
}

}  // namespace albor
