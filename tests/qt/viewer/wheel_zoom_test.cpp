// Ctrl+wheel zooms by the zoom list's entries: a turn of several notches in one event (a fast
// wheel, a free-spinning one, a device that reports an enormous angle) takes that many steps at
// once with one replay of the page, and no more steps than the list has entries.
#include <QWheelEvent>
#include <climits>

#include "preview_extras_fixture.h"

namespace folivex::qt::testing {
namespace {

class WheelZoom : public PreviewExtrasTest {
 public:
  void CtrlWheel(int angle) {
    const QPointF at(40, 40);
    QWheelEvent event(at, picture().mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture(), &event);
  }
};

TEST_F(WheelZoom, OneEventOfManyNotchesStepsTheListOnceAndStopsAtItsEnds) {
  struct Turn {
    int angle;
    float zoom;
    const char* text;
  };
  const std::vector<Turn> turns = {
      {3 * 120, 1.75f, "175%"},  // from 100%: three entries up
      {-2 * 120 - 60, 1.25f, "125%"},
      {60, 1.25f, "125%"},  // half a notch back: the half turned down before it is dropped
      {INT_MAX, 2.0f, "200%"},
      {INT_MIN, 0.25f, "25%"},
      {-INT_MAX, 0.25f, "25%"},  // at the end already: nothing to replay
  };
  RecordPages(2);
  PlayCounter counter;
  control().windowEvents().addListener(&counter);
  std::size_t next = 0;
  bool turned = false;
  RunPreview({[&] {
    if (!showing(1)) return false;
    if (turned) {
      const Turn& t = turns[next];
      SCOPED_TRACE("turn " + std::to_string(next));
      EXPECT_EQ(zoom(), t.zoom);
      EXPECT_EQ(zoomText(), t.text);
      turned = false;
      if (++next == turns.size()) {
        click("Command2");
        return true;
      }
    }
    const float before = zoom();
    const int playsBefore = counter.plays;
    CtrlWheel(turns[next].angle);
    // One replay for the event, however many notches it turned; none when the zoom stays.
    EXPECT_EQ(counter.plays - playsBefore, before == turns[next].zoom ? 0 : 1) << "turn " << next;
    turned = true;
    return false;
  }});
  control().windowEvents().removeListener(&counter);
}

}  // namespace
}  // namespace folivex::qt::testing
