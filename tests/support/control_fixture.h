// A control built on the fakes, with its own temporary path. Tests derive from ControlTest and
// find a new control (InitProperties done, the log cleared) in `control`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "control/control.h"
#include "folivex/preview_print.h"
#include "support/fakes.h"
#include "support/internals.h"

namespace folivex::testing {

// A fresh private directory that TMPDIR points at while the object lives.
class TempPath {
 public:
  TempPath();
  ~TempPath();
  TempPath(const TempPath&) = delete;
  TempPath& operator=(const TempPath&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string oldTmpdir_;
  bool hadTmpdir_ = false;
};

class ControlTest : public ::testing::Test {
 protected:
  ControlTest();
  ~ControlTest() override;

  // A further control on the same fakes (InitProperties done unless init is false).
  std::unique_ptr<PreviewPrint> MakeControl(bool init = true);
  Control& c() { return Internals(*control); }
  State& state() { return Internals(*control).s; }

  TempPath tmp;
  CallLog log;
  FakeHost host{log};
  FakeWindow window{log};
  FakePrinter printer{log};
  FakeScreen screen{log};
  std::unique_ptr<PreviewPrint> control;
};

// The bytes of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
// The bytes of one record as the control writes it.
std::string Record(const std::string& keyword, const std::string& value);
// Writes bytes into a file, creating its directory.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace folivex::testing
