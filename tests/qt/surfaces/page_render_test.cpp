// A page rendered onto a picture of its own is pixel for pixel the page the preview shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <cstdlib>

#include "cups_fixture.h"
#include "dialog_harness.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_host.h"
#include "preview_script.h"
#include "qt_test_support.h"

namespace folivex::qt::testing {
namespace {

TEST(PageRenderOnQt, EveryPageRendersAsThePreviewShowsIt) {
  QTemporaryDir dir;
  const TemporaryFolder tmp(dir.path());
  QMainWindow window;
  auto* widget = &ShowWidgetIn(window, PrinterDestination::none());
  PreviewPrint& c = widget->control();

  // Three sections: Letter portrait, A4 landscape on a grey page, a small page of its own size.
  c.setDrawMode(13);
  c.setFontName("Arial");
  c.setFontSize(14);
  c.setCurrentX(1440);
  c.setCurrentY(1440);
  c.PreviewText("Section one", true);
  c.PreviewLine(1440, 2000, 9000, 4000, 0x0000FF, "BF");
  c.NewPage();
  c.setFillStyle(5);
  c.PreviewCircle(5000, 5000, 2000, 0x008000);
  c.NewSection();
  c.setPaperSize(9);
  c.setOrientation(2);
  c.setBackColor(0xC0C0C0);
  c.setFontBold(true);
  c.PreviewText("Section two", false);
  c.PreviewLine(500, 500, 12000, 8000, 0xFF0000);
  c.NewSection();
  c.setOrientation(1);
  c.setPageWidth(7200);
  c.setPageHeight(10080);
  c.setBackColor(0xFFFFFF);
  c.PreviewPSet(3000, 3000, 9, 0);
  c.PreviewText("Section three", false);

  auto pages = [&] { return qobject_cast<QLineEdit*>(widget->child("Pages"))->text(); };
  // Rendered ahead, as a viewer does: page n while page n - 1 is shown (the control then stands
  // where a flip to page n starts from), compared with the picture once the flip has happened.
  QImage ahead;
  auto renderAhead = [&](int page, float zoom) {
    PicturePreview target;
    EXPECT_TRUE(c.windowEvents().renderPage(page, target, zoom));
    ahead = target.image().copy();
  };
  int compared = 0;
  auto compare = [&](int page) {
    const QImage& shown = widget->picture().image();
    EXPECT_EQ(ahead.size(), shown.size()) << "page " << page;
    EXPECT_TRUE(ahead == shown) << "page " << page << " differs";
    if (std::getenv("FOLIVEX_RENDER_DUMP") && ahead != shown) {
      shown.save(QString("/tmp/shown-%1.png").arg(page));
      ahead.save(QString("/tmp/rendered-%1.png").arg(page));
    }
    ++compared;
  };
  auto next = [&] { qobject_cast<QAbstractButton*>(widget->child("Next1"))->click(); };
  auto zoom = [&] { return c.windowEvents().zoom(); };
  Script script({
      [&] {
        if (pages() != " 1/ 4") return false;
        renderAhead(2, zoom());
        next();
        return true;
      },
      [&] {
        if (pages() != " 2/ 4") return false;
        compare(2);
        // A zoom change in between: 150%, which plays page 2 again.
        renderAhead(2, 1.5f);
        auto* list = qobject_cast<QComboBox*>(widget->child("ZoomList"));
        list->setCurrentIndex(5);
        emit list->activated(5);
        return true;
      },
      [&] {
        if (zoom() != 1.5f) return false;
        compare(2);
        renderAhead(3, zoom());
        next();
        return true;
      },
      [&] {
        if (pages() != " 3/ 4") return false;
        compare(3);
        renderAhead(4, zoom());
        next();
        return true;
      },
      [&] {
        if (pages() != " 4/ 4") return false;
        compare(4);
        // And back to the first page, a section away.
        renderAhead(1, zoom());
        qobject_cast<QAbstractButton*>(widget->child("First"))->click();
        return true;
      },
      [&] {
        if (pages() != " 1/ 4") return false;
        compare(1);
        qobject_cast<QAbstractButton*>(widget->child("Command2"))->click();
        return true;
      },
  });
  c.EndDocument();
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(compared, 5);
}

}  // namespace
}  // namespace folivex::qt::testing
