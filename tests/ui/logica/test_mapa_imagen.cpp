// The committed map picture: its size, and that what it shows lies where the
// location dialog's calibration says.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ui/logica/mapa.h"

namespace albor {
namespace {

struct Color {
  int r, g, b;
};

// The generator's flat colours of Uruguay's land and of water.
constexpr Color kTierra{0xf6, 0xf1, 0xe0};
constexpr Color kAgua{0xb3, 0xd1, 0xe6};

class ImagenDelMapa : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    png_image imagen{};
    imagen.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&imagen, ALBOR_MAPA)) << ALBOR_MAPA;
    imagen.format = PNG_FORMAT_RGB;
    ancho = static_cast<int>(imagen.width);
    alto = static_cast<int>(imagen.height);
    pixeles.resize(PNG_IMAGE_SIZE(imagen));
    ASSERT_TRUE(png_image_finish_read(&imagen, nullptr, pixeles.data(), 0, nullptr));
  }

  static Color En(const Pixel& p) {
    const std::size_t i = (static_cast<std::size_t>(p.y) * ancho + p.x) * 3;
    return {pixeles[i], pixeles[i + 1], pixeles[i + 2]};
  }

  static bool Parecido(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
  }

  static inline int ancho = 0, alto = 0;
  static inline std::vector<unsigned char> pixeles;
};

struct Lugar {
  const char* nombre;
  double latitud, longitud;  // [º], south and west positive
};

// Town centres, to 0.01º.
constexpr Lugar kLocalidades[] = {{"Montevideo", 34.90, 56.19},
                                  {"Salto", 31.39, 57.96},
                                  {"Tacuarembó", 31.71, 55.98},
                                  {"Rocha", 34.48, 54.33},
                                  {"Artigas", 30.40, 56.47}};

TEST_F(ImagenDelMapa, TieneElTamanoDelDialogo) {
  EXPECT_EQ(ancho, 1012);
  EXPECT_EQ(alto, 1166);
}

TEST_F(ImagenDelMapa, UnClicEnUnaLocalidadDaSusCoordenadas) {
  for (const auto& l : kLocalidades) {
    const Pixel p = GeoAPixel(l.latitud, l.longitud);
    ASSERT_TRUE(p.x >= 0 && p.x < ancho && p.y >= 0 && p.y < alto) << l.nombre;
    const PuntoGeo g = PixelAGeo(p.x, p.y);
    EXPECT_NEAR(g.Latitud, l.latitud, 0.05) << l.nombre;
    EXPECT_NEAR(g.Longitud, l.longitud, 0.05) << l.nombre;
  }
}

TEST_F(ImagenDelMapa, TierraYAguaDondeCorresponden) {
  // Towns are drawn as open circles, so their own pixel shows the land.
  // (Montevideo's dot covers it; Salto and Artigas lie on the border rivers.)
  const Lugar tierras[] = {{"Tacuarembó", 31.71, 55.98},
                           {"Rocha", 34.48, 54.33},
                           {"Durazno", 33.38, 56.52},
                           {"Melo", 32.37, 54.18},
                           {"campo al norte del Río Negro", 32.2, 56.8}};
  for (const auto& l : tierras) {
    const Color c = En(GeoAPixel(l.latitud, l.longitud));
    EXPECT_TRUE(Parecido(c, kTierra)) << l.nombre << ": " << c.r << "," << c.g << "," << c.b;
  }
  const Lugar aguas[] = {{"Río de la Plata, entre Colonia y Buenos Aires", 34.75, 57.60},
                         {"Río de la Plata, frente a Montevideo", 35.10, 56.30},
                         {"Océano Atlántico", 35.30, 53.50},
                         {"Laguna Merín", 32.84, 52.84}};
  for (const auto& a : aguas) {
    const Color c = En(GeoAPixel(a.latitud, a.longitud));
    EXPECT_TRUE(Parecido(c, kAgua)) << a.nombre << ": " << c.r << "," << c.g << "," << c.b;
  }
}

}  // namespace
}  // namespace albor
