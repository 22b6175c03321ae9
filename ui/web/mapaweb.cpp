#include "web/mapaweb.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "logica/mapa.h"
#include "numeric/formatos.h"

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
  return QCoreApplication::applicationDirPath() + QStringLiteral("/mapa.png");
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
               .arg(a.x, 0, 'f', 1).arg(a.y, 0, 'f', 1).arg(b.x, 0, 'f', 1).arg(b.y, 0, 'f', 1);
  };
  const auto rotulo = [&svg](PixelReal p, const QString& texto) {
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>")
               .arg(p.x, 0, 'f', 1).arg(p.y, 0, 'f', 1).arg(texto);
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
  const auto y = static_cast<long long>(
      std::floor((1 - std::asinh(std::tan(fi)) / std::numbers::pi) / 2 * n));
  return QStringLiteral("https://tile.openstreetmap.org/%1/%2/%3.png").arg(z).arg(x).arg(y);
}

const char* const kEstilo = R"(
body { font-family: "DejaVu Sans", "Noto Sans", sans-serif; font-size: 13px; margin: 0;
       background: #f3f5f7; color: #1c2833; }
header { background: #1f4e79; color: #fff; padding: 8px 12px; }
h1 { font-size: 15px; margin: 0 0 6px; font-weight: 600; }
h2 { font-size: 13px; margin: 0 0 4px; color: #1f4e79; }
.datos label { margin-right: 4px; }
.datos input { width: 7.5em; margin-right: 12px; font: inherit; border: 1px solid #8aa1b8;
               border-radius: 3px; padding: 1px 4px; background: #fff; color: #1c2833; }
.nota { margin: 6px 0 0; font-size: 12px; color: #d6e4f0; }
section { margin: 10px 12px; }
.ventana { height: 300px; overflow: auto; border: 1px solid #8aa1b8; background: #cfe0ee; }
.lienzo { position: relative; width: 1012px; height: 1166px; }
.lienzo img { position: absolute; left: 0; top: 0; }
.marcador { position: absolute; width: 25px; height: 33px; box-sizing: border-box;
            border: 3px solid #0000ff; border-radius: 50%; background: #ffff00; }
.reticula { position: absolute; left: 0; top: 0; background: #e8eef3; }
.reticula line { stroke: #7d8fa0; stroke-width: 1; }
.reticula text { fill: #4b5d6e; font-size: 13px; }
.aviso { color: #8a3b00; }
#en-linea { display: none; }
#sin-linea { margin: 0 12px; }
iframe { width: 100%; height: 300px; border: 1px solid #8aa1b8; background: #fff; }
.pie { font-size: 11px; color: #5b6b7a; margin: 3px 0 0; }
)";

QByteArray Documento(const QString& cuerpo) {
  return (QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
                         "<title>Albor - mapa</title><style>") +
          QString::fromUtf8(kEstilo) + QStringLiteral("</style></head><body>\n") + cuerpo +
          QStringLiteral("</body></html>\n"))
      .toUtf8();
}

}  // namespace

QByteArray PaginaDelMapa(const QUrlQuery& consulta, bool hayImagen) {
  const std::optional<double> latitudNorte = Numero(consulta, QStringLiteral("Latitud"));
  const std::optional<double> longitudEste = Numero(consulta, QStringLiteral("Longitud"));
  if (!latitudNorte || !longitudEste || std::abs(*latitudNorte) > 90 ||
      std::abs(*longitudEste) > 180) {
    return Documento(QStringLiteral(
        "<header><h1>Mapa de la ubicación</h1></header><section><p class=\"aviso\">"
        "La dirección no trae una posición válida: se esperan las claves Latitud y Longitud "
        "en grados, norte y este positivos, por ejemplo "
        "mapa.php?Latitud=-31.70000&amp;Longitud=-56.00000&amp;z=10.</p></section>\n"));
  }
  int z = 10;
  if (const std::optional<double> pedido = Numero(consulta, QStringLiteral("z"))) {
    z = static_cast<int>(std::clamp(std::round(*pedido), 1.0, 18.0));
  }

  const double latN = *latitudNorte;
  const double lonE = *longitudEste;
  const QString textoLat = Fijo(latN, 5);
  const QString textoLon = Fijo(lonE, 5);
  const QString rumboLat = latN <= 0 ? QStringLiteral("S") : QStringLiteral("N");
  const QString rumboLon = lonE <= 0 ? QStringLiteral("O") : QStringLiteral("E");

  QString cuerpo = QStringLiteral(
      "<header><h1>Ubicación de la instalación</h1>"
      "<div class=\"datos\"><label for=\"rch_latitud\">Latitud [º]:</label>"
      "<input id=\"rch_latitud\" name=\"rch_latitud\" value=\"%1\" readonly>"
      "<label for=\"rch_longitud\">Longitud [º]:</label>"
      "<input id=\"rch_longitud\" name=\"rch_longitud\" value=\"%2\" readonly></div>"
      "<p class=\"nota\">%3º %4, %5º %6 (norte y este positivos en la dirección).</p>"
      "</header>\n")
                       .arg(textoLat, textoLon, Fijo(std::abs(latN), 5), rumboLat,
                            Fijo(std::abs(lonE), 5), rumboLon);

  // The scenario holds south and west positive: the page gets them negated.
  const std::optional<Pixel> marcador = PixelDelMarcador(-latN, -lonE);
  cuerpo += QStringLiteral("<section><h2>Mapa de Albor</h2><div class=\"ventana\" id=\"ventana\">"
                           "<div class=\"lienzo\">");
  cuerpo += hayImagen ? QStringLiteral("<img src=\"mapa.png\" width=\"%1\" height=\"%2\" alt=\"\">")
                            .arg(AnchoMapa)
                            .arg(AltoMapa)
                      : Reticula();
  if (marcador) {
    // The marker of the location dialog: 25 × 33, centred on the pixel.
    cuerpo += QStringLiteral("<div class=\"marcador\" id=\"marcador\" style=\"left:%1px;top:%2px\">"
                             "</div>")
                  .arg(marcador->x - 25 / 2)
                  .arg(marcador->y - 33 / 2);
  }
  cuerpo += QStringLiteral("</div></div>");
  if (!hayImagen) {
    cuerpo += QStringLiteral(
        "<p class=\"pie aviso\">Falta el archivo mapa.png junto al programa: se muestra solo "
        "la retícula.</p>");
  }
  if (!marcador) {
    cuerpo += QStringLiteral("<p class=\"pie aviso\">La posición queda fuera del mapa.</p>");
  }
  cuerpo += QStringLiteral("</section>\n");

  // About two tiles across at the requested zoom, centred on the position.
  const double medioAncho = 360.0 / std::ldexp(1.0, z);  // [º]
  const double medioAlto =
      medioAncho * 0.6 * std::max(0.1, std::cos(latN * std::numbers::pi / 180));  // [º]
  const QString embebido =
      QStringLiteral("https://www.openstreetmap.org/export/embed.html?bbox=%1,%2,%3,%4"
                     "&amp;layer=mapnik&amp;marker=%5,%6")
          .arg(Fijo(lonE - medioAncho, 5), Fijo(latN - medioAlto, 5), Fijo(lonE + medioAncho, 5),
               Fijo(latN + medioAlto, 5), textoLat, textoLon);
  const QString enlace =
      QStringLiteral("https://www.openstreetmap.org/?mlat=%1&amp;mlon=%2#map=%3/%1/%2")
          .arg(textoLat, textoLon)
          .arg(z);
  cuerpo += QStringLiteral(
                "<section id=\"en-linea\"><h2>OpenStreetMap</h2>"
                "<iframe id=\"osm\" data-src=\"%1\" title=\"OpenStreetMap\"></iframe>"
                "<p class=\"pie\"><a href=\"%2\">Ver en OpenStreetMap</a> · "
                "© colaboradores de OpenStreetMap</p></section>\n"
                "<p class=\"pie\" id=\"sin-linea\">Con conexión a Internet se muestra "
                "aquí también el mapa de OpenStreetMap.</p>\n")
                .arg(embebido, enlace);

  // Centre the own map on the marker, as the location dialog does; show the
  // public map only once one of its tiles has arrived, so that offline the
  // page stays as it is, without an error frame.
  cuerpo += QStringLiteral(
                "<script>\n"
                "(function () {\n"
                "  var v = document.getElementById('ventana');\n"
                "  var m = document.getElementById('marcador');\n"
                "  if (v && m) {\n"
                "    v.scrollLeft = m.offsetLeft + 12 - v.clientWidth / 2;\n"
                "    v.scrollTop = m.offsetTop + 16 - v.clientHeight / 2;\n"
                "  }\n"
                "  var prueba = new Image();\n"
                "  prueba.onload = mostrarMapaEnLinea;\n"
                "  prueba.src = '%1';\n"
                "})();\n"
                "function mostrarMapaEnLinea() {\n"
                "  var f = document.getElementById('osm');\n"
                "  f.src = f.getAttribute('data-src');\n"
                "  document.getElementById('en-linea').style.display = 'block';\n"
                "  document.getElementById('sin-linea').style.display = 'none';\n"
                "}\n"
                "</script>\n")
                .arg(TeselaOSM(latN, lonE, z));
  return Documento(cuerpo);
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
