// The preview driven from the keyboard, in its dialog and as the bare widget, with real key
// events sent where the keyboard sends them: to the widget with the focus, to the menu open.
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "folivex/qt/print_choice.h"
#include "preview_dialog_harness.h"
#include "qt/viewer/find_bar.h"
#include "qt/viewer/thumbnail_strip.h"
#include "qt_test_support.h"

namespace folivex::qt::testing {
namespace {

QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

using Keyboard = InDialogAndBare;

// The form names of the controls in the order Tab visits them, from the page on; and Shift+Tab
// the other way round. The page box hands the focus to the page, as its Tab does.
TEST_P(Keyboard, TabAndShiftTabLeaveEveryControlAndReachThemAllFromThePageOn) {
  RecordPages(3);
  const QStringList tabOrder = {"Command1(0)", "Command1(1)", "ZoomList", "Command2",
                                "Pages",       "First",       "Previous", "Next1",
                                "Last",        "NextPage",    "Preview"};
  QString firstFocus;
  QStringList forward, backward;
  RunPreview({
      [&] { return showingInFront(1); },
      [&] {
        firstFocus = focusName();
        child<QAbstractButton>("Next1")->click();
        return true;
      },
      [&] {
        // On page 2 every page button can be pressed.
        if (!showing(2)) return false;
        for (int i = 0; i < 2 * tabOrder.size() && forward.size() < tabOrder.size(); ++i) {
          Key(Qt::Key_Tab);
          if (forward.isEmpty() || forward.last() != focusName()) forward << focusName();
        }
        for (int i = 0; i < 2 * tabOrder.size() && backward.size() < tabOrder.size(); ++i) {
          Key(Qt::Key_Backtab);
          if (backward.isEmpty() || backward.last() != focusName()) backward << focusName();
        }
        return true;
      },
      [&] {
        EXPECT_TRUE(showing(2)) << "a Tab through the page box changed the page";
        child<QAbstractButton>("Command2")->click();
        return true;
      },
  });
  EXPECT_EQ(firstFocus, "Preview");
  EXPECT_EQ(forward, tabOrder);
  QStringList reversed;
  for (int i = tabOrder.size() - 2; i >= 0; --i) reversed << tabOrder[i];
  reversed << "Preview";
  EXPECT_EQ(backward, reversed);
}

// The counter is read-only: it drops what is typed into it, and lets every other key be.
TEST_P(Keyboard, TheCounterRefusesTypedCharactersOnly) {
  RecordPages(3);
  RunPreview({
      [&] { return showingInFront(1); },
      [&] {
        auto* counter = child<QLineEdit>("Pages");
        counter->setFocus(Qt::OtherFocusReason);
        const QString before = counter->text();
        QTest::keyClicks(counter, "7x");
        Key(Qt::Key_Backspace);
        EXPECT_EQ(counter->text(), before);
        EXPECT_EQ(focusName(), "Pages");
        Key(Qt::Key_PageDown);  // the preview's key, from the counter as from anywhere
        return true;
      },
      [&] {
        if (!showing(2)) return false;
        EXPECT_EQ(focusName(), "Pages");
        Key(Qt::Key_Tab);
        EXPECT_EQ(focusName(), "First");
        child<QAbstractButton>("Command2")->click();
        return true;
      },
  });
}

// However the page is turned, the focus stays where it was: no focus change at all, not even
// for the moment the control with the focus is disabled while the page plays.
TEST_P(Keyboard, APageTurnLeavesTheFocusWhereItWasWithoutPassingThroughOtherWidgets) {
  RecordPages(6);
  struct Case {
    const char* focus;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int page;
  };
  const std::vector<Case> cases = {
      {"Preview", Qt::Key_PageDown, Qt::NoModifier, 2},
      {"Next1", Qt::Key_Space, Qt::NoModifier, 3},
      {"Next1", Qt::Key_Return, Qt::NoModifier, 4},
      {"Pages", Qt::Key_PageUp, Qt::NoModifier, 3},
      {"ZoomList", Qt::Key_End, Qt::ControlModifier, 6},
      {"Command2", Qt::Key_Home, Qt::ControlModifier, 1},
      {"Command1(1)", Qt::Key_PageDown, Qt::NoModifier, 2},
  };
  QSignalSpy changes(qApp, &QApplication::focusChanged);
  std::size_t next = 0;
  bool pressed = false;
  int settled = 0;
  RunPreview({
      [&] { return showingInFront(1); },
      [&] {
        if (next == cases.size()) return true;
        const Case& c = cases[next];
        if (!pressed) {
          widget().child(c.focus)->setFocus(Qt::OtherFocusReason);
          EXPECT_EQ(focusName(), c.focus);
          changes.clear();
          Key(c.key, c.mods);
          pressed = true;
          settled = 0;
          return false;
        }
        if (!showing(c.page) || ++settled < 5) return false;
        EXPECT_EQ(focusName(), c.focus) << "page " << c.page;
        EXPECT_EQ(changes.size(), 0)
            << c.focus << ": the focus moved on the way to page " << c.page;
        ++next;
        pressed = false;
        return false;
      },
      [&] {
        child<QAbstractButton>("Command2")->click();
        return true;
      },
  });
  EXPECT_EQ(next, cases.size());
}

// Escape closes the preview in the dialog, whichever control has the focus, as Close does;
// the host's window stays. The bare widget keeps its keys: Escape does nothing there.
const char* const kEscapeFocus[] = {"Preview",  "Pages",       "Next1",   "NextPage",
                                    "ZoomList", "Command1(1)", "Command2"};

TEST(KeyboardInTheDialog, EscapeClosesThePreviewFromEveryControl) {
  for (const char* focus : kEscapeFocus) {
    SCOPED_TRACE(focus);
    PreviewOverMainWindow h(true);
    h.RecordPages(2);
    bool escaped = false;
    bool stillOpen = false;
    int ticks = 0;
    Script script({
        [&] { return h.showingInFront(1); },
        [&] {
          h.widget().child(focus)->setFocus(Qt::OtherFocusReason);
          Key(Qt::Key_Escape);
          escaped = true;
          return true;
        },
        [&] {
          // Still open long after: closed by Close here, and the test fails.
          if (++ticks < 50) return false;
          stillOpen = true;
          h.child<QAbstractButton>("Command2")->click();
          return true;
        },
    });
    h.control().EndDocument();
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(stillOpen) << "Escape did not close the preview";
    EXPECT_FALSE(h.control().windowEvents().previewActive());
    EXPECT_FALSE(h.dialog_->isVisible());
    EXPECT_TRUE(h.main_->isVisible());
  }
}

TEST(KeyboardInTheBareWidget, EscapeLeavesThePreviewOpen) {
  PreviewOverMainWindow h(false);
  h.RecordPages(2);
  int ticks = 0;
  RunScripted(h.control(),
              {
                  [&] { return h.showingInFront(1); },
                  [&] {
                    for (const char* focus : kEscapeFocus) {
                      h.widget().child(focus)->setFocus(Qt::OtherFocusReason);
                      Key(Qt::Key_Escape);
                    }
                    return true;
                  },
                  [&] {
                    if (++ticks < 10) return false;
                    EXPECT_TRUE(h.showing(1));
                    h.child<QAbstractButton>("Command2")->click();
                    return true;
                  },
              },
              [&] { h.child<QAbstractButton>("Command2")->click(); });
}

// Shift+F10 and the Menu key open the page's menu, from the page and from the other controls;
// a field typed into keeps its own menu.
TEST_P(Keyboard, ShiftF10AndTheMenuKeyOpenThePagesMenu) {
  RecordPages(2);
  struct Case {
    const char* focus;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool pageMenu;
  };
  const std::vector<Case> cases = {
      {"Preview", Qt::Key_F10, Qt::ShiftModifier, true},
      {"Preview", Qt::Key_Menu, Qt::NoModifier, true},
      {"Pages", Qt::Key_F10, Qt::ShiftModifier, true},
      {"Next1", Qt::Key_Menu, Qt::NoModifier, true},
      {"Command2", Qt::Key_F10, Qt::ShiftModifier, true},
      {"ZoomList", Qt::Key_F10, Qt::ShiftModifier, false},
  };
  std::size_t next = 0;
  bool pressed = false;
  RunPreview({
      [&] { return showingInFront(1); },
      [&] {
        if (next == cases.size()) {
          child<QAbstractButton>("Command2")->click();
          return true;
        }
        const Case& c = cases[next];
        if (!pressed) {
          widget().child(c.focus)->setFocus(Qt::OtherFocusReason);
          KeySoon(c.key, c.mods);
          pressed = true;
          return false;
        }
        QMenu* menu = OpenMenu();
        if (!menu) return false;
        EXPECT_EQ(menu->objectName() == "PictureMenu", c.pageMenu) << c.focus;
        if (c.pageMenu) {
          // In the part of the frame that shows the page.
          QWidget* frame = widget().child("Frame2");
          const QRect shown(frame->mapToGlobal(QPoint(0, 0)), frame->size());
          EXPECT_TRUE(shown.contains(menu->geometry().topLeft())) << c.focus;
        }
        Key(Qt::Key_Escape);
        ++next;
        pressed = false;
        return false;
      },
  });
  EXPECT_EQ(next, cases.size());
}

// Enter on a button with the focus presses it; Enter anywhere else prints nothing, in the
// dialog too (no button of the preview is a dialog's default button).
TEST_P(Keyboard, EnterPressesTheFocusedButtonAndNoOther) {
  RecordPages(4);
  widget().setPrintDialogEnabled(false);  // Print Page prints at once, to a PDF file
  std::size_t files = 0;
  int ticks = 0;
  RunPreview({
      [&] { return showingInFront(1); },
      [&] {
        child<QAbstractButton>("Next1")->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_Return);
        return true;
      },
      [&] {
        if (!showing(2)) return false;
        child<QAbstractButton>("Last")->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_Enter, Qt::KeypadModifier);
        return true;
      },
      [&] {
        if (!showing(4)) return false;
        files = widget().printer().writtenFiles().size();
        for (const char* focus : {"Preview", "ZoomList", "Pages"}) {
          widget().child(focus)->setFocus(Qt::OtherFocusReason);
          Key(Qt::Key_Return);
        }
        return true;
      },
      [&] {
        if (++ticks < 10) return false;
        EXPECT_EQ(widget().printer().writtenFiles().size(), files) << "Enter printed";
        EXPECT_TRUE(showing(4));
        child<QAbstractButton>("Command1(1)")->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_Return);
        return true;
      },
      [&] {
        if (widget().printer().writtenFiles().size() != files + 1 || !showing(4)) return false;
        child<QAbstractButton>("Command2")->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_Return);
        return true;
      },
  });
  EXPECT_FALSE(control().windowEvents().previewActive());
}

