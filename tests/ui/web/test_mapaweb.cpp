#include <gtest/gtest.h>

#include "impresion.h"
#include "ui/web/mapaweb.h"

namespace {

QString Pagina(const QString& consulta, bool hayImagen = true) {
  return QString::fromUtf8(albor::PaginaDelMapa(QUrlQuery(consulta), hayImagen));
}

TEST(MapaWeb, LaPaginaMuestraLaPosicionRecibida) {
  const QString pagina = Pagina("Latitud=-31.70000&Longitud=-56.00000&z=10");
  EXPECT_TRUE(
      pagina.contains(R"(<input id="rch_latitud" name="rch_latitud" value="-31.70000" readonly>)"));
  EXPECT_TRUE(pagina.contains(R"(value="-56.00000")"));
  // The default site lies at map pixel (463, 411); the marker, 25 × 33, is
  // centred there: left 463 − 12, top 411 − 16.
  EXPECT_TRUE(pagina.contains(R"(id="marcador" style="left:451px;top:395px")"));
  EXPECT_TRUE(pagina.contains(R"(<img src="mapa.png" width="1012" height="1166")"));
  EXPECT_TRUE(pagina.contains("31.70000º S, 56.00000º O"));
  // The public map, centred on the position at zoom 10, behind a probe tile
  // (x = floor(124 / 360 × 1024) = 352, y = floor((1 − asinh(tan φ) / π) / 2 × 1024) = 607;
  // half a height of 360 / 1024 × 0.6 × cos 31.7º = 0.17947º).
  EXPECT_TRUE(
      pagina.contains("export/embed.html?bbox=-56.35156,-31.87947,-55.64844,-31.52053"
                      "&amp;layer=mapnik&amp;marker=-31.70000,-56.00000"));
  EXPECT_TRUE(pagina.contains("https://tile.openstreetmap.org/10/352/607.png"));
  EXPECT_TRUE(pagina.contains(R"(<section id="en-linea">)"));
}

TEST(MapaWeb, SinImagenNiPosicionUtilLaPaginaLoDice) {
  // Without the picture the graticule is drawn through the calibration.
  const QString sinImagen = Pagina("Latitud=-31.7&Longitud=-56&z=10", false);
  EXPECT_FALSE(sinImagen.contains("<img"));
  EXPECT_TRUE(sinImagen.contains("<svg class=\"reticula\""));
  EXPECT_TRUE(sinImagen.contains("Falta el archivo mapa.png entre los datos del programa"));
  EXPECT_TRUE(sinImagen.contains(R"(style="left:451px;top:395px")"));

  // Far outside the picture: no marker, a note, the position still given.
  const QString fuera = Pagina("Latitud=-10&Longitud=-40&z=10");
  EXPECT_FALSE(fuera.contains("id=\"marcador\""));
  EXPECT_TRUE(fuera.contains("La posición queda fuera del mapa."));
  EXPECT_TRUE(fuera.contains(R"(value="-10.00000")"));

  // A query without a usable position: an explanation and no value to read.
  for (const char* consulta : {"", "Latitud=-31.7", "Longitud=-56", "Latitud=abc&Longitud=-56",
                               "Latitud=-31,7&Longitud=-56", "Latitud=-95&Longitud=-56"}) {
    const QString pagina = Pagina(consulta);
    EXPECT_FALSE(pagina.contains("rch_latitud")) << consulta;
    EXPECT_TRUE(pagina.contains("no trae una posición válida")) << consulta;
  }

  // A missing or odd zoom falls back to 10 or is held to 1 … 18.
  EXPECT_TRUE(Pagina("Latitud=-31.7&Longitud=-56").contains("tile.openstreetmap.org/10/"));
  EXPECT_TRUE(Pagina("Latitud=-31.7&Longitud=-56&z=40").contains("tile.openstreetmap.org/18/"));
  EXPECT_TRUE(Pagina("Latitud=-31.7&Longitud=-56&z=x").contains("tile.openstreetmap.org/10/"));
}

}  // namespace
