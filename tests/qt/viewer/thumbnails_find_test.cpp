// The thumbnail strip and the find bar, driven with real mouse and key events, and the
// screenshots of the documentation made from them.
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "preview_extras_fixture.h"
#include "qt/viewer/find_bar.h"
#include "qt/viewer/thumbnail_strip.h"
#include "qt_test_support.h"

namespace folivex::qt::testing {
namespace {

class Thumbnails : public PreviewExtrasTest {};

TEST_F(Thumbnails, AreOffByDefaultRenderOnlyWhatIsInViewAndGoToTheClickedPage) {
  constexpr int kPages = 10000;
  RecordPages(kPages);
  ThumbnailStrip* strip = nullptr;
  const int frameWidth = widget_->child("Frame2")->width();
  int shownBefore = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        // Off: no strip, and the window laid out as designed.
        EXPECT_FALSE(widget_->thumbnailsVisible());
        EXPECT_EQ(widget_->findChild<ThumbnailStrip*>(), nullptr);
        widget_->setThumbnailsVisible(true);
        strip = widget_->findChild<ThumbnailStrip*>();
        return strip != nullptr;
      },
      [&] {
        // The control lays the window out on the width the strip leaves.
        const int reserved = ThumbnailStrip::stripWidth();
        EXPECT_EQ(widget_->child("Frame2")->width(), frameWidth - reserved);
        EXPECT_EQ(strip->geometry(),
                  QRect(widget_->width() - reserved, 0, reserved, widget_->height()));
        EXPECT_EQ(strip->currentPage(), 1);
        // Rendered while idle, the thumbnails in view only.
        return strip->hasThumbnail(1) && strip->hasThumbnail(4);
      },
      [&] {
        const int inView = strip->viewport()->height() / strip->cellRect(2).top() + 1;
        EXPECT_LE(strip->rendered(), inView + 1);
        EXPECT_LT(strip->rendered(), 10);
        EXPECT_FALSE(strip->hasThumbnail(kPages));
        // A click on the fourth thumbnail goes to page 4, as the page box would.
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->cellRect(4).center());
        return true;
      },
      [&] {
        if (!showing(4)) return false;
        EXPECT_EQ(child<QLineEdit>("NextPage")->text(), " 4");
        EXPECT_EQ(strip->currentPage(), 4);
        shownBefore = strip->rendered();
        // The last page: the strip follows it into view and renders what is there.
        picture().setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&picture(), Qt::Key_End, Qt::ControlModifier);
        return true;
      },
      [&] {
        if (!showing(kPages) || !strip->hasThumbnail(kPages)) return false;
        EXPECT_EQ(strip->currentPage(), kPages);
        EXPECT_TRUE(strip->viewport()->rect().contains(strip->cellRect(kPages)));
        EXPECT_LT(strip->rendered(), shownBefore + 10);
        // Hidden again: the window is laid out as designed.
        widget_->setThumbnailsVisible(false);
        EXPECT_EQ(widget_->child("Frame2")->width(), frameWidth);
        click("Command2");
        return true;
      },
  });
}

class Find : public PreviewExtrasTest {
 public:
  // Pages with their own texts; "needle" on pages 2 and 5 (twice), "NEEDLE" on page 7.
  void RecordTexts() {
    control().setDrawMode(13);
    control().setFontName("Arial");
    control().setFontSize(12);
    for (int p = 1; p <= 8; ++p) {
      if (p > 1) control().NewPage();
      // A grey heading band, a rule and rows of a table, as a report page has them.
      control().PreviewLine(1300, 1300, 10940, 1900, 0xE8E8E8, "BF");
      control().setFontBold(true);
      control().setFontSize(14);
      control().setCurrentX(1440);
      control().setCurrentY(1440);
      control().PreviewText("Report page " + std::to_string(p), true);
      control().setFontBold(false);
      control().setFontSize(12);
      control().PreviewLine(1440, 2100, 10800, 2100, 0x000000);
      for (int row = 0; row < 6; ++row) {
        const float top = 2400.0f + row * 500;
        control().PreviewLine(1440, top, 10800, top + 420, 0x804000, "B");
        control().setCurrentX(1600);
        control().setCurrentY(top + 80);
        control().PreviewText("Row " + std::to_string(row + 1), false);
        const std::string amount = std::to_string(100 * p + 17 * row) + ".00";
        control().setCurrentX(10600 - control().PreviewTextWidth(amount));
        control().setCurrentY(top + 80);
        control().PreviewText(amount, false);
      }
      control().PreviewCircle(8640, 9360, 900, 0xC00000);
      std::string body = "Nothing to see here";
      if (p == 2) body = "A needle in the hay";
      if (p == 5) body = "needle, and a second needle";
      if (p == 7) body = "THE NEEDLE AT THE END";
      control().setCurrentX(2880);
      control().setCurrentY(7200);
      control().PreviewText(body, true);
    }
  }
};

// The find bar's translucent amber mark over white paper: much more green than blue.
bool isMarked(QRgb p) {
  return qRed(p) > 200 && qGreen(p) > 130 && qBlue(p) < 190 && qGreen(p) > qBlue(p) + 40;
}

