// Keys, the wheel, fit width and fit page and the picture's menu, driven with real key, wheel
// and mouse events while the preview runs.
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "preview_extras_fixture.h"
#include "qt/viewer/find_bar.h"
#include "qt/viewer/thumbnail_strip.h"

namespace folivex::qt::testing {
namespace {

class PreviewKeys : public PreviewExtrasTest {
 public:
  // Sends a wheel turn to the picture: a notch is 120 of angle, a touchpad gives pixels.
  void Wheel(QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(40, 40);
    QWheelEvent event(at, picture().mapToGlobal(at), pixels, angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture(), &event);
  }
  // The percentage at which the page's width (or whole page) fits the frame, worked out here
  // from the frame's free area: the largest whole percentage whose picture is not larger.
  // A letter page unless told otherwise.
  int Fitting(bool wholePage, double pageWidth = 12240, double pageHeight = 15840) {
    const int roomX = vbar()->x();
    const int roomY = hbar()->y();
    int best = 10;
    for (int p = 10; p <= 400; ++p) {
      const bool w = std::lround(pageWidth * p / 100 / 15) <= roomX;
      const bool h = std::lround(pageHeight * p / 100 / 15) <= roomY;
      if (w && (!wholePage || h)) best = p;
    }
    return best;
  }
};

struct KeyCase {
  const char* focus;  // the form name of the widget with the focus
  int key;
  Qt::KeyboardModifiers mods;
  const char* what;
  std::function<bool(PreviewKeys&)> reached;
};

TEST_F(PreviewKeys, KeysPageScrollAndZoomWhereverTheFocusIs) {
  RecordPages(5);
  auto page = [](int n) { return [n](PreviewKeys& t) { return t.showing(n); }; };
  auto vbarAt = [](int v) { return [v](PreviewKeys& t) { return t.vbar()->value() == v; }; };
  auto hbarAt = [](int v) { return [v](PreviewKeys& t) { return t.hbar()->value() == v; }; };
  auto zoomAt = [](float z, const char* text) {
    return [z, text](PreviewKeys& t) {
      return t.zoom() == z && t.zoomText() == text && t.picture().isEnabled();
    };
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const std::vector<KeyCase> cases = {
      {"Preview", Qt::Key_PageDown, none, "next page", page(2)},
      {"Next1", Qt::Key_PageDown, none, "next page from a page button", page(3)},
      {"VScroll1", Qt::Key_PageUp, none, "previous page from a scroll bar", page(2)},
      {"Preview", Qt::Key_End, ctrl, "last page", page(5)},
      {"Command2", Qt::Key_Home, ctrl, "first page from Close", page(1)},
      {"Preview", Qt::Key_Down, none, "a small step down", vbarAt(1)},
      {"HScroll1", Qt::Key_Down, none, "another from the other bar", vbarAt(2)},
      {"Preview", Qt::Key_Up, none, "a small step up", vbarAt(1)},
      {"Preview", Qt::Key_End, none, "the bottom of the page",
       [](PreviewKeys& t) {
         return t.vbar()->value() >= 90 && t.picture().y() + t.picture().height() <= t.hbar()->y();
       }},
      {"Preview", Qt::Key_Home, none, "the top of the page", vbarAt(0)},
      {"Preview", Qt::Key_Right, none, "a small step right", hbarAt(1)},
      {"Preview", Qt::Key_Left, none, "a small step left", hbarAt(0)},
      {"Preview", Qt::Key_Plus, ctrl, "zoom in", zoomAt(1.25f, "125%")},
      {"ZoomList", Qt::Key_Minus, ctrl, "zoom out from the zoom list", zoomAt(1.0f, "100%")},
      {"Preview", Qt::Key_Minus, ctrl, "zoom out again", zoomAt(0.75f, "75%")},
      {"Preview", Qt::Key_Equal, ctrl, "zoom in as Ctrl+= types it", zoomAt(1.0f, "100%")},
      {"Preview", Qt::Key_Plus, ctrl, "zoom in", zoomAt(1.25f, "125%")},
      {"Preview", Qt::Key_0, ctrl, "100%", zoomAt(1.0f, "100%")},
  };
  std::size_t next = 0;
  bool pressed = false;
  int settled = 0;
  std::size_t filesBefore = 0;
  std::vector<std::function<bool()>> steps;
  steps.push_back([&] { return showing(1); });
  steps.push_back([&] {
    // Every case in turn: focus, key, then wait for what it does.
    if (next == cases.size()) return true;
    const KeyCase& k = cases[next];
    if (!pressed) {
      QWidget* target = widget_->child(k.focus);
      target->setFocus(Qt::OtherFocusReason);
      EXPECT_EQ(QApplication::focusWidget(), target) << k.what;
      QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k.key), k.mods);
      pressed = true;
      settled = 0;
      return false;
    }
    if (k.reached(*this)) {
      ++next;
      pressed = false;
    } else if (++settled > 100) {
      ADD_FAILURE() << k.what << " was not reached";
      ++next;
      pressed = false;
    }
    return false;
  });
  // The page box keeps its keys: PgDn there turns no page, typing and Enter still choose one.
  steps.push_back([&] {
    QLineEdit* box = child<QLineEdit>("NextPage");
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_PageDown);
    QTest::keyClick(box, Qt::Key_End, ctrl);
    settled = 0;
    return true;
  });
  steps.push_back([&] {
    if (++settled < 10) return false;
    EXPECT_TRUE(showing(1)) << "a key of the page box turned the page";
    QLineEdit* box = child<QLineEdit>("NextPage");
    box->selectAll();
    QTest::keyClicks(box, "4");
    QTest::keyClick(box, Qt::Key_Return);
    return true;
  });
  steps.push_back([&] { return showing(4); });
  // The page counter cannot be edited: typing, deleting and Enter leave it as it is.
  steps.push_back([&] {
    QLineEdit* counter = child<QLineEdit>("Pages");
    const QString before = counter->text();
    counter->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(counter, "12");
    QTest::keyClick(counter, Qt::Key_Backspace);
    QTest::keyClick(counter, Qt::Key_Delete);
    QTest::keyClick(counter, Qt::Key_Return);
    EXPECT_EQ(counter->text(), before);
    EXPECT_TRUE(showing(4));
    return true;
  });
  // Ctrl+P prints the document, as the button does.
  steps.push_back([&] {
    filesBefore = widget_->printer().writtenFiles().size();
    picture().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&picture(), Qt::Key_P, ctrl);
    return true;
  });
  steps.push_back([&] {
    if (widget_->printer().writtenFiles().size() != filesBefore + 1 || !showing(4)) return false;
    click("Command2");
    return true;
  });
  RunPreview(std::move(steps));
  EXPECT_EQ(next, cases.size());
}

