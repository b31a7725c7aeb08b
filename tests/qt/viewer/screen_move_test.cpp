// The preview moved to a screen of another pixel ratio: the page and the thumbnails are drawn
// again at the new screen's resolution. These tests need two screens of different ratios and
// run in the test of their own that gives the offscreen platform two such screens; elsewhere
// they are skipped.
#include <QScreen>
#include <QWindow>

#include "preview_extras_fixture.h"
#include "qt/viewer/thumbnail_strip.h"

namespace folivex::qt::testing {
namespace {

class ScreenMove : public PreviewExtrasTest {
 protected:
  void SetUp() override {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio())
      GTEST_SKIP() << "needs two screens of different pixel ratios";
  }
  void moveTo(int screen) {
    QScreen* to = QGuiApplication::screens()[screen];
    window_->windowHandle()->setScreen(to);
    window_->move(to->geometry().topLeft() + QPoint(50, 50));
  }
};

TEST_F(ScreenMove, ThePageAndItsThumbnailsAreDrawnAgainAtTheNewScreensRatio) {
  RecordPages(3);
  const qreal first = QGuiApplication::screens()[0]->devicePixelRatio();
  const qreal second = QGuiApplication::screens()[1]->devicePixelRatio();
  ThumbnailStrip* strip = nullptr;
  QSize logical;
  QSizeF thumbSize;
  int thumbPixels = 0;
  // Page and thumbnails at a ratio: the picture's image and every thumbnail in view.
  auto drawnAt = [&](qreal ratio) {
    const QImage& img = picture().image();
    if (widget_->devicePixelRatioF() != ratio || !picture().isEnabled() ||
        picture().devicePixelRatio() != ratio ||
        img.width() != static_cast<int>(std::ceil(logical.width() * ratio - 1e-6)))
      return false;
    for (int page = 1; page <= 3; ++page) {
      const QImage thumb = strip->thumbnail(page);
      if (thumb.isNull() || thumb.devicePixelRatio() != ratio) return false;
    }
    return true;
  };
  RunPreview({
      [&] {
        if (!showing(1)) return false;
        moveTo(0);
        widget_->setThumbnailsVisible(true);
        strip = widget_->findChild<ThumbnailStrip*>();
        logical = picture().size();
        return true;
      },
      [&] {
        if (!drawnAt(first)) return false;
        thumbSize = strip->thumbnail(1).deviceIndependentSize();
        thumbPixels = strip->thumbnail(1).width();
        moveTo(1);
        return true;
      },
      [&] {
        if (!drawnAt(second)) return false;
        // Each thumbnail is as large as before in logical pixels, in more device pixels.
        const QImage thumb = strip->thumbnail(1);
        EXPECT_NEAR(thumb.deviceIndependentSize().width(), thumbSize.width(), 1.0);
        EXPECT_NEAR(thumb.deviceIndependentSize().height(), thumbSize.height(), 1.0);
        EXPECT_NEAR(thumb.width(), thumbPixels * second / first, 2.0);
        EXPECT_EQ(picture().size(), logical);
        EXPECT_TRUE(showing(1));
        moveTo(0);
        return true;
      },
      [&] {
        if (!drawnAt(first)) return false;
        click("Command2");
        return true;
      },
  });
}

}  // namespace
}  // namespace folivex::qt::testing
