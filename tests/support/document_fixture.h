// A recorded document written by hand: page files that begin with their "SectionNumber" record
// and draw one line in a colour equal to their page number, and the setup of each section.
#pragma once

#include <string>
#include <vector>

#include "support/playback_fixture.h"

namespace folivex::testing {

class DocumentTest : public PlaybackTest {
 protected:
  DocumentTest() { state().SectionStartPending = false; }

  static SectionRow Letter(std::int32_t copies = 1) {
    return {0, 1, 1, 15840, 12240, 1, -4, 2, 16777215, copies};
  }
  static SectionRow A4Landscape(std::int32_t copies) {
    return {0, 1, 9, 11906, 16838, 2, -4, 2, 16777215, copies};
  }
  static SectionRow Legal(std::int32_t copies) {
    return {0, 1, 5, 20160, 12240, 1, -4, 2, 16777215, copies};
  }

  // One page file per entry: the section of that page. Leaves Page at the page count, as
  // recording does.
  void WriteDocument(const std::vector<std::int32_t>& sectionOfPage) {
    for (std::size_t i = 0; i < sectionOfPage.size(); ++i) {
      const auto page = static_cast<std::int32_t>(i + 1);
      WritePage(page,
                Record("SectionNumber", " " + std::to_string(sectionOfPage[i])) +
                    Record("Line", " 100!@ 100!@ 200!@ 100!@ " + std::to_string(page) + "!@0"));
    }
    state().Page = static_cast<std::int32_t>(sectionOfPage.size());
  }

  // The printer's sheets and jobs in order: "L<n>" for the line of page n, "NewPage",
  // "EndDoc".
  std::vector<std::string> PrinterSheets() const {
    std::vector<std::string> out;
    for (const auto& l : log.lines()) {
      if (l == "Printer.NewPage" || l == "Printer.EndDoc")
        out.push_back(l.substr(8));
      else if (l.rfind("Printer.Line(", 0) == 0)
        out.push_back("L" + ColourOf(l));
    }
    return out;
  }

  // The colour of a logged line: "Printer.Line(x1, y1, x2, y2, colour, kind)".
  static std::string ColourOf(const std::string& line) {
    const auto end = line.rfind(", ");
    const auto start = line.rfind(", ", end - 1) + 2;
    return line.substr(start, end - start);
  }
};

}  // namespace folivex::testing
