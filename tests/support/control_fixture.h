// A control built on the fakes, with its own temporary path. Tests derive from ControlTest and
// find a new control (InitProperties done, the log cleared) in `control`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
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
  // The target that Output names, as the callers of a play choose it: the window's picture (1),
  // the printer (2) or none.
  Target& OutputTarget() {
    Control& control = c();
    switch (control.s.Output) {
      case 1:
        return picture_.emplace(control.Preview());
      case 2:
        return printing_.emplace(control.printRun.PrinterOutput());
      default:
        return nowhere_.emplace(control.Preview());
    }
  }
  // ShowPage onto the target that Output names, with the window's part of it; the listeners
  // hear of the page shown on the picture.
  void ShowPage(std::int32_t page) {
    if (c().s.Output == 1)
      c().session.ShowPage(page);
    else
      c().player.PlayPage(page, OutputTarget(), &c().session);
  }
  // PrintDocument: every page of the document onto the target that Output names.
  void PrintDocument() { c().printRun.Print(1, c().s.LastPage, OutputTarget(), c().session); }

  TempPath tmp;
  CallLog log;
  FakeHost host{log};
  FakeWindow window{log};
  FakePrinter printer{log};
  FakeScreen screen{log};
  std::unique_ptr<PreviewPrint> control;

 private:
  std::optional<PictureTarget> picture_;
  std::optional<PrinterTarget> printing_;
  std::optional<NoTarget> nowhere_;
};

// The bytes of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
// The bytes of one record as the control writes it.
std::string Record(const std::string& keyword, const std::string& value);
// Writes bytes into a file, creating its directory.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace folivex::testing
