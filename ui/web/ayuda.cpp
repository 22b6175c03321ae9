/*
 * Works out the manual and map addresses and opens the manual at a topic. Each address comes from
 * an environment variable, with a default when the variable is unset or empty. Schemes are checked
 * before anything is opened. MostrarAyuda checks, in order, the scheme, whether a local manual
 * file exists, and the desktop's own handler; only when the desktop fails does it turn to the
 * program's viewer, which is itself refused for a superuser unless the engine's sandbox is
 * disabled.
 */
#include "ui/web/ayuda.h"

#include <unistd.h>

#include <QDesktopServices>
#include <QFileInfo>

#include "numeric/carpetas.h"
#include "ui/web/mapaweb.h"
#include "ui/web/uverurl.h"

namespace albor {

namespace {

// A variable that is set but empty counts as unset.
QString Configuracion(const char* variable, const QString& porDefecto) {
  const QString valor = qEnvironmentVariable(variable);
  return valor.isEmpty() ? porDefecto : valor;
}

// Exact comparison, so callers pass the scheme already lowercased.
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
  return Configuracion("ALBOR_URL_MAPA",
                       QString::fromLatin1(EsquemaAlbor) + QStringLiteral("://local/mapa.php"));
}

QUrl DireccionDeAyuda(const QString& tema) { return QUrl(URLManual() + QLatin1Char('#') + tema); }

bool EsDireccionDeAyudaPermitida(const QUrl& direccion) {
  return direccion.isValid() && EsquemaDeAyuda(direccion.scheme().toLower());
}

bool EsDireccionNavegable(const QUrl& direccion) {
  const QString esquema = direccion.scheme().toLower();
  return direccion.isValid() && (EsquemaDeAyuda(esquema) || esquema == QLatin1String(EsquemaAlbor));
}

QString ProblemaDelVisorWeb() {
  // Only an effective user id of 0 can meet the problem; every other account gets an empty answer.
  if (::geteuid() != 0) return {};
  // The two ways the engine's sandbox is turned off by whoever starts it.
  if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
      qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox"))) {
    return {};
  }
  return QStringLiteral(
      "El visor web del programa no funciona con la cuenta de administrador (root). Abra Albor "
      "con su cuenta de usuario.");
}

QString MostrarAyuda(const QString& tema, QWidget* dueno) {
  const QUrl direccion = DireccionDeAyuda(tema);
  if (!EsDireccionDeAyudaPermitida(direccion)) {
    return QStringLiteral(
               "No se puede abrir el manual: la dirección «%1» no es válida (se "
               "admiten http, https y file; revise la variable ALBOR_URL_MANUAL).")
        .arg(URLManual());
  }
  // Only file addresses are checked for existence; http and https are left to the browser.
  if (direccion.isLocalFile() && !QFileInfo::exists(direccion.toLocalFile())) {
    return QStringLiteral("No se encuentra el manual «%1».").arg(direccion.toLocalFile());
  }
  if (QDesktopServices::openUrl(direccion)) return {};
  // No browser on this desktop: the program's own viewer shows the manual.
  return MostrarEnElVisor(direccion.toString(), dueno);
}

QString MostrarEnElVisor(const QString& direccion, QWidget* dueno) {
  // The viewer runs modally: exec blocks until the user closes it.
  if (QString problema = ProblemaDelVisorWeb(); !problema.isEmpty()) return problema;
  TformVerURL visor(dueno);
  visor.Navegar(direccion);
  visor.exec();
  return {};
}

}  // namespace albor
