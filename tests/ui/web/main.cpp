#include <gtest/gtest.h>
#include <QApplication>

#include "ui/web/mapaweb.h"

int main(int argc, char** argv) {
  // CTest sets these; they are repeated here for a direct run of the program
  // (headless, as root, without a GPU). The shipped program sets neither.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  }
  ::testing::InitGoogleTest(&argc, argv);
  albor::RegistrarEsquemaAlbor();
  QApplication aplicacion(argc, argv);
  return RUN_ALL_TESTS();
}
