#include "ui/logica/mapa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {
namespace {

// Rounds half to even and refuses what a 32-bit pixel cannot hold.
int32_t RedondearPixel(double v) {
  const double r = std::nearbyint(v);  // the default rounding mode: nearest, ties to even
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    throw ErrorAlbor("GeoAPixel: píxel fuera del rango de 32 bits", ClaseDeError::Rango);
  return static_cast<int32_t>(r);
}

}  // namespace

PixelReal GeoAPixelReal(double latitud, double longitud) {
  // t runs 0 … 1 from latitude 34 to 30, s from longitude 58 to 54.
  const double t = (latitud - 34) / -4;
  const double s = (longitud - 58) / -4;
  return {s * ((1 - t) * 640 + t * 664) + (t * -16 + 145),
          s * ((1 - t) * -2 + t * -1) + (t * -772 + 856)};
}

Pixel GeoAPixel(double latitud, double longitud) {
  const PixelReal p = GeoAPixelReal(latitud, longitud);
  return {RedondearPixel(p.x), RedondearPixel(p.y)};
}

PuntoGeo PixelAGeo(int32_t x, int32_t y) {
  const double A = 145.0 - x;
  const double B = 856.0 - y;
  const double b = (-A + 16) - (-24 * B - 512608);
  const double c = -A - 664 * B;
  // The root of −18512 t² + b t + c = 0 that the program has always used.
  const double t = (std::sqrt(b * b + 74048 * c) - b) / -37024;
  const double x0 = 145 - 16 * t;
  const double y0 = 856 - 772 * t;
  const double ex = (1 - t) * 640 + 664 * t;
  const double ey = (1 - t) * -2 - t;
  const double s = ((x - x0) * ex + (y - y0) * ey) / (ex * ex + ey * ey);
  return {(1 - t) * 34 + 30 * t, (1 - s) * 58 + 54 * s};
}

std::string TextoLongLat(const PuntoGeo& p) {
  // The leading blank and the missing blank after "Lat:" are the label's own.
  return " Long: " + FormatoFijo(p.Longitud, 5, 2) + "º, Lat:" + FormatoFijo(p.Latitud, 5, 2) + "º";
}

GrillaEolica PrepararGrilla() {
  GrillaEolica g;
  const Pixel noroeste = GeoAPixel(30.12, 58.67);
  const Pixel sudeste = GeoAPixel(35.01, 52.92);
  g.grillaX0 = noroeste.x;
  g.grillaY0 = noroeste.y;
  g.grillaX1 = sudeste.x;
  g.grillaY1 = sudeste.y;
  g.anchoCelda = (g.grillaX1 - g.grillaX0) / 10.0;
  g.altoCelda = (g.grillaY1 - g.grillaY0) / 10.0;
  return g;
}

Zona ZonaDeGrilla(const GrillaEolica& g, double latitud, double longitud) {
  const Pixel p = GeoAPixel(latitud, longitud);
  Zona z;
  z.Fila = (p.y - g.grillaY0) / g.altoCelda;
  if (z.Fila < 0) z.Fila = 0;
  if (z.Fila > 9) z.Fila = 9;
  z.Columna = (p.x - g.grillaX0) / g.anchoCelda;
  if (z.Columna < 0) z.Columna = 0;
  if (z.Columna >= 10) z.Columna = 9.99;
  return z;
}

std::string TextoZona(const Zona& z) {
  return "Zona: " + FormatoFijo(z.Fila, 5, 2) + ", " + FormatoFijo(z.Columna, 5, 2);
}

}  // namespace albor