TEST_F(PreviewKeys, TheWheelScrollsTurnsPagesAtTheEdgesAndZoomsWithCtrl) {
  RecordPages(3);
  int notches = 0;
  int overhang = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        // Notch by notch down to the bottom edge, by the bar's large step.
        Wheel(QPoint(0, -120));
        ++notches;
        const int bottom = picture().y() + picture().height();
        EXPECT_TRUE(showing(1));
        if (bottom > hbar()->y()) {
          EXPECT_EQ(vbar()->value(), notches * 10);
          return false;
        }
        // The last notch stops where the bottom edge is in view.
        EXPECT_LE(vbar()->value(), notches * 10);
        EXPECT_GE(notches, 9);
        return true;
      },
      [&] {
        // One more at the edge turns to the next page, entered at its top.
        Wheel(QPoint(0, -120));
        return true;
      },
      [&] {
        if (!showing(2)) return false;
        EXPECT_EQ(vbar()->value(), 0);
        EXPECT_EQ(picture().y(), 0);
        Wheel(QPoint(0, 120));  // at the top: back to page 1, entered at its bottom
        return true;
      },
      [&] {
        if (!showing(1)) return false;
        overhang = picture().height() - hbar()->y();
        EXPECT_GT(overhang, 100);
        // Entered where the page's bottom edge has come into view above the horizontal bar.
        const int bottom = picture().y() + picture().height();
        EXPECT_LE(bottom, hbar()->y());
        EXPECT_GT(bottom + overhang / 90.0 + 1, hbar()->y());
        const int atBottom = vbar()->value();
        EXPECT_GE(atBottom, 90);
        Wheel(QPoint(0, 120));
        EXPECT_EQ(vbar()->value(), atBottom - 10);
        // A touchpad scrolls by its pixels: 90 steps of the bar span the overhang.
        for (int i = 0; i < 6; ++i) Wheel(QPoint(0, 5), QPoint(0, 5));
        EXPECT_EQ(vbar()->value(), atBottom - 10 - static_cast<int>(30.0 * 90 / overhang));
        // A swipe's last pixels at the top do not turn a page on their own.
        for (int i = 0; i < 40 && vbar()->value() > 0; ++i) Wheel(QPoint(0, 20), QPoint(0, 20));
        EXPECT_EQ(vbar()->value(), 0);
        Wheel(QPoint(0, 10), QPoint(0, 10));
        EXPECT_TRUE(showing(1));
        // Ctrl zooms by the list's steps.
        Wheel(QPoint(0, 120), {}, Qt::ControlModifier);
        return true;
      },
      [&] {
        if (zoom() != 1.25f || !picture().isEnabled()) return false;
        EXPECT_EQ(zoomText(), "125%");
        Wheel(QPoint(0, 120), {}, Qt::ControlModifier);
        return true;
      },
      [&] {
        if (zoom() != 1.5f || !picture().isEnabled()) return false;
        // Shift turns the wheel sideways.
        EXPECT_GT(picture().width(), vbar()->x());
        Wheel(QPoint(0, -120), {}, Qt::ShiftModifier);
        EXPECT_EQ(hbar()->value(), 10);
        Wheel(QPoint(0, -120), {}, Qt::ControlModifier);
        return true;
      },
      [&] {
        if (zoom() != 1.25f || !picture().isEnabled()) return false;
        click("Command2");
        return true;
      },
  });
}

