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
  return RUN_ALL_TESTS();
}
