// A control on the fakes with a page store of hand-written page files: page n is the file
// "Page<n>" in a private directory that TempDirectory names. Every report is collected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/control_fixture.h"

namespace folivex::testing {

struct Reported {
  std::int32_t number;
  std::string description;
  std::string source;
  bool operator==(const Reported&) const = default;
};

inline void PrintTo(const Reported& r, std::ostream* os) {
  *os << "{" << r.number << ", \"" << r.description << "\", \"" << r.source << "\"}";
}

class PlaybackTest : public ControlTest {
 protected:
  PlaybackTest() {
    state().TempDirectory = (tmp.path() / "store").string();
    control->addPreviewErrorHandler([this] {
      reports.push_back({state().ErrorNumber, state().ErrorDescription, state().ErrorSource});
    });
  }

  // Writes the file of page n and makes sure LastPage covers it.
  void WritePage(std::int32_t page, const std::string& bytes) {
    WriteFile(tmp.path() / "store" / ("Page" + std::to_string(page)), bytes);
    if (state().LastPage < page) state().LastPage = page;
  }

  // Writes the page, clears the log and plays it.
  void Play(const std::string& bytes, std::int32_t page = 1) {
    WritePage(page, bytes);
    state().Page = page;
    log.clear();
    ShowPage(page);
  }

  // The log lines the records of the page produced: after the picture was cleared and before
  // the controls were enabled again.
  std::vector<std::string> Played() const {
    const auto& lines = log.lines();
    long from = log.indexOf("Preview.Cls");
    long to = log.indexOf("First.Enabled=True");
    if (from < 0 || to < 0) return {"<page not played to its end>"};
    return {lines.begin() + from + 1, lines.begin() + to};
  }

  // Played() without the lines of the error reports.
  std::vector<std::string> Drawn() const {
    std::vector<std::string> out;
    for (const auto& l : Played())
      if (l.rfind("Host.", 0) != 0) out.push_back(l);
    return out;
  }

  std::vector<Reported> reports;
};

}  // namespace folivex::testing
