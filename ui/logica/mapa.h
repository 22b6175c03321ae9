// Calibration of the location dialog's map picture, and the 10 × 10 grid of
// the wind map laid over it.
//
// The picture's pixels are tied to latitude and longitude by four graticule
// crossings; between them the mapping is bilinear. Latitudes and longitudes
// are in degrees with south and west positive; pixels count x to the right
// and y downwards from the picture's top-left corner.
#pragma once

#include <cstdint>
#include <string>

namespace albor {

struct PuntoGeo {
  double Latitud = 0;   // [º], south positive
  double Longitud = 0;  // [º], west positive
};

struct PixelReal {
  double x = 0;  // [px]
  double y = 0;  // [px]
};

struct Pixel {
  int32_t x = 0;  // [px]
  int32_t y = 0;  // [px]
};

// The bilinear calibration before rounding. Whoever draws the picture places
// every geographic point through it, so the dialog's clicks read true.
PixelReal GeoAPixelReal(double latitud, double longitud);

// The map pixel of a position: the calibration rounded half to even. A pixel
// outside the 32-bit range is an ErrorAlbor of class Rango.
Pixel GeoAPixel(double latitud, double longitud);

// The position under a map pixel. Close to, but not exactly, the inverse of
// GeoAPixel (within 0.006º at the corners); both are kept as the program has
// always computed them.
PuntoGeo PixelAGeo(int32_t x, int32_t y);

// The label text of a position under the pointer: " Long: 54.00º, Lat:33.99º".
std::string TextoLongLat(const PuntoGeo& p);

// Geometry of the wind-map grid, computed once the dialog is shown.
struct GrillaEolica {
  int32_t grillaX0 = 0, grillaY0 = 0;  // north-west corner [px]
  int32_t grillaX1 = 0, grillaY1 = 0;  // south-east corner [px]
  double anchoCelda = 0;               // [px]
  double altoCelda = 0;                // [px]
};

// The grid from 30.12 S 58.67 W to 35.01 S 52.92 W in ten rows and ten columns.
GrillaEolica PrepararGrilla();

struct Zona {
  double Fila = 0;     // 0 … 9
  double Columna = 0;  // 0 … 9.99
};

// Row and column (fractional) of a position within the grid, held to the
// grid: the row is capped at 9, the column at 9.99.
Zona ZonaDeGrilla(const GrillaEolica& g, double latitud, double longitud);

// "Zona: " + row + ", " + column, each with two decimals.
std::string TextoZona(const Zona& z);

}  // namespace albor
