/*
 * Drives the preview's page buttons, page box and scroll bars against fake controls and checks the
 * resulting state and the exact lines the fakes log. The fixture sets the paging state by hand, so
 * no document is recorded here. The tests with case tables clear the log before each case, so that
 * a case is judged by its own lines alone. A button, chosen page or typed number that leads
 * outside the document must leave both the page and the log untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

using Lines = std::vector<std::string>;
using Handler = void (PreviewSession::*)();

// A five-page document being previewed: a page file is open and page 1 is shown.
class Navigation : public ControlTest {
 protected:
  Navigation() {
    state().PageFileNumber = 1;
    state().LastPage = 5;
    state().Page = 1;
  }
  FakeControl& nextPage() { return window.fake(ControlId::NextPage); }
  // Types text into the page box and leaves it.
  void Type(const std::string& text) {
    // The text is set before the log is cleared, so the lines compared afterwards come from the
    // focus handler alone.
    nextPage().text = text;
    log.clear();
    c().session.NextPage_LostFocus();
  }
};

// Builds the log expected of a move made by a button or by choosing a page. The order matters:
// Command2 is disabled before the repaint and enabled after it, and the page box gets the new
// number in between.
const Lines kMoved(const std::string& page) {
  return {"Command2.Enabled=False", "NextPage.Text=" + page, "Preview.Refresh",
          "Command2.Enabled=True"};
}

struct ButtonCase {
  const char* button;
  Handler click;
  std::int32_t from;
  // 0 can serve as the marker because pages count from 1.
  std::int32_t to;  // 0: the button does nothing
};

TEST_F(Navigation, PageButtonsMoveWithinTheDocument) {
  // First and Last repaint even when their page is already shown, while Previous on page 1 and
  // Next1 on page 5 log nothing at all.
  const ButtonCase cases[] = {
      {"First", &PreviewSession::First_Click, 3, 1},
      {"First", &PreviewSession::First_Click, 1, 1},  // repaints, the loop replays nothing
      {"Previous", &PreviewSession::Previous_Click, 3, 2},
      {"Previous", &PreviewSession::Previous_Click, 2, 1},
      {"Previous", &PreviewSession::Previous_Click, 1, 0},
      {"Next1", &PreviewSession::Next1_Click, 3, 4},
      {"Next1", &PreviewSession::Next1_Click, 4, 5},
      {"Next1", &PreviewSession::Next1_Click, 5, 0},
      {"Last", &PreviewSession::Last_Click, 2, 5},
      {"Last", &PreviewSession::Last_Click, 5, 5},
  };
  for (const ButtonCase& k : cases) {
    state().Page = k.from;
    log.clear();
    (c().session.*k.click)();
    const std::string at = std::string(k.button) + " from page " + std::to_string(k.from);
    if (k.to == 0) {
      EXPECT_EQ(state().Page, k.from) << at;
      EXPECT_EQ(log.lines(), Lines{}) << at;
    } else {
      EXPECT_EQ(state().Page, k.to) << at;
      EXPECT_EQ(log.lines(), kMoved(std::to_string(k.to))) << at;
    }
  }
}

TEST_F(Navigation, AChosenPageMovesAsThePageButtonsDoWhenItIsInTheDocument) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      // {chosen, shown}; 0: nothing
      {4, 4}, {1, 1}, {5, 5}, {2, 2}, {0, 0}, {6, 0}, {-1, 0}};
  for (auto [chosen, shown] : cases) {
    // Starting from page 2 each time keeps a case from depending on the move before it.
    state().Page = 2;
    log.clear();
    c().session.ChoosePage(chosen);
    const std::string at = "page " + std::to_string(chosen);
    if (shown == 0) {
      EXPECT_EQ(state().Page, 2) << at;
      EXPECT_EQ(log.lines(), Lines{}) << at;
    } else {
      EXPECT_EQ(state().Page, shown) << at;
      EXPECT_EQ(log.lines(), kMoved(std::to_string(shown))) << at;
    }
  }
  // The last case was refused and left page 2 shown. Page 3 lies within the document, so only the
  // missing page file can be the reason it is refused here.
  state().PageFileNumber = -1;
  log.clear();
  c().session.ChoosePage(3);
  EXPECT_EQ(state().Page, 2);
  EXPECT_EQ(log.lines(), Lines{});
}

TEST_F(Navigation, WithoutAPageFileNothingResponds) {
  state().PageFileNumber = -1;
  // From page 3, with "2" in the box, every handler below would change the page if a file were
  // open.
  state().Page = 3;
  nextPage().text = "2";
  for (Handler h :
       {&PreviewSession::First_Click, &PreviewSession::Previous_Click, &PreviewSession::Next1_Click,
        &PreviewSession::Last_Click, &PreviewSession::NextPage_LostFocus})
    (c().session.*h)();
  EXPECT_EQ(state().Page, 3);
  EXPECT_EQ(log.lines(), Lines{});
}

// A failed repaint does not undo the move: the page is already 2. Command2 must still be enabled
// last, and the error must not reach the preview error handlers.
TEST_F(Navigation, CloseIsEnabledAgainWhenTheRepaintFails) {
  window.preview.fail.failOn("Refresh");
  int raised = 0;
  control->addPreviewErrorHandler([&] { ++raised; });
  c().session.Next1_Click();
  EXPECT_EQ(state().Page, 2);
  EXPECT_TRUE(window.fake(ControlId::Command2).enabled);
  EXPECT_EQ(log.lines().back(), "Command2.Enabled=True");
  EXPECT_EQ(raised, 0);
}

TEST_F(Navigation, TypedPagesInRangeAreShownRoundedHalvesToEven) {
  struct Typed {
    const char* text;
    std::int32_t page;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Surrounding blanks, a plus
  // sign and exponents are accepted: 0.5e1 is 5.
  const Typed cases[] = {{"3", 3},   {" 4 ", 4}, {"+5", 5},  {"2.5", 2},
                         {"3.5", 4}, {"1.4", 1}, {"4e0", 4}, {"0.5e1", 5}};
  for (const Typed& k : cases) {
    // "1.4" gives page 1, which is already shown, and the repaint is still expected.
    state().Page = 1;
    Type(k.text);
    EXPECT_EQ(state().Page, k.page) << k.text;
    // The box keeps what was typed; replaying the page writes the page number into it.
    EXPECT_EQ(log.lines(),
              (Lines{"Command2.Enabled=False", "Preview.Refresh", "Command2.Enabled=True"}))
        << k.text;
    EXPECT_EQ(nextPage().text, k.text);
  }
}

TEST_F(Navigation, TypedNumbersOutsideTheDocumentAreIgnored) {
  // These are all valid numbers, so none may beep or empty the box. 5.5 would round to 6, one past
  // the end; 1e400 is too large for a double and 99999999999 for a 32-bit integer.
  for (const char* text : {"9", "6", "0", "0.4", "-2", "5.5", "1e3", "1e400", "99999999999"}) {
    state().Page = 2;
    Type(text);
    EXPECT_EQ(state().Page, 2) << text;
    EXPECT_EQ(log.lines(), Lines{}) << text;
    EXPECT_EQ(nextPage().text, text);
  }
}

TEST_F(Navigation, TextThatIsNoNumberBeepsEmptiesTheBoxAndKeepsTheFocus) {
  // The whole text has to be one number: trailing letters, a second number or a decimal comma make
  // it invalid, and so does a blank or empty box.
  for (const char* text : {"x", "", " ", "3x", "3 4", "1,5", "l"}) {
    state().Page = 2;
    Type(text);
    EXPECT_EQ(state().Page, 2) << '"' << text << '"';
    EXPECT_EQ(log.lines(), (Lines{"Host.Beep", "NextPage.Text=", "NextPage.SetFocus"}))
        << '"' << text << '"';
  }
}

TEST_F(Navigation, EnterTabAndLowerCaseLLeaveThePageBox) {
  struct Key {
    int code;
    bool leaves;
  };
  const Key keys[] = {{13, true},  {9, true},   {108, true},  // carriage return, tab, "l"
                      {76, false}, {51, false}, {10, false}, {8, false}};
  // The return value tells whether the key leaves the box. Codes must match exactly: 108 leaves,
  // but 76, the capital "L", does not.
  for (const Key& k : keys) {
    log.clear();
    EXPECT_EQ(c().session.NextPage_KeyPress(k.code), k.leaves) << k.code;
    EXPECT_EQ(log.lines(), k.leaves ? Lines{"Preview.SetFocus"} : Lines{}) << k.code;
  }
}

TEST_F(Navigation, TypingThreeAndEnterShowsPageThree) {
  nextPage().text = "3";
  // The key press only moves the focus. The page changes in the lost-focus handler, which the test
  // has to call itself.
  EXPECT_TRUE(c().session.NextPage_KeyPress(13));
  c().session.NextPage_LostFocus();  // the focus moved to the picture
  EXPECT_EQ(state().Page, 3);
}

TEST_F(Navigation, GainingTheFocusSelectsTheWholePageBox) {
  c().session.NextPage_GotFocus();
  EXPECT_EQ(log.lines(), Lines{"NextPage.SelectAll"});
}

// The expected position is -(picture - frame) * value / 90. With 8000 in 4600 the overhang is
// 3400, so 45 gives -1700, 90 gives -3400 and 100 goes past the edge to -3777.78. A picture of
// 4000 has an overhang of -600, hence +600 at 90.
struct Scroll {
  float picture;
  float frame;
  int value;
  float position;
};

TEST_F(Navigation, ScrollBarsMoveThePictureByNinetiethsOfTheOverhang) {
  const Scroll cases[] = {
      {8000, 4600, 45, -1700}, {8000, 4600, 90, -3400}, {8000, 4600, 100, -3777.7778f},
      {8000, 4600, 0, 0},      {4000, 4600, 90, 600},  // smaller than the frame: moves right
  };
  for (const Scroll& k : cases) {
    const std::string at =
        Num(k.picture) + " in " + Num(k.frame) + " at " + std::to_string(k.value);

    window.preview.width = k.picture;
    window.fake(ControlId::Frame2).width = k.frame;
    window.hScroll.value = k.value;
    // An unlikely value on the other axis shows up any handler that moves the picture both ways.
    window.preview.top = -123;
    log.clear();
    c().session.HScroll1_Change();
    EXPECT_NEAR(window.preview.left, k.position, 0.01) << "horizontal " << at;
    EXPECT_EQ(window.preview.top, -123) << at;
    EXPECT_EQ(log.lines().size(), 1u) << log.text();

    window.preview.height = k.picture;
    window.fake(ControlId::Frame2).height = k.frame;
    window.vScroll.value = k.value;
    // The horizontal half has just moved left, so it gets a known value again before the vertical
    // half runs.
    window.preview.left = -321;
    log.clear();
    c().session.VScroll1_Change();
    EXPECT_NEAR(window.preview.top, k.position, 0.01) << "vertical " << at;
    EXPECT_EQ(window.preview.left, -321) << at;
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
  }
}

TEST_F(Navigation, AFailingScrollLeavesThePictureWhereItWas) {
  // Reading the scroll bar's value fails, so no position can be computed. The handler has to
  // swallow the error: nothing is thrown and no error number is stored.
  window.hScroll.fail.failOn("Value");
  window.preview.left = -50;
  EXPECT_NO_THROW(c().session.HScroll1_Change());
  EXPECT_EQ(window.preview.left, -50);
  EXPECT_EQ(state().ErrorNumber, 0);
}

}  // namespace
}  // namespace folivex::testing
