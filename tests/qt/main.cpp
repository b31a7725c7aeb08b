// The Qt tests need a QApplication; they run headless. The build also runs this program to list
// the tests, outside ctest's environment, so the offscreen platform and a private runtime folder
// are set here when the caller has not set them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A runtime folder made here is this run's own and goes when the run ends.
  std::string madeRuntimeDir;
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    std::string dir = QDir::tempPath().toStdString() + "/folivex-qt-tests-XXXXXX";
    if (mkdtemp(dir.data()) != nullptr) {
      setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
      madeRuntimeDir = dir;
    }
  }
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  if (!madeRuntimeDir.empty()) QDir(QString::fromStdString(madeRuntimeDir)).removeRecursively();
  return result;
}
