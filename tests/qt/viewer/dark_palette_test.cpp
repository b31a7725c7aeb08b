// The preview on a dark palette: the page buttons' arrows stand out from the background the user
// sees them on, whether the application has the palette from the start or the dialog is given
// one while it shows a page; on the default light palette they keep the window's blue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "dialog_harness.h"

namespace folivex::qt::testing {
namespace {

double Luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette as dark themes have it: light texts on dark grey.
QPalette DarkThemePalette() {
  QPalette p;
  const QColor dark(53, 53, 53), darker(42, 42, 42), grey(127, 127, 127);
  p.setColor(QPalette::Window, dark);
  p.setColor(QPalette::WindowText, Qt::white);
  p.setColor(QPalette::Base, darker);
  p.setColor(QPalette::AlternateBase, dark);
  p.setColor(QPalette::ToolTipBase, dark);
  p.setColor(QPalette::ToolTipText, Qt::white);
  p.setColor(QPalette::Text, Qt::white);
  p.setColor(QPalette::Button, dark);
  p.setColor(QPalette::ButtonText, Qt::white);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, grey);
  return p;
}

// The application's palette for one test, restored at its end.
class ApplicationPalette {
 public:
  ApplicationPalette() : old_(QApplication::palette()) {}
  void set(const QPalette& p) { QApplication::setPalette(p); }
  ~ApplicationPalette() { QApplication::setPalette(old_); }

 private:
  QPalette old_;
};

// What the user sees of a page button: its background and the pixels that stand out from it.
struct Arrow {
  QRgb background = 0;
  int standingOut = 0;  // pixels of at least 3:1 contrast against the background
  QRgb strongest = 0;   // the pixel of the most contrast
};

class DarkPalette : public ::testing::Test, public DialogHarness {
 protected:
  Arrow Look(const char* name) {
    auto* button = child<QToolButton>(name);
    // The button drawn on its background, as the window shows it.
    const QImage seen = button->grab().toImage();
    Arrow a;
    // The background: the colour most of the button shows.
    std::map<QRgb, int> counts;
    for (int y = 0; y < seen.height(); ++y)
      for (int x = 0; x < seen.width(); ++x) ++counts[seen.pixel(x, y)];
    a.background = std::max_element(counts.begin(), counts.end(), [](auto& l, auto& r) {
                     return l.second < r.second;
                   })->first;
    // The picture, in the middle of the button.
    const double ratio = seen.devicePixelRatio();
    QRect picture(QPoint(), button->iconSize() * ratio);
    picture.moveCenter(seen.rect().center());
    double most = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y)
      for (int x = picture.left(); x <= picture.right(); ++x) {
        const double c = Contrast(seen.pixel(x, y), a.background);
        if (c >= 3) ++a.standingOut;
        if (c > most) most = c, a.strongest = seen.pixel(x, y);
      }
    return a;
  }
};

TEST_F(DarkPalette, TheArrowsStandOutOnDarkAndLightPalettesAlike) {
  enum class Given { None, ToTheApplication, ToTheDialogWhileShowing };
  struct Case {
    const char* what;
    Given given;
  };
  for (const Case& k :
       {Case{"the default light palette", Given::None},
        Case{"a dark palette from the start", Given::ToTheApplication},
        Case{"a dark palette given while a page is shown", Given::ToTheDialogWhileShowing}}) {
    SCOPED_TRACE(k.what);
    ApplicationPalette palette;
    if (k.given == Given::ToTheApplication) palette.set(DarkThemePalette());
    OpenDialog();
    RecordPages(3);
    std::vector<Arrow> arrows;
    RunPreview({[&] {
                  if (!showing(1)) return false;
                  if (k.given == Given::ToTheDialogWhileShowing)
                    dialog_->setPalette(DarkThemePalette());
                  return true;
                },
                [&] {
                  // On page 2 every page button is enabled.
                  child<QToolButton>("Next1")->click();
                  return true;
                },
                [&] {
                  if (!showing(2)) return false;
                  for (const char* name : {"First", "Previous", "Next1", "Last"})
                    arrows.push_back(Look(name));
                  dialog_->closePreview();
                  return true;
                }});
    ASSERT_EQ(arrows.size(), 4u);
    const bool dark = k.given != Given::None;
    for (const Arrow& a : arrows) {
      EXPECT_EQ(Luminance(a.background) < 0.2, dark) << "background " << std::hex << a.background;
      // A triangle of about 8 by 12 pixels, at least.
      EXPECT_GE(a.standingOut, 30) << "background " << std::hex << a.background;
      // On the light palette: the window's own dark blue (exactly so where the picture is not
      // scaled for the screen).
      if (!dark) {
        EXPECT_NEAR(qRed(a.strongest), 30, 12);
        EXPECT_NEAR(qGreen(a.strongest), 60, 12);
        EXPECT_NEAR(qBlue(a.strongest), 140, 12);
      }
    }
  }
}

}  // namespace
}  // namespace folivex::qt::testing
