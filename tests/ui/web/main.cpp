#include <gtest/gtest.h>
#include <QApplication>

#include "ui/web/mapaweb.h"

// Read by AddressSanitizer, when the tests are built with it, before its
// environment variable: the browser engine's own code frees some objects
// through a base of another size, so that check is off for this program
// alone.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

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
