/*
 * Checks what a write to a pen, fill, colour or position property of PreviewPrint leaves behind:
 * the stored value, the record on the page and the notification to the host. Three tables each
 * drive one test body, for writes that are accepted, writes that are refused and writes whose
 * notification fails. A case carries its calls as lambdas, so one body serves setters of different
 * types. The tests at the end build their own sequences for repeated writes, section rows, the
 * opening of page 1 and design mode. The table tests compare the whole log and the whole recorded
 * text, so an extra entry fails too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/error_table.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

// One write of a pen, fill, colour or position property.
struct Write {
  const char* name;
  std::function<void(PreviewPrint&)> write;
  // Widened to double so that whole numbers, fractions and colours compare through one type. The
  // one fraction used, 0.5, is exact in float and in double, so EXPECT_EQ needs no tolerance.
  std::function<double(PreviewPrint&)> read;
  double value;          // what the property reads afterwards
  // A number of zero or more has a leading space where a negative one has its sign, and a fraction
  // loses the zero before its point: 1440 gives " 1440", -100 gives "-100" and 0.5 gives " .5".
  std::string recorded;  // the record's value
  const char* keyword;   // record keyword and notification name
};

// GoogleTest finds this overload through the namespace of Write, so it has to stay in the same
// namespace as the type. Without it a failing case would be shown as raw bytes instead of by its
// name.
void PrintTo(const Write& w, std::ostream* os) {
  *os << w.name;
}

class AcceptedDrawingValues : public RecordingTest, public ::testing::WithParamInterface<Write> {};

// Runs once for each Write in the table below. The setter must not throw here: an exception would
// leave the test body and be reported as a failure.
TEST_P(AcceptedDrawingValues, AreStoredRecordedAndAnnounced) {
  const Write& k = GetParam();
  k.write(*control);
  EXPECT_EQ(k.read(*control), k.value);
  // The expected list has one element, so a setter that notifies twice, or calls a drawing surface
  // on the way, fails here.
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"Host.PropertyChanged(" + std::string(k.keyword) + ")"});
  EXPECT_EQ(Recorded(), Record(k.keyword, k.recorded));
}

// The rows mark the edges of what is accepted. DrawMode 99 and FillStyle -3 show that those
// setters take such numbers unchecked, while the colours are tried at both ends of their range, 0
// and 16777215. DrawWidth starts at 1 because 0 is refused in the next table. The last argument
// turns the name field into the test's suffix, so names must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    PenFillColourPosition, AcceptedDrawingValues,
    ::testing::Values(
        Write{"CurrentXNegative", [](PreviewPrint& p) { p.setCurrentX(-100); },
              [](PreviewPrint& p) { return p.CurrentX(); }, -100, "-100", "CurrentX"},
        Write{"CurrentXHalf", [](PreviewPrint& p) { p.setCurrentX(0.5f); },
              [](PreviewPrint& p) { return p.CurrentX(); }, 0.5, " .5", "CurrentX"},
        Write{"CurrentY", [](PreviewPrint& p) { p.setCurrentY(1440); },
              [](PreviewPrint& p) { return p.CurrentY(); }, 1440, " 1440", "CurrentY"},
        Write{"DrawModeZero", [](PreviewPrint& p) { p.setDrawMode(0); },
              [](PreviewPrint& p) { return p.drawMode(); }, 0, " 0", "DrawMode"},
        Write{"DrawMode99", [](PreviewPrint& p) { p.setDrawMode(99); },
              [](PreviewPrint& p) { return p.drawMode(); }, 99, " 99", "DrawMode"},
        Write{"DrawStyle7", [](PreviewPrint& p) { p.setDrawStyle(7); },
              [](PreviewPrint& p) { return p.DrawStyle(); }, 7, " 7", "DrawStyle"},
        Write{"DrawWidth1", [](PreviewPrint& p) { p.setDrawWidth(1); },
              [](PreviewPrint& p) { return p.DrawWidth(); }, 1, " 1", "DrawWidth"},
        Write{"DrawWidth32767", [](PreviewPrint& p) { p.setDrawWidth(32767); },
              [](PreviewPrint& p) { return p.DrawWidth(); }, 32767, " 32767", "DrawWidth"},
        Write{"FillStyleNegative", [](PreviewPrint& p) { p.setFillStyle(-3); },
              [](PreviewPrint& p) { return p.FillStyle(); }, -3, "-3", "FillStyle"},
        Write{"ForeColorBlack", [](PreviewPrint& p) { p.setForeColor(0); },
              [](PreviewPrint& p) { return p.ForeColor(); }, 0, " 0", "ForeColor"},
        Write{"ForeColorWhite", [](PreviewPrint& p) { p.setForeColor(16777215); },
              [](PreviewPrint& p) { return p.ForeColor(); }, 16777215, " 16777215", "ForeColor"},
        Write{"FillColorBlack", [](PreviewPrint& p) { p.setFillColor(0); },
              [](PreviewPrint& p) { return p.fillColor(); }, 0, " 0", "FillColor"},
        Write{"FillColorWhite", [](PreviewPrint& p) { p.setFillColor(16777215); },
              [](PreviewPrint& p) { return p.fillColor(); }, 16777215, " 16777215", "FillColor"},
        Write{"BackColorBlack", [](PreviewPrint& p) { p.setBackColor(0); },
              [](PreviewPrint& p) { return p.BackColor(); }, 0, " 0", "BackColor"},
        Write{"BackColorRed", [](PreviewPrint& p) { p.setBackColor(255); },
              [](PreviewPrint& p) { return p.BackColor(); }, 255, " 255", "BackColor"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that must be turned down, with the exact error it raises. Both texts are compared
// character for character, so the space at the end of "Folivex - Set DrawWidth " counts, as does
// its absence in "Folivex - ForeColor".
struct Refusal {
  const char* name;
  std::function<void(PreviewPrint&)> write;
  std::function<double(PreviewPrint&)> read;
  const char* source;
  const char* description;
};

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

class RefusedDrawingValues : public RecordingTest, public ::testing::WithParamInterface<Refusal> {};

// The getter is called before the attempt, so no row has to state the property's starting value.
// FAIL() returns from the test at once, so the checks after the try block run only when a
// ControlError was caught.
TEST_P(RefusedDrawingValues, RaiseTheRejectionAndChangeNothing) {
  const Refusal& k = GetParam();
  double before = k.read(*control);
  try {
    k.write(*control);
    FAIL() << "accepted";
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), errors::kValueNotAllowed);
    EXPECT_EQ(e.source(), k.source);
    EXPECT_EQ(e.description(), k.description);
  }
  // The three checks from here on show that the range check comes first in the setter: by the time
  // the error is raised nothing has been stored, logged or recorded.
  EXPECT_EQ(k.read(*control), before);
  EXPECT_TRUE(log.lines().empty()) << log.text();
  EXPECT_EQ(Recorded(), "");
}

// The numbers sit just outside the accepted range. 16777216 is one above the highest colour in the
// table of accepted writes, and -1 is one below the lowest. The system colours are large negative
// numbers here, so they are refused like -1 and are not translated into a plain colour.
// Descriptions end with the offending number, and the one for BackColor spells the property
// "Backcolor".
INSTANTIATE_TEST_SUITE_P(
    PenFillColourPosition, RefusedDrawingValues,
    ::testing::Values(
        Refusal{"DrawWidthZero", [](PreviewPrint& p) { p.setDrawWidth(0); },
                [](PreviewPrint& p) { return p.DrawWidth(); }, "Folivex - Set DrawWidth ",
                "Value not allowed for this property DrawWidth 0"},
        Refusal{"DrawWidthNegative", [](PreviewPrint& p) { p.setDrawWidth(-1); },
                [](PreviewPrint& p) { return p.DrawWidth(); }, "Folivex - Set DrawWidth ",
                "Value not allowed for this property DrawWidth -1"},
        Refusal{"ForeColorNegative", [](PreviewPrint& p) { p.setForeColor(-1); },
                [](PreviewPrint& p) { return p.ForeColor(); }, "Folivex - ForeColor",
                "Value not allowed for this property ForeColor -1"},
        Refusal{"ForeColorTooLarge", [](PreviewPrint& p) { p.setForeColor(16777216); },
                [](PreviewPrint& p) { return p.ForeColor(); }, "Folivex - ForeColor",
                "Value not allowed for this property ForeColor 16777216"},
        Refusal{"ForeColorSystemColour", [](PreviewPrint& p) { p.setForeColor(-2147483643); },
                [](PreviewPrint& p) { return p.ForeColor(); }, "Folivex - ForeColor",
                "Value not allowed for this property ForeColor -2147483643"},
        Refusal{"FillColorNegative", [](PreviewPrint& p) { p.setFillColor(-1); },
                [](PreviewPrint& p) { return p.fillColor(); }, "Folivex - Set FillColor ",
                "Value not allowed for this property FillColor -1"},
        Refusal{"FillColorTooLarge", [](PreviewPrint& p) { p.setFillColor(16777216); },
                [](PreviewPrint& p) { return p.fillColor(); }, "Folivex - Set FillColor ",
                "Value not allowed for this property FillColor 16777216"},
        Refusal{"BackColorNegative", [](PreviewPrint& p) { p.setBackColor(-1); },
                [](PreviewPrint& p) { return p.BackColor(); }, "Folivex - Set BackColor ",
                "Value not allowed for this property Backcolor -1"},
        Refusal{"BackColorSystemColour", [](PreviewPrint& p) { p.setBackColor(-2147483640); },
                [](PreviewPrint& p) { return p.BackColor(); }, "Folivex - Set BackColor ",
                "Value not allowed for this property Backcolor -2147483640"},
        Refusal{"BackColorTooLarge", [](PreviewPrint& p) { p.setBackColor(16777216); },
                [](PreviewPrint& p) { return p.BackColor(); }, "Folivex - Set BackColor ",
                "Value not allowed for this property Backcolor 16777216"}),
    [](const auto& info) { return std::string(info.param.name); });

// A host that fails to take the change notification makes the write fail with the property's
// rejection; the value is already stored and recorded by then.
struct NotificationFailure {
  // Used in four places: to pick the notification that fails, to build the expected log line, as
  // the keyword of the expected record and as the name of the test. It must therefore match the
  // property's spelling in all of them.
  const char* keyword;
  std::function<void(PreviewPrint&)> write;
  const char* recorded;
  const char* source;
  const char* description;
};

void PrintTo(const NotificationFailure& n, std::ostream* os) {
  *os << n.keyword;
}

class FailedDrawingNotifications : public RecordingTest,
                                   public ::testing::WithParamInterface<NotificationFailure> {};

// Differs from the refusal test in what is left behind: the caller gets the same kind of error,
// yet the write is not rolled back.
TEST_P(FailedDrawingNotifications, RaiseTheRejectionWithTheNewValueKept) {
  const NotificationFailure& k = GetParam();
  // The key joins the call and the property, for example "PropertyChanged:CurrentX", so it names
  // the notification of the one property under test.
  host.fail.failOn(std::string("PropertyChanged:") + k.keyword);
  try {
    k.write(*control);
    FAIL() << "no error raised";
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), errors::kValueNotAllowed);
    EXPECT_EQ(e.source(), k.source);
    EXPECT_EQ(e.description(), k.description);
  }
  // The line is expected even though the call fails, so the host has to log a call before it
  // raises the error.
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"Host.PropertyChanged(" + std::string(k.keyword) + ")"});
  // The record is complete, which fixes the order inside the setter: record first, notify second.
  EXPECT_EQ(Recorded(), Record(k.keyword, k.recorded));
}

// Each value is one the setter accepts, so the error can come only from the notification. The
// error text has the same form as a refusal, with the new value at its end. For CurrentX and
// CurrentY no space separates "property" from the name, and the comparison is exact.
INSTANTIATE_TEST_SUITE_P(
    PenFillColourPosition, FailedDrawingNotifications,
    ::testing::Values(NotificationFailure{"CurrentX", [](PreviewPrint& p) { p.setCurrentX(12.5f); },
                                          " 12.5", "Folivex - Set CurrentX",
                                          "Value not allowed for this propertyCurrentX 12.5"},
                      NotificationFailure{"CurrentY", [](PreviewPrint& p) { p.setCurrentY(-3); },
                                          "-3", "Folivex - Set CurrentY ",
                                          "Value not allowed for this propertyCurrentY -3"},
                      NotificationFailure{"DrawMode", [](PreviewPrint& p) { p.setDrawMode(13); },
                                          " 13", "Folivex - Set DrawMode ",
                                          "Value not allowed for this property DrawMode 13"},
                      NotificationFailure{"DrawStyle", [](PreviewPrint& p) { p.setDrawStyle(2); },
                                          " 2", "Folivex - Set DrawStyle ",
                                          "Value not allowed for this property DrawStyle 2"},
                      NotificationFailure{"DrawWidth", [](PreviewPrint& p) { p.setDrawWidth(3); },
                                          " 3", "Folivex - Set DrawWidth ",
                                          "Value not allowed for this property DrawWidth 3"},
                      NotificationFailure{"FillStyle", [](PreviewPrint& p) { p.setFillStyle(0); },
                                          " 0", "Folivex - Set FillStyle ",
                                          "Value not allowed for this property FillStyle 0"},
                      NotificationFailure{"ForeColor", [](PreviewPrint& p) { p.setForeColor(255); },
                                          " 255", "Folivex - ForeColor",
                                          "Value not allowed for this property ForeColor 255"},
                      NotificationFailure{"FillColor", [](PreviewPrint& p) { p.setFillColor(255); },
                                          " 255", "Folivex - Set FillColor ",
                                          "Value not allowed for this property FillColor 255"},
                      NotificationFailure{"BackColor", [](PreviewPrint& p) { p.setBackColor(255); },
                                          " 255", "Folivex - Set BackColor ",
                                          "Value not allowed for this property Backcolor 255"}),
    [](const auto& info) { return std::string(info.param.keyword); });

using DrawingProperties = RecordingTest;

// Four writes leave three records and three notifications. BackColor compares the new value with
// the stored one and returns early when they match, while ForeColor has no such shortcut and
// repeats both steps.
TEST_F(DrawingProperties, TheSameBackColorAgainDoesNothingWhileForeColorRecordsEveryWrite) {
  control->setBackColor(255);
  control->setBackColor(255);
  control->setForeColor(255);
  control->setForeColor(255);
  EXPECT_EQ(Recorded(), Record("BackColor", " 255") + Record("ForeColor", " 255") +
                            Record("ForeColor", " 255"));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Host.PropertyChanged(BackColor)",
                                                   "Host.PropertyChanged(ForeColor)",
                                                   "Host.PropertyChanged(ForeColor)"}));
}

// Rows count from 0, so after NewSection() the current section is row 1. The write must reach that
// row alone: row 0 still holds 16777215, the colour in force before the write.
TEST_F(DrawingProperties, BackColorKeepsTheCurrentSectionsRowUpToDate) {
  control->NewSection();
  control->setBackColor(255);
  EXPECT_EQ(state().SectionSetup[0][kColBackColor], 16777215);
  EXPECT_EQ(state().SectionSetup[1][kColBackColor], 255);
}

// Each setter gets a control of its own, because only the first write to a control can show that
// it opens the document. On a shared control the first lambda would open page 1 and the other
// eight would pass without proving anything.
TEST_F(DrawingProperties, EveryWriteOfTheFirstDocumentOpensPage1) {
  const std::vector<std::function<void(PreviewPrint&)>> writes = {
      [](PreviewPrint& p) { p.setCurrentX(1); },  [](PreviewPrint& p) { p.setCurrentY(1); },
      [](PreviewPrint& p) { p.setDrawMode(1); },  [](PreviewPrint& p) { p.setDrawStyle(1); },
      [](PreviewPrint& p) { p.setDrawWidth(1); }, [](PreviewPrint& p) { p.setFillStyle(1); },
      [](PreviewPrint& p) { p.setFillColor(1); }, [](PreviewPrint& p) { p.setForeColor(1); },
      [](PreviewPrint& p) { p.setBackColor(1); }};
  for (const auto& write : writes) {
    auto fresh = MakeControl();
    write(*fresh);
    EXPECT_EQ(fresh->Page(), 1);
    // The section's row is made from the members, which already hold the new value.
    EXPECT_EQ(Internals(*fresh).s.SectionSetup.size(), 1u);
  }
  // The loop counts rows only. This part looks at the content for the one property of the nine
  // whose column is checked: the row must hold 255 at once, not the colour from before the write.
  auto fresh = MakeControl();
  fresh->setBackColor(255);
  EXPECT_EQ(Internals(*fresh).s.SectionSetup[0][kColBackColor], 255);
}

// The control is made first and userMode is switched off afterwards, so only the two writes run in
// design mode. Clearing the log drops whatever creating the control logged.
TEST_F(DrawingProperties, DesignModeStoresAndAnnouncesButRecordsNothing) {
  auto designed = MakeControl();
  log.clear();
  host.userMode = false;
  designed->setDrawStyle(2);
  designed->setBackColor(255);
  EXPECT_EQ(designed->DrawStyle(), 2);
  EXPECT_EQ(designed->BackColor(), 255);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Host.PropertyChanged(DrawStyle)",
                                                   "Host.PropertyChanged(BackColor)"}));
  // A PageFileNumber of -1 and an empty SectionSetup show that no document was opened, whereas the
  // same writes in user mode open page 1 and add a row.
  EXPECT_EQ(Internals(*designed).s.PageFileNumber, -1);
  EXPECT_TRUE(Internals(*designed).s.SectionSetup.empty());
  host.userMode = true;
  EXPECT_EQ(Recorded(), "");
}

}  // namespace
}  // namespace folivex::testing
