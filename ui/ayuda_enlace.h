// The link from the "?" buttons and the help menu to the user manual.
//
// Every window asks for help through PedirAyuda with its topic, and the
// location dialog for the web map through AbrirMapaWeb; the program plugs the
// manual launcher and the web viewer into the two hooks at start-up. While
// nothing is plugged in, both do nothing, as when no browser opens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace albor {

// Receives the topic: "" for the manual's start, "carga", "resultados"...
std::function<void(const QString& tema)>& GanchoDeAyuda();

void PedirAyuda(const QString& tema);

// Receives the owner of the viewer and the query of the web map page
// ("?Latitud=-31.70000&Longitud=-56.00000&z=10"); the hook puts the page's
// address before it and shows the page modally.
std::function<void(QWidget* dueno, const QString& consulta)>& GanchoDeMapaWeb();

void AbrirMapaWeb(QWidget* dueno, const QString& consulta);

}  // namespace albor
