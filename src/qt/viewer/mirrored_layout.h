// The preview window right to left: the mirror image of its left-to-right layout.
//
// The window's layout places its parts by their left edges, as a left-to-right window has them.
// Right to left (the widget's layoutDirection(), inherited from the application or set by the
// host) each part it places is shown reflected about its container's vertical centre line: a
// part whose left edge the layout puts at x, w wide, in a container W wide, is shown with its
// left edge at W - x - w. The layout keeps reading and writing the left-to-right positions (the
// logical ones); only what the user sees is mirrored, so the layout's arithmetic is the same in
// both directions.
//
// The parts mirrored are the window's frames and the controls of the two panels. The page and
// its scroll bars inside the picture's frame keep their left-to-right arrangement: the page is a
// left-to-right document, shown from its left edge, and the bars move it as they do left to
// right (the frame is given the left-to-right direction for that).
#pragma once

#include <QObject>
#include <QPointer>
#include <map>
#include <vector>

class QWidget;

namespace folivex::qt {

class MirroredLayout : public QObject {
 public:
  // owner: the window whose direction counts; parts: the widgets whose left edges are mirrored
  // within their parents (the owner's own children and theirs).
  MirroredLayout(QWidget* owner, std::vector<QWidget*> parts);

  bool rightToLeft() const { return rightToLeft_; }
  // The left edge of a widget as the layout placed it, in pixels of its parent.
  int left(const QWidget* widget) const;
  void setLeft(QWidget* widget, int x);
  // A widget's width changed: it and its parts are shown at their places again.
  void resized(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isPart(const QWidget* widget) const;
  // Shows a part at the mirror image of its logical left edge, or at it left to right.
  void show(QWidget* part);
  void showChildrenOf(QWidget* container);
  // Follows the owner's direction: on turning right to left the logical edges are the present
  // ones; on turning back the parts return to them.
  void followDirection();

  QWidget* owner_;
  std::vector<QPointer<QWidget>> parts_;
  std::map<const QWidget*, int> logicalLeft_;
  bool rightToLeft_ = false;
};

}  // namespace folivex::qt
