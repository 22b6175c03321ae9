#include "ui/logica/mapa.h"

#include <gtest/gtest.h>

#include <cmath>

#include "comun/errores.h"
#include "numeric/errores.h"

namespace albor {
namespace {

TEST(GeoAPixel, PosicionPorDefecto) {
  // t = 0.575, s = 0.5: x = 0.5 × 653.8 + 135.8 = 462.7, y = −0.7125 + 412.1 = 411.3875.
  const PixelReal r = GeoAPixelReal(31.7, 56.0);
  EXPECT_NEAR(r.x, 462.7, 1e-9);
  EXPECT_NEAR(r.y, 411.3875, 1e-9);
  const Pixel p = GeoAPixel(31.7, 56.0);
  EXPECT_EQ(p.x, 463);
  EXPECT_EQ(p.y, 411);
}

TEST(GeoAPixel, LosCuatroCrucesCaenEnSusPixeles) {
  struct Caso {
    double latitud, longitud;
    int32_t x, y;
  };
  const Caso casos[] = {
      {34, 58, 145, 856}, {34, 54, 785, 854}, {30, 58, 129, 84}, {30, 54, 793, 83}};
  for (const auto& c : casos) {
    const Pixel p = GeoAPixel(c.latitud, c.longitud);
    EXPECT_EQ(p.x, c.x) << c.latitud << " " << c.longitud;
    EXPECT_EQ(p.y, c.y) << c.latitud << " " << c.longitud;
  }
}

TEST(GeoAPixel, RedondeaLasMitadesAlPar) {
  // Along latitude 34 x = 160 × (58 − longitude) + 145 and y = 856 + (longitude − 58) / 2;
  // these longitudes are exact binary fractions that put x or y halfway between two pixels.
  EXPECT_EQ(GeoAPixel(34, 58 - 1.0 / 64).x, 148);  // 147.5 → 148
  EXPECT_EQ(GeoAPixel(34, 58 - 3.0 / 64).x, 152);  // 152.5 → 152
  EXPECT_EQ(GeoAPixel(34, 57).y, 856);             // 855.5 → 856
  EXPECT_EQ(GeoAPixel(34, 55).y, 854);             // 854.5 → 854
}

TEST(GeoAPixel, FueraDelRangoDe32BitsEsUnError) {
  // 1e8 degrees of longitude are some 1.6e10 pixels away.
  for (const double longitud : {1e8, -1e8}) {
    try {
      GeoAPixel(34, longitud);
      ADD_FAILURE() << "no error for longitude " << longitud;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
      EXPECT_STREQ(e.what(), "GeoAPixel: píxel fuera del rango de 32 bits");
    }
  }
  EXPECT_ERROR_ALBOR("GeoAPixel: píxel fuera del rango de 32 bits", GeoAPixel(std::nan(""), 56));
  // Far outside the picture, but still within range: mapped linearly.
  EXPECT_NO_THROW(GeoAPixel(0, 0));
}

TEST(PixelAGeo, LosCuatroCruces) {
  const PuntoGeo a = PixelAGeo(145, 856);
  EXPECT_EQ(a.Latitud, 34.0);
  EXPECT_EQ(a.Longitud, 58.0);
  EXPECT_EQ(TextoLongLat(a), " Long: 58.00º, Lat:34.00º");

  const PuntoGeo b = PixelAGeo(785, 854);
  EXPECT_LT(b.Latitud, 34.0);
  EXPECT_GT(b.Latitud, 33.99);
  EXPECT_GT(b.Longitud, 54.0);
  EXPECT_LT(b.Longitud, 54.01);
  EXPECT_EQ(TextoLongLat(b), " Long: 54.00º, Lat:33.99º");

  // The two northern crossings come back within the stated 0.006º.
  for (const auto& [x, y, latitud, longitud] :
       {std::tuple{129, 84, 30.0, 58.0}, std::tuple{793, 83, 30.0, 54.0}}) {
    const PuntoGeo p = PixelAGeo(x, y);
    EXPECT_NEAR(p.Latitud, latitud, 0.006) << x << "," << y;
    EXPECT_NEAR(p.Longitud, longitud, 0.006) << x << "," << y;
  }
}

TEST(PixelAGeo, DesandaGeoAPixelSobreTodoElMapa) {
  // Every 0.25º over the picture's region the round trip through the rounded
  // pixel stays within 0.02º: half a pixel is about 0.003º, and the inverse
  // formula drifts from the exact inverse by up to 0.014º at the picture's far
  // south-east, outside the four crossings.
  for (double latitud = 29.5; latitud <= 35.5; latitud += 0.25)
    for (double longitud = 52.5; longitud <= 59.0; longitud += 0.25) {
      const Pixel px = GeoAPixel(latitud, longitud);
      const PuntoGeo p = PixelAGeo(px.x, px.y);
      EXPECT_NEAR(p.Latitud, latitud, 0.02) << latitud << " " << longitud;
      EXPECT_NEAR(p.Longitud, longitud, 0.02) << latitud << " " << longitud;
    }
}

TEST(Grilla, EsquinasYCeldas) {
  const GrillaEolica g = PrepararGrilla();
  EXPECT_EQ(g.grillaX0, 18);
  EXPECT_EQ(g.grillaY0, 107);
  EXPECT_EQ(g.grillaX1, 954);
  EXPECT_EQ(g.grillaY1, 1048);
  EXPECT_DOUBLE_EQ(g.anchoCelda, 93.6);
  EXPECT_DOUBLE_EQ(g.altoCelda, 94.1);
}

TEST(Grilla, ZonaBajoElPuntero) {
  // As the dialog computes it: the pointer's pixel through PixelAGeo, then ZonaDeGrilla.
  const GrillaEolica g = PrepararGrilla();
  struct Caso {
    int32_t x, y;
    const char* texto;
  };
  const Caso casos[] = {
      {18, 107, "Zona: 0.00, 0.00"},     // north-west corner
      {0, 0, "Zona: 0.00, 0.00"},        // beyond it: held at 0
      {954, 1048, "Zona: 9.00, 9.99"},   // south-east corner: row 10 capped at 9, column 10 at 9.99
      {1011, 1165, "Zona: 9.00, 9.99"},  // beyond it
      {940, 1040, "Zona: 9.00, 9.85"},   // last cell: the row is capped at 9, the column is not
  };
  for (const auto& c : casos) {
    const PuntoGeo p = PixelAGeo(c.x, c.y);
    EXPECT_EQ(TextoZona(ZonaDeGrilla(g, p.Latitud, p.Longitud)), c.texto) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace albor
