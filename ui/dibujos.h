// The pictures of the dialogs, drawn in code so that they stay sharp at any
// size: a compact fluorescent lamp (load), a tilted PV panel showing what the
// tilt angle measures (panels) and a battery (battery bank).
#pragma once

#include <QPixmap>

namespace albor {

QPixmap DibujoLampara(int ancho, int alto);
QPixmap DibujoPanelInclinado(int ancho, int alto);
QPixmap DibujoBateria(int ancho, int alto);

}  // namespace albor
