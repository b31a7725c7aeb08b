// Keys, the wheel and fit modes under the ways users and applications really drive them: wheel
// turns and auto-repeated keys that arrive faster than pages are played, touchpad swipes and
// their momentum, an application's own shortcuts on the same keys, and a fit the picture's size
// limit cuts short.
#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "preview_extras_fixture.h"

namespace folivex::qt::testing {
namespace {

class NavigationAttack : public PreviewExtrasTest {
 public:
  void Wheel(QPoint angle, QPoint pixels, Qt::ScrollPhase phase) {
    const QPointF at(40, 40);
    QWheelEvent event(at, picture().mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      phase, false);
    QApplication::sendEvent(&picture(), &event);
  }
  // A swipe of a touchpad: count events of step pixels (negative: down the page).
  void Swipe(int count, int step, Qt::ScrollPhase phase = Qt::ScrollUpdate) {
    for (int i = 0; i < count; ++i) Wheel(QPoint(0, step), QPoint(0, step), phase);
  }
  // A key press as the window system delivers it to the widget with the focus.
  void Press(Qt::Key key, bool autoRepeat) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
  }
  // Waits a few passes of the timer, then holds check.
  std::function<bool()> Settled(int& ticks, std::function<bool()> check) {
    return [&ticks, check] {
      if (++ticks < 8) return false;
      ticks = 0;
      return check();
    };
  }
};

// Wheel notches and auto-repeated PgDn that come in together, before the page they turned to
// is played, turn one page; presses of their own still count as clicks do.
TEST_F(NavigationAttack, TurnsThatArriveBeforeTheirPageIsPlayedTurnOnePage) {
  RecordPages(8);
  int ticks = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        picture().setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&picture(), Qt::Key_End);  // the bottom edge of page 1
        return true;
      },
      [&] {
        // Three notches of a fast wheel at the bottom edge.
        for (int i = 0; i < 3; ++i) Wheel(QPoint(0, -120), {}, Qt::NoScrollPhase);
        return true;
      },
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(2)) << "on page " << control().windowEvents().page();
                EXPECT_EQ(vbar()->value(), 0);
                // PgDn held down: the press and its repeats waiting behind it.
                Press(Qt::Key_PageDown, false);
                for (int i = 0; i < 4; ++i) Press(Qt::Key_PageDown, true);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(3)) << "on page " << control().windowEvents().page();
                // Once the page is shown a repeat turns on, and two presses are two clicks.
                Press(Qt::Key_PageDown, true);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(4));
                Press(Qt::Key_PageDown, false);
                Press(Qt::Key_PageDown, false);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(6));
                click("Command2");
                return true;
              }),
  });
}

// On a page that fits the frame every push of a touchpad is at an edge: one swipe turns one
// page, however long it goes on, and the momentum after it turns none.
TEST_F(NavigationAttack, ATouchpadSwipeTurnsOnePageAndItsMomentumNone) {
  RecordPages(5);
  int ticks = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->fitToPage();
        return true;
      },
      [&] {
        if (!picture().isEnabled() || picture().height() > hbar()->y()) return false;
        Wheel({}, {}, Qt::ScrollBegin);
        Swipe(10, -10);  // 100 pixels down
        return true;
      },
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(2));
                Swipe(12, -10);  // the same swipe goes on
                Wheel({}, {}, Qt::ScrollEnd);
                Swipe(30, -10, Qt::ScrollMomentum);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(2)) << "on page " << control().windowEvents().page();
                // A new swipe turns again, and back up as well.
                Wheel({}, {}, Qt::ScrollBegin);
                Swipe(8, -10);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(3));
                Wheel({}, {}, Qt::ScrollEnd);
                Wheel({}, {}, Qt::ScrollBegin);
                Swipe(8, 10);
                Wheel({}, {}, Qt::ScrollEnd);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(2));
                click("Command2");
                return true;
              }),
  });
}

