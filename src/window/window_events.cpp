// The public events of the preview window: each one runs the window's handler of that name.
#include "folivex/window_events.h"

#include "core/control.h"

namespace folivex {

void WindowEvents::firstPageClicked() { control_.First_Click(); }
void WindowEvents::previousPageClicked() { control_.Previous_Click(); }
void WindowEvents::nextPageClicked() { control_.Next1_Click(); }
void WindowEvents::lastPageClicked() { control_.Last_Click(); }

void WindowEvents::pageBoxGotFocus() { control_.NextPage_GotFocus(); }
bool WindowEvents::pageBoxKeyPressed(int keyAscii) { return control_.NextPage_KeyPress(keyAscii); }
void WindowEvents::pageBoxLostFocus() { control_.NextPage_LostFocus(); }

void WindowEvents::printDocumentClicked() { control_.Command1_Click(0); }
void WindowEvents::printPageClicked() { control_.Command1_Click(1); }
void WindowEvents::closeClicked() { control_.Command2_Click(); }

void WindowEvents::horizontalScrollChanged() { control_.HScroll1_Change(); }
void WindowEvents::verticalScrollChanged() { control_.VScroll1_Change(); }
void WindowEvents::pictureClicked() { control_.Preview_Click(); }

void WindowEvents::zoomChosen() { control_.ZoomList_Click(); }
void WindowEvents::zoomTyped() { control_.ZoomList_Change(); }

void WindowEvents::windowResized() { control_.Resize(); }

bool WindowEvents::previewActive() const { return control_.s.PreviewActive; }

std::int32_t WindowEvents::page() const { return control_.s.Page; }
std::int32_t WindowEvents::lastPage() const { return control_.s.LastPage; }
float WindowEvents::zoom() const { return control_.s.Zoom; }

bool WindowEvents::renderPage(std::int32_t page, PictureBox& picture, float zoom,
                              const std::function<void(const RenderedText&)>& onText) {
  Control::RenderTarget target;
  target.picture = &picture;
  target.zoom = zoom;
  if (onText) {
    target.onText = [&onText](const std::string& text, float x, float y, const std::string& font,
                              float size, bool bold, bool italic) {
      onText(RenderedText{text, x, y, font, size, bold, italic});
    };
  }
  return control_.RenderPage(page, target);
}

}  // namespace folivex
