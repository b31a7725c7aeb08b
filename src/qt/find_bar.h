// The find bar: searches the texts of every page of the document being previewed (a text-only
// pass of the control's renderer, made once per document while the window is idle),
// case-insensitive, and goes from hit to hit: "3 of 17", Enter or F3 the next hit, Shift+Enter
// or Shift+F3 the previous one, Escape closes. Going to a hit on another page changes the page
// as the page box does; the hit's box (from the text's recorded position, its font and its
// measured extent) is marked with a translucent overlay painted over the picture, never into
// the page's pixels, so the page image and what is printed stay as they are.
#pragma once

#include <QFrame>
#include <QTimer>
#include <string>
#include <vector>

#include "folivex/qt/picture_preview.h"
#include "folivex/window_events.h"

class QLabel;
class QLineEdit;
class QToolButton;
class QScrollBar;

namespace folivex::qt {

// Where query occurs in text, case-insensitive, line by line (a line ends at CR LF, CR or LF):
// each match as its line and its first character within that line, matches not overlapping.
struct TextMatch {
  int line;
  int from;
  bool operator==(const TextMatch&) const = default;
};
std::vector<TextMatch> MatchesIn(const std::string& text, const QString& query);

// The same for one query and many texts: the query's forms are made once.
class TextQuery {
 public:
  explicit TextQuery(const QString& query);
  // Appends the matches in text to found.
  void matchesIn(const std::string& text, std::vector<TextMatch>& found) const;

 private:
  QString query_;
  std::string lower_;  // the query in lower case, when it is all ASCII
  bool ascii_ = false;
  mutable std::string text_;  // a text in lower case; its room is used again
};

class FindBar : public QFrame {
  Q_OBJECT

 public:
  struct Hit {
    int page;
    int record;  // the text's index among the page's texts
    int line;    // the line within the text
    int from;    // the match within that line
    int length;
  };

  FindBar(WindowEvents& events, PicturePreview& picture, QScrollBar& hScroll, QScrollBar& vScroll,
          QWidget* parent);

  // Shows the bar with its field focused and selected.
  void open();
  // Hides the bar and removes the mark.
  void dismiss();
  // Forgets the texts read and the hits (the preview has ended); the query stays.
  void reset();
  void setQuery(const QString& text);
  QString query() const;
  void findNext();
  void findPrevious();
  const std::vector<Hit>& hits() const { return hits_; }
  // The hit gone to (1 for the first), 0 before any.
  int currentHit() const { return current_ + 1; }
  QString status() const;
  bool indexed() const { return indexed_ == static_cast<int>(texts_.size()) && !texts_.empty(); }
  // A page was played onto the picture: the mark follows it.
  void pageShown(int page);
  // The hit's box in logical pixels of the picture at the zoom in force.
  QRectF hitRect(const Hit& hit) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void startIndex();
  bool indexSome();
  // Searches the pages read from fromPage (0: all of them, as a new query does) on.
  void search(int fromPage);
  void goTo(int index);
  void mark();
  void showStatus();

  WindowEvents& ev_;
  PicturePreview& picture_;
  QScrollBar& hScroll_;
  QScrollBar& vScroll_;
  QLineEdit* field_;
  QLabel* status_;
  QToolButton* previous_;
  QToolButton* next_;
  QToolButton* closer_;
  QTimer idle_;
  std::vector<std::vector<RenderedText>> texts_;  // per page, from page 1
  int indexed_ = 0;
  int searchedTo_ = 0;  // the pages searched for the query so far
  int documentPages_ = -1;
  std::vector<Hit> hits_;
  int current_ = -1;
  bool moved_ = false;  // gone to a hit since the query changed
};

}  // namespace folivex::qt
