// The find bar attacked as a user would attack it: the hit's box against the ink of its text
// (fonts, lines, alignment, sections, zoom, pixel ratio), a search over a long document that
// is still running, the mark and the page changed without the bar, documents one after another.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include "preview_extras_fixture.h"
#include "qt/viewer/find_bar.h"
#include "qt_test_support.h"

namespace folivex::qt::testing {
namespace {

class FindAttack : public PreviewExtrasTest {
 public:
  FindBar* bar() { return widget_->findChild<FindBar*>(); }
  QLineEdit* field() { return bar()->findChild<QLineEdit*>("FindText"); }

  // The ink of the page shown, in logical pixels of the picture, less the dotted lines of the
  // non-printable area (rows and columns dark for a quarter of their length).
  QRectF inkOnPicture() {
    QImage page = picture().image().convertToFormat(QImage::Format_RGB32);
    const int w = page.width(), h = page.height();
    std::vector<int> rows(static_cast<std::size_t>(h)), columns(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
      for (int x = 0; x < w; ++x)
        if (isDark(line[x])) {
          ++rows[static_cast<std::size_t>(y)];
          ++columns[static_cast<std::size_t>(x)];
        }
    }
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
      for (int x = 0; x < w; ++x)
        if (rows[static_cast<std::size_t>(y)] > w / 4 ||
            columns[static_cast<std::size_t>(x)] > h / 4)
          line[x] = qRgb(255, 255, 255);
    }
    const QRect ink = boundsOf(page, isDark);
    const qreal r = picture().devicePixelRatio();
    return QRectF(ink.x() / r, ink.y() / r, ink.width() / r, ink.height() / r);
  }
};

// The mark covers its text's ink and is not much larger than the text.
void ExpectCovers(const QRectF& mark, const QRectF& ink, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LE(mark.left(), ink.left() + 0.5);
  EXPECT_GE(mark.right(), ink.right() - 0.5);
  EXPECT_LE(mark.top(), ink.top() + 0.5);
  EXPECT_GE(mark.bottom(), ink.bottom() - 0.5);
  EXPECT_LT(mark.width(), ink.width() * 1.5 + 8);
  EXPECT_LT(mark.height(), ink.height() * 2.5 + 8);
}

// Each page has one text, and the query is the whole of what it draws: the page's ink is the
// hit's.
TEST_F(FindAttack, TheMarkCoversTheInkOfItsTextInEveryFontLineSectionZoomAndPixelRatio) {
  control().setFontName("Arial");
  auto text = [&](float x, float y, const std::string& s, float size, bool bold, bool italic) {
    control().setFontSize(size);
    control().setFontBold(bold);
    control().setFontItalic(italic);
    control().setCurrentX(x);
    control().setCurrentY(y);
    control().PreviewText(s, false);
  };
  text(2880, 2880, "needle", 12, false, false);  // 1
  control().NewPage();
  text(1440, 4000, "NEEDLE", 36, true, true);  // 2: large, bold and italic
  control().NewPage();
  control().setFontSize(20);
  text(10800 - control().PreviewTextWidth("Needle"), 6000, "Needle", 20, false, false);  // 3
  control().NewPage();
  text(2880, 3000, "\nneedle", 16, false, false);  // 4: on the text's second line
  control().NewPage();
  text(4320, 3000, "\r\n\r\nNeedle", 14, true, false);  // 5: its third line
  control().NewSection();
  control().setOrientation(2);
  text(12000, 2000, "needle", 18, false, false);  // 6: landscape, beyond a portrait page's width
  control().NewPage();
  control().setFontName("Courier New");
  text(7200, 9000, "NeEdLe", 10, false, true);  // 7
  constexpr int kHits = 7;
  std::vector<std::function<bool()>> steps = {
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        bar()->setQuery("needle");
        return true;
      },
      [&] { return bar()->indexed(); },
  };
  int hit = 0;
  std::string setting;
  auto visit = [&](const std::string& name, std::function<void()> apply) {
    steps.push_back([&, name, apply] {
      setting = name;
      apply();
      return true;
    });
    for (int i = 0; i < kHits; ++i) {
      steps.push_back([&, i] {
        if (!picture().isEnabled()) return false;
        bar()->findNext();
        hit = i;
        return true;
      });
      steps.push_back([&] {
        const FindBar::Hit& h = bar()->hits()[static_cast<std::size_t>(bar()->currentHit() - 1)];
        if (!showing(h.page) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(h.page, hit + 1);
        ExpectCovers(picture().highlights().front(), inkOnPicture(),
                     setting + ", page " + std::to_string(h.page));
        return true;
      });
    }
  };
  visit("100%", [] {});
  visit("200%", [&] { widget_->setZoomPercent(200); });
  visit("fit page", [&] { widget_->fitToPage(); });
  visit("37% at ratio 2", [&] {
    widget_->setZoomPercent(37);
    picture().setDevicePixelRatioOverride(2);
  });
  steps.push_back([&] {
    click("Command2");
    return true;
  });
  RunPreview(steps);
}

// The same word twice in one text: two hits, each marked over its own word.
TEST_F(FindAttack, TwoHitsInOneTextAreMarkedEachOverItsOwnWord) {
  control().setFontName("Arial");
  control().setFontSize(14);
  control().setCurrentX(1440);
  control().setCurrentY(1440);
  control().PreviewText("needle needle", false);
  QRectF first;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        bar()->setQuery("needle");
        return bar()->indexed();
      },
      [&] {
        EXPECT_EQ(bar()->hits().size(), 2u);
        bar()->findNext();
        if (picture().highlights().isEmpty()) return false;
        first = picture().highlights().front();
        bar()->findNext();
        EXPECT_EQ(bar()->status(), "2 of 2");
        const QRectF second = picture().highlights().front();
        EXPECT_GT(second.left(), first.right() - 4);
        const QRectF ink = inkOnPicture();
        ExpectCovers(first.united(second), ink, "both");
        EXPECT_LT(first.width(), ink.width() * 0.6 + 4);
        click("Command2");
        return true;
      },
  });
}

