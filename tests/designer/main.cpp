// The designer tests run headless. Qt finds the plugin as a host finds it in a prefix: through
// QT_PLUGIN_PATH, set here to the build's plugin folder when the caller has not set it.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (std::getenv("QT_PLUGIN_PATH") == nullptr) setenv("QT_PLUGIN_PATH", FOLIVEX_PLUGIN_DIR, 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
