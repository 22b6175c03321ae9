// The link from the "?" buttons and the help menu to the user manual, and
// from the location dialog to the web map.
//
// The program plugs the manual launcher and the web viewer into the two
// hooks at start-up; every window reaches them through the Dialogos it is
// given, so a test plugs its own and nothing is shared between tests. While
// nothing is plugged in, both do nothing, as when no browser opens.
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace albor {

class TEnlaceAyuda {
 public:
  // Receives the topic: "" for the manual's start, "carga", "resultados"...
  std::function<void(const QString& tema)> Ayuda;
  // Receives the owner of the viewer and the query of the web map page
  // ("?Latitud=-31.70000&Longitud=-56.00000&z=10"); the hook puts the page's
  // address before it and shows the page modally.
  std::function<void(QWidget* dueno, const QString& consulta)> MapaWeb;

  void PedirAyuda(const QString& tema) const {
    if (Ayuda) Ayuda(tema);
  }
  void AbrirMapaWeb(QWidget* dueno, const QString& consulta) const {
    if (MapaWeb) MapaWeb(dueno, consulta);
  }
};

}  // namespace albor
