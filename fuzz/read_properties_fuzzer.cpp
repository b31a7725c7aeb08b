// A control loaded from a property bag of arbitrary typed values (see property_bag_input.h),
// then used as a host uses one: a document of three pages in two sections recorded through the
// public members, previewed page by page on the logging fakes (a zoom, both print buttons,
// "Close"), and a second one printed straight away.
//
// Beyond "no crash, no sanitizer report", every input checks what loading promises:
// - the members loaded are ones the control can draw with: page sides above 0 and at most
//   200 inches, a font size above 0 and at most 2048 points, whatever the bag held (a value
//   outside that fails the loading, and the control keeps its starting values);
// - loading leaves no page file open and opens no store;
// - the documents recorded after it report nothing while they are previewed and printed for
//   what was loaded: no report whose source names the paging or the page setup that loading
//   fed (NewPage, the section's page records, ShowPage's records of page sides and fonts).
// A broken promise prints what it was and aborts, which the fuzzer reports as a crash.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "control/control.h"
#include "control/control_access.h"
#include "folivex/constants.h"
#include "folivex/preview_print.h"
#include "fuzz_support.h"
#include "property_bag_input.h"

namespace fz = folivex::fuzz;

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "loading contract broken: %s\n", what.c_str());
  std::abort();
}

void CheckUsable(const folivex::State& s) {
  auto side = [](float twips) { return std::isfinite(twips) && twips > 0 && twips <= 288000; };
  if (!side(s.PageHeight)) Broken("PageHeight " + std::to_string(s.PageHeight));
  if (!side(s.PageWidth)) Broken("PageWidth " + std::to_string(s.PageWidth));
  if (!(std::isfinite(s.FontSize) && s.FontSize > 0 && s.FontSize <= folivex::kLargestFontSize))
    Broken("FontSize " + std::to_string(s.FontSize));
  if (s.PageFileNumber != -1) Broken("a page file is open: " + std::to_string(s.PageFileNumber));
  if (!s.TempDirectory.empty()) Broken("a store was made: " + s.TempDirectory);
}

// A host's statement: a refused value or a failed call raises an error to it, which it may
// catch and go on.
template <typename Call>
void Host(Call&& call) {
  try {
    call();
  } catch (const folivex::ControlError&) {
  }
}

void RecordDocument(folivex::PreviewPrint& c) {
  Host([&] { c.setCurrentX(720); });
  Host([&] { c.setCurrentY(720); });
  Host([&] { c.PreviewText("Loaded " + c.FontName(), true); });
  Host([&] { c.PreviewLine(720, 1440, 7200, 2880, std::nullopt, "B"); });
  Host([&] { c.PreviewCircle(3000, 4000, 700); });
  Host([&] { c.NewPage(); });
  Host([&] { c.PreviewPSet(1440, 1440, 3); });
  Host([&] { c.PreviewText("Page two", false); });
  Host([&] { c.NewSection(); });
  Host([&] { c.setPaperSize(folivex::prvPaperA4); });
  Host([&] { c.PreviewLine(100, 100, 5000, 100); });
  Host([&] { c.PreviewText("Page three", false); });
}

// The sources of the reports that follow from what loading fed the document.
bool FromLoadedValues(const std::string& source) {
  for (const char* from : {"NewPage", "NewSection", "WritePageAttributes", "WriteSectionAttributes",
                           "SetPageHeight", "SetPageWidth", "SetFontSize", "ShowPage"})
    if (source.rfind(from, 0) == 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fz::RunDirectory();  // TMPDIR: the control makes its store in the run's directory

  fz::FakePlatform fakes;
  auto control = std::make_unique<folivex::PreviewPrint>(fakes.platform());
  folivex::MemoryPropertyBag bag = fz::DecodeBag(input);
  control->ReadProperties(bag);
  const folivex::State& s = folivex::ControlAccess::of(*control).s;
  CheckUsable(s);

  std::vector<std::string> reports;
  control->addPreviewErrorHandler(
      [&] { reports.push_back(control->ErrorSource() + " | " + control->ErrorDescription()); });

  folivex::WindowEvents& user = control->windowEvents();
  RecordDocument(*control);
  fz::QueuePreviewWalk(fakes.host, user, 3);  // the three pages RecordDocument records
  Host([&] { control->EndDocument(); });
  // An Output the loading left that is neither screen nor printer ends nothing: the store of
  // that document goes with the next one's.
  Host([&] { control->setOutput(folivex::prvoutputprinter); });
  RecordDocument(*control);
  Host([&] { control->EndDocument(); });

  for (const std::string& report : reports)
    if (FromLoadedValues(report)) Broken("a document after loading reported " + report);
  return 0;
}
