/*
 * Checks the two ways an error leaves the control. Report stores number, description and source,
 * announces each to the host, then runs the added handlers and raises the host's event. Reject and
 * RaiseMethodFailure throw a ControlError instead, and a rejection runs no handler and leaves the
 * stored number alone. The tests call these internals through c() and read the outcome through the
 * public control and the fixture's log, whose lines stand in the order of the calls.
 */
#include <gtest/gtest.h>

#include "core/error_table.h"
#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

using ErrorReporting = ControlTest;

TEST_F(ErrorReporting, ReportSetsTheThreePropertiesWithNotificationsThenRaisesTheEvent) {
  std::vector<std::string> seen;
  // The handler reads the properties while it runs, so the test fails if the event comes before
  // the three values are stored.
  control->addPreviewErrorHandler([&] {
    seen.push_back(std::to_string(control->ErrorNumber()));
    seen.push_back(control->ErrorDescription());
    seen.push_back(control->ErrorSource());
    log.add("handler");
  });
  c().Report(errors::kWriteFailed, "desc", "src");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Host.PropertyChanged(ErrorNumber)",
                             "Host.PropertyChanged(ErrorDescription)",
                             "Host.PropertyChanged(ErrorSource)",
                             "handler",
                             "Host.RaisePreviewError",
                         }));
  EXPECT_EQ(seen, (std::vector<std::string>{"-2147220886", "desc", "src"}));
}

TEST_F(ErrorReporting, AFailingNotificationDoesNotStopTheReport) {
  // Failing notifications must not cost the caller the report: the values are still stored and the
  // handler still runs once.
  host.fail.failOn("PropertyChanged");
  int raised = 0;
  control->addPreviewErrorHandler([&] { ++raised; });
  c().Report(errors::kResize, errors::kTextResize, "Resize - System Error 5");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(control->ErrorNumber(), errors::kResize);
  EXPECT_EQ(control->ErrorSource(), "Resize - System Error 5");
}

TEST_F(ErrorReporting, TwoReportsLeaveTheSecondAndRaiseTwice) {
  int raised = 0;
  control->addPreviewErrorHandler([&] { ++raised; });
  c().Report(1, "first", "one");
  c().Report(2, "second", "two");
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(control->ErrorNumber(), 2);
  EXPECT_EQ(control->ErrorDescription(), "second");
  EXPECT_EQ(control->ErrorSource(), "two");
}

// Design mode hides the stored error only from the readers. The switch back to run mode shows that
// the number and source were kept.
TEST_F(ErrorReporting, DesignModeReadsZeroAndEmptyTextsWhateverIsStored) {
  c().Report(errors::kUnknownError, "d", "s");
  host.userMode = false;
  EXPECT_EQ(control->ErrorNumber(), 0);
  EXPECT_EQ(control->ErrorSource(), "");
  EXPECT_EQ(control->ErrorDescription(), "");
  host.userMode = true;
  EXPECT_EQ(control->ErrorNumber(), errors::kUnknownError);
  EXPECT_EQ(control->ErrorSource(), "s");
}

TEST_F(ErrorReporting, ANewControlReadsTheDefaultErrorValues) {
  EXPECT_EQ(control->ErrorNumber(), 0);
  // A new control holds a single blank in both texts, unlike the empty text that design mode
  // answers.
  EXPECT_EQ(control->ErrorSource(), " ");
  EXPECT_EQ(control->ErrorDescription(), " ");
}

struct RejectionCase {
  const errors::Rejection* rejection;
  const char* value;
  std::int32_t number;
  const char* source;
  const char* description;
};

class Rejections : public ControlTest, public ::testing::WithParamInterface<RejectionCase> {};

TEST_P(Rejections, RaiseTheExactNumberSourceAndDescription) {
  const RejectionCase& p = GetParam();
  int raised = 0;
  control->addPreviewErrorHandler([&] { ++raised; });
  try {
    c().Reject(*p.rejection, p.value);
    // Reached only if Reject returns. FAIL records the failure and leaves the test, so it is not
    // caught by the handler below.
    FAIL();
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), p.number);
    EXPECT_EQ(e.source(), p.source);
    EXPECT_EQ(e.description(), p.description);
  }
  // The caller learns of a rejection through the exception alone, so no handler runs and
  // ErrorNumber stays 0.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(control->ErrorNumber(), 0);
}

// Spaces and spelling are compared exactly. The value follows the description after a blank, so
// the empty Font value leaves a text that ends in a blank. Copies has its own number, 0x80040264;
// the other rows share 0x80040265, which is -2147220891 as a signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Table, Rejections,
    ::testing::Values(
        RejectionCase{&errors::kRejectCopies, "0", -2147220892, "Folivex - Set Copies ",
                      "Property does not exist Copies 0"},
        RejectionCase{&errors::kRejectCurrentX, "5", -2147220891, "Folivex - Set CurrentX",
                      "Value not allowed for this propertyCurrentX 5"},
        RejectionCase{&errors::kRejectCurrentY, "12.5", -2147220891, "Folivex - Set CurrentY ",
                      "Value not allowed for this propertyCurrentY 12.5"},
        RejectionCase{&errors::kRejectDrawWidth, "0", -2147220891, "Folivex - Set DrawWidth ",
                      "Value not allowed for this property DrawWidth 0"},
        RejectionCase{&errors::kRejectBackColor, "-1", -2147220891, "Folivex - Set BackColor ",
                      "Value not allowed for this property Backcolor -1"},
        RejectionCase{&errors::kRejectForeColor, "16777216", -2147220891, "Folivex - ForeColor",
                      "Value not allowed for this property ForeColor 16777216"},
        RejectionCase{&errors::kRejectFont, "", -2147220891, "Folivex - Set Font ",
                      "Value not allowed for this property Font "},
        RejectionCase{&errors::kRejectFontName, "Arial", -2147220891, "Folivex - Set Fontname ",
                      "Value not allowed for this property FontName Arial"},
        RejectionCase{&errors::kRejectPageHeight, "0", -2147220891, "Folivex - Set PageHeight ",
                      "Value not allowed for this property PaperHeight 0"},
        RejectionCase{&errors::kRejectFontBold, "True", -2147220891, "Folivex - Set FontBold ",
                      "Value not allowed for this property FontBold True"}));

// Source and description name the method differently here, "Point Set" and "PreviewPSet", so
// neither text can be derived from the other.
TEST_F(ErrorReporting, MethodFailuresNameTheMethod) {
  try {
    c().RaiseMethodFailure(errors::kFailPreviewPSet);
    FAIL();
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x800402C8u));
    EXPECT_EQ(e.source(), "Folivex - Point Set ");
    EXPECT_EQ(e.description(), "Unknown error occurred PreviewPSet");
  }
}

}  // namespace
}  // namespace folivex::testing