// Closed with Escape, F3 still goes to the next hit: the bar shows again with its count, and a
// page turned by the page buttons takes the mark away.
TEST_F(FindAttack, FThreeAfterTheBarWasClosedShowsItAndTheMarkNeverStaysOnAnotherPage) {
  RecordPages(6);
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        QTest::keyClicks(field(), "Page 1");
        return true;
      },
      [&] {
        if (!bar()->indexed()) return false;
        QTest::keyClick(field(), Qt::Key_Return);
        return true;
      },
      [&] { return !picture().highlights().isEmpty(); },
      [&] {
        QTest::keyClick(field(), Qt::Key_Escape);
        EXPECT_FALSE(bar()->isVisible());
        EXPECT_TRUE(picture().highlights().isEmpty());
        // F3 from the page: the only hit, on the page shown.
        picture().setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&picture(), Qt::Key_F3);
        EXPECT_TRUE(bar()->isVisible());
        EXPECT_EQ(bar()->status(), "1 of 1");
        EXPECT_EQ(bar()->y(), widget_->child("Frame2")->y());
        EXPECT_EQ(picture().highlights().size(), 1);
        // Closed again: the mark goes; a hidden bar marks nothing, whatever is pressed.
        QTest::keyClick(&picture(), Qt::Key_Escape);
        EXPECT_TRUE(picture().highlights().isEmpty());
        click("Next1");
        return true;
      },
      [&] {
        if (!showing(2)) return false;
        EXPECT_TRUE(picture().highlights().isEmpty());
        click("First");
        return true;
      },
      [&] {
        if (!showing(1)) return false;
        EXPECT_TRUE(picture().highlights().isEmpty()) << "a closed bar's hit is marked again";
        click("Command2");
        return true;
      },
  });
}

// After the page was changed without the bar, F3 goes on from the page shown, not from the hit
// gone to before.
TEST_F(FindAttack, NextAndPreviousGoOnFromThePageShownOnceThePageWasChangedWithoutTheBar) {
  RecordPages(30);
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        bar()->setQuery("Page 1");  // pages 1 and 10 to 19
        return bar()->indexed();
      },
      [&] {
        bar()->findNext();
        bar()->findNext();
        return true;
      },
      [&] {
        if (!showing(10) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar()->status(), "2 of 11");
        control().windowEvents().pageChosen(15);
        return true;
      },
      [&] {
        if (!showing(15)) return false;
        EXPECT_TRUE(picture().highlights().isEmpty());
        bar()->findNext();
        return true;
      },
      [&] {
        // Page 15 has a hit of its own ("Page 15"): the next hit from there is it.
        if (!showing(15) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar()->status(), "7 of 11");
        control().windowEvents().pageChosen(25);
        return true;
      },
      [&] {
        if (!showing(25)) return false;
        bar()->findPrevious();
        return true;
      },
      [&] {
        if (!showing(19) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar()->status(), "11 of 11");
        // Wrapped around: the first hit after the last.
        bar()->findNext();
        return true;
      },
      [&] {
        if (!showing(1) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar()->status(), "1 of 11");
        bar()->findPrevious();
        return true;
      },
      [&] {
        if (!showing(19) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar()->status(), "11 of 11");
        click("Command2");
        return true;
      },
  });
}

