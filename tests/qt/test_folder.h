// A folder of the test's own: its "tmp" folder is TMPDIR while the test runs (a document's page
// store is made there), and it holds a settings file the test may give a window. TMPDIR is what
// it was before when the folder goes, and a store deleted on a worker thread is gone before it.
#pragma once

#include <QDir>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include "cups_fixture.h"
#include "pagefiles/store_handles.h"

namespace folivex::qt::testing {

class TestFolder {
 public:
  TestFolder() = default;
  virtual ~TestFolder() { pagefiles::WaitForStoreDeletions(); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // The folder name below the test's folder, made.
  QString made(const QString& name) {
    QDir().mkpath(dir_.filePath(name));
    return dir_.filePath(name);
  }

  QTemporaryDir dir_;

 private:
  TemporaryFolder tmp_{made("tmp")};

 public:
  QSettings settings_{dir_.filePath("settings.ini"), QSettings::IniFormat};
};

}  // namespace folivex::qt::testing
