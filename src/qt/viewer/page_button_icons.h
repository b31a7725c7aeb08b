// The pictures of the four page buttons: triangles pointing towards the start or the end of the
// document, with a bar for the first and the last page.
//
// The window's arrows are dark blue on the window's light background. Where that blue does not
// stand out from the background the buttons are shown on (a dark palette), the arrows are
// drawn in the palette's button text colour instead, which the palette makes legible on it. Left
// to right the start is on the left; right to left the arrows point the other way. The pictures
// are drawn again when the buttons' palette or direction changes.
#pragma once

#include <QColor>
#include <QObject>
#include <map>

class QPalette;
class QToolButton;

namespace folivex::qt {

class PageButtonIcons : public QObject {
 public:
  explicit PageButtonIcons(QObject* parent) : QObject(parent) {}
  // right: the arrow points right in the left-to-right window (towards the end).
  void add(QToolButton* button, bool right, bool bar, int triangles);

  // The colour the arrows are drawn in on buttons of the given palette.
  static QColor arrowColour(const QPalette& palette);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Button {
    bool right;
    bool bar;
    int triangles;
    // What the picture shown was drawn for.
    bool drawn = false;
    bool mirrored = false;
    QRgb colour = 0;
  };
  void draw(QToolButton* button, Button& b);

  std::map<QToolButton*, Button> buttons_;
};

}  // namespace folivex::qt
