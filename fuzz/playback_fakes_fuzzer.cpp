// A document of arbitrary page files played on the logging fakes of the platform: previewed page
// by page, at another zoom, printed with "Print Document" and "Print Page" from the preview, and
// closed. Every input gets a new control on new fakes.
#include <cstdint>
#include <memory>

#include "folivex/preview_print.h"
#include "fuzz_support.h"

namespace fz = folivex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fz::RunDirectory();  // TMPDIR: the control makes its store in the run's directory

  fz::FakePlatform fakes;
  auto control = std::make_unique<folivex::PreviewPrint>(fakes.platform());
  control->InitProperties();
  folivex::WindowEvents& user = control->windowEvents();

  const std::vector<std::string_view> pages = fz::SplitPages(input);
  fz::RecordDocument(*control, pages.size());
  fz::ReplacePages(*control, pages);

  // The user walks through every page and prints from the preview.
  fz::QueuePreviewWalk(fakes.host, user, pages.size());
  control->EndDocument();

  // A second document on the same control, printed straight away: the pages once more, this
  // time from the printer's side alone.
  control->setOutput(folivex::prvoutputprinter);
  fz::RecordDocument(*control, pages.size());
  fz::ReplacePages(*control, pages);
  control->EndDocument();
  return 0;
}
