// A document of arbitrary page files played on the logging fakes of the platform: previewed page
// by page, at another zoom, printed with "Print Document" and "Print Page" from the preview, and
// closed. Every input gets a new control on new fakes.
#include <cstdint>
#include <memory>

#include "folivex/preview_print.h"
#include "fuzz_support.h"
#include "support/fakes.h"

namespace fz = folivex::fuzz;
namespace ft = folivex::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fz::RunDirectory();  // TMPDIR: the control makes its store in the run's directory

  ft::CallLog log;
  ft::FakeHost host{log};
  ft::FakeWindow window{log};
  ft::FakePrinter printer{log};
  ft::FakeScreen screen{log};
  auto control =
      std::make_unique<folivex::PreviewPrint>(folivex::Platform{host, window, printer, screen});
  control->InitProperties();
  folivex::WindowEvents& user = control->windowEvents();

  const std::vector<std::string_view> pages = fz::SplitPages(input);
  fz::RecordDocument(*control, pages.size());
  fz::ReplacePages(*control, pages);

  // What a user does in the preview, one step per pass of the event loop: a click on the
  // picture (the next zoom) on page 1, every page in turn, both print buttons, "Close".
  host.events.push_back([&user] { user.pictureClicked(); });
  for (std::size_t p = 1; p < pages.size(); ++p)
    host.events.push_back([&user] { user.nextPageClicked(); });
  host.events.push_back([&user] { user.printDocumentClicked(); });
  host.events.push_back([&user] { user.printPageClicked(); });
  host.events.push_back([&user] { user.closeClicked(); });
  // Should a step leave the loop waiting all the same, it is closed rather than spun.
  host.whenIdle = [&user] { user.closeClicked(); };
  control->EndDocument();

  // A second document on the same control, printed straight away: the pages once more, this
  // time from the printer's side alone.
  control->setOutput(folivex::prvoutputprinter);
  fz::RecordDocument(*control, pages.size());
  fz::ReplacePages(*control, pages);
  control->EndDocument();
  return 0;
}
