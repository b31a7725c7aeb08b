// The preview picture as a child control: geometry in twips, clearing, cursors, repainting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <cctype>
#include <functional>
#include <string>

#include "folivex/qt/picture_preview.h"
#include "folivex/qt/qt_screen.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

using testing::boundsOf;
using testing::countIn;
using testing::isDark;

// Draws on a picture and checks the pixels of its image, or of the grabbed widget where repainting
// is at stake. Coordinates go in as twips, 15 to the pixel as the first test pins, so an expected
// pixel is the twip value divided by 15. Colours go in with red in the low byte, so 0x0000FF is
// red and reads back as qRgb(255, 0, 0). Settings and drawing reach the same state through the
// picture or through the model that surface() returns. Two tables of cases drive the mouse pointer
// tests and the refusal tests, the latter through the DrawingSurface interface.
TEST(QtScreen, HasFifteenTwipsPerPixelAtNinetySixDpi) {
  QtScreen screen;
  EXPECT_FLOAT_EQ(screen.TwipsPerPixelX(), 15);
  EXPECT_FLOAT_EQ(screen.TwipsPerPixelY(), 15);
}

TEST(PicturePreview, GeometryIsInTwipsOfTheScreen) {
  // Declared before the picture, so the picture is destroyed first and leaves its parent's child
  // list. In the other order the parent would delete an object that lives on the stack.
  QWidget parent;
  PicturePreview pic(&parent);
  pic.setLeft(300);
  pic.setTop(450);
  pic.setWidth(4965);
  pic.setHeight(4100);
  EXPECT_EQ(pic.pos(), QPoint(20, 30));
  EXPECT_EQ(pic.size(), QSize(331, 273));  // 4965 / 15 = 331, 4100 / 15 = 273.3
  EXPECT_FLOAT_EQ(pic.Left(), 300);
  EXPECT_FLOAT_EQ(pic.Top(), 450);
  EXPECT_FLOAT_EQ(pic.Width(), 4965);
  // The height reads back in whole pixels: 4100 twips became 273 pixels, which are 4095 twips. The
  // width of 4965 is exactly 331 pixels and comes back unchanged.
  EXPECT_FLOAT_EQ(pic.Height(), 273 * 15);
  EXPECT_EQ(pic.image().size(), QSize(331, 273));
  EXPECT_THROW(pic.setWidth(-1), PlatformError);
}

TEST(PicturePreview, ResizingKeepsTheDrawingAndGivesNewAreaTheBackColour) {
  PicturePreview pic;
  pic.setBackColor(0x00FFFF);  // yellow
  pic.setWidth(1500);
  pic.setHeight(1500);
  pic.Line(0, 0, 1500, 1500, 0, LineKind::FilledBox);  // 100 x 100 px, black
  pic.resize(150, 120);                                // as a layout or a new page setup would
  ASSERT_EQ(pic.image().size(), QSize(150, 120));
  auto yellow = [](QRgb p) { return p == qRgb(255, 255, 0); };
  auto black = [](QRgb p) { return p == qRgb(0, 0, 0); };
  EXPECT_EQ(countIn(pic.image(), QRect(0, 0, 100, 100), black), 100 * 100);
  // 18000 pixels less the 10000 black ones leaves 8000. The two counts together cover the image,
  // so no pixel may have a third colour such as an unfilled black or white edge.
  EXPECT_EQ(countIn(pic.image(), pic.image().rect(), yellow), 150 * 120 - 100 * 100);
  // Shrinking crops from the top left and does not scale or clear. The 50 x 50 pixels that remain
  // lie inside the old box, so all 2500 are black.
  pic.resize(50, 50);
  EXPECT_EQ(countIn(pic.image(), pic.image().rect(), black), 50 * 50);
}

TEST(PicturePreview, ClsAndANewBackColourClearTheDrawing) {
  PicturePreview pic;
  pic.setWidth(1500);
  pic.setHeight(1500);
  pic.Line(0, 0, 1500, 1500, 0, LineKind::FilledBox);
  // A position away from the origin, so that the zeros read after Cls show that Cls moved it.
  pic.setCurrentX(700);
  pic.setCurrentY(800);
  pic.Cls();
  EXPECT_EQ(pic.image().pixel(50, 50), qRgb(255, 255, 255));
  EXPECT_EQ(pic.CurrentX(), 0);
  EXPECT_EQ(pic.CurrentY(), 0);

  // The box is drawn again because Cls removed it, and the new back colour needs something to
  // clear.
  pic.Line(0, 0, 1500, 1500, 0, LineKind::FilledBox);
  pic.setBackColor(0x0000FF);
  EXPECT_EQ(pic.image().pixel(50, 50), qRgb(255, 0, 0));
  EXPECT_EQ(pic.BackColor(), 0x0000FF);

  pic.Line(0, 0, 1500, 1500, 0, LineKind::FilledBox);
  pic.setBackColor(0x0000FF);  // the colour it has: the drawing stays
  EXPECT_EQ(pic.image().pixel(50, 50), qRgb(0, 0, 0));
}

