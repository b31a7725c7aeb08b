// The find bar: searches the texts of every page of the document being previewed (a text-only
// pass of the control's renderer, made once per document while the window is idle, put off
// under a menu or another window's dialog), ignoring case, and goes from hit to hit: "3 of 17" ("…"
// after the count while pages are still being read), Enter or F3 the next hit, Shift+Enter or
// Shift+F3 the previous one, Escape closes; F3 with the bar closed shows it again. A hit asked
// for before the pages that hold it have been read is gone to once it is found. Going to a hit
// on another page changes the page as the page box does; the hit's box (from the text's
// recorded position, its font and its measured extent, on whichever of the text's lines it is)
// is marked with a translucent overlay painted over the picture, never into the page's pixels,
// so the page image and what is printed stay as they are. The bar moves to the bottom of the
// frame while a hit that no scrolling can bring out from under it is marked.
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

// Where query occurs in text, ignoring case, line by line (a line ends at CR LF, CR or LF): each
// match as its line, its first character within that line and its length there (UTF-16 units
// of the line), matches not overlapping. Case is ignored as Unicode's full case mapping has it
// ("STRASSE" finds "Straße", "İ" finds "i"), and letters written with combining accents are
// the same letters as their precomposed forms. A match begins and ends between letters: "e" is
// not found in "é".
struct TextMatch {
  int line;
  int from;
  int length;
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
  // Any line in other characters than ASCII, and any query in them.
  void matchesInLine(const QString& line, int index, std::vector<TextMatch>& found) const;

  QString query_;
  std::string lower_;  // the query in lower case, when it is all ASCII
  bool ascii_ = false;
  QString key_;  // the query's letters, case and accents in one form (see matchesInLine)
  mutable std::string text_;  // a text in lower case; its room is used again
  mutable QString lineKey_;   // a line's letters in that form; its room is used again
  mutable std::vector<int> lineStarts_;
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
  // The next (previous) hit: after (before) the hit gone to while its page is shown, else after
  // (before) the page shown, round to the first (last) hit. A hidden bar shows again. Asked
  // before the pages are all read, it waits for the hit that will be the right one.
  void findNext();
  void findPrevious();
  const std::vector<Hit>& hits() const { return hits_; }
  // The hit gone to (1 for the first), 0 before any.
  int currentHit() const { return current_ + 1; }
  QString status() const;
  bool indexed() const { return indexed_ == static_cast<int>(texts_.size()) && !texts_.empty(); }
  // The pages whose texts have been read so far.
  int indexedPages() const { return indexed_; }
  // On by default: texts are read from the document's text index where it has one, and each
  // page's texts are played only for a hit shown on it. Off, every page is played.
  void setTextIndexUsed(bool on) { useIndex_ = on; }
  // A page was played onto the picture: the mark follows it (and goes when it is another page).
  void pageShown(int page);
  // Puts a shown bar in its place again (the frame was resized), and the mark where the page
  // now is.
  void place();
  // The hit's box in logical pixels of the picture at the zoom in force.
  QRectF hitRect(const Hit& hit) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Pass { More, Done, Blocked };
  void startIndex();
  Pass indexSome();
  // Searches the pages read from fromPage (0: all of them, as a new query does) on.
  void search(int fromPage);
  // Shows a hidden bar again where the find bar goes, without taking the focus.
  void reveal();
  // Goes to the next (direction 1) or previous (-1) hit once it is known.
  void find(int direction);
  bool tryFind(int direction);
  void goTo(int index);
  // Marks the hit gone to when its page is shown, and takes the mark away otherwise.
  void mark();
  void scrollTo(const QRectF& box);
  // The frame's height that shows the page, above the horizontal scroll bar.
  int visibleHeight() const;
  // At the top of the picture's frame, as wide as the vertical scroll bar leaves it.
  void setFrameGeometry();
  // Keeps the bar off the hit's box (on the picture; none: the bar goes back to its place).
  void keepClearOf(const QRectF& box);
  void showStatus();
  // The query's hits on page (1 ...), appended to into.
  void hitsOn(int page, const TextQuery& query, std::vector<Hit>& into) const;
  // Plays page's texts for their places and fonts, once; should they differ from the texts
  // read from the index, the page's hits are found again in the texts played.
  void placeTexts(int page);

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
  // Per page: its texts were played, with their places and fonts (else read from the text
  // index: the texts alone).
  std::vector<bool> placed_;
  bool useIndex_ = true;
  int indexed_ = 0;
  int searchedTo_ = 0;  // the pages searched for the query so far
  int documentPages_ = -1;
  QString searched_;  // the query the hits are of
  std::vector<Hit> hits_;
  int current_ = -1;
  int pending_ = 0;            // a next (1) or previous (-1) hit asked for and not yet known
  bool scrollToMark_ = false;  // the hit has just been gone to: its page scrolls to it
};

}  // namespace folivex::qt