// A whole preview in its dialog with the keyboard alone: through the pages, zoomed, fitted, a
// word found on a later page, a page chosen from the thumbnails, that page printed to a PDF file,
// and the preview closed with Escape; the host's main window stays open.
TEST(KeyboardInTheDialog, AWholePreviewWithTheKeyboardAlone) {
  PreviewOverMainWindow h(true);
  h.RecordPages(12, 9);
  auto menuTo = [](const QString& text) {
    // Down through the menu to the entry, then Enter.
    QMenu* menu = OpenMenu();
    if (!menu) return false;
    for (int i = 0; i < 16 && !(menu->activeAction() && menu->activeAction()->text() == text); ++i)
      Key(Qt::Key_Down);
    EXPECT_EQ(menu->activeAction() ? menu->activeAction()->text() : QString(), text);
    KeySoon(Qt::Key_Return);
    return true;
  };
  auto tabTo = [&](const QString& name) {
    for (int i = 0; i < 30 && h.focusName() != name; ++i) Key(Qt::Key_Tab);
    EXPECT_EQ(h.focusName(), name);
  };
  const QString pdf = h.dir_.filePath("print.pdf");
  FindBar* bar = nullptr;
  ThumbnailStrip* strip = nullptr;
  int zoomBefore = 0;
  RunScripted(h.control(),
              {
                  [&] {
                    if (!h.showingInFront(1)) return false;
                    EXPECT_EQ(h.focusName(), "Preview");
                    Key(Qt::Key_PageDown);
                    return true;
                  },
                  [&] {
                    if (!h.showing(2)) return false;
                    // Back from the page to the page buttons: Next by Enter, then by Space.
                    for (const char* name : {"NextPage", "Last", "Next1"}) {
                      Key(Qt::Key_Backtab);
                      EXPECT_EQ(h.focusName(), name);
                    }
                    Key(Qt::Key_Return);
                    return true;
                  },
                  [&] {
                    if (!h.showing(3)) return false;
                    EXPECT_EQ(h.focusName(), "Next1");
                    Key(Qt::Key_Space);
                    return true;
                  },
                  [&] {
                    if (!h.showing(4)) return false;
                    zoomBefore = h.widget().zoomPercent();
                    Key(Qt::Key_Minus, Qt::ControlModifier);
                    return true;
                  },
                  [&] {
                    if (h.widget().zoomPercent() >= zoomBefore || !h.showing(4)) return false;
                    Key(Qt::Key_2, Qt::ControlModifier);  // fit width
                    return true;
                  },
                  [&] {
                    // The page's width fills the frame beside the vertical bar, or the whole
                    // frame's width where the page needs no bar (then all of it is in view).
                    auto* vbar = h.child<QScrollBar>("VScroll1");
                    const QWidget* frame = h.widget().child("Frame2");
                    const QSize page = h.widget().picture().size();
                    const int shown = vbar->isHidden() ? frame->width() : vbar->x();
                    if (page.width() > shown || page.width() < vbar->x() - 12 ||
                        (vbar->isHidden() && page.height() > frame->height()) || !h.showing(4))
                      return false;
                    Key(Qt::Key_F, Qt::ControlModifier);
                    bar = h.widget().findChild<FindBar*>();
                    return bar != nullptr;
                  },
                  [&] {
                    EXPECT_EQ(h.focusName(), "FindText");
                    QTest::keyClicks(KeyTarget(), "needle");
                    Key(Qt::Key_Return);
                    return true;
                  },
                  [&] {
                    if (!h.showing(9) || h.widget().picture().highlights().isEmpty()) return false;
                    EXPECT_EQ(bar->status(), "1 of 1");
                    Key(Qt::Key_Escape);  // closes the find bar, not the preview
                    EXPECT_FALSE(bar->isVisible());
                    EXPECT_EQ(h.focusName(), "Preview");
                    KeySoon(Qt::Key_F10, Qt::ShiftModifier);
                    return true;
                  },
                  [&] { return menuTo("Thumbnails"); },
                  [&] {
                    strip = h.widget().findChild<ThumbnailStrip*>();
                    if (!strip || !strip->isVisible()) return false;
                    EXPECT_EQ(h.focusName(), "Thumbnails");
                    EXPECT_EQ(strip->currentPage(), 9);
                    Key(Qt::Key_Down);
                    return true;
                  },
                  [&] {
                    if (!h.showing(10)) return false;
                    Key(Qt::Key_Down);
                    return true;
                  },
                  [&] {
                    if (!h.showing(11) || strip->currentPage() != 11) return false;
                    EXPECT_EQ(h.focusName(), "Thumbnails");
                    tabTo("Command1(1)");
                    KeySoon(Qt::Key_Return);  // Print Page asks where to print
                    return true;
                  },
                  [&] {
                    auto* choice =
                        qobject_cast<PrintChoiceDialog*>(QApplication::activeModalWidget());
                    if (!choice) return false;
                    EXPECT_EQ(choice->choice().kind, PrintChoice::Kind::PdfFile);
                    EXPECT_EQ(QString::fromStdString(choice->choice().file), pdf);
                    Key(Qt::Key_Return);  // Print
                    return true;
                  },
                  [&] {
                    if (h.widget().lastSavedPdf() != pdf || !h.showingInFront(11)) return false;
                    EXPECT_EQ(h.focusName(), "Command2");  // after printing, as always
                    Key(Qt::Key_Escape);
                    return true;
                  },
              },
              [&] { h.child<QAbstractButton>("Command2")->click(); });
  EXPECT_FALSE(h.control().windowEvents().previewActive());
  EXPECT_FALSE(h.dialog_->isVisible());
  ASSERT_TRUE(h.main_);
  EXPECT_TRUE(h.main_->isVisible());
  // Page 11 on the paper.
  ASSERT_EQ(pdfPages(pdf).size(), 1u);
  bool found = false;
  for (const PdfWord& w : pdfWords(pdf)) found = found || w.text == "11";
  EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Preview, Keyboard, ::testing::Bool(), DialogOrBare);

}  // namespace
}  // namespace folivex::qt::testing
