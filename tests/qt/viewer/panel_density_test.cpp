// The panels' texts shown whole, and the preview drawn at the screen's pixel density. These
// tests also run on a screen of device pixel ratio 2 and 1.5 (QT_SCALE_FACTOR, see
// CMakeLists.txt).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "preview_extras_fixture.h"
#include "qt/viewer/panel_text_fit.h"
#include "qt_test_support.h"

namespace folivex::qt::testing {
namespace {

// The margin inside a box where its frame is drawn and no text goes.
constexpr int kFrame = 2;

// Where a box's text lies, in logical pixels of the box, from the pixels shown inside its
// frame.
QRectF InkOf(QWidget* box, const std::function<bool(QRgb)>& ink) {
  const QPixmap shot = box->grab();
  const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
  const qreal r = shot.devicePixelRatio();
  const int inset = static_cast<int>(std::ceil(kFrame * r));
  const QRect found = boundsOf(image, ink, image.rect().adjusted(inset, inset, -inset, -inset));
  return QRectF(found.x() / r, found.y() / r, found.width() / r, found.height() / r);
}

// The text's pixels, its antialiased edges included: red on the counter, dark (grey while
// the box is disabled) on the others.
bool isRed(QRgb p) {
  return qRed(p) > qGreen(p) + 30 && qRed(p) > qBlue(p) + 30;
}
bool isInk(QRgb p) {
  return qGray(p) < 215;
}

class PanelText : public PreviewExtrasTest {};

TEST_F(PanelText, TheCounterThePageBoxAndTheZoomListShowTheirWholeText) {
  struct Box {
    QLineEdit* box;
    std::function<bool(QRgb)> ink;
    std::vector<QString> texts;
  };
  auto* list = child<QComboBox>("ZoomList");
  list->setEnabled(true);  // as during a preview: its text in the normal colour
  const std::vector<Box> boxes = {
      {child<QLineEdit>("Pages"),
       isRed,
       {" 1/ 1", " 9/ 12", " 100/ 100", " 1000/ 1000", " 12345/ 67890", " 99999/ 99999"}},
      {child<QLineEdit>("NextPage"), isInk, {" 1", " 1000", " 99999", "88888"}},
      {list->lineEdit(),
       isInk,
       {"25%", "50%", "75%", "100%", "125%", "150%", "175%", "200%", "10%", "37.5%", "137%", "400%",
        "0"}},
  };
  for (const Box& b : boxes) {
    const QRect geometry = b.box->geometry();
    const QSize listSize = list->size();
    for (const QString& text : b.texts) {
      SCOPED_TRACE(text.toStdString());
      b.box->setText(text);
      QApplication::processEvents();
      EXPECT_EQ(b.box->geometry(), geometry) << "the box keeps its place and size";
      EXPECT_EQ(list->size(), listSize);
      const QFontMetricsF metrics(b.box->font());
      const QRectF tight = metrics.tightBoundingRect(text.trimmed());
      const QRectF ink = InkOf(b.box, b.ink);
      ASSERT_FALSE(ink.isEmpty());
      // Nothing cut away: all of the text's ink is shown, clear of the box's edges.
      EXPECT_GE(ink.width(), tight.width() - 2.5)
          << "ink " << ink.width() << " text " << tight.width();
      EXPECT_LT(ink.right(), b.box->width() - kFrame - 0.5);
      EXPECT_LE(metrics.horizontalAdvance(text), PanelTextFit::roomFor(b.box));
      // A left-aligned text begins at the margin (a cut one would be short of its width); a
      // centred one has about as much room on either side.
      if (b.box->alignment() & Qt::AlignHCenter) {
        EXPECT_GT(ink.left(), kFrame + 0.5);
        EXPECT_NEAR(ink.left(), b.box->width() - ink.right(), 4);
      }
    }
  }
  // A short text keeps the panel's own size.
  child<QLineEdit>("Pages")->setText(" 1/ 3");
  EXPECT_DOUBLE_EQ(child<QLineEdit>("Pages")->font().pointSizeF(), 7.5);
}

// The font is chosen once per text, and chosen again for the same text when the box's room
// changes: narrower, the text shrinks to fit; as wide as before, it takes the size it had.
TEST_F(PanelText, TheSameTextIsFittedAgainWhenTheBoxIsResized) {
  auto* pages = child<QLineEdit>("Pages");
  const QString text = " 12345/ 67890";
  pages->setText(text);
  QApplication::processEvents();
  const double fitted = pages->font().pointSizeF();
  const QSize size = pages->size();
  pages->resize(size.width() - 6, size.height());
  QApplication::processEvents();
  pages->setText(text);  // the same text again, as when a page is shown twice
  EXPECT_LT(pages->font().pointSizeF(), fitted);
  EXPECT_LE(QFontMetricsF(pages->font()).horizontalAdvance(text), PanelTextFit::roomFor(pages));
  pages->resize(size);
  QApplication::processEvents();
  pages->setText(text);
  EXPECT_DOUBLE_EQ(pages->font().pointSizeF(), fitted);
}

// --- Pixel density -------------------------------------------------------------------------------

class HiDpiPreview : public PreviewExtrasTest {};

TEST_F(HiDpiPreview, ThePageIsDrawnAtTheScreensRatioAndAgainWhenTheRatioChanges) {
  RecordPages(2);
  const qreal screen = QGuiApplication::primaryScreen()->devicePixelRatio();
  const qreal other = screen == 2 ? 1.25 : 2;
  float twipsPerPixel = 0;
  QSize logical;
  QString counter;
  // The margins of the printable area are dotted one-pixel lines, a quarter inch in.
  auto checkAt = [&](qreal ratio) {
    const QImage& img = picture().image();
    EXPECT_EQ(picture().devicePixelRatio(), ratio);
    EXPECT_EQ(img.size(), QSize(static_cast<int>(std::ceil(logical.width() * ratio - 1e-6)),
                                static_cast<int>(std::ceil(logical.height() * ratio - 1e-6))));
    // The box of page 1: 1440..4320 x 1940..3380 twips, 96..288 x 129..225 pixels.
    EXPECT_TRUE(isDark(img.pixel(static_cast<int>(190 * ratio), static_cast<int>(180 * ratio))));
    EXPECT_TRUE(isWhite(img.pixel(static_cast<int>(80 * ratio), static_cast<int>(180 * ratio))));
    const int margin = static_cast<int>(std::floor(24 * ratio + 0.5));
    // Rows between the top margin and the page's box.
    const QRect band(margin - 3, static_cast<int>(40 * ratio), 7, static_cast<int>(80 * ratio));
    const QRect line = boundsOf(
        img, [](QRgb p) { return !isWhite(p); }, band);
    EXPECT_EQ(line.left(), margin);
    EXPECT_EQ(line.width(), 1) << "a one-pixel line is one device pixel wide";
  };
  // The page is on the picture at that ratio (a change clears it until the page is played).
  auto drawnAt = [&](qreal ratio) {
    const QImage& img = picture().image();
    return picture().devicePixelRatio() == ratio && picture().isEnabled() &&
           img.width() == static_cast<int>(std::ceil(logical.width() * ratio - 1e-6)) &&
           isDark(img.pixel(static_cast<int>(190 * ratio), static_cast<int>(180 * ratio)));
  };
  RunPreview({
      [&] { return showing(1); },
      [&] {
        logical = picture().size();
        counter = pages();
        twipsPerPixel = control().TwipsPerPixelX();
        EXPECT_EQ(picture().devicePixelRatio(), widget_->devicePixelRatioF());
        EXPECT_EQ(picture().devicePixelRatio(), screen);
        checkAt(screen);
        // Another density: the page is played again for it.
        picture().setDevicePixelRatioOverride(other);
        return true;
      },
      [&] {
        if (!drawnAt(other) || !showing(1)) return false;
        checkAt(other);
        // What the control computes in twips is the same at any density.
        EXPECT_EQ(picture().size(), logical);
        EXPECT_EQ(control().TwipsPerPixelX(), twipsPerPixel);
        EXPECT_EQ(pages(), counter);
        EXPECT_EQ(zoom(), 1.0f);
        picture().setDevicePixelRatioOverride(0);  // the screen's again
        return true;
      },
      [&] {
        if (!drawnAt(screen)) return false;
        checkAt(screen);
        click("Command2");
        return true;
      },
  });
}

}  // namespace
}  // namespace folivex::qt::testing