// Enter while a search of 10,000 pages is still running: the hit after the page shown is gone
// to, not the first hit read so far; the count says the search goes on until it has ended.
TEST_F(FindAttack, EnterBeforeALongSearchHasEndedGoesToTheHitAfterThePageShown) {
  constexpr int kPages = 10000;
  RecordPages(kPages);
  QString early;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        control().windowEvents().pageChosen(6000);
        return true;
      },
      [&] {
        if (!showing(6000)) return false;
        widget_->showFindBar();
        QTest::keyClicks(field(), "Page 9");
        EXPECT_FALSE(bar()->indexed());
        QTest::keyClick(field(), Qt::Key_Return);
        early = bar()->status();
        return true;
      },
      [&] {
        if (!bar()->indexed()) {
          // Counting up: the count is not given as the final one.
          if (!bar()->hits().empty()) {
            EXPECT_TRUE(bar()->status().endsWith(QChar(0x2026))) << bar()->status().toStdString();
          }
          return false;
        }
        return showing(9000) && !picture().highlights().isEmpty();
      },
      [&] {
        EXPECT_EQ(bar()->hits().size(), 1111u);
        EXPECT_EQ(bar()->status(), "112 of 1111");
        click("Command2");
        return true;
      },
  });
  EXPECT_NE(early, "No matches");
}

// Enter before any hit has been read, for a word on the last page only.
TEST_F(FindAttack, EnterBeforeAnyHitHasBeenReadGoesToTheHitOnceItIsFound) {
  constexpr int kPages = 3000;
  RecordPages(kPages);
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        QTest::keyClicks(field(), "page 3000");
        QTest::keyClick(field(), Qt::Key_Return);
        return true;
      },
      [&] { return bar()->indexed() && showing(kPages) && !picture().highlights().isEmpty(); },
      [&] {
        EXPECT_EQ(bar()->status(), "1 of 1");
        click("Command2");
        return true;
      },
  });
}

// A popup opened over the window while the search runs (the zoom list, the picture's menu)
// pauses it; once the popup has gone it goes on to the end.
TEST_F(FindAttack, ASearchPausedByAPopupGoesOnOnceThePopupHasGone) {
  RecordPages(2000);
  auto* zoomList = child<QComboBox>("ZoomList");
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        bar()->setQuery("Page 1999");
        zoomList->showPopup();
        return true;
      },
      [&] { return QApplication::activePopupWidget() != nullptr; },
      [&] {
        zoomList->hidePopup();
        return QApplication::activePopupWidget() == nullptr;
      },
      [&] { return bar()->indexed(); },
      [&] {
        EXPECT_EQ(bar()->status(), "1 match");
        click("Command2");
        return true;
      },
  });
}

// Closing the preview while the search runs, then a new document: its own hits, none of the
// last one's, and F3 finds in it with the query kept.
TEST_F(FindAttack, ANewDocumentAfterOneClosedMidSearchHasItsOwnHits) {
  RecordPages(3000);
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        // Every page played: the search runs long enough to be met half-way.
        bar()->setTextIndexUsed(false);
        bar()->setQuery("Page 29");
        return !bar()->hits().empty();
      },
      [&] {
        EXPECT_FALSE(bar()->indexed());
        click("Command2");
        return true;
      },
  });
  EXPECT_FALSE(bar()->isVisible());
  EXPECT_TRUE(bar()->hits().empty());
  QApplication::processEvents();  // the window is unloaded; the host shows it again
  window_->show();
  // The next document: "Page 29" once, on its page 29.
  RecordPages(40);
  RunPreview({
      [&] { return showing(1); },
      [&] {
        // F3 with the query kept, the bar closed: the new document is searched.
        picture().setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&picture(), Qt::Key_F3);
        return true;
      },
      [&] { return showing(29) && !picture().highlights().isEmpty(); },
      [&] {
        EXPECT_TRUE(bar()->isVisible());
        EXPECT_EQ(bar()->status(), "1 of 1");
        click("Command2");
        return true;
      },
  });
}

