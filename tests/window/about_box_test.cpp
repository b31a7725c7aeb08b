/*
 * Opens the about box on the fake host, then compares the logged calls and the form description
 * the control handed over. Each show is checked as an exact sequence of log lines, while
 * host.formsLoaded keeps the descriptions whose geometry and captions are checked. Failures are
 * scripted on the host by member name, and they must reach neither the caller nor the preview
 * error handlers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

using Lines = std::vector<std::string>;
using AboutBox = ControlTest;

const Lines kShownOnce = {"Host.LoadForm(dlgAbout)", "Form.Show(dlgAbout)", "Form.Unload(dlgAbout)",
                          "Form.Release(dlgAbout)"};

TEST_F(AboutBox, EachCallShowsAFreshlyLoadedBox) {
  control->ShowAboutBox();
  control->ShowAboutBox();
  Lines twice = kShownOnce;
  twice.insert(twice.end(), kShownOnce.begin(), kShownOnce.end());
  EXPECT_EQ(log.lines(), twice);
  EXPECT_EQ(host.formsLoaded.size(), 2u);
}

TEST_F(AboutBox, DesignModeShowsTheSameBox) {
  host.userMode = false;
  control->ShowAboutBox();
  EXPECT_EQ(log.lines(), kShownOnce);
}

TEST_F(AboutBox, TheFormHoldsNameVersionALineAndOK) {
  control->ShowAboutBox();
  ASSERT_EQ(host.formsLoaded.size(), 1u);
  const FormDefinition& f = host.formsLoaded[0];
  EXPECT_EQ(f.name, "dlgAbout");
  EXPECT_EQ(f.caption, "Folivex");
  EXPECT_EQ((std::vector<float>{f.left, f.top, f.width, f.height}),
            (std::vector<float>{3312, 3000, 3240, 1800}));
  // Stops the test on a wrong count, because the loop below indexes four controls unconditionally.
  ASSERT_EQ(f.controls.size(), 4u);

  struct Expected {
    const char* kind;
    const char* name;
    int index;
    float left, top, width, height;
    bool centredWrapped;
  };
  const Expected expected[] = {
      {"label", "Label1", 0, 233, 240, 2775, 255, true},
      {"label", "Label1", 1, 233, 500, 2775, 255, true},
      {"label", "Label1", 2, 233, 750, 2775, 255, true},
      {"button", "Command1", -1, 1320, 1320, 735, 375, false},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const FormControl& c = f.controls[i];
    const Expected& e = expected[i];
    EXPECT_EQ(c.kind, e.kind) << i;
    EXPECT_EQ(c.name, e.name) << i;
    EXPECT_EQ(c.index, e.index) << i;
    EXPECT_EQ((std::vector<float>{c.left, c.top, c.width, c.height}),
              (std::vector<float>{e.left, e.top, e.width, e.height}))
        << i;
    EXPECT_EQ(c.centred, e.centredWrapped) << i;
    EXPECT_EQ(c.wordWrap, e.centredWrapped) << i;
  }
  EXPECT_EQ(f.controls[0].caption, "Folivex");
  EXPECT_EQ(f.controls[1].caption, "Version 1.0");
  // Only has to be non-empty, so this label's wording can change freely.
  EXPECT_FALSE(f.controls[2].caption.empty());
  EXPECT_EQ(f.controls[3].caption, "OK");
}

TEST_F(AboutBox, FailuresAreIgnoredAndTheNextStepRuns) {
  struct Case {
    const char* member;
    Lines log;
  };
  // A failed LoadForm leaves no form to show, so the log ends after one line. A failed Show must
  // still be followed by the unload and release lines.
  const Case cases[] = {
      {"LoadForm", {"Host.LoadForm(dlgAbout)"}},
      {"Show", kShownOnce},
      {"Unload", kShownOnce},
  };
  int raised = 0;
  control->addPreviewErrorHandler([&] { ++raised; });
  for (const Case& k : cases) {
    // failOn() without a count fails every call, so a LoadForm failure left from the first case
    // would cut the later ones short.
    host.fail.clear();
    host.fail.failOn(k.member);
    log.clear();
    EXPECT_NO_THROW(control->ShowAboutBox()) << k.member;
    EXPECT_EQ(log.lines(), k.log) << k.member;
  }
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(state().ErrorNumber, 0);
}

}  // namespace
}  // namespace folivex::testing
