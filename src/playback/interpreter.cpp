// Playing one recorded page: opening its file, reading record after record and handing each to
// the reader of its keyword.
#include <fcntl.h>

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <limits>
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
  store.files.ReadField(state.PageFileNumber, field_);
  return field_;
}

bool Player::PlayPage(std::int32_t page, Target& target, PageFrame* frame) {
  if (!core.UserMode()) return false;
  const std::string pageSource = std::string(errors::kSourceShowPage) + pf::PlainText(page);

  // A page that cannot be opened (its file gone, as a cleaner of temporary files leaves it) is
  // reported and then shown empty under its number, with the controls enabled as after any
  // page, so that the user can go on to the other pages. The pointer stays the one of the
  // report.
  bool opened = true;
  try {
    if (frame && !core.rendering) frame->PageOpening();
    state.ApplyPaperBin = state.ApplyPaperSize = state.ApplyPageHeight = state.ApplyPageWidth = -1;
    state.ApplyOrientation = state.ApplyPrintQuality = state.ApplyColorMode = state.ApplyBackColor =
        -1;
    state.ApplyCopies = -1;
    target.Picture().setMousePointer(kPointerCustom);
    if (page < 1 || page > state.LastPage) return false;
    const std::string name = std::string(kPageFilePrefix) + pf::PlainText(page);
    // The last page recorded is still open for writing the first time a page is shown; closing
    // it writes it out before it is read. Data it loses is reported for that page, and the page
    // asked for is opened all the same. A render leaves the files as they are and reads on a
    // handle of its own.
    if (!core.rendering) {
      store.CloseWrittenPage();
      store.files.Close(state.PageFileNumber);
    } else {
      // The page still being written is written out so far (and stays open for writing).
      store.files.Flush(state.PageFileNumber);
    }
    state.PageFileNumber = store.files.FreeFile();
    // The store's own directory handle when it is held, so the page read is the page recorded
    // even if the path has been replaced meanwhile. The store's page files are its own: the bytes
    // of the pages read lately are kept.
    if (store.handles.held())
      store.files.OpenKeptInput(state.PageFileNumber, store.handles.store.fd(), name);
    else
      store.files.OpenInput(state.PageFileNumber, AT_FDCWD, state.TempDirectory + "/" + name);
  } catch (...) {
    // A render tells nobody anything: it could not draw the page.
    if (core.rendering) throw;
    try {
      target.Picture().setMousePointer(kPointerDefault);
    } catch (...) {
    }
    core.Report(errors::kCannotOpenStorage, errors::kTextCannotOpenStorage, pageSource);
    opened = false;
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

  const PageFrame::Step frameStep = [&](const std::function<void()>& action) { step(action); };
  if (frame && !core.rendering) frame->PageNumbered(page, frameStep);
  // The picture follows the page and zoom for the printer output too.
  step([&] { target.Picture().setHeight(state.PageHeight * state.Zoom); });
  step([&] { target.Picture().setWidth(state.PageWidth * state.Zoom); });
  step([&] { target.Picture().Cls(); });

  int failedReads = 0;
  while (opened) {
    previous = keyword;
    bool atEnd = false;
    bool readFailed = false;
    try {
      // The end of the page is looked for first: it ends every page, and an exception for it
      // would cost more than the rest of a short page.
      atEnd = store.files.AtEnd(state.PageFileNumber) ||
              EndsAtEndOfFile([&] { keyword = ReadValue(); });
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

  if (!frame || core.rendering) return true;
  // After a page that could not be opened, a control that fails to enable is not reported
  // again: the page has been reported already.
  frame->PageRead(opened ? &frameStep : nullptr);
  return true;
}

bool Player::RenderPage(std::int32_t page, const RenderTarget& target) {
  if (!core.UserMode() || core.rendering || target.picture == nullptr) return false;
  if (page < 1 || page > state.LastPage) return false;
  SlicedRender render;
  render.target = target;
  render.page = page;
  RenderSlice(render, std::numeric_limits<std::size_t>::max());
  return render.played;
}

bool Player::RenderSlice(SlicedRender& r, std::size_t records) {
  if (r.over) return true;
  auto end = [&](bool played) {
    r.over = true;
    r.played = played;
    return true;
  };
  if (!core.UserMode() || core.rendering || r.target.picture == nullptr) {
    DropRender(r);
    return true;
  }
  if (r.page < 1 || r.page > state.LastPage || (r.begun && !HoldsRenderFile(r))) {
    // The document has changed under the render (or its file has been closed): not drawn.
    r.over = true;
    return true;
  }
  // Everything the play changes is put back afterwards: the state record, and the font object
  // that a font record renames. The render's own are kept for its next slice.
  const PlayState saved = PlayState::Of(state);
  const std::optional<StdFont> savedFont =
      state.font ? std::optional<StdFont>(*state.font) : std::nullopt;
  core.rendering = true;
  if (r.begun) {
    r.state.Into(state);
    if (state.font && r.font) *state.font = *r.font;
  } else {
    state.Zoom = r.target.zoom;
    // The page's "SectionNumber" applies its section's setup whatever was played before.
    state.SectionStartPending = true;
  }
  bool ended = false;
  bool played = true;
  try {
    auto play = [&](Target& onto) {
      if (!r.begun) {
        r.begun = true;
        if (!BeginRender(r, onto)) {
          played = false;
          ended = true;
          return;
        }
      }
      ended = RenderRecords(r, onto, records);
    };
    if (r.target.textsOnly) {
      TextTarget onto(*r.target.picture, r.target.onText);
      play(onto);
    } else {
      PictureTarget onto(*r.target.picture, r.target.onText);
      play(onto);
    }
  } catch (...) {
    played = false;
    ended = true;
  }
  if (ended) {
    // Only the render's own file: before it was opened the handle is still the control's.
    r.state = PlayState::Of(state);
    if (!r.file.empty() && HoldsRenderFile(r)) {
      try {
        store.files.Close(state.PageFileNumber);
      } catch (...) {
      }
    }
  } else {
    r.state = PlayState::Of(state);
    r.font = state.font ? std::optional<StdFont>(*state.font) : std::nullopt;
  }
  core.rendering = false;
  saved.Into(state);
  if (state.font && savedFont) *state.font = *savedFont;
  return ended ? end(played) : false;
}

void Player::DropRender(SlicedRender& r) {
  if (r.begun && !r.over && HoldsRenderFile(r)) {
    try {
      store.files.Close(r.state.PageFileNumber);
    } catch (...) {
    }
  }
  r.over = true;
  r.played = false;
}

bool Player::HoldsRenderFile(const SlicedRender& r) const {
  const std::int16_t handle = r.state.PageFileNumber;
  return store.files.IsOpen(handle) && !store.files.IsOutput(handle) &&
         store.files.Name(handle) == r.file;
}

bool Player::BeginRender(SlicedRender& r, Target& target) {
  // ShowPage's first steps as a render takes them: the window is left alone, and a page that
  // cannot be opened is not drawn.
  try {
    state.ApplyPaperBin = state.ApplyPaperSize = state.ApplyPageHeight = state.ApplyPageWidth = -1;
    state.ApplyOrientation = state.ApplyPrintQuality = state.ApplyColorMode = state.ApplyBackColor =
        -1;
    state.ApplyCopies = -1;
    target.Picture().setMousePointer(kPointerCustom);
    const std::string name = std::string(kPageFilePrefix) + pf::PlainText(r.page);
    // The page still being written is written out so far (and stays open for writing); the
    // render reads on a handle of its own.
    store.files.Flush(state.PageFileNumber);
    state.PageFileNumber = store.files.FreeFile();
    if (store.handles.held())
      store.files.OpenInput(state.PageFileNumber, store.handles.store.fd(), name);
    else
      store.files.OpenInput(state.PageFileNumber, AT_FDCWD, state.TempDirectory + "/" + name);
    r.file = store.files.Name(state.PageFileNumber);
  } catch (...) {
    return false;
  }
  // A failing step is dropped, as a render reports nothing, and the next one runs.
  auto step = ReportAndGoOn([](const PlatformError&) {});
  step([&] { target.Picture().setHeight(state.PageHeight * state.Zoom); });
  step([&] { target.Picture().setWidth(state.PageWidth * state.Zoom); });
  step([&] { target.Picture().Cls(); });
  return true;
}

bool Player::RenderRecords(SlicedRender& r, Target& target, std::size_t records) {
  // ShowPage's loop as a render plays it: what would be reported is dropped.
  auto step = ReportAndGoOn([](const PlatformError&) {});
  for (std::size_t played = 0; played < records; ++played) {
    bool atEnd = false;
    bool readFailed = false;
    try {
      atEnd = store.files.AtEnd(state.PageFileNumber) ||
              EndsAtEndOfFile([&] { r.keyword = ReadValue(); });
    } catch (...) {
      readFailed = true;
    }
    if (atEnd) return true;
    if (readFailed) {
      if (++r.failedReads >= kKeywordReadAttempts) return true;
      continue;
    }
    r.failedReads = 0;
    if (const Dispatch* d = Find(pf::TrimBlanks(r.keyword))) {
      step([&] { atEnd = EndsAtEndOfFile([&] { (this->*d->reader)(target); }); });
      if (atEnd) return true;
      continue;
    }
    step([&] { atEnd = EndsAtEndOfFile([&] { ReadValue(); }); });
    if (atEnd) return true;
    step([&] { target.Picture().setMousePointer(kPointerDefault); });
    step([&] { target.Picture().setMousePointer(kPointerCustom); });
  }
  return false;
}

void Player::PlayNonPrintableArea(Target& target) {
  ReadValue();
  target.NonPrintableArea(state);
}

}  // namespace folivex