// A touchpad whose platform does not tell where a swipe begins and ends: pixel steps that follow
// each other closely are one swipe, which turns one page however long it goes on; a pause
// begins the next swipe.
TEST_F(NavigationAttack, ATouchpadSwipeWithoutPhasesTurnsOnePage) {
  RecordPages(5);
  int ticks = 0;
  unsigned long now = 1000;
  // count steps of step pixels, ms apart, and then a pause.
  auto swipe = [&](int count, int step, unsigned long ms = 12) {
    for (int i = 0; i < count; ++i) {
      const QPointF at(40, 40);
      QWheelEvent event(at, picture().mapToGlobal(at), QPoint(0, step), QPoint(0, step),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      event.setTimestamp(now);
      QApplication::sendEvent(&picture(), &event);
      now += ms;
    }
    now += 600;
  };
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->fitToPage();
        return true;
      },
      [&] {
        if (!picture().isEnabled() || picture().height() > hbar()->y()) return false;
        swipe(10, -10);  // 100 pixels down: the page turns
        return true;
      },
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(2));
                // One long swipe, with the page played in between: one page.
                swipe(6, -10);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(3));
                now -= 600;  // the same swipe goes on
                swipe(30, -10);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(3)) << "on page " << control().windowEvents().page();
                // Slow steps are swipes of their own; each needs its push at the edge.
                swipe(8, 10);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(2)) << "on page " << control().windowEvents().page();
                // A mouse wheel's notches are not a swipe: each one at the edge turns.
                for (int i = 0; i < 2; ++i) {
                  Wheel(QPoint(0, -120), {}, Qt::NoScrollPhase);
                  now += 5;
                }
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(3)) << "on page " << control().windowEvents().page();
                click("Command2");
                return true;
              }),
  });
}

// An application with its own Ctrl+P and PgDn in the window: while the preview runs the
// preview's keys are the preview's; once it has ended the application's shortcuts work again.
TEST_F(NavigationAttack, ThePreviewsKeysWinOverTheApplicationsShortcutsWhileItRuns) {
  RecordPages(3);
  struct Shortcut {
    QKeySequence keys;
    int fired = 0;
  };
  std::vector<Shortcut> shortcuts = {{QKeySequence(Qt::CTRL | Qt::Key_P)},
                                     {QKeySequence(Qt::Key_PageDown)},
                                     {QKeySequence(Qt::CTRL | Qt::Key_Plus)}};
  for (Shortcut& s : shortcuts) {
    auto* action = new QAction(window_);
    action->setShortcut(s.keys);
    QObject::connect(action, &QAction::triggered, [&s] { ++s.fired; });
    window_->addAction(action);
  }
  std::size_t filesBefore = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        filesBefore = widget_->printer().writtenFiles().size();
        picture().setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        return true;
      },
      [&] {
        if (!showing(2)) return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        return true;
      },
      [&] {
        if (zoom() != 1.25f || !picture().isEnabled()) return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        return true;
      },
      [&] {
        if (widget_->printer().writtenFiles().size() != filesBefore + 1 || !showing(2))
          return false;
        click("Command2");
        return true;
      },
  });
  for (const Shortcut& s : shortcuts) EXPECT_EQ(s.fired, 0) << s.keys.toString().toStdString();
  picture().setFocus(Qt::OtherFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(shortcuts[0].fired, 1) << "the application's own Ctrl+P after the preview";
}

// A long narrow page (a till roll) whose width fits at a zoom too large for the picture: the
// page is shown at the largest zoom the picture takes, once, not played again and again.
TEST_F(NavigationAttack, AFitCutShortByThePicturesSizeLimitIsPlayedOnce) {
  control().setPageWidth(5760);
  control().setPageHeight(288000);
  RecordPages(1);
  PlayCounter counter;
  control().windowEvents().addListener(&counter);
  int ticks = 0;
  int playsAfterFit = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        widget_->fitToWidth();
        return true;
      },
      Settled(ticks,
              [&] {
                // Cut short: the width alone would take more.
                EXPECT_TRUE(picture().isEnabled());
                EXPECT_LT(picture().width(), vbar()->x() / 2);
                EXPECT_EQ(zoomText(), QString("%1%").arg(widget_->zoomPercent()));
                playsAfterFit = counter.plays;
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_EQ(counter.plays, playsAfterFit) << "the page was played again by itself";
                // A page turn and a resize still follow the fit.
                window_->resize(800, 650);
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_TRUE(picture().isEnabled());
                playsAfterFit = counter.plays;
                return true;
              }),
      Settled(ticks,
              [&] {
                EXPECT_EQ(counter.plays, playsAfterFit);
                click("Command2");
                return true;
              }),
  });
  control().windowEvents().removeListener(&counter);
}

