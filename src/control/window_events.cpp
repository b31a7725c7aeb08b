// The public events of the preview window: each one runs the window's handler of that name.
#include "folivex/window_events.h"

#include <algorithm>
#include <memory>

#include "control/control.h"
#include "playback/scratch_picture.h"

namespace folivex {

// Turns what the user does in the preview window into calls of the session's handlers, and gives
// the window read access to the control's state. Pages can also be played onto a caller's picture
// or reduced to their texts, through the player and without the session. A render in slices starts
// with beginRender, which only prepares it; renderSlice then advances it, and the PageRender holds
// its progress in between and drops it when destroyed.
void WindowEvents::firstPageClicked() {
  control_.session.First_Click();
}
void WindowEvents::previousPageClicked() {
  control_.session.Previous_Click();
}
void WindowEvents::nextPageClicked() {
  control_.session.Next1_Click();
}
void WindowEvents::lastPageClicked() {
  control_.session.Last_Click();
}

void WindowEvents::pageBoxGotFocus() {
  control_.session.NextPage_GotFocus();
}
bool WindowEvents::pageBoxKeyPressed(int keyAscii) {
  return control_.session.NextPage_KeyPress(keyAscii);
}
void WindowEvents::pageBoxLostFocus() {
  control_.session.NextPage_LostFocus();
}

void WindowEvents::printDocumentClicked() {
  control_.session.Command1_Click(0);
}
void WindowEvents::printPageClicked() {
  control_.session.Command1_Click(1);
}
void WindowEvents::closeClicked() {
  control_.session.Command2_Click();
}

void WindowEvents::printPagesClicked(std::int32_t first, std::int32_t last) {
  // A range that selects no page prints nothing.
  try {
    // A first page below 1 is raised to 1, so -2 to 3 asks for pages 1 to 3, while last is passed
    // on as given. An exception ends here and does not reach the caller.
    control_.session.PrintPages(std::max<std::int32_t>(first, 1), last);
  } catch (...) {
  }
}

void WindowEvents::addListener(PreviewListener* listener) {
  if (listener == nullptr) return;
  auto& all = control_.listeners;
  // A listener added twice is stored once, so a single removeListener takes it out. The list holds
  // plain pointers and removal deletes nothing; the listener stays the caller's.
  if (std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void WindowEvents::removeListener(PreviewListener* listener) {
  auto& all = control_.listeners;
  all.erase(std::remove(all.begin(), all.end(), listener), all.end());
}

void WindowEvents::horizontalScrollChanged() {
  control_.session.HScroll1_Change();
}
void WindowEvents::verticalScrollChanged() {
  control_.session.VScroll1_Change();
}
void WindowEvents::pictureClicked() {
  control_.session.Preview_Click();
}

void WindowEvents::zoomChosen() {
  control_.session.ZoomList_Click();
}
void WindowEvents::zoomTyped() {
  control_.session.ZoomList_Change();
}

void WindowEvents::windowResized() {
  control_.session.Resize();
}

void WindowEvents::pageChosen(std::int32_t page) {
  control_.session.ChoosePage(page);
}

void WindowEvents::pictureDeviceChanged() {
  // Only while a page is on the picture of a running preview; ShowPage reports its own
  // failures.
  if (!control_.s.PreviewActive || control_.s.PageFileNumber == -1 || control_.rendering) return;
  // Reached only with a preview active, a page file open (PageFileNumber is -1 without one) and no
  // rendering under way.
  try {
    control_.session.ShowPage(control_.s.Page);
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

namespace {

Player::RenderTarget RenderOnto(PictureBox& picture, float zoom,
                                const std::function<void(const RenderedText&)>& onText) {
  Player::RenderTarget target;
  target.picture = &picture;
  target.zoom = zoom;
  if (onText) {
    // The lambda refers to the caller's function instead of copying it, so that function has to
    // outlive the target. renderPage and pageTexts meet this by using the target within their own
    // call.
    target.onText = [&onText](const std::string& text, float x, float y, const std::string& font,
                              float size, bool bold, bool italic) {
      onText(RenderedText{text, x, y, font, size, bold, italic});
    };
  }
  return target;
}

// The zoom of a text pass: positions come in twips, so any zoom gives the same texts.
constexpr float kTextPassZoom = 0.05f;

}  // namespace

bool WindowEvents::renderPage(std::int32_t page, PictureBox& picture, float zoom,
                              const std::function<void(const RenderedText&)>& onText) {
  return control_.player.RenderPage(page, RenderOnto(picture, zoom, onText));
}

bool WindowEvents::pageTexts(std::int32_t page,
                             const std::function<void(const RenderedText&)>& onText) {
  // Nothing is drawn: a picture that keeps only its sizes does.
  ScratchPicture scratch;
  Player::RenderTarget target = RenderOnto(scratch, kTextPassZoom, onText);
  target.textsOnly = true;
  return control_.player.RenderPage(page, target);
}

bool WindowEvents::recordedTexts(std::int32_t page,
                                 const std::function<void(std::string_view)>& onText) {
  // With LastPage 3, pages 0 and 4 are refused before the store is asked. With LastPage 0, as
  // InitProperties leaves it, every page is refused.
  if (page < 1 || page > control_.s.LastPage) return false;
  return control_.store.texts.Texts(page, onText);
}

// --- pages drawn a slice at a time -------------------------------------------------------------

struct PageRender::Impl {
  Control& control;
  std::shared_ptr<const bool> alive;  // the control's
  Player::SlicedRender render;
};

PageRender::PageRender(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PageRender::~PageRender() {
  // The alive flag is shared, so it can still be read after the control is gone; the control
  // reference may be used only while the flag is true.
  if (impl_ && *impl_->alive) impl_->control.player.DropRender(impl_->render);
}

std::int32_t PageRender::page() const {
  return impl_->render.page;
}
bool PageRender::over() const {
  return impl_->render.over;
}
bool PageRender::drawn() const {
  // A render can be over without having been played, so both flags are needed.
  return impl_->render.over && impl_->render.played;
}

std::unique_ptr<PageRender> WindowEvents::beginRender(std::int32_t page, PictureBox& picture,
                                                      float zoom) {
  auto impl = std::unique_ptr<PageRender::Impl>(
      new PageRender::Impl{control_, control_.AliveToken(), Player::SlicedRender{}});
  // The empty function is a temporary, but RenderOnto captures nothing from an empty one. The
  // picture is kept by pointer and has to outlive the slices.
  impl->render.target = RenderOnto(picture, zoom, {});
  impl->render.page = page;
  return std::unique_ptr<PageRender>(new PageRender(std::move(impl)));
}

bool WindowEvents::renderSlice(PageRender& render, std::size_t records) {
  // Comparing addresses does not touch the other control. The alive test is needed even when they
  // match, since a new control can stand where a destroyed one was. Returning true here leaves the
  // render unchanged.
  if (&render.impl_->control != &control_ || !*render.impl_->alive) return true;
  return control_.player.RenderSlice(render.impl_->render, records);
}

}  // namespace folivex
