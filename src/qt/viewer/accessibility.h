// What the preview tells a screen reader.
//
// Every control a user can reach has an accessible name in the words of its caption or tooltip.
// The page counter is named after the page it shows ("Page 3 of 20") and announces a new page;
// the picture is named after its page ("Page 3") and reads the page's texts aloud: its text
// interface gives them in reading order (top to bottom, then left to right), each character
// with its place on the screen. The thumbnail strip, which paints its pages itself, has one
// accessible item per page ("Page 7"), the page shown selected.
//
// None of it changes what the window looks like or how it behaves: names and interfaces are seen
// by assistive technology only.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

#include "folivex/window_events.h"
#include "qt/viewer/preview_extras.h"

class QComboBox;
class QScrollBar;

namespace folivex::qt {

class PicturePreview;
class ThumbnailStrip;

// Has Qt ask us for the interfaces of the widgets that paint their own contents (the picture,
// the thumbnail strip). Installed once per process; more calls do nothing.
void InstallAccessibleInterfaces();

// Has a combo box named for what it chooses (its accessible name, else its label's text) rather
// than for the entry it holds, which is its value. Qt names a combo box after its entry on this
// platform and leaves the label to a relation, which not every reader follows.
void NameComboBoxForWhatItChooses(QComboBox& box);

// Tells assistive technology that the strip frames another page as the page shown.
void AnnounceCurrentThumbnail(ThumbnailStrip& strip, int page);

// The texts of one page as a reader hears them: one string of the texts in reading order, and
// for each line of a text where it is in that string and where it is on the page.
class PageReading {
 public:
  struct Run {
    int start = 0;  // where the line begins in text()
    QString line;
    int record = 0;  // the text it belongs to (an index into texts())
    int lineIndex = 0;
  };

  PageReading() = default;
  // Texts top to bottom, and those beginning at one height left to right. Texts beginning at one
  // height are joined by a blank, the next height begins a new line, as do the lines of a text.
  explicit PageReading(std::vector<RenderedText> texts);

  const QString& text() const { return text_; }
  const std::vector<RenderedText>& texts() const { return texts_; }
  const std::vector<Run>& runs() const { return runs_; }
  // The run that holds the character at offset; null for a separator or an offset out of range.
  const Run* runAt(int offset) const;

 private:
  std::vector<RenderedText> texts_;
  std::vector<Run> runs_;
  QString text_;
};

// Where the texts of the page on the picture come from: the control's texts-only reading of a
// page, kept for the page shown. A child of the picture, so that the picture's accessible
// interface finds it; it goes before the control does.
class PageTextSource : public QObject {
  Q_OBJECT

 public:
  PageTextSource(PicturePreview& picture, WindowEvents& events, QScrollBar& hScroll,
                 QScrollBar& vScroll);

  // The page on the picture (0: none, as before and after a preview).
  void setPage(int page) { page_ = page; }
  int page() const { return page_; }
  // A new document: what was read is read again when next asked for.
  void forget() { ++generation_; }
  // The texts of the page on the picture (none while no preview runs).
  const PageReading& reading();

  // A character's box in logical pixels of the picture at the zoom in force (empty for a
  // separator), and the character at a point of the picture (-1 for none).
  QRectF characterBox(int offset);
  int offsetAt(QPointF point);
  // Scrolls the picture so that the characters from..to are in the frame.
  void scrollTo(int from, int to);

  PicturePreview& picture() const { return picture_; }

 private:
  // A line of the reading as it is drawn: its font's metrics at the picture's device resolution
  // and its box on the picture (logical pixels).
  struct Measure {
    QFontMetricsF metrics;
    qreal ratio;
    QRectF line;
    double advance(const QString& text) const { return metrics.horizontalAdvance(text) / ratio; }
  };
  Measure measure(const PageReading::Run& run);

  PicturePreview& picture_;
  WindowEvents& ev_;
  QScrollBar& hScroll_;
  QScrollBar& vScroll_;
  int page_ = 0;
  QImage device_;  // one pixel at the picture's device resolution, for measuring
  PageReading reading_;
  int readPage_ = 0;
  std::uint64_t readGeneration_ = 0;
  std::uint64_t generation_ = 1;
};

// The names of the window's controls, kept current as pages are shown.
class PreviewAccessibility : public QObject {
  Q_OBJECT

 public:
  explicit PreviewAccessibility(const PreviewParts& parts);
  ~PreviewAccessibility() override;

  // A page has been shown: the counter and the picture take its number, and a screen reader
  // hears of the new page.
  void pageShown(int page, int lastPage);
  // The preview has ended: the picture shows no page any more.
  void previewEnded();

 private:
  // After the page's play: the picture's new text is told to a screen reader that listens.
  void announcePageText();

  PreviewParts p_;
  QPointer<PageTextSource> source_;
  QString lastText_;  // the picture's text as last announced
};

}  // namespace folivex::qt