// A wheel of fine steps (15 of the 120 of a notch): a notch's worth turned back after a turn of
// less than a notch zooms out one step, whatever was turned before.
TEST_F(NavigationAttack, CtrlWithAFineWheelZoomsByWhatWasTurnedThisWay) {
  RecordPages(1);
  auto ctrlWheel = [this](int count, int step) {
    for (int i = 0; i < count; ++i) {
      const QPointF at(40, 40);
      QWheelEvent event(at, picture().mapToGlobal(at), {}, QPoint(0, step), Qt::NoButton,
                        Qt::ControlModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&picture(), &event);
    }
  };
  int ticks = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        ctrlWheel(7, 15);   // not yet a notch in
        ctrlWheel(8, -15);  // a notch out
        return true;
      },
      Settled(ticks,
              [&] {
                EXPECT_EQ(zoomText().toStdString(), "75%");
                click("Command2");
                return true;
              }),
  });
}

// Ctrl+P held a moment too long: its repeats, queued while the document printed, print it no
// second time.
TEST_F(NavigationAttack, CtrlPHeldDownPrintsTheDocumentOnce) {
  RecordPages(2);
  std::size_t filesBefore = 0;
  int ticks = 0;
  auto ctrlP = [](bool autoRepeat) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier, QString(), autoRepeat);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
  };
  RunPreview({
      [&] { return showing(1); },
      [&] {
        filesBefore = widget_->printer().writtenFiles().size();
        picture().setFocus(Qt::OtherFocusReason);
        ctrlP(false);
        ctrlP(true);
        ctrlP(true);
        return true;
      },
      Settled(ticks,
              [&] {
                EXPECT_TRUE(showing(1));
                EXPECT_EQ(widget_->printer().writtenFiles().size(), filesBefore + 1);
                click("Command2");
                return true;
              }),
  });
}

// On layouts whose digits are typed with Shift (French, Belgian) Ctrl+0, Ctrl+1 and Ctrl+2
// arrive with Shift held as well, and still zoom to 100% and fit.
TEST_F(NavigationAttack, CtrlWithTheDigitsWorksWhereDigitsAreShifted) {
  RecordPages(1);
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  auto key = [](Qt::Key k, Qt::KeyboardModifiers mods) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
    return true;
  };
  int fitted = 0;
  RunPreview({
      [&] { return showing(1) && key(Qt::Key_1, ctrlShift); },
      [&] {
        if (widget_->zoomPercent() == 100 || !picture().isEnabled()) return false;
        EXPECT_LE(picture().height(), hbar()->y());  // the whole page
        fitted = widget_->zoomPercent();
        return key(Qt::Key_2, ctrlShift);
      },
      [&] {
        if (widget_->zoomPercent() == fitted || !picture().isEnabled()) return false;
        EXPECT_GT(widget_->zoomPercent(), fitted);  // the width alone
        return key(Qt::Key_0, ctrlShift);
      },
      [&] {
        if (widget_->zoomPercent() != 100 || !picture().isEnabled()) return false;
        EXPECT_EQ(zoomText().toStdString(), "100%");
        click("Command2");
        return true;
      },
  });
}

// The window deleted while the picture's menu is open (an application's timer, say): the menu
// goes with it and the preview ends, nothing is deleted twice.
TEST_F(NavigationAttack, TheWindowDeletedWhileThePicturesMenuIsOpen) {
  RecordPages(2);
  RunPreview({
      [&] { return showing(1); },
      [&] {
        QTimer::singleShot(0, [&] {
          QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {},
                            picture().mapTo(window_, QPoint(60, 60)));
        });
        return true;
      },
      [&] {
        if (!qobject_cast<QMenu*>(QApplication::activePopupWidget())) return false;
        delete window_;
        window_ = nullptr;
        return true;
      },
  });
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
}  // namespace folivex::qt::testing
