// The online manual and the addresses the program opens.
//
// Two settings name the pages: URLManual, the user manual (a single document
// whose sections are the help topics), and URLMapa, the web map page that
// answers the query keys "Latitud", "Longitud" and "z". There is no
// configuration file: each has a default and an environment variable that
// replaces it.
//   URLManual  ALBOR_URL_MANUAL  default: file URL of manual.html in CarpetaDeDatos()
//   URLMapa    ALBOR_URL_MAPA    default: albor://local/mapa.php, served by the
//                                program itself (mapaweb.h)
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace albor {

QString URLManual();
QString URLMapa();

// The address of a help topic: URLManual + "#" + tema. An empty topic gives an
// address ending in "#".
QUrl DireccionDeAyuda(const QString& tema);

// Whether the help launcher may hand an address to the desktop: http, https
// and file only, so that no setting can make it start another kind of handler.
bool EsDireccionDeAyudaPermitida(const QUrl& direccion);

// Whether the web viewer may navigate to an address: those of the help
// launcher and the program's own scheme.
bool EsDireccionNavegable(const QUrl& direccion);

// Why the program's web viewer cannot start here, or nothing when it can.
// Its browser engine stops the whole process when it is started by the
// superuser with its sandbox on; the viewer is then refused with a message,
// so the scenario being edited is not lost.
QString ProblemaDelVisorWeb();

// Shows an address in the program's web viewer, modal over `dueno`, and
// returns nothing; or, when the viewer cannot start here, returns why
// (ProblemaDelVisorWeb) without starting it.
QString MostrarEnElVisor(const QString& direccion, QWidget* dueno);

// Opens the manual at a topic in the user's default web browser, or, when
// the desktop cannot open it (no browser), in the program's own web viewer,
// modal over `dueno`. Returns what the user must read when neither is
// possible (an address of a refused scheme, a manual file that is missing),
// or nothing when the manual was shown.
QString MostrarAyuda(const QString& tema, QWidget* dueno = nullptr);

}  // namespace albor
