// Pages drawn ahead of a flip. Once a page is on the picture and the window is idle, the pages
// next to it (the next and the previous one, then a few further in the direction the user is
// paging) are rendered with the control's side-effect-free renderer onto images of their own, at
// the zoom and device pixel ratio in force, within a memory budget. A flip to such a page still
// plays the page through the control (its records are read and applied, the counters, enabled
// states and reports are as always) but the picture takes the image drawn ahead instead of
// drawing every record again, when the play has drawn exactly what the image was drawn with
// (see PicturePreview::setDrawnPageSource).
#pragma once

#include <QObject>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "folivex/qt/picture_preview.h"
#include "folivex/window_events.h"
#include "qt/viewer/idle_work.h"

namespace folivex::qt {

class PagePrerender : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype kDefaultBudget = 64LL * 1024 * 1024;
  // How many pages beyond the next and the previous one are drawn in the direction of travel.
  static constexpr int kFurtherPages = 3;
  // A page is drawn a slice of this many records per pass of the event loop, so that input
  // waiting is served between two slices however large the page is.
  static constexpr std::size_t kRecordsPerSlice = 256;

  PagePrerender(PicturePreview& picture, WindowEvents& events, QObject* parent = nullptr);
  ~PagePrerender() override;

  // Bytes of images kept at most; 0 draws nothing ahead and forgets what was drawn.
  void setBudget(qsizetype bytes);
  qsizetype budget() const { return budget_; }
  qsizetype bytesKept() const;
  // A page was played onto the picture: what no longer fits is dropped, and drawing ahead
  // starts again once the window is idle.
  void pageShown(int page);
  // Forgets every page drawn ahead (the preview has ended).
  void forget();
  // Pages drawn ahead so far, and whether one is kept now.
  int rendered() const { return rendered_; }
  bool holds(int page) const;
  // The page being drawn ahead now (some of its slices played), or 0.
  int drawing() const { return going_ ? going_->page : 0; }

 private:
  struct Kept {
    int page;
    int from;  // the page shown when it was drawn
    float zoom;
    qreal ratio;
    std::shared_ptr<const DrawnPage> drawn;
  };
  // A page whose drawing has begun and is not over.
  struct Going {
    std::unique_ptr<PageRender> render;
    int page;
    int from;
    float zoom;
    qreal ratio;
    long worth;
  };
  std::shared_ptr<const DrawnPage> find(int page) const;
  // Plays the next slice of the page being drawn; keeps it once it is over.
  bool goOn();
  // Drawn ahead (or found not drawable) at the zoom and ratio in force.
  bool tried(int page) const;
  std::vector<int> wanted() const;
  bool canWork() const;
  // Draws the first wanted page not yet kept; false when there is none (or no room).
  bool drawOne();
  void dropUnfitting();
  // How much a page is worth keeping, 0 the most: its place in the wanted list.
  long rank(int page, const std::vector<int>& wanted) const;
  // Drops pages ranked below forRank until bytes more fit the budget (as far as they go).
  void makeRoom(qsizetype bytes, const std::vector<int>& wanted, long forRank);

  PicturePreview& picture_;
  WindowEvents& ev_;
  PicturePreview target_;  // the offscreen picture pages are rendered onto
  // Nothing is drawn ahead under a menu or a dialog or while a print run goes on.
  IdleWork idle_;
  std::vector<Kept> kept_;
  std::optional<Going> going_;
  qsizetype budget_ = kDefaultBudget;
  int shown_ = 0;
  int direction_ = 1;
  int rendered_ = 0;
  int redrawnSeen_ = 0;
  int substitutedSeen_ = 0;
};

}  // namespace folivex::qt
