#include "qt/viewer/scroll_bars_as_needed.h"

#include <QEvent>
#include <QScrollBar>
#include <QWidget>

namespace folivex::qt {

int ShownWidth(const QWidget& frame, const QScrollBar& vertical) {
  return vertical.isHidden() ? frame.width() : vertical.x();
}

int ShownHeight(const QWidget& frame, const QScrollBar& horizontal) {
  return horizontal.isHidden() ? frame.height() : horizontal.y();
}

ScrollBarsAsNeeded::ScrollBarsAsNeeded(QWidget* frame, QWidget* picture, QScrollBar* horizontal,
                                       QScrollBar* vertical, QObject* parent)
    : QObject(parent),
      frame_(frame),
      picture_(picture),
      horizontal_(horizontal),
      vertical_(vertical) {
  setObjectName("ScrollBarsAsNeeded");
  for (QWidget* w :
       {frame, picture, static_cast<QWidget*>(horizontal), static_cast<QWidget*>(vertical)})
    w->installEventFilter(this);
}

void ScrollBarsAsNeeded::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (!on && horizontal_ && vertical_) {
    const bool wereHidden = horizontal_->isHidden() || vertical_->isHidden();
    horizontal_->show();
    vertical_->show();
    if (wereHidden) emit changed();
    return;
  }
  update();
}

ScrollBarsAsNeeded::Needed ScrollBarsAsNeeded::needed(QSize picture) const {
  if (!enabled_ || !frame_ || !horizontal_ || !vertical_) return {};
  const int frameWidth = frame_->width();
  const int frameHeight = frame_->height();
  // The room beside the other bar, where the layout has placed it.
  const int besideVertical = vertical_->x();
  const int aboveHorizontal = horizontal_->y();
  // The least set of bars that leaves the picture its room: one bar needed may make the other
  // needed too; after that nothing changes.
  Needed n;
  n.vertical = picture.height() > frameHeight;
  n.horizontal = picture.width() > (n.vertical ? besideVertical : frameWidth);
  n.vertical = picture.height() > (n.horizontal ? aboveHorizontal : frameHeight);
  n.horizontal = picture.width() > (n.vertical ? besideVertical : frameWidth);
  return n;
}

QSize ScrollBarsAsNeeded::roomFor(QSize picture) const {
  if (!frame_ || !horizontal_ || !vertical_) return {};
  const Needed n = needed(picture);
  return QSize(n.vertical ? vertical_->x() : frame_->width(),
               n.horizontal ? horizontal_->y() : frame_->height());
}

void ScrollBarsAsNeeded::update() {
  if (!enabled_ || updating_ || !frame_ || !picture_ || !horizontal_ || !vertical_) return;
  updating_ = true;
  const Needed n = needed(picture_->size());
  bool shownOrHidden = false;
  for (auto [bar, on] :
       {std::pair{horizontal_.data(), n.horizontal}, std::pair{vertical_.data(), n.vertical}}) {
    // A bar going leaves the picture at its start.
    if (!on) bar->setValue(0);
    if (bar->isHidden() == on) {
      bar->setVisible(on);
      shownOrHidden = true;
    }
  }
  updating_ = false;
  if (shownOrHidden) emit changed();
}

bool ScrollBarsAsNeeded::eventFilter(QObject* watched, QEvent* event) {
  // The picture's size (a zoom, another paper), the frame's (the window's layout) and the bars'
  // places decide which bars are needed.
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
      if (watched == picture_ && event->type() == QEvent::Move) break;
      update();
      // A hidden bar hears of its own move only once it is shown again, and the layout moves
      // the bars after the frame: once more when the layout is done.
      if (enabled_ && !scheduled_) {
        scheduled_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
              scheduled_ = false;
              update();
            },
            Qt::QueuedConnection);
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace folivex::qt
