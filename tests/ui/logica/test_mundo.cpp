#include "ui/logica/mundo.h"

#include <gtest/gtest.h>

#include "numeric/errores.h"

namespace albor {
namespace {

TEST(Mundo, ProyeccionEquirectangularYSuInversa) {
  struct Caso {
    double latitud, longitud, x, y;
  };
  // A 720 × 360 picture: two pixels a degree.
  const Caso casos[] = {{90, -180, 0, 0},
                        {-90, 180, 720, 360},
                        {0, 0, 360, 180},
                        {-33.45, -70.66, 218.68, 246.9},
                        {52.52, 13.4, 386.8, 74.96}};
  for (const Caso& c : casos) {
    const PixelReal p = MundoAPixel(c.latitud, c.longitud, 720, 360);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.latitud << ", " << c.longitud;
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.latitud << ", " << c.longitud;
    const PuntoMundo q = PixelAMundo(p.x, p.y, 720, 360);
    EXPECT_NEAR(q.Latitud, c.latitud, 1e-9);
    EXPECT_NEAR(q.Longitud, c.longitud, 1e-9);
  }
}

TEST(Mundo, CoordenadasConSusHemisferios) {
  EXPECT_EQ(TextoCoordenadasEnPalabras(-34.9, -56.1645), "34.90º sur, 56.16º oeste");
  EXPECT_EQ(TextoCoordenadasEnPalabras(52.52, 13.406), "52.52º norte, 13.41º este");
  EXPECT_EQ(TextoCoordenadas(-1.2921, 36.8219, 1), "1.3º S, 36.8º E");
  EXPECT_EQ(TextoCoordenadas(60.17, -0.5), "60.17º N, 0.50º O");
}

TEST(Mundo, ElMapaDeUruguayCubreSuRegionYNadaMas) {
  // The picture is 1012 × 1166 pixels, south and west positive here.
  EXPECT_TRUE(EnElMapaDeUruguay(34.9, 56.16, 1012, 1166));     // Montevideo
  EXPECT_TRUE(EnElMapaDeUruguay(30.4, 56.5, 1012, 1166));      // Artigas
  EXPECT_FALSE(EnElMapaDeUruguay(33.45, 70.66, 1012, 1166));   // Santiago de Chile
  EXPECT_FALSE(EnElMapaDeUruguay(-52.52, -13.4, 1012, 1166));  // Berlin
  EXPECT_FALSE(EnElMapaDeUruguay(37, 56, 1012, 1166));         // south of the picture
}

TEST(Mundo, LeeAnillosYRechazaUnaLineaIlegible) {
  const ContornoMundo c = LeerContornoMundo("# cabecera\n>\n1 2\n3 4\n5\t6\r\n>\n-7.5 8\n");
  ASSERT_EQ(c.Anillos.size(), 2u);
  ASSERT_EQ(c.Anillos[0].size(), 3u);
  EXPECT_EQ(c.Anillos[0][2].Longitud, 5);
  EXPECT_EQ(c.Anillos[0][2].Latitud, 6);
  EXPECT_EQ(c.Anillos[1][0].Longitud, -7.5);
  try {
    LeerContornoMundo(">\n1 2\n3 x\n");
    FAIL() << "una línea ilegible fue aceptada";
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), "Contorno del mundo: la línea 3 no es una longitud y una latitud");
  }
  EXPECT_THROW(LeerContornoMundo("1 2 3\n"), ErrorAlbor);
}

}  // namespace
}  // namespace albor