TEST_F(PreviewKeys, FitWidthAndFitPageFollowTheWindowUntilAZoomIsChosen) {
  RecordPages(2);
  int fitted = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        picture().setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&picture(), Qt::Key_2, Qt::ControlModifier);  // fit width
        return true;
      },
      [&] {
        fitted = Fitting(false);
        if (widget_->zoomPercent() != fitted || !picture().isEnabled()) return false;
        EXPECT_EQ(zoomText(), QString("%1%").arg(fitted));
        EXPECT_LE(picture().width(), vbar()->x());
        EXPECT_EQ(picture().x(), 0);
        window_->resize(700, 700);
        return true;
      },
      [&] {
        // Kept fitted at the new width.
        if (widget_->zoomPercent() == fitted || !picture().isEnabled()) return false;
        EXPECT_EQ(widget_->zoomPercent(), Fitting(false));
        EXPECT_LT(widget_->zoomPercent(), fitted);
        EXPECT_LE(picture().width(), vbar()->x());
        widget_->fitToPage();
        return true;
      },
      [&] {
        if (widget_->zoomPercent() != Fitting(true) || !picture().isEnabled()) return false;
        EXPECT_LE(picture().height(), hbar()->y());
        EXPECT_LE(picture().width(), vbar()->x());
        EXPECT_EQ(picture().y(), 0);
        // Choosing an entry of the list ends the fit: a resize keeps 75%.
        auto* list = child<QComboBox>("ZoomList");
        list->setCurrentIndex(2);
        emit list->activated(2);
        return true;
      },
      [&] {
        if (zoom() != 0.75f || !picture().isEnabled()) return false;
        window_->resize(1000, 800);
        fitted = 0;
        return true;
      },
      [&] {
        if (++fitted < 10) return false;
        EXPECT_EQ(zoom(), 0.75f);
        EXPECT_EQ(zoomText(), "75%");
        // A percentage of its own: typed, 10 to 400.
        widget_->setZoomPercent(137);
        return true;
      },
      [&] {
        if (widget_->zoomPercent() != 137 || !picture().isEnabled()) return false;
        EXPECT_EQ(zoomText(), "137%");
        EXPECT_EQ(child<QComboBox>("ZoomList")->currentIndex(), -1);
        widget_->setZoomPercent(1000);
        return true;
      },
      [&] {
        if (widget_->zoomPercent() != 400 || !picture().isEnabled()) return false;
        click("Command2");
        return true;
      },
  });
}