// A text and a query that are the same letters, one precomposed, the other with combining marks.
TEST_F(FindAttack, PrecomposedAndCombiningAccentsFindEachOther) {
  control().setFontName("Arial");
  control().setFontSize(14);
  control().setCurrentX(1440);
  control().setCurrentY(1440);
  control().PreviewText("Cafe\xCC\x81 cre\xCC\x80me", false);  // combining marks
  control().setCurrentX(1440);
  control().setCurrentY(2880);
  control().PreviewText("Caf\xC3\xA9 cr\xC3\xA8me", false);  // precomposed
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        bar()->setQuery(QString::fromUtf8("caf\xC3\xA9 c"));
        return bar()->indexed();
      },
      [&] {
        EXPECT_EQ(bar()->hits().size(), 2u);
        bar()->setQuery(QString::fromUtf8("CAFE\xCC\x81"));
        EXPECT_EQ(bar()->hits().size(), 2u);
        // No hit within a letter: "e" is not the "e" of "é".
        bar()->setQuery(QString::fromUtf8("cafe "));
        EXPECT_EQ(bar()->hits().size(), 0u);
        bar()->setQuery(QString::fromUtf8("\xC3\xA9 cr\xC3\xA8"));
        EXPECT_EQ(bar()->hits().size(), 2u);
        bar()->findNext();
        if (picture().highlights().isEmpty()) return false;
        // The first hit's box starts at the "é" of the combining text, as the precomposed one.
        const QRectF a = picture().highlights().front();
        bar()->findNext();
        const QRectF b = picture().highlights().front();
        EXPECT_NEAR(a.left(), b.left(), 2);
        EXPECT_NEAR(a.width(), b.width(), 2);
        click("Command2");
        return true;
      },
  });
}

// A hit gone to at 200% is scrolled into the part of the frame that shows the page: below the
// bar, left of and above the scroll bars. The same page shown again (here for another device)
// keeps the place the user scrolled to.
TEST_F(FindAttack, AHitGoneToIsScrolledIntoViewAndAPageShownAgainKeepsItsPlace) {
  control().setFontName("Arial");
  control().setFontSize(12);
  control().setCurrentX(1440);
  control().setCurrentY(1440);
  control().PreviewText("Page one", false);
  control().NewPage();
  control().setCurrentX(10000);
  control().setCurrentY(14800);
  control().PreviewText("needle", false);  // near the bottom right corner
  control().setCurrentX(1500);
  control().setCurrentY(1500);
  control().PreviewText("needle", false);  // near the top left one
  auto visible = [&](const QRectF& mark) {
    QWidget* frame = widget_->child("Frame2");
    const QRectF onFrame = mark.translated(picture().pos());
    const QRectF shows(0, bar()->height(), vbar()->x(), hbar()->y() - bar()->height());
    EXPECT_TRUE(shows.contains(onFrame))
        << onFrame.x() << "," << onFrame.y() << " " << onFrame.width() << "x" << onFrame.height()
        << " in " << frame->width() << "x" << frame->height();
  };
  int kept = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->setZoomPercent(200);
        return true;
      },
      [&] {
        if (!picture().isEnabled() || zoom() != 2.0f) return false;
        widget_->showFindBar();
        bar()->setQuery("needle");
        return bar()->indexed();
      },
      [&] {
        bar()->findNext();
        return true;
      },
      [&] {
        if (!showing(2) || picture().highlights().isEmpty()) return false;
        visible(picture().highlights().front());
        bar()->findNext();
        visible(picture().highlights().front());
        EXPECT_EQ(bar()->status(), "2 of 2");
        // The user scrolls to the bottom; the page is played again for another device.
        vbar()->setValue(90);
        kept = vbar()->value();
        control().windowEvents().pictureDeviceChanged();
        return true;
      },
      [&] {
        if (!picture().isEnabled()) return false;
        QApplication::processEvents();
        EXPECT_EQ(vbar()->value(), kept);
        EXPECT_FALSE(picture().highlights().isEmpty());
        click("Command2");
        return true;
      },
  });
}

