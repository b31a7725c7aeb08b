// Helpers for tests that look at the page files a control records: the exact bytes of the
// record groups that begin sections and pages for the values a new control starts with, and
// the bytes of a page file once the control's files are closed.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/control.h"
#include "support/control_fixture.h"

namespace folivex::testing {

// The bytes of several records, each given as keyword and value.
inline std::string Records(const std::vector<std::pair<std::string, std::string>>& records) {
  std::string bytes;
  for (const auto& [keyword, value] : records) bytes += Record(keyword, value);
  return bytes;
}

// The section records of a new control's first section (Letter, portrait, the defaults).
inline std::string DefaultSectionRecords(const std::string& orientation = " 1") {
  return Records({{"PaperBin", " 1"},
                  {"PaperSize", " 1"},
                  {"Orientation", orientation},
                  {"PrintQuality", "-4"},
                  {"ColorMode", " 1"},
                  {"BackColor", " 16777215"},
                  {"Copies", " 1"}});
}

// The sixteen page records of a new control in the given section.
inline std::string DefaultPageRecords(const std::string& section = " 0") {
  return Records({{"SectionNumber", section},
                  {"Font", "Courier New"},
                  {"FontName", "Courier New"},
                  {"FontBold", "False"},
                  {"FontSize", " 10"},
                  {"FontUnderline", "False"},
                  {"FontItalic", "False"},
                  {"FontStrikethru", "False"},
                  {"FontTransparent", "True"},
                  {"DrawMode", " 1"},
                  {"DrawStyle", " 0"},
                  {"DrawWidth", " 1"},
                  {"FillColor", " 16777215"},
                  {"FillStyle", " 1"},
                  {"ForeColor", " 0"},
                  {"NonPrintableArea", "S2"}});
}

// The bytes of page n of the document the control is recording. Closes the control's files
// first, so that what is buffered reaches the disk: call it when the recording is done.
inline std::string PageBytes(Control& c, int page) {
  c.store.files.CloseAll();
  return ReadFile(std::filesystem::path(c.s.TempDirectory) / ("Page" + std::to_string(page)));
}

// The names in a directory, sorted; empty when it does not exist.
inline std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Collects every report the control raises as "0x80040266 | description | source" (the number
// in hexadecimal, or in decimal when it is a platform's number).
class ReportLog {
 public:
  explicit ReportLog(PreviewPrint& control) {
    control.addPreviewErrorHandler([lines = lines_, &control] {
      const State& s = Internals(control).s;
      char number[16];
      if (s.ErrorNumber < 0)
        std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(s.ErrorNumber));
      else
        std::snprintf(number, sizeof number, "%d", s.ErrorNumber);
      lines->push_back(std::string(number) + " | " + s.ErrorDescription + " | " + s.ErrorSource);
    });
  }
  const std::vector<std::string>& lines() const { return *lines_; }

 private:
  std::shared_ptr<std::vector<std::string>> lines_ = std::make_shared<std::vector<std::string>>();
};

// A control whose document has begun: page 1 holds its section records, a first point, the page
// records and a second point, so the records a test makes follow on page 1 and Recorded()
// returns just them.
class RecordingTest : public ControlTest {
 protected:
  RecordingTest() {
    control->PreviewPSet(0, 0, 1);
    control->PreviewPSet(0, 0, 1);
    log.clear();
  }
  std::string Recorded() {
    std::string bytes = PageBytes(c(), 1);
    std::string head = DefaultSectionRecords() + Record("PSet", " 0!@ 0!@ 1!@ 0") +
                       DefaultPageRecords() + Record("PSet", " 0!@ 0!@ 1!@ 0");
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    return bytes.substr(std::min(head.size(), bytes.size()));
  }
};

}  // namespace folivex::testing