// Two letter pages upright, then two lying (a section of its own): a fit is the current
// page's, so it changes where the sections meet, whichever way the pages are turned.
TEST_F(PreviewKeys, AFitFollowsThePageIntoASectionOfOtherOrientation) {
  RecordPages(2);
  control().NewSection();
  control().setOrientation(2);
  control().PreviewText("Lying 1", true);
  control().NewPage();
  control().PreviewText("Lying 2", true);
  const int uprightPage = Fitting(true);
  auto key = [this](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    picture().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&picture(), k, mods);
    return true;
  };
  auto fitted = [this](int page, int percent) {
    return showing(page) && widget_->zoomPercent() == percent;
  };
  // Sizes of the picture, taken on the way: each fitted page fills the frame's free area.
  auto fills = [this](bool wholePage) {
    EXPECT_LE(picture().width(), vbar()->x());
    if (wholePage) {
      EXPECT_LE(picture().height(), hbar()->y());
    }
    EXPECT_EQ(zoomText(), QString("%1%").arg(widget_->zoomPercent()));
  };
  int lyingPage = 0;
  int settled = 0;
  RunPreview({
      [&] { return showing(1) && key(Qt::Key_1, Qt::ControlModifier); },  // fit page
      [&] { return fitted(1, uprightPage) && key(Qt::Key_PageDown); },
      [&] { return fitted(2, uprightPage) && key(Qt::Key_PageDown); },
      [&] {
        lyingPage = Fitting(true, 15840, 12240);
        if (!fitted(3, lyingPage)) return false;
        EXPECT_NE(lyingPage, uprightPage);
        fills(true);
        return key(Qt::Key_2, Qt::ControlModifier);  // fit width
      },
      [&] {
        if (!fitted(3, Fitting(false, 15840, 12240))) return false;
        fills(false);
        return key(Qt::Key_PageUp);
      },
      [&] {
        if (!fitted(2, Fitting(false))) return false;
        fills(false);
        // A zoom chosen ends the fit: the lying page keeps it.
        widget_->setZoomPercent(60);
        return true;
      },
      [&] { return fitted(2, 60) && key(Qt::Key_PageDown); },
      [&] {
        if (!showing(3)) return false;
        if (++settled < 5) return false;
        EXPECT_EQ(widget_->zoomPercent(), 60);
        click("Command2");
        return true;
      },
  });
}