// A query typed and changed while the search of a long document runs: the hits at the end are
// those of the last query, all of them.
TEST_F(FindAttack, AQueryChangedWhileTheSearchRunsEndsWithTheHitsOfTheLastOne) {
  RecordPages(3000);
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        // Every page played: the search runs long enough to be met half-way.
        bar()->setTextIndexUsed(false);
        QTest::keyClicks(field(), "Page 1");
        return true;
      },
      [&] { return bar()->indexedPages() > 100; },
      [&] {
        QTest::keyClick(field(), Qt::Key_Backspace);
        return true;
      },
      [&] { return bar()->indexedPages() > 400; },
      [&] {
        QTest::keyClicks(field(), "2");
        EXPECT_FALSE(bar()->indexed());
        // Closed and opened again while it runs.
        QTest::keyClick(field(), Qt::Key_Escape);
        return true;
      },
      [&] { return bar()->indexedPages() > 1000; },
      [&] {
        widget_->showFindBar();
        return bar()->indexed();
      },
      [&] {
        // "Page 2", "Page 20" to "Page 29", "Page 200" to "Page 299", "Page 2000" to "Page 2999".
        EXPECT_EQ(bar()->hits().size(), 1111u);
        EXPECT_EQ(bar()->status(), "1111 matches");

        // Shift+Enter from the first page: round to the last hit.
        QTest::keyClick(field(), Qt::Key_Return, Qt::ShiftModifier);
        return true;
      },
      [&] {
        if (!showing(2999) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar()->status(), "1111 of 1111");
        click("Command2");
        return true;
      },
  });
}

// The bar opened and a query typed before the preview runs: the document is searched once its
// first page is shown, and Enter pressed before then goes to the first hit.
TEST_F(FindAttack, TheBarOpenedBeforeThePreviewSearchesTheDocumentOnceItIsShown) {
  RecordPages(12);
  widget_->showFindBar();
  QTest::keyClicks(field(), "page 1");
  QTest::keyClick(field(), Qt::Key_Return);
  EXPECT_TRUE(picture().highlights().isEmpty());
  RunPreview({
      [&] { return showing(1) && bar()->indexed() && !picture().highlights().isEmpty(); },
      [&] {
        EXPECT_EQ(bar()->status(), "1 of 4");
        QTest::keyClick(field(), Qt::Key_F3);
        return true;
      },
      [&] {
        if (!showing(10) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar()->status(), "2 of 4");
        click("Command2");
        return true;
      },
  });
  EXPECT_FALSE(bar()->isVisible());
  EXPECT_TRUE(picture().highlights().isEmpty());
}

// No hits: "No matches", and Enter, F3 and Shift+F3 change nothing.
TEST_F(FindAttack, WithoutHitsEnterAndFThreeDoNothing) {
  RecordPages(5);
  RunPreview({
      [&] { return showing(1); },
      [&] {
        click("Next1");
        return true;
      },
      [&] {
        if (!showing(2)) return false;
        widget_->showFindBar();
        QTest::keyClicks(field(), "haystack");
        return true;
      },
      [&] { return bar()->indexed(); },
      [&] {
        EXPECT_EQ(bar()->status(), "No matches");
        QTest::keyClick(field(), Qt::Key_Return);
        QTest::keyClick(field(), Qt::Key_F3);
        QTest::keyClick(field(), Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(bar()->status(), "No matches");
        EXPECT_TRUE(picture().highlights().isEmpty());
        EXPECT_EQ(control().windowEvents().page(), 2);
        // The query emptied: no status, nothing found.
        field()->clear();
        EXPECT_EQ(bar()->status(), "");
        EXPECT_TRUE(bar()->hits().empty());
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_EQ(control().windowEvents().page(), 2);
        click("Command2");
        return true;
      },
  });
}

// Print Document while a hit is marked and the search still runs: the paper has no mark, the
// hit is marked again on the page shown after printing, and the search goes on to its end.
TEST_F(FindAttack, PrintingTheDocumentMidSearchPrintsNoMarkAndTheSearchGoesOn) {
  RecordPages(1200);
  QString printed;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->showFindBar();
        // Every page played: the search runs long enough to be met half-way.
        bar()->setTextIndexUsed(false);
        QTest::keyClicks(field(), "Page 1");
        QTest::keyClick(field(), Qt::Key_Return);
        return true;
      },
      [&] {
        if (picture().highlights().isEmpty()) return false;
        EXPECT_FALSE(bar()->indexed());
        click("Command1(0)");
        return true;
      },
      [&] {
        if (widget_->printer().writtenFiles().empty() || !showing(1) || !bar()->indexed())
          return false;
        printed = QString::fromStdString(widget_->printer().writtenFiles().back());
        EXPECT_FALSE(picture().highlights().isEmpty());
        EXPECT_EQ(bar()->hits().size(), 312u);  // 1, 10 to 19, 100 to 199, 1000 to 1200
        EXPECT_EQ(bar()->status(), "1 of 312");
        click("Command2");
        return true;
      },
  });
  ASSERT_FALSE(printed.isEmpty());
  const QImage paper = renderPdfPage(printed, 1, 72);
  ASSERT_FALSE(paper.isNull());
  // The mark's amber: much more red and green than blue.
  EXPECT_EQ(countIn(paper, paper.rect(),
                    [](QRgb p) { return qRed(p) > 200 && qGreen(p) > qBlue(p) + 40; }),
            0);
}

