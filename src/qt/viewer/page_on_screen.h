// Whether the preview shows a page on its picture, and whether a page turned to has yet to be
// played onto it: what the keys, the wheel and the page's menu ask before they act.
#pragma once

#include "folivex/qt/picture_preview.h"
#include "folivex/window_events.h"

namespace folivex::qt {

class PageOnScreen {
 public:
  PageOnScreen(WindowEvents& events, const PicturePreview& picture)
      : ev_(events), picture_(picture) {}

  // The preview is running with a page on the picture.
  bool shown() const { return ev_.previewActive() && picture_.isEnabled() && ev_.page() >= 1; }
  // A page has been turned to and not yet played onto the picture.
  bool turnPending() const { return ev_.previewActive() && ev_.page() != played_; }
  // The last play that ended put this page on the picture (0: none since the preview began).
  void setPlayed(int page) { played_ = page; }

 private:
  WindowEvents& ev_;
  const PicturePreview& picture_;
  int played_ = 0;
};

}  // namespace folivex::qt
