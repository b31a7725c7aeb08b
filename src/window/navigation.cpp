// Paging through the document and scrolling the picture.
//
// The handlers never draw a page: they change Page, and the preview loop replays the page when
// Page differs from the one it showed last. They report nothing; a platform failure inside one
// of them costs only the step it happened in, so the window's event dispatch never sees it.
#include "base/conversions.h"
#include "window/preview_session.h"

namespace folivex {

namespace {

constexpr int kCarriageReturn = 13;
constexpr int kTab = 9;
constexpr int kLowerCaseL = 108;

// Runs one platform step of a handler; its failure is dropped.
template <typename Action>
void Quietly(Action&& action) {
  try {
    action();
  } catch (...) {
  }
}

// Moves to page `target`. Close is disabled while the page changes and enabled again even when
// a step in between fails, so the user can always leave the preview.
void MoveTo(PreviewSession& c, std::int32_t target, bool writeBox) {
  Quietly([&] { c.window.control(ControlId::Command2).setEnabled(false); });
  c.state.Page = target;
  if (writeBox)
    Quietly([&] { c.window.control(ControlId::NextPage).setText(base::PlainText(target)); });
  Quietly([&] { c.core.Preview().Refresh(); });
  Quietly([&] { c.window.control(ControlId::Command2).setEnabled(true); });
}

}  // namespace

void PreviewSession::First_Click() {
  if (state.PageFileNumber == -1) return;
  MoveTo(*this, 1, true);
}

void PreviewSession::Previous_Click() {
  if (state.PageFileNumber == -1 || state.Page < 2) return;
  MoveTo(*this, state.Page - 1, true);
}

void PreviewSession::Next1_Click() {
  if (state.PageFileNumber == -1 || state.Page >= state.LastPage) return;
  MoveTo(*this, state.Page + 1, true);
}

void PreviewSession::Last_Click() {
  if (state.PageFileNumber == -1) return;
  MoveTo(*this, state.LastPage, true);
}

void PreviewSession::NextPage_GotFocus() {
  Quietly([&] { window.control(ControlId::NextPage).SelectAll(); });
}

bool PreviewSession::NextPage_KeyPress(int keyAscii) {
  if (keyAscii != kCarriageReturn && keyAscii != kTab && keyAscii != kLowerCaseL) return false;
  // Leaving the box is what takes the typed page (NextPage_LostFocus).
  Quietly([&] { core.Preview().SetFocus(); });
  return true;
}

void PreviewSession::NextPage_LostFocus() {
  std::string text;
  try {
    text = window.control(ControlId::NextPage).Text();
  } catch (...) {
    return;
  }
  if (base::IsNumber(text)) {
    GoToPage();
    return;
  }
  // Not a number (an empty box included): the user stays in the box until it holds one.
  Quietly([&] { host.Beep(); });
  Quietly([&] { window.control(ControlId::NextPage).setText(""); });
  Quietly([&] { window.control(ControlId::NextPage).SetFocus(); });
}

void PreviewSession::GoToPage() {
  if (state.PageFileNumber == -1) return;
  std::int32_t n = 0;
  try {
    n = base::WholeInt32(base::StrictNumber(window.control(ControlId::NextPage).Text()));
  } catch (...) {
    return;  // too large for a page number, or unreadable: out of range
  }
  // A page out of range is ignored and the box keeps what the user typed.
  if (n <= 0 || n > state.LastPage) return;
  MoveTo(*this, n, false);
}

void PreviewSession::ChoosePage(std::int32_t page) {
  if (state.PageFileNumber == -1) return;
  if (page <= 0 || page > state.LastPage) return;
  MoveTo(*this, page, true);
}

// Both bars run from 0 to 100. At 90 the far edge of a picture larger than its frame meets the
// frame's far edge; beyond 90 it moves on by up to a ninth of the overhang.
void PreviewSession::HScroll1_Change() {
  Quietly([&] {
    double overhang = double{core.Preview().Width()} - window.control(ControlId::Frame2).Width();
    core.Preview().setLeft(static_cast<float>(-overhang * window.HScroll1().Value() / 90));
  });
}

void PreviewSession::VScroll1_Change() {
  Quietly([&] {
    double overhang = double{core.Preview().Height()} - window.control(ControlId::Frame2).Height();
    core.Preview().setTop(static_cast<float>(-overhang * window.VScroll1().Value() / 90));
  });
}

}  // namespace folivex
