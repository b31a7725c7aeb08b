/*
 * Draws a column of page thumbnails and renders the ones in view a slice at a time. Painting finds
 * the visible pages whose image is absent or made for another pixel ratio and starts the idle
 * work, which calls renderOne. That begins or continues the single render held in going_, and goOn
 * stores the finished image and repaints its cell, while a change in the page count empties the
 * cache. A click only reports the chosen page to the window events; the frame follows current_,
 * which setCurrentPage sets.
 */
#include "qt/viewer/thumbnail_strip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "folivex/window_events.h"
#include "qt/viewer/accessibility.h"

namespace folivex::qt {

namespace {
constexpr int kMargin = 8;
// Margins and label come out of the cell's height: 150 - 14 - 2 * 8 leaves 120 pixels for the
// picture.
constexpr int kLabelHeight = 14;
// Pages are rendered at this zoom and then fitted into their cell.
constexpr float kRenderZoom = 0.14f;
}  // namespace

int ThumbnailStrip::stripWidth() {
  return kThumbWidth + 2 * kMargin +
         QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
}

ThumbnailStrip::ThumbnailStrip(WindowEvents& events, QWidget* parent)
    : QAbstractScrollArea(parent),
      ev_(events),
      idle_(
          events, [this] { return renderOne(); }, [this] { return isVisible(); }, this) {
  setObjectName("Thumbnails");
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFrameShape(QFrame::StyledPanel);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
  setToolTip(tr("Pages"));
  // Its pages are told to a screen reader by an interface of its own (accessibility.h).
  setAccessibleName(tr("Pages"));
}

void ThumbnailStrip::refresh() {
  const int pages = ev_.previewActive() ? ev_.lastPage() : 0;
  // Compared before pages_ takes the new count, so that a render begun under the old count is not
  // stored in the emptied cache.
  if (pages != pages_ || !ev_.previewActive()) going_.reset();
  if (pages != pages_) {
    pages_ = pages;
    cache_.clear();
    order_.clear();
  }
  updateRange();
  viewport()->update();
  if (isVisible()) idle_.start();
}

void ThumbnailStrip::updateRange() {
  const int content = pages_ * kCellHeight;
  // Ten pages in a viewport 400 high give 1500 - 400, a range of 0 to 1100; pages that all fit
  // give 0.
  verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(kCellHeight / 3);
}

void ThumbnailStrip::setCurrentPage(int page) {
  // The range must cover the page before ensureVisible scrolls to it, as the bar clamps its value.
  if (ev_.lastPage() != pages_) refresh();
  const bool changed = page != current_;
  current_ = page;
  if (changed) AnnounceCurrentThumbnail(*this, page);
  ensureVisible(page);
  viewport()->update();
}

void ThumbnailStrip::ensureVisible(int page) {
  if (page < 1) return;
  const int top = (page - 1) * kCellHeight;
  QScrollBar* bar = verticalScrollBar();
  // Scrolls by the least that shows the whole cell: at 100 in a viewport 400 high, page 5 (600 to
  // 750) moves the bar to 350.
  if (top < bar->value())
    bar->setValue(top);
  else if (top + kCellHeight > bar->value() + viewport()->height())
    bar->setValue(top + kCellHeight - viewport()->height());
}

std::pair<int, int> ThumbnailStrip::visiblePages() const {
  // An empty range, so that loops from first to last do nothing.
  if (pages_ == 0) return {1, 0};
  const int top = verticalScrollBar()->value();
  const int first = top / kCellHeight + 1;
  // The last visible pixel row decides: at 200 with a height of 400 it is row 599, which gives
  // page 4; without the - 1, page 5 would count although it starts just below.
  const int last = std::min(pages_, (top + viewport()->height() - 1) / kCellHeight + 1);
  return {first, last};
}

QRect ThumbnailStrip::cellRect(int page) const {
  return QRect(0, (page - 1) * kCellHeight - verticalScrollBar()->value(), viewport()->width(),
               kCellHeight);
}

int ThumbnailStrip::pageAt(QPoint point) const {
  // Division rounds towards zero, so a point slightly above the viewport would otherwise count as
  // page 1.
  if (pages_ == 0 || point.y() < 0) return 0;
  const int page = (point.y() + verticalScrollBar()->value()) / kCellHeight + 1;
  return page >= 1 && page <= pages_ ? page : 0;
}

// Does one slice at most and returns true after it; false means that nothing in view needs
// rendering or that it may not go on now.
bool ThumbnailStrip::renderOne() {
  if (!isVisible() || !ev_.previewActive() || idle_.heldUp()) return false;
  auto [first, last] = visiblePages();
  if (going_) {
    // Rendered on while its cell is in view and the screen's ratio is the one it is for.
    const int page = going_->page();
    if (page >= first && page <= last && goingRatio_ == devicePixelRatioF()) return goOn();
    going_.reset();
  }
  for (int page = first; page <= last; ++page) {
    const auto kept = cache_.find(page);
    const bool again = kept != cache_.end();
    if (again && !stale(kept->second)) continue;
    // Kept for the whole render: a later pass compares it with the screen's ratio, and goOn scales
    // the image by it.
    goingRatio_ = devicePixelRatioF();
    target_.setDevicePixelRatioOverride(goingRatio_);
    going_ = ev_.beginRender(page, target_, kRenderZoom);
    return goOn();
  }
  return false;
}

// Needs going_ to be set. A finished render also returns true, so that the next call can look for
// another page.
bool ThumbnailStrip::goOn() {
  if (!ev_.renderSlice(*going_, kRecordsPerSlice)) return true;
  const int page = going_->page();
  const bool drawn = going_->drawn();
  going_.reset();
  QImage thumb;
  if (drawn) {
    const QImage& image = target_.image();
    const qreal ratio = goingRatio_;
    const QSize room(static_cast<int>(kThumbWidth * ratio),
                     static_cast<int>((kCellHeight - kLabelHeight - 2 * kMargin) * ratio));
    // Scaled in device pixels, then marked with the ratio: at ratio 2 the room is 192 by 240,
    // drawn as 96 by 120.
    thumb = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    thumb.setDevicePixelRatio(ratio);
  }
  ++rendered_;
  const bool again = cache_.count(page) != 0;
  // A page that was not drawn is stored as a null image, which keeps it from counting as missing.
  cache_[page] = thumb;
  // A page rendered again keeps its place, so order_ holds each cached page once and its size
  // matches the cache's.
  if (!again) order_.push_back(page);
  while (static_cast<int>(order_.size()) > kCacheSize) {
    cache_.erase(order_.front());
    order_.pop_front();
  }
  viewport()->update(cellRect(page));
  return true;
}

bool ThumbnailStrip::stale(const QImage& thumb) const {
  // A thumbnail rendered for a screen of another pixel ratio (a page that could not be rendered
  // is not tried again).
  return !thumb.isNull() && thumb.devicePixelRatio() != devicePixelRatioF();
}

void ThumbnailStrip::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  auto [first, last] = visiblePages();
  bool missing = false;
  for (int page = first; page <= last; ++page) {
    const QRect cell = cellRect(page);
    const QRect area(cell.x() + kMargin, cell.y() + kMargin, kThumbWidth,
                     kCellHeight - kLabelHeight - 2 * kMargin);
    auto it = cache_.find(page);
    QRect shown = area;
    if (it != cache_.end() && !it->second.isNull()) {
      const QSizeF size = it->second.deviceIndependentSize();
      shown = QRect(area.x() + (area.width() - static_cast<int>(size.width())) / 2, area.y(),
                    static_cast<int>(size.width()), static_cast<int>(size.height()));
      p.drawImage(shown.topLeft(), it->second);
      // Drawn until it is rendered again for the screen the strip is on now.
      if (stale(it->second)) missing = true;
    } else {
      if (it == cache_.end()) missing = true;
      p.fillRect(QRect(area.x() + 10, area.y(), area.width() - 20, area.height()), Qt::white);
      shown = QRect(area.x() + 10, area.y(), area.width() - 20, area.height());
    }
    if (page == current_) {
      p.setPen(QPen(palette().color(QPalette::Highlight), 3));
      p.drawRect(shown.adjusted(-2, -2, 1, 1));
    }
    p.setPen(palette().color(QPalette::BrightText));
    p.drawText(QRect(cell.x(), shown.bottom() + 2, cell.width(), kLabelHeight), Qt::AlignCenter,
               QString::number(page));
  }
  // Asked for once after the loop, however many cells lack a current image.
  if (missing) idle_.start();
}

void ThumbnailStrip::resizeEvent(QResizeEvent* event) {
  // The page shown stays in view when it was in view before (the viewport changes its height
  // as much as the strip does).
  const int oldHeight = viewport()->height() - event->size().height() + event->oldSize().height();
  const int top = (current_ - 1) * kCellHeight - verticalScrollBar()->value();
  // A page the user has scrolled out of view, even partly, is not pulled back by a resize.
  const bool inView = current_ >= 1 && top >= 0 && top + kCellHeight <= oldHeight;
  QAbstractScrollArea::resizeEvent(event);
  updateRange();
  if (inView) ensureVisible(current_);
}

void ThumbnailStrip::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  // Refresh starts the idle work only while the strip is visible, so a strip changed while hidden
  // catches up here.
  refresh();
  ensureVisible(current_);
}

void ThumbnailStrip::scrollContentsBy(int, int) {
  // The repaint also gets newly exposed pages rendered, since paintEvent looks for missing ones.
  viewport()->update();
}

void ThumbnailStrip::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // A scroll area hears its viewport's mouse in viewport coordinates.
  const int page = pageAt(event->position().toPoint());
  if (page > 0) ev_.pageChosen(page);
}

}  // namespace folivex::qt
