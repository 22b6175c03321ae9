// The world outline of the location dialog, for a site outside the Uruguay
// map: the coastline set in an equirectangular projection, and the
// coordinates written with their hemispheres in words.
//
// Here latitudes and longitudes are in degrees with north and east positive
// (ISO 6709), as the outline file and the site folders hold them; the
// scenario's own convention (south and west positive) is turned at the
// dialog.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/logica/mapa.h"

namespace albor {

struct PuntoMundo {
  double Longitud = 0;  // [º], east positive
  double Latitud = 0;   // [º], north positive
};

// The closed coastlines of the world (continents and islands), each a ring
// of points; the last point of a ring joins its first.
struct ContornoMundo {
  std::vector<std::vector<PuntoMundo>> Anillos;
};

// Reads a multi-segment text ("> …" starts a ring, then "longitude
// latitude" per line, "#" lines ignored). A line that is not two numbers is
// an ErrorAlbor naming its line.
ContornoMundo LeerContornoMundo(std::string_view texto);

// The equirectangular projection onto a picture `ancho` × `alto` pixels:
// longitude −180 at x = 0 and 180 at x = ancho, latitude 90 at y = 0 and −90
// at y = alto.
PixelReal MundoAPixel(double latitud, double longitud, double ancho, double alto);
PuntoMundo PixelAMundo(double x, double y, double ancho, double alto);

// Whether a position in the scenario's convention (south and west positive)
// lies on the Uruguay map picture, `ancho` × `alto` pixels.
bool EnElMapaDeUruguay(double latitudSur, double longitudOeste, int ancho, int alto);

// "34.90º S, 56.16º O" for north and east positive degrees, rounded to
// `decimales`; the hemisphere letters of the Spanish compass (N, S, E, O).
std::string TextoCoordenadas(double latitud, double longitud, int decimales = 2);
// "34.90º sur, 56.16º oeste": the same in words.
std::string TextoCoordenadasEnPalabras(double latitud, double longitud, int decimales = 2);

}  // namespace albor
