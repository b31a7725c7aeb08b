/*
 * Keeps each part's left-to-right edge in a map while the window is right to left, and moves the
 * widget to the reflection of that edge. Edges enter the map when the direction turns or through
 * setLeft, and show derives the real position from them. An event filter on the owner and the
 * parts repeats this when a size or the direction changes. Left to right the map is empty.
 */
#include "qt/viewer/mirrored_layout.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace folivex::qt {

MirroredLayout::MirroredLayout(QWidget* owner, std::vector<QWidget*> parts)
    : QObject(owner), owner_(owner) {
  owner_->installEventFilter(this);
  for (QWidget* part : parts) {
    parts_.emplace_back(part);
    part->installEventFilter(this);
  }
  // A direction already in force sends no change event, so it is read once here.
  followDirection();
}

bool MirroredLayout::isPart(const QWidget* widget) const {
  return std::any_of(parts_.begin(), parts_.end(),
                     [widget](const QPointer<QWidget>& p) { return p == widget; });
}

int MirroredLayout::left(const QWidget* widget) const {
  if (rightToLeft_) {
    if (auto it = logicalLeft_.find(widget); it != logicalLeft_.end()) return it->second;
  }
  return widget->x();
}

void MirroredLayout::setLeft(QWidget* widget, int x) {
  if (!rightToLeft_ || !isPart(widget)) {
    widget->move(x, widget->y());
    return;
  }
  logicalLeft_[widget] = x;
  show(widget);
}

void MirroredLayout::resized(QWidget* widget) {
  if (!rightToLeft_) return;
  if (isPart(widget)) show(widget);
  showChildrenOf(widget);
}

void MirroredLayout::show(QWidget* part) {
  auto it = logicalLeft_.find(part);
  if (it == logicalLeft_.end()) return;
  int x = it->second;
  if (rightToLeft_) {
    const QWidget* container = part->parentWidget();
    if (container == nullptr) return;
    // In a container 400 wide, a part 80 wide with logical edge 10 goes to 400 - 10 - 80 = 310.
    x = container->width() - it->second - part->width();
  }
  if (part->x() != x) part->move(x, part->y());
}

void MirroredLayout::showChildrenOf(QWidget* container) {
  for (const QPointer<QWidget>& part : parts_)
    if (part && part->parentWidget() == container) show(part);
}

void MirroredLayout::followDirection() {
  const bool rightToLeft = owner_->isRightToLeft();
  if (rightToLeft == rightToLeft_) return;
  if (rightToLeft) {
    // Every edge is recorded before a part moves, while x() still gives the layout's position.
    for (const QPointer<QWidget>& part : parts_)
      if (part) logicalLeft_[part] = part->x();
    rightToLeft_ = true;
    for (const QPointer<QWidget>& part : parts_)
      if (part) show(part);
  } else {
    // The flag changes first so that show uses the plain edge; the map is cleared last because
    // show reads it.
    rightToLeft_ = false;
    for (const QPointer<QWidget>& part : parts_)
      if (part) show(part);
    logicalLeft_.clear();
  }
}

bool MirroredLayout::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::LayoutDirectionChange:
      if (watched == owner_) followDirection();
      break;
    case QEvent::Resize:
      // A container's new width moves its parts' mirror images; a part's own width moves its
      // own.
      if (rightToLeft_ && watched->isWidgetType()) resized(static_cast<QWidget*>(watched));
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace folivex::qt