TEST(PicturePreview, SystemBackColourIsThePaletteColour) {
  PicturePreview pic;
  pic.setWidth(150);
  pic.setHeight(150);
  // The literal is too large for a positive std::int32_t, hence the cast. Read as a plain colour
  // its low bytes would give a near black with red 5, so the match with the palette shows that a
  // system colour was looked up.
  pic.setBackColor(static_cast<std::int32_t>(0x80000005u));  // the window colour
  EXPECT_EQ(QColor(pic.image().pixel(5, 5)),
            QApplication::palette().color(QPalette::Active, QPalette::Base));
}

TEST(PicturePreview, KeepsItsDrawingWhenRepainted) {
  PicturePreview pic;
  pic.setWidth(1500);
  pic.setHeight(1500);
  pic.Line(0, 750, 1500, 750, 0, LineKind::Line);
  pic.show();
  pic.Refresh();
  // The grab goes through the widget's painting, unlike image(). Converting to RGB32 drops the
  // alpha channel before the pixels are tested. The line at 750 twips is row 50, one pixel high
  // and 100 wide.
  const QImage shown = pic.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(boundsOf(shown, isDark), QRect(0, 50, 100, 1));
}

// The picture hands out its drawing model: what is set or drawn on either is the other's.
TEST(PicturePreview, ItsSurfaceIsTheModelItsMembersGoTo) {
  PicturePreview pic;
  pic.setWidth(1500);
  pic.setHeight(1500);
  DrawingSurface& model = pic.surface();
  // The picture is a DrawingSurface itself, yet surface() returns another object. The checks below
  // therefore show shared state and not one object compared with itself.
  EXPECT_NE(&model, static_cast<DrawingSurface*>(&pic));
  pic.setDrawWidth(3);
  pic.setFontName("Courier New");
  EXPECT_EQ(model.DrawWidth(), 3);
  EXPECT_EQ(model.FontName(), "Courier New");
  // Now the other direction: set on the model, read from the picture.
  model.setFillStyle(0);
  model.setCurrentX(300);
  EXPECT_EQ(pic.FillStyle(), 0);
  EXPECT_FLOAT_EQ(pic.CurrentX(), 300);
  model.Line(0, 750, 1500, 750, 0, LineKind::Line);
  // The width of 3 set through the picture applies to a line drawn on the model: centred on row
  // 50, it covers rows 49 to 51.
  EXPECT_EQ(boundsOf(pic.image(), isDark), QRect(0, 49, 100, 3));
  // A line leaves the current position at its end point, and the picture sees the move made by the
  // model.
  EXPECT_FLOAT_EQ(pic.CurrentX(), 1500);
  EXPECT_THROW(pic.setDrawMode(0), PlatformError);
  EXPECT_THROW(model.setDrawMode(0), PlatformError);
}

TEST(PicturePreview, UserScaleMapsItsCornersToThePictureCorners) {
  PicturePreview pic;
  pic.setWidth(3000);  // 200 x 100 pixels
  pic.setHeight(1500);
  // 20 units span 200 pixels across and 100 down, so a unit is 10 pixels wide and 5 high. The
  // point (5, -5) lands at x = (5 + 10) * 10 = 150 and y = (10 + 5) * 5 = 75.
  pic.Scale(-10, 10, 10, -10);  // y grows upwards
  pic.PSet(-10, 10, 0);
  pic.PSet(0, 0, 0);
  pic.PSet(5, -5, 0);
  EXPECT_TRUE(isDark(pic.image().pixel(0, 0)));
  EXPECT_TRUE(isDark(pic.image().pixel(100, 50)));
  EXPECT_TRUE(isDark(pic.image().pixel(150, 75)));
  EXPECT_EQ(pic.ScaleMode(), 0);
  // Both x values are 0, so the scale would have no width to divide by.
  EXPECT_THROW(pic.Scale(0, 0, 0, 10), PlatformError);
  pic.setScaleMode(1);
  // The point drawn at (0, 0) in the user scale already darkened pixel (100, 50). Without
  // clearing, the check below would pass whatever the twip scale did.
  pic.Cls();
  pic.PSet(1500, 750, 0);
  EXPECT_TRUE(isDark(pic.image().pixel(100, 50)));
}

struct PointerCase {
  std::int16_t pointer;
  bool iconCleared;
  bool ownCursor;         // whether the widget sets a cursor at all
  // Compared only where ownCursor is true; the arrow in the other rows is a filler.
  Qt::CursorShape shape;  // the cursor it sets
};

class PicturePointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PicturePointer, ShowsTheCursorOfTheMousePointer) {
  const PointerCase c = GetParam();
  QWidget parent;
  PicturePreview pic(&parent);
  pic.setMousePointer(11);  // something else first, so that the case must undo it
  if (c.iconCleared) pic.ClearMouseIcon();
  pic.setMousePointer(c.pointer);
  EXPECT_EQ(pic.MousePointer(), c.pointer);
  // A widget without a cursor of its own reports the inherited one from cursor(), so the shape
  // alone could not show that the cursor was unset. Qt keeps this attribute for a cursor set on
  // the widget itself.
  EXPECT_EQ(pic.testAttribute(Qt::WA_SetCursor), c.ownCursor);
  if (c.ownCursor) {
    EXPECT_EQ(pic.cursor().shape(), c.shape);
    if (c.shape == Qt::BitmapCursor) {
      EXPECT_FALSE(pic.cursor().pixmap().isNull());
    }
  }
}

// Pointer 99 appears twice: with the icon in place it gives a bitmap cursor, after ClearMouseIcon
// it leaves the widget without its own cursor.
INSTANTIATE_TEST_SUITE_P(Pointers, PicturePointer,
                         ::testing::Values(PointerCase{0, false, false, Qt::ArrowCursor},
                                           PointerCase{11, false, true, Qt::WaitCursor},
                                           PointerCase{99, false, true, Qt::BitmapCursor},
                                           PointerCase{99, true, false, Qt::ArrowCursor},
                                           PointerCase{2, false, true, Qt::CrossCursor}));

TEST(PicturePreview, RefusesUnknownMousePointers) {
  PicturePreview pic;
  EXPECT_THROW(pic.setMousePointer(16), PlatformError);
  EXPECT_THROW(pic.setMousePointer(-1), PlatformError);
  // Both refused values left the pointer at its initial 0.
  EXPECT_EQ(pic.MousePointer(), 0);
}

TEST(PicturePreview, EnabledFollowsTheWidgetAndTextIsEmpty) {
  PicturePreview pic;
  pic.setEnabled(false);
  EXPECT_FALSE(pic.Enabled());
  EXPECT_FALSE(pic.isEnabled());
  pic.setEnabled(true);
  EXPECT_TRUE(pic.Enabled());
  pic.setText("ignored");
  pic.SelectAll();
  EXPECT_EQ(pic.Text(), "");
}

// Invalid drawing-state values are refused with error 380 and leave the value as it was.
struct RefusalCase {
  // Used in the failure message and, stripped to letters and digits, as the name of the test.
  const char* what;
  std::function<void(DrawingSurface&)> set;
  // Each getter result is brought to std::int32_t so that one comparison serves all rows. FontSize
  // is multiplied by 100 to keep two decimals.
  std::function<std::int32_t(const DrawingSurface&)> get;
};

class SurfaceRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SurfaceRefusal, RefusesWith380AndKeepsTheValue) {
  PicturePreview pic;
  const std::int32_t before = GetParam().get(pic);
  try {
    GetParam().set(pic);
    // Reached only when the setter did not throw. This does not leave the test, so the value is
    // still compared below.
    ADD_FAILURE() << GetParam().what << " was accepted";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.number(), 380);
  }
  EXPECT_EQ(GetParam().get(pic), before);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SurfaceRefusal,
    ::testing::Values(
        RefusalCase{"DrawWidth 0", [](DrawingSurface& s) { s.setDrawWidth(0); },
                    [](const DrawingSurface& s) { return std::int32_t{s.DrawWidth()}; }},
        RefusalCase{"DrawStyle 7", [](DrawingSurface& s) { s.setDrawStyle(7); },
                    [](const DrawingSurface& s) { return s.DrawStyle(); }},
        RefusalCase{"DrawStyle -1", [](DrawingSurface& s) { s.setDrawStyle(-1); },
                    [](const DrawingSurface& s) { return s.DrawStyle(); }},
        RefusalCase{"DrawMode 0", [](DrawingSurface& s) { s.setDrawMode(0); },
                    [](const DrawingSurface& s) { return s.DrawMode(); }},
        RefusalCase{"DrawMode 17", [](DrawingSurface& s) { s.setDrawMode(17); },
                    [](const DrawingSurface& s) { return s.DrawMode(); }},
        RefusalCase{"FillStyle 8", [](DrawingSurface& s) { s.setFillStyle(8); },
                    [](const DrawingSurface& s) { return s.FillStyle(); }},
        RefusalCase{"ScaleMode 8", [](DrawingSurface& s) { s.setScaleMode(8); },
                    [](const DrawingSurface& s) { return std::int32_t{s.ScaleMode()}; }},
        RefusalCase{
            "FontSize 0", [](DrawingSurface& s) { s.setFontSize(0); },
            [](const DrawingSurface& s) { return static_cast<std::int32_t>(s.FontSize() * 100); }}),
    [](const auto& info) {
      // GoogleTest wants names of letters, digits and underscores, unique within the suite.
      // "DrawStyle -1" becomes "DrawStyle1", so a further row called "DrawStyle 1" would clash
      // with it.
      std::string name;
      for (char ch : std::string(info.param.what)) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // may hold.
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      }
      return name;
    });

}  // namespace
}  // namespace folivex::qt
