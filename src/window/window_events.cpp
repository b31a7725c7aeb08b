// The public events of the preview window: each one runs the window's handler of that name.
#include "folivex/window_events.h"

#include <algorithm>

#include "core/control.h"

namespace folivex {

void WindowEvents::firstPageClicked() {
  control_.First_Click();
}
void WindowEvents::previousPageClicked() {
  control_.Previous_Click();
}
void WindowEvents::nextPageClicked() {
  control_.Next1_Click();
}
void WindowEvents::lastPageClicked() {
  control_.Last_Click();
}

void WindowEvents::pageBoxGotFocus() {
  control_.NextPage_GotFocus();
}
// True means the key was taken and must not reach the box. Taking it moves the focus to the
// picture, and losing the focus is what reads the typed page.
bool WindowEvents::pageBoxKeyPressed(int keyAscii) {
  return control_.NextPage_KeyPress(keyAscii);
}
// May put the focus back in the box before returning, when the text is not a number.
void WindowEvents::pageBoxLostFocus() {
  control_.NextPage_LostFocus();
}

// PreviewActive is false while the document prints and true again afterwards, so previewActive()
// can report false in the middle of a preview.
void WindowEvents::printDocumentClicked() {
  control_.Command1_Click(0);
}
void WindowEvents::printPageClicked() {
  control_.Command1_Click(1);
}
void WindowEvents::closeClicked() {
  control_.Command2_Click();
}

void WindowEvents::printPagesClicked(std::int32_t first, std::int32_t last) {
  // The range holds for this click's run only; a range that selects no page prints nothing.
  control_.printFirst = std::max<std::int32_t>(first, 1);
  // Kept as given, while first is raised to at least 1: a call with 0 and 5 prints with 1 and 5,
  // as 0 is what printFirst is reset to after a run.
  control_.printLast = last;
  try {
    control_.Command1_Click(0);
  } catch (...) {
  }
  // Reached after a failure too, since the catch above swallows it, so the next plain print does
  // not inherit this range.
  control_.printFirst = 0;
  control_.printLast = 0;
}

void WindowEvents::addListener(PreviewListener* listener) {
  if (listener == nullptr) return;
  auto& all = control_.listeners;
  // A listener added twice is held once. The list keeps the bare pointer, so the listener must be
  // removed before it is destroyed.
  if (std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void WindowEvents::removeListener(PreviewListener* listener) {
  auto& all = control_.listeners;
  all.erase(std::remove(all.begin(), all.end(), listener), all.end());
}

void WindowEvents::horizontalScrollChanged() {
  control_.HScroll1_Change();
}
void WindowEvents::verticalScrollChanged() {
  control_.VScroll1_Change();
}
void WindowEvents::pictureClicked() {
  control_.Preview_Click();
}

void WindowEvents::zoomChosen() {
  control_.ZoomList_Click();
}
void WindowEvents::zoomTyped() {
  control_.ZoomList_Change();
}

void WindowEvents::windowResized() {
  control_.Resize();
}

// Callers need no range check: ChoosePage ignores pages below 1 or past LastPage.
void WindowEvents::pageChosen(std::int32_t page) {
  control_.ChoosePage(page);
}

void WindowEvents::pictureDeviceChanged() {
  // Only while a page is on the picture of a running preview; ShowPage reports its own
  // failures.
  if (!control_.s.PreviewActive || control_.s.PageFileNumber == -1 || control_.render) return;
  try {
    // Drawn directly because Page has not changed, and the preview loop replays a page only when
    // it differs from the one shown last.
    control_.ShowPage(control_.s.Page);
  } catch (...) {
  }
}

bool WindowEvents::previewActive() const {
  return control_.s.PreviewActive;
}

std::int32_t WindowEvents::page() const {
  return control_.s.Page;
}
std::int32_t WindowEvents::lastPage() const {
  return control_.s.LastPage;
}
float WindowEvents::zoom() const {
  return control_.s.Zoom;
}
float WindowEvents::pageWidth() const {
  return control_.s.PageWidth;
}
float WindowEvents::pageHeight() const {
  return control_.s.PageHeight;
}

bool WindowEvents::renderPage(std::int32_t page, PictureBox& picture, float zoom,
                              const std::function<void(const RenderedText&)>& onText) {
  Control::RenderTarget target;
  target.picture = &picture;
  target.zoom = zoom;
  if (onText) {
    // Capturing onText by reference is enough here, as target lives only for this call.
    target.onText = [&onText](const std::string& text, float x, float y, const std::string& font,
                              float size, bool bold, bool italic) {
      onText(RenderedText{text, x, y, font, size, bold, italic});
    };
  }
  return control_.RenderPage(page, target);
}

}  // namespace folivex
