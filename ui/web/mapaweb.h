// The "mapa.php" page, served by the program itself through a URL scheme of
// Qt WebEngine, so the web map button works without any server of ours.
//
//   albor://local/mapa.php?Latitud=-31.70000&Longitud=-56.00000&z=10
//
// Latitud and Longitud are degrees with north and east positive (the negated
// scenario values); z is the zoom of the public web map. The page shows the
// position as a marker on the program's own map picture (mapa.png beside the
// program) and, when the machine is online, on an OpenStreetMap view; an
// element with id and name "rch_latitud" holds the latitude for the viewer.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrlQuery>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace albor {

inline constexpr char EsquemaAlbor[] = "albor";

// Declares the program's scheme to Qt WebEngine. Must run before the
// QApplication is created (Qt WebEngine reads the scheme list once, when it
// starts); calling it again is harmless.
void RegistrarEsquemaAlbor();

// Makes a profile answer the program's scheme. The handler belongs to the
// profile.
void InstalarManejadorAlbor(QWebEngineProfile& perfil);

// The map picture's bilinear calibration before rounding: its four graticule
// crossings (34 S 58 W at (145, 856), 34 S 54 W at (785, 854), 30 S 58 W at
// (129, 84), 30 S 54 W at (793, 83)) and straight lines between them.
// Degrees south and west positive in, pixels out [px], x to the right and y
// downwards from the picture's top-left corner.
struct PuntoDelMapa {
  double x = 0;  // [px]
  double y = 0;  // [px]
};
PuntoDelMapa GeoAPixelMapa(double latitud, double longitud);

inline constexpr int AnchoMapa = 1012;  // [px]
inline constexpr int AltoMapa = 1166;   // [px]

// The page for a query. `hayImagen` says whether the map picture exists; the
// page draws the bare graticule without it.
QByteArray PaginaDelMapa(const QUrlQuery& consulta, bool hayImagen);

// Where the map picture lies: mapa.png beside the program.
QString ArchivoDelMapa();

class ManejadorEsquemaAlbor : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* pedido) override;
};

}  // namespace albor
