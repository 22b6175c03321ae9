#include "ui/ayuda_enlace.h"

namespace albor {

std::function<void(const QString& tema)>& GanchoDeAyuda() {
  static std::function<void(const QString&)> gancho;
  return gancho;
}

void PedirAyuda(const QString& tema) {
  if (const auto& gancho = GanchoDeAyuda()) gancho(tema);
}

}  // namespace albor
