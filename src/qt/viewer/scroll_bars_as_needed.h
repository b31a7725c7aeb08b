// The picture's scroll bars shown only while the page needs them.
//
// The window's layout places both bars in the picture's frame and the bare window always shows
// them. With the bars shown as needed (the preview dialog has it) each bar is shown only while
// the picture is larger than the frame's room in its direction: the room is the whole frame, less
// the other bar's breadth when that one is shown too (a picture that needs the horizontal bar has
// less height left, and so may need the vertical one as well, and the other way round). A hidden
// bar keeps the place the layout gives it and its range; its value is 0, which leaves the picture
// at its start, and its room goes to the picture.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QScrollBar;
class QWidget;

namespace folivex::qt {

// The frame's width and height the bars shown leave to the picture.
int ShownWidth(const QWidget& frame, const QScrollBar& vertical);
int ShownHeight(const QWidget& frame, const QScrollBar& horizontal);

class ScrollBarsAsNeeded : public QObject {
  Q_OBJECT

 public:
  ScrollBarsAsNeeded(QWidget* frame, QWidget* picture, QScrollBar* horizontal, QScrollBar* vertical,
                     QObject* parent);

  // Off (the default): both bars are shown whatever the picture's size.
  void setEnabled(bool on);
  bool enabled() const { return enabled_; }

  struct Needed {
    bool horizontal = true;
    bool vertical = true;
  };
  // The bars a picture of this size has in the frame as it is laid out now.
  Needed needed(QSize picture) const;
  // The frame's part those bars leave to a picture of this size.
  QSize roomFor(QSize picture) const;

  // Shows and hides the bars for the picture's present size.
  void update();

 signals:
  // A bar has been shown or hidden.
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> frame_;
  QPointer<QWidget> picture_;
  QPointer<QScrollBar> horizontal_;
  QPointer<QScrollBar> vertical_;
  bool enabled_ = false;
  bool updating_ = false;
  bool scheduled_ = false;
};

}  // namespace folivex::qt