TEST_F(Find, GoesFromHitToHitAcrossPagesAndMarksTheHitOverThePictureOnly) {
  RecordTexts();
  FindBar* bar = nullptr;
  QRectF mark;
  QString printed;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        bar = OpenFindBar();
        return bar != nullptr;
      },
      [&] {
        if (!bar->isVisible() || !bar->indexed()) return false;
        // Above the picture, at the top of its frame.
        EXPECT_EQ(bar->y(), widget_->child("Frame2")->y());
        auto* field = bar->findChild<QLineEdit*>("FindText");
        EXPECT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, "needle");
        EXPECT_EQ(bar->status(), "4 matches");
        QTest::keyClick(field, Qt::Key_Return);
        return true;
      },
      [&] {
        // The first hit after the page shown: page 2, reached the way the page box goes.
        if (!showing(2) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar->status(), "1 of 4");
        EXPECT_EQ(child<QLineEdit>("NextPage")->text(), " 2");
        mark = picture().highlights().front();
        // "needle" in "A needle in the hay" at 2880, 7200 twips: 192, 480 pixels and on.
        EXPECT_GT(mark.left(), 192);
        EXPECT_LT(mark.left(), 192 + 30);
        EXPECT_NEAR(mark.top(), 480, 4);
        EXPECT_GT(mark.width(), 25);
        auto* field = bar->findChild<QLineEdit*>("FindText");
        QTest::keyClick(field, Qt::Key_F3);
        return true;
      },
      [&] {
        if (!showing(5) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar->status(), "2 of 4");
        // The mark is painted over the picture, not into the page's pixels.
        const QRect shownMark = picture().highlights().front().toRect();
        const QImage page = picture().image();
        const qreal r = picture().devicePixelRatio();
        const QRect inImage(
            static_cast<int>(shownMark.x() * r), static_cast<int>(shownMark.y() * r),
            static_cast<int>(shownMark.width() * r), static_cast<int>(shownMark.height() * r));
        EXPECT_EQ(countIn(page, page.rect(), isMarked), 0);
        const QImage shown = picture().grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(countIn(shown, inImage, isMarked), inImage.width() * inImage.height() / 3);
        // F3 from the page: the second needle of page 5, then Shift+F3 back.
        picture().setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&picture(), Qt::Key_F3);
        EXPECT_EQ(bar->status(), "3 of 4");
        EXPECT_GT(picture().highlights().front().left(), shownMark.left() + 50);
        QTest::keyClick(&picture(), Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(bar->status(), "2 of 4");
        QTest::keyClick(&picture(), Qt::Key_F3);
        QTest::keyClick(&picture(), Qt::Key_F3);
        return true;
      },
      [&] {
        // Case does not matter: "NEEDLE" on page 7.
        if (!showing(7) || picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar->status(), "4 of 4");
        // What is printed has no mark: Print Page of this page.
        click("Command1(1)");
        return true;
      },
      [&] {
        if (widget_->printer().writtenFiles().empty() || !showing(7)) return false;
        printed = QString::fromStdString(widget_->printer().writtenFiles().back());
        EXPECT_FALSE(picture().highlights().isEmpty()) << "the mark stays after printing";
        // Escape closes the bar and the mark goes.
        auto* field = bar->findChild<QLineEdit*>("FindText");
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_TRUE(picture().highlights().isEmpty());
        click("Command2");
        return true;
      },
  });
  ASSERT_FALSE(printed.isEmpty());
  const QImage paper = renderPdfPage(printed, 1, 72);
  ASSERT_FALSE(paper.isNull());
  EXPECT_EQ(countIn(paper, paper.rect(), isMarked), 0);
  // The hit's text is on the paper.
  bool found = false;
  for (const PdfWord& w : pdfWords(printed)) found = found || w.text == "NEEDLE";
  EXPECT_TRUE(found);
}

// The pictures of the documentation: the window with thumbnails and a search hit, and a page
// at twice the pixels. They are written to the test run's artifacts folder.
TEST_F(Find, ScreenshotsOfTheWindowWithThumbnailsAndAHitAndOfAPageAtTwiceThePixels) {
  RecordTexts();
  window_->resize(1000, 760);
  QImage windowShot, pageShot;
  FindBar* bar = nullptr;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->setThumbnailsVisible(true);
        widget_->showFindBar();
        bar = widget_->findChild<FindBar*>();
        bar->setQuery("needle");
        return true;
      },
      [&] {
        if (!bar->indexed()) return false;
        bar->findNext();
        return true;
      },
      [&] {
        auto* strip = widget_->findChild<ThumbnailStrip*>();
        if (!showing(2) || picture().highlights().isEmpty() || !strip->hasThumbnail(6))
          return false;
        windowShot = window_->grab().toImage();
        picture().setDevicePixelRatioOverride(2);
        return true;
      },
      [&] {
        if (picture().image().width() != 2 * picture().width() || !picture().isEnabled())
          return false;
        pageShot = picture().image().copy();
        click("Command2");
        return true;
      },
  });
  ASSERT_FALSE(windowShot.isNull());
  ASSERT_EQ(pageShot.size(), QSize(2 * 816, 2 * 1056));
  const QString dir = QStringLiteral(FOLIVEX_ARTIFACTS_DIR);
  QDir().mkpath(dir);
  EXPECT_TRUE(windowShot.save(dir + "/preview-thumbnails-find.png"));
  EXPECT_TRUE(pageShot.save(dir + "/preview-page-2x.png"));
}

}  // namespace
}  // namespace folivex::qt::testing
