// The link from the "?" buttons and the help menu to the user manual.
//
// Every window asks for help through PedirAyuda with its topic; the program
// plugs the manual viewer into GanchoDeAyuda at start-up. While nothing is
// plugged in, asking for help does nothing, as when no browser opens.
#pragma once

#include <functional>

#include <QString>

namespace albor {

// Receives the topic: "" for the manual's start, "carga", "resultados"...
std::function<void(const QString& tema)>& GanchoDeAyuda();

void PedirAyuda(const QString& tema);

}  // namespace albor
