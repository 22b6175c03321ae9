// The "mapa.php" page, served by the program itself through a URL scheme of
// Qt WebEngine, so the web map button works without any server of ours.
//
//   albor://local/mapa.php?Latitud=-31.70000&Longitud=-56.00000&z=10
//
// Latitud and Longitud are degrees with north and east positive (the negated
// scenario values); z is the zoom of the public web map. The page shows the
// position as a marker on the program's own map picture (mapa.png with the
// data files, placed through the picture's calibration GeoAPixel) and, when the
// machine is online, on an OpenStreetMap view; an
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

inline constexpr int AnchoMapa = 1012;  // [px]
inline constexpr int AltoMapa = 1166;   // [px]

// The page for a query. `hayImagen` says whether the map picture exists; the
// page draws the bare graticule without it.
QByteArray PaginaDelMapa(const QUrlQuery& consulta, bool hayImagen);

// Where the map picture lies: mapa.png with the data files, beside the
// program or installed.
QString ArchivoDelMapa();

class ManejadorEsquemaAlbor : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* pedido) override;
};

}  // namespace albor
