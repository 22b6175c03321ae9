// The windows need an application object; the tests run headless unless the
// environment names a platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication aplicacion(argc, argv);
  // The program's settings (recent files, panel log switch) in a scratch
  // folder, never the user's.
  QTemporaryDir ajustes;
  QCoreApplication::setOrganizationName(QStringLiteral("AlborPruebas"));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
  // The user's data (imported sites) likewise.
  qputenv("XDG_DATA_HOME", ajustes.filePath(QStringLiteral("datos")).toUtf8());
  return RUN_ALL_TESTS();
}