// A hit at the top of a page that fits the frame, where no scrolling can bring it out from under
// the bar: the bar moves out of its way, and comes back to the top for a hit elsewhere.
TEST_F(FindAttack, AHitUnderTheBarIsNotHiddenByIt) {
  control().setFontName("Arial");
  control().setFontSize(12);
  control().setCurrentX(1440);
  control().setCurrentY(150);
  control().PreviewText("needle at the top", false);
  control().setCurrentX(1440);
  control().setCurrentY(7200);
  control().PreviewText("needle in the middle", false);
  auto onOwner = [&](const QRectF& mark) {
    return QRectF(picture().mapTo(widget_, mark.topLeft().toPoint()), mark.size());
  };
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->fitToPage();
        return true;
      },
      [&] {
        if (!picture().isEnabled() || widget_->zoomPercent() > 90) return false;
        widget_->showFindBar();
        bar()->setQuery("needle");
        return bar()->indexed();
      },
      [&] {
        bar()->findNext();
        if (picture().highlights().isEmpty()) return false;
        const QRectF mark = onOwner(picture().highlights().front());
        EXPECT_FALSE(QRectF(bar()->geometry()).intersects(mark))
            << "bar at " << bar()->y() << ", mark at " << mark.y();
        EXPECT_TRUE(
            QRectF(widget_->child("Frame2")->geometry()).contains(QRectF(bar()->geometry())));
        bar()->findNext();
        EXPECT_EQ(bar()->status(), "2 of 2");
        EXPECT_EQ(bar()->y(), widget_->child("Frame2")->y());
        click("Command2");
        return true;
      },
  });
}

// The bar that moved out of a hit's way stays out of it when the window is resized (the page
// is not played again at a zoom of its own).
TEST_F(FindAttack, TheBarStaysOutOfAHitsWayWhenTheWindowIsResized) {
  control().setFontName("Arial");
  control().setFontSize(12);
  control().setCurrentX(1440);
  control().setCurrentY(150);
  control().PreviewText("needle at the top", false);
  auto onOwner = [&](const QRectF& mark) {
    return QRectF(picture().mapTo(widget_, mark.topLeft().toPoint()), mark.size());
  };
  auto clear = [&] {
    const QRectF mark = onOwner(picture().highlights().front());
    EXPECT_FALSE(QRectF(bar()->geometry()).intersects(mark))
        << "bar at " << bar()->y() << ", mark at " << mark.y();
    EXPECT_TRUE(QRectF(widget_->child("Frame2")->geometry()).contains(QRectF(bar()->geometry())));
  };
  int settled = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->setZoomPercent(25);
        return true;
      },
      [&] {
        if (!picture().isEnabled() || widget_->zoomPercent() != 25) return false;
        widget_->showFindBar();
        bar()->setQuery("needle");
        return bar()->indexed();
      },
      [&] {
        bar()->findNext();
        if (picture().highlights().isEmpty()) return false;
        clear();
        window_->resize(800, 650);
        return true;
      },
      [&] {
        if (widget_->height() != window_->height() || ++settled < 5) return false;
        EXPECT_EQ(widget_->zoomPercent(), 25);
        if (picture().highlights().isEmpty()) {
          ADD_FAILURE() << "the mark is gone";
        } else {
          clear();
        }
        click("Command2");
        return true;
      },
  });
}

}  // namespace
}  // namespace folivex::qt::testing

