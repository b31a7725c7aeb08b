// The thumbnail strip: one small picture per page, in a column beside the preview picture.
// Only the thumbnails in view are rendered (with the control's side-effect-free renderer, when
// the window is idle, one page per pass of the event loop), so a strip of ten thousand pages
// renders a screenful. The page shown is framed and kept in view; a click goes to that page the
// way the page box does.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "folivex/qt/picture_preview.h"
#include "folivex/window_events.h"
#include "qt/viewer/idle_work.h"

namespace folivex::qt {

class ThumbnailStrip : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // The thumbnail's width in pixels, and the strip's whole width (with its scroll bar).
  static constexpr int kThumbWidth = 96;
  static int stripWidth();

  ThumbnailStrip(WindowEvents& events, QWidget* parent);

  // The page framed as current: kept in view.
  void setCurrentPage(int page);
  int currentPage() const { return current_; }
  // The number of pages may change with a new document.
  void refresh();
  // The pages the strip holds (0 while no preview runs).
  int pageCount() const { return pages_; }
  // Goes to page as a click on its thumbnail does.
  void choosePage(int page) { ev_.pageChosen(page); }
  // Pages rendered so far (each once while it stays cached, and again on a screen of another
  // pixel ratio), and whether page has a thumbnail.
  int rendered() const { return rendered_; }
  bool hasThumbnail(int page) const { return cache_.count(page) != 0; }
  // The page's thumbnail as it is drawn (null when it has none).
  QImage thumbnail(int page) const {
    auto it = cache_.find(page);
    return it == cache_.end() ? QImage() : it->second;
  }
  // The page whose cell is at a point of the viewport, or 0.
  int pageAt(QPoint viewportPoint) const;
  QRect cellRect(int page) const;  // in viewport coordinates

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void showEvent(QShowEvent* event) override;

 private:
  static constexpr int kCellHeight = 150;
  static constexpr int kCacheSize = 200;
  // Records played per pass of the event loop (see PagePrerender::kRecordsPerSlice).
  static constexpr std::size_t kRecordsPerSlice = 256;
  void updateRange();
  std::pair<int, int> visiblePages() const;
  bool renderOne();
  // Plays the next slice of the thumbnail being rendered; keeps it once it is over.
  bool goOn();
  // Rendered for another pixel ratio than the strip's screen has.
  bool stale(const QImage& thumb) const;
  void ensureVisible(int page);

  WindowEvents& ev_;
  PicturePreview target_;
  // Nothing is rendered under a menu or a dialog or while a print run goes on.
  IdleWork idle_;
  // The thumbnail being rendered a slice at a time, and the pixel ratio it is rendered for.
  std::unique_ptr<PageRender> going_;
  qreal goingRatio_ = 0;
  std::unordered_map<int, QImage> cache_;
  std::list<int> order_;  // least recently rendered first
  int pages_ = 0;
  int current_ = 0;
  int rendered_ = 0;
};

}  // namespace folivex::qt
