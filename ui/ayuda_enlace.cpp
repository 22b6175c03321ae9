/*
 * Keeps two process-wide hooks, one for help and one for the web map, as function-local statics
 * the application assigns; asking for either does nothing while its hook is unset.
 */
#include "ui/ayuda_enlace.h"

namespace albor {

std::function<void(const QString& tema)>& GanchoDeAyuda() {
  static std::function<void(const QString&)> gancho;
  return gancho;
}

void PedirAyuda(const QString& tema) {
  if (const auto& gancho = GanchoDeAyuda()) gancho(tema);
}

std::function<void(QWidget* dueno, const QString& consulta)>& GanchoDeMapaWeb() {
  static std::function<void(QWidget*, const QString&)> gancho;
  return gancho;
}

void AbrirMapaWeb(QWidget* dueno, const QString& consulta) {
  if (const auto& gancho = GanchoDeMapaWeb()) gancho(dueno, consulta);
}

}  // namespace albor