namespace folivex::qt::testing {
namespace {

// A document of three sections whose texts stand in other places and fonts on each page.
void RecordThreeSections(PreviewPrint& r) {
  for (int p = 1; p <= 12; ++p) {
    if (p == 5) {
      r.NewSection();
      r.setPaperSize(9);
      r.setOrientation(2);
    } else if (p == 9) {
      r.NewSection();
      r.setPaperSize(1);
      r.setOrientation(1);
      r.setFontItalic(true);
    } else if (p > 1) {
      r.NewPage();
    }
    r.setFontSize(static_cast<float>(8 + p));
    r.setCurrentX(static_cast<float>(720 + p * 200));
    r.setCurrentY(static_cast<float>(1440 + p * 300));
    r.PreviewText("Heading", true);
    r.PreviewText("Item " + std::to_string(p) + " of the list", false);
  }
}

// What the find bar finds and marks: the hits, and the mark and status after Enter until the
// hit on page 11 is shown.
struct Found {
  std::size_t hits = 0;
  QString status;
  QList<QRectF> mark;
  bool operator==(const Found&) const = default;
};

TEST_F(FindAttack, TheTextIndexFindsAndMarksWhatPlayingEveryPageFindsAndMarks) {
  std::vector<Found> results;
  for (bool useIndex : {true, false}) {
    SCOPED_TRACE(useIndex ? "text index" : "every page played");
    RecordThreeSections(control());
    Found found;
    RunPreview({
        [&] { return showing(1); },
        [&] {
          widget_->showFindBar();
          bar()->setTextIndexUsed(useIndex);
          QTest::keyClicks(field(), "item 1");
          return true;
        },
        [&] { return bar()->indexed(); },
        [&] {
          if (showing(11) && !picture().highlights().isEmpty()) return true;
          if (picture().isEnabled()) QTest::keyClick(field(), Qt::Key_Return);
          return false;
        },
        [&] {
          found = Found{bar()->hits().size(), bar()->status(), picture().highlights()};
          click("Command2");
          return true;
        },
    });
    // "Item 1", "Item 10", "Item 11", "Item 12".
    EXPECT_EQ(found.hits, 4u);
    EXPECT_EQ(found.status, "3 of 4");
    results.push_back(found);
    QApplication::processEvents();
    window_->show();
  }
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], results[1]);
}

// A page file changed after its texts were recorded (a hostile store): a hit the index holds
// but the page no longer plays is dropped once the page is shown, and nothing is marked.
TEST_F(FindAttack, AHitThePageNoLongerPlaysIsDroppedWhenItsPageIsShown) {
  control().PreviewText("Alpha", false);
  control().NewPage();
  control().PreviewText("Beta", false);
  control().NewPage();
  control().PreviewText("Gamma", false);
  RunPreview({
      [&] { return showing(1); },
      [&] {
        // The store is the only folder under TMPDIR.
        QDir tmp(QString::fromLocal8Bit(qgetenv("TMPDIR")));
        const QStringList privateDirs = tmp.entryList({"folivex-*"}, QDir::Dirs);
        EXPECT_EQ(privateDirs.size(), 1);
        QFile file(tmp.filePath(privateDirs.value(0) + "/PreviewTempDirectory$$/Page2"));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains("Beta"));
        bytes.replace("Beta", "Bxta");
        file.seek(0);
        file.write(bytes);
        file.close();
        widget_->showFindBar();
        QTest::keyClicks(field(), "beta");
        return true;
      },
      [&] { return bar()->indexed(); },
      [&] {
        EXPECT_EQ(bar()->status(), "1 match");
        QTest::keyClick(field(), Qt::Key_Return);
        return true;
      },
      [&] { return showing(2); },
      [&] {
        EXPECT_TRUE(bar()->hits().empty());
        EXPECT_EQ(bar()->status(), "No matches");
        EXPECT_TRUE(picture().highlights().isEmpty());
        click("Command2");
        return true;
      },
  });
}

}  // namespace
}  // namespace folivex::qt::testing