// A page play disables the control with the focus while it plays; once the page is shown the
// focus is where the user left it, so that a further Space or Enter does what it did before
// (and never closes the preview). The print buttons give Close the focus, as they always have.
TEST_F(PreviewKeys, AfterAPagePlayTheFocusIsWhereTheUserLeftIt) {
  RecordPages(6);
  struct Case {
    const char* what;
    std::function<void(PreviewKeys&)> act;
    int page;             // the page shown after it
    const char* focused;  // the object name of the widget with the focus then
  };
  const std::vector<Case> cases = {
      {"PgDn on the picture",
       [](PreviewKeys& t) {
         t.picture().setFocus(Qt::OtherFocusReason);
         QTest::keyClick(&t.picture(), Qt::Key_PageDown);
       },
       2, "Preview"},
      {"Space on Next Page",
       [](PreviewKeys& t) {
         auto* next = t.child<QAbstractButton>("Next1");
         next->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(next, Qt::Key_Space);
       },
       3, "Next1"},
      {"the same Space again",
       [](PreviewKeys& t) { QTest::keyClick(t.child<QAbstractButton>("Next1"), Qt::Key_Space); }, 4,
       "Next1"},
      {"a page typed into the page box",
       [](PreviewKeys& t) {
         auto* box = t.child<QLineEdit>("NextPage");
         box->setFocus(Qt::OtherFocusReason);
         box->setText("2");
         QTest::keyClick(box, Qt::Key_Return);
       },
       2, "Preview"},
      {"Ctrl+End on the zoom list",
       [](PreviewKeys& t) {
         auto* list = t.child<QComboBox>("ZoomList");
         list->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
       },
       6, "ZoomList"},
      {"Print Page", [](PreviewKeys& t) { t.click("Command1(1)"); }, 6, "Command2"},
  };
  std::size_t next = 0;
  bool acted = false;
  int settled = 0;
  std::vector<std::function<bool()>> steps = {[&] { return showing(1); }};
  steps.push_back([&] {
    if (next == cases.size()) {
      click("Command2");
      return true;
    }
    const Case& c = cases[next];
    if (!acted) {
      c.act(*this);
      acted = true;
      settled = 0;
      return false;
    }
    // The page shown, and a few passes of the event loop for anything queued after the play.
    if (!showing(c.page) || ++settled < 5) return false;
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && focus->objectName() == c.focused)
        << c.what << ": the focus is on " << (focus ? qPrintable(focus->objectName()) : "nothing");
    ++next;
    acted = false;
    return false;
  });
  RunPreview(steps);
  EXPECT_EQ(next, cases.size());
}

TEST_F(PreviewKeys, ThePicturesMenuOffersFitZoomPrintThumbnailsAndFind) {
  RecordPages(2);
  QStringList offered;
  auto choose = [&](const QString& text) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    offered.clear();
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) offered << a->text();
    for (QAction* a : menu->actions()) {
      if (a->text() == text) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return true;
      }
    }
    ADD_FAILURE() << "no " << text.toStdString();
    menu->close();
    return true;
  };
  // The right button, pressed on the window as the platform reports it, opens the menu (from
  // the event loop: the menu waits in a loop of its own).
  auto rightClick = [&] {
    QTimer::singleShot(0, [&] {
      QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {},
                        picture().mapTo(window_, QPoint(60, 60)));
    });
  };
  QSize before;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        before = picture().size();
        rightClick();
        return true;
      },
      [&] { return choose("Fit page"); },
      [&] {
        if (widget_->zoomPercent() != Fitting(true) || !picture().isEnabled()) return false;
        EXPECT_EQ(offered, (QStringList{"Fit width", "Fit page", "Zoom in", "Zoom out", "100%",
                                        "Print Document", "Print Page", "Thumbnails",
                                        QString::fromUtf8("Find\u2026")}));
        rightClick();
        return true;
      },
      [&] { return choose("100%"); },
      [&] {
        if (zoom() != 1.0f || !picture().isEnabled()) return false;
        EXPECT_EQ(picture().size(), before);
        rightClick();
        return true;
      },
      [&] { return choose("Thumbnails"); },
      [&] {
        if (!widget_->thumbnailsVisible()) return false;
        rightClick();
        return true;
      },
      [&] { return choose(QString::fromUtf8("Find\u2026")); },
      [&] {
        auto* bar = widget_->findChild<FindBar*>();
        if (!bar || !bar->isVisible()) return false;
        // The left button keeps stepping the zoom.
        QTest::mouseClick(&picture(), Qt::LeftButton, {}, QPoint(200, 300));
        return true;
      },
      [&] {
        if (zoom() != 1.25f || !picture().isEnabled()) return false;
        click("Command2");
        return true;
      },
  });
}

}  // namespace
}  // namespace folivex::qt::testing
