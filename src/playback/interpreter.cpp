// Playing one recorded page: opening its file, reading record after record and handing each to
// the reader of its keyword.
#include <fcntl.h>

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <optional>
#include <vector>

#include "base/platform_errors.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "folivex/constants.h"
#include "pagefiles/keywords.h"
#include "pagefiles/record_format.h"
#include "playback/player.h"

namespace folivex {

namespace pe = platform_errors;
namespace pf = pagefiles;
namespace kw = keywords;

namespace {

using Reader = void (Player::*)(Target&);

struct Dispatch {
  std::string_view keyword;
  Reader reader;
};

// Keyword → reader, in the catalogue's order; the first match wins. Made from the record
// catalogue, the interpreter's only knowledge of the keywords.
constexpr Dispatch kDispatch[] = {
#define FOLIVEX_DISPATCH(Name, Keyword, Shape, Reader) {kw::k##Name, &Player::Reader},
    FOLIVEX_RECORDS(FOLIVEX_DISPATCH)
#undef FOLIVEX_DISPATCH
};

// The catalogue's entries by the length of their keyword, each list in the catalogue's order: a
// keyword is compared only with those of its own length.
constexpr std::size_t kLongestKeyword = 32;
static_assert(std::all_of(std::begin(kDispatch), std::end(kDispatch),
                          [](const Dispatch& d) { return d.keyword.size() <= kLongestKeyword; }),
              "a keyword of the catalogue is longer than the dispatch takes");
const std::array<std::vector<const Dispatch*>, kLongestKeyword + 1>& ByLength() {
  static const auto lists = [] {
    std::array<std::vector<const Dispatch*>, kLongestKeyword + 1> made;
    for (const Dispatch& d : kDispatch) made[d.keyword.size()].push_back(&d);
    return made;
  }();
  return lists;
}

const Dispatch* Find(std::string_view keyword) {
  if (keyword.empty() || keyword.size() > kLongestKeyword) return nullptr;
  // Keywords of one length mostly differ in their first or last letter ("CurrentX", "CurrentY",
  // "FontBold", "DrawMode"): those are compared before the rest.
  for (const Dispatch* d : ByLength()[keyword.size()])
    if (d->keyword.front() == keyword.front() && d->keyword.back() == keyword.back() &&
        d->keyword == keyword)
      return d;
  return nullptr;
}

// The controls a user could act with while a page is being played; disabled until the page has
// been read to its end.
constexpr ControlId kPlayingControls[] = {
    ControlId::First,    ControlId::Next1,      ControlId::Last,       ControlId::Previous,
    ControlId::ZoomList, ControlId::Command1_0, ControlId::Command1_1, ControlId::Preview,
    ControlId::Pages,    ControlId::NextPage};

// A keyword read that keeps failing (for a reason other than the end of the file) ends the page
// after this many attempts in a row.
constexpr int kKeywordReadAttempts = 3;

constexpr std::string_view kPageFilePrefix = "Page";

// Runs action; true when it ended because the page file has no field left.
template <typename Action>
bool EndsAtEndOfFile(Action&& action) {
  try {
    action();
    return false;
  } catch (const PlatformError& e) {
    if (e.number() == pe::kInputPastEnd) return true;
    throw;
  }
}

}  // namespace

const std::string& Player::ReadValue() {
  store.files.ReadField(s.PageFileNumber, field_);
  return field_;
}

Target& Player::OutputTarget() {
  switch (s.Output) {
    case prvOutputScreen:
      return preview_;
    case prvoutputprinter:
      return printing_;
    default:
      return nowhere_;
  }
}

void Player::ShowPage(std::int32_t page) {
  PlayOnto(page, OutputTarget());
}

void Player::PlayOnto(std::int32_t page, Target& target) {
  if (!core.UserMode()) return;
  const std::string pageSource = std::string(errors::kSourceShowPage) + pf::PlainText(page);

  try {
    if (!core.rendering)
      for (ControlId id : kPlayingControls) window.control(id).setEnabled(false);
    s.ApplyPaperBin = s.ApplyPaperSize = s.ApplyPageHeight = s.ApplyPageWidth = -1;
    s.ApplyOrientation = s.ApplyPrintQuality = s.ApplyColorMode = s.ApplyBackColor = -1;
    s.ApplyCopies = -1;
    target.Picture().setMousePointer(kPointerCustom);
    if (page < 1 || page > s.LastPage) return;
    const std::string name = std::string(kPageFilePrefix) + pf::PlainText(page);
    // The last page recorded is still open for writing the first time a page is shown; closing
    // it writes it out before it is read. Data it loses is reported for that page, and the page
    // asked for is opened all the same. A render leaves the files as they are and reads on a
    // handle of its own.
    if (!core.rendering) {
      store.CloseWrittenPage();
      store.files.Close(s.PageFileNumber);
    } else {
      // The page still being written is written out so far (and stays open for writing).
      store.files.Flush(s.PageFileNumber);
    }
    s.PageFileNumber = store.files.FreeFile();
    // The store's own directory handle when it is held, so the page read is the page recorded
    // even if the path has been replaced meanwhile. The store's page files are its own: the bytes
    // of the pages read lately are kept.
    if (store.handles.held())
      store.files.OpenKeptInput(s.PageFileNumber, store.handles.store.fd(), name);
    else
      store.files.OpenInput(s.PageFileNumber, AT_FDCWD, s.TempDirectory + "/" + name);
  } catch (...) {
    try {
      target.Picture().setMousePointer(kPointerDefault);
    } catch (...) {
    }
    core.Report(errors::kCannotOpenStorage, errors::kTextCannotOpenStorage, pageSource);
    return;
  }

  std::string keyword;   // the keyword field as read, blanks included
  std::string previous;  // the keyword field read before it

  // From here on a failing step is reported with the keyword being played and the one before
  // it, and playing goes on with the next step.
  auto step = ReportAndGoOn([&](const PlatformError& e) {
    try {
      target.Picture().setMousePointer(kPointerDefault);
    } catch (...) {
    }
    core.Report(errors::kUnknownError,
                std::string(errors::kTextUnknownError) + std::string(errors::kTextSystemError) +
                    pf::PlainText(e.number()),
                pageSource + std::string(errors::kSourceCMD) + keyword +
                    std::string(errors::kSourceOldCMD) + previous);
    try {
      target.Picture().setMousePointer(kPointerCustom);
    } catch (...) {
    }
  });

  ChildControl* pages = nullptr;
  ChildControl* nextPage = nullptr;
  if (!printRunGoesOn && !core.rendering) {
    step([&] { pages = &window.control(ControlId::Pages); });
    step([&] {
      if (pages) pages->setText(pf::NumberText(page) + "/" + pf::NumberText(s.LastPage));
    });
    step([&] {
      if (pages) pages->Refresh();
    });
    step([&] { nextPage = &window.control(ControlId::NextPage); });
    step([&] {
      if (nextPage) nextPage->setText(pf::NumberText(page));
    });
    step([&] {
      if (nextPage) nextPage->Refresh();
    });
  }
  // The picture follows the page and zoom for the printer output too.
  step([&] { target.Picture().setHeight(s.PageHeight * s.Zoom); });
  step([&] { target.Picture().setWidth(s.PageWidth * s.Zoom); });
  step([&] { target.Picture().Cls(); });

  int failedReads = 0;
  for (;;) {
    previous = keyword;
    bool atEnd = false;
    bool readFailed = false;
    try {
      // The end of the page is looked for first: it ends every page, and an exception for it
      // would cost more than the rest of a short page.
      atEnd =
          store.files.AtEnd(s.PageFileNumber) || EndsAtEndOfFile([&] { keyword = ReadValue(); });
    } catch (...) {
      readFailed = true;
      // One report for a run of failed reads. The keyword held from the record before is not
      // played again: its reader would take the next field as its value and the rest of the
      // page would be read out of step.
      if (failedReads++ == 0) {
        std::exception_ptr failure = std::current_exception();
        step([&] { std::rethrow_exception(failure); });
      }
    }
    if (atEnd) break;
    if (readFailed) {
      if (failedReads >= kKeywordReadAttempts) break;
      continue;
    }
    failedReads = 0;

    if (const Dispatch* d = Find(pf::TrimBlanks(keyword))) {
      step([&] { atEnd = EndsAtEndOfFile([&] { (this->*d->reader)(target); }); });
      if (atEnd) break;
      continue;
    }

    // An unrecognised keyword: its value is skipped so that the next record is read in step.
    step([&] { atEnd = EndsAtEndOfFile([&] { ReadValue(); }); });
    if (atEnd) break;
    step([&] { target.Picture().setMousePointer(kPointerDefault); });
    core.Report(errors::kUnknownCommand,
                std::string(errors::kTextUnknownCommand) + keyword + " Page " + pf::PlainText(page),
                pageSource);
    step([&] { target.Picture().setMousePointer(kPointerCustom); });
  }

  if (printRunGoesOn || core.rendering) return;
  for (ControlId id : kPlayingControls) step([&] { window.control(id).setEnabled(true); });
  target.PageEnded(page);
}

void Player::EnablePlayingControls() {
  for (ControlId id : kPlayingControls) {
    try {
      window.control(id).setEnabled(true);
    } catch (...) {
    }
  }
}

bool Player::RenderPage(std::int32_t page, const RenderTarget& target) {
  if (!core.UserMode() || core.rendering || target.picture == nullptr) return false;
  if (page < 1 || page > s.LastPage) return false;
  // Everything the play changes is put back afterwards: the state record, and the font object
  // that a font record renames.
  const State saved = s;
  const std::optional<StdFont> savedFont = s.font ? std::optional<StdFont>(*s.font) : std::nullopt;
  core.rendering = true;
  s.Zoom = target.zoom;
  // The page's "SectionNumber" applies its section's setup whatever was played before.
  s.SectionStartPending = true;
  bool played = true;
  try {
    if (target.textsOnly) {
      TextTarget onto(*this, *target.picture, target.onText);
      PlayOnto(page, onto);
    } else {
      PictureTarget onto(*this, *target.picture, target.onText);
      PlayOnto(page, onto);
    }
  } catch (...) {
    played = false;
  }
  try {
    store.files.Close(s.PageFileNumber);
  } catch (...) {
  }
  core.rendering = false;
  s = saved;
  if (s.font && savedFont) *s.font = *savedFont;
  return played;
}

void Player::PlayNonPrintableArea(Target& target) {
  ReadValue();
  target.NonPrintableArea(s);
}

}  // namespace folivex
