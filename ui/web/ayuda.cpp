#include "ui/web/ayuda.h"

#include <QDesktopServices>

#include "numeric/carpetas.h"
#include "ui/web/mapaweb.h"

namespace albor {

namespace {

QString Configuracion(const char* variable, const QString& porDefecto) {
  const QString valor = qEnvironmentVariable(variable);
  return valor.isEmpty() ? porDefecto : valor;
}

bool EsquemaDeAyuda(const QString& esquema) {
  return esquema == QLatin1String("http") || esquema == QLatin1String("https") ||
         esquema == QLatin1String("file");
}

}  // namespace

QString URLManual() {
  // The manual lies with the data files, beside the program or installed, so
  // help works without a network.
  const QString porDefecto =
      QUrl::fromLocalFile(QString::fromStdString(CarpetaDeDatos()) + QStringLiteral("/manual.html"))
          .toString(QUrl::FullyEncoded);
  return Configuracion("ALBOR_URL_MANUAL", porDefecto);
}

QString URLMapa() {
  return Configuracion("ALBOR_URL_MAPA", QString::fromLatin1(EsquemaAlbor) +
                                             QStringLiteral("://local/mapa.php"));
}

QUrl DireccionDeAyuda(const QString& tema) {
  return QUrl(URLManual() + QLatin1Char('#') + tema);
}

bool EsDireccionDeAyudaPermitida(const QUrl& direccion) {
  return direccion.isValid() && EsquemaDeAyuda(direccion.scheme().toLower());
}

bool EsDireccionNavegable(const QUrl& direccion) {
  const QString esquema = direccion.scheme().toLower();
  return direccion.isValid() &&
         (EsquemaDeAyuda(esquema) || esquema == QLatin1String(EsquemaAlbor));
}

void MostrarAyuda(const QString& tema) {
  const QUrl direccion = DireccionDeAyuda(tema);
  if (!EsDireccionDeAyudaPermitida(direccion)) return;
  QDesktopServices::openUrl(direccion);
}

}  // namespace albor
