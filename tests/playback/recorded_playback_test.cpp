#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

// Documents recorded through the public members and played back through their real page files
// onto the fake picture and printer.
class RecordedPlayback : public ControlTest {
 protected:
  // Ends the document in the preview; the scripted events run inside the preview loop and the
  // last one closes it.
  void Preview(std::vector<std::function<void()>> events = {}) {
    events.push_back([this] { c().store.ClosePreview(); });
    host.events.assign(events.begin(), events.end());
    log.clear();
    control->EndDocument();
  }

  std::vector<std::string> Lines(const std::string& surface) const {
    return log.starting(surface + ".Line(");
  }

  // Ends the document of p on the printer, whose printable area lies 200 and 150 twips inside
  // the sheet.
  void Print(PreviewPrint& p) {
    printer.marginX = 200;
    printer.marginY = 150;
    p.setOutput(2);
    log.clear();
    p.EndDocument();
  }

  // The last line starting with prefix in front of the first line equal to before.
  std::string LastBefore(const std::string& prefix, const std::string& before) const {
    std::string found;
    for (const auto& l : log.lines()) {
      if (l == before) return found;
      if (l.rfind(prefix, 0) == 0) found = l;
    }
    return "<" + before + " not found>";
  }

  // The directory the control recorded its pages into.
  std::filesystem::path Store() { return state().TempDirectory; }
};

TEST_F(RecordedPlayback, ALineIsZoomedOnThePictureAndMovedByTheOffsetsOnThePrinter) {
  control->PreviewLine(1000, 1000, 3000, 1000);
  state().Zoom = 0.5f;
  Preview();
  EXPECT_TRUE(log.contains("Preview.Line(500, 500, 1500, 500, 0, Line)")) << log.text();

  auto second = MakeControl();
  second->PreviewLine(1000, 1000, 3000, 1000);
  Print(*second);
  EXPECT_EQ(Lines("Printer"),
            (std::vector<std::string>{"Printer.Line(800, 850, 2800, 850, 0, Line)"}));
}

TEST_F(RecordedPlayback, ALowerCaseFilledBoxDrawsNothingButMovesThePositionOnThePreview) {
  control->PreviewLine(1000, 1000, 3000, 2000, std::nullopt, "bf");
  control->PreviewText("after", false);
  // Whatever recording left in the position, playback puts it at the box's corner.
  state().CurrentX = state().CurrentY = 0;
  Preview();
  // The only lines on the picture are the grey margins of the page records.
  for (const auto& line : Lines("Preview"))
    EXPECT_NE(line.find(", 8421504, Line)"), std::string::npos) << line;
  EXPECT_EQ(LastBefore("Preview.CurrentX=", "Preview.Print(after)"), "Preview.CurrentX=3000");
  EXPECT_EQ(LastBefore("Preview.CurrentY=", "Preview.Print(after)"), "Preview.CurrentY=2000");
}

TEST_F(RecordedPlayback, ACircleWithoutAnglesEndsAtAbout6Point2752) {
  control->PreviewCircle(2000, 2000, 500);
  Preview();
  const auto circles = log.starting("Preview.Circle(");
  ASSERT_EQ(circles.size(), 1u);
  // "Preview.Circle(x, y, r, colour, start, end, aspect)"
  const std::string& line = circles[0];
  const auto endAt = line.rfind(", ", line.rfind(", ") - 1) + 2;
  EXPECT_NEAR(std::stod(line.substr(endAt)), 6.2752, 0.0001);
  EXPECT_EQ(line.substr(line.rfind(", ") + 2), "1)");
}

TEST_F(RecordedPlayback, APointOfWidth5PutsThePicturesPenWidthBack) {
  control->PreviewPSet(1000, 1000, 5);
  Preview();
  const long point = log.indexOf("Preview.PSet(1000, 1000, 0)");
  ASSERT_GE(point, 0) << log.text();
  EXPECT_EQ(log.lines()[static_cast<std::size_t>(point) - 1], "Preview.DrawWidth=5");
  EXPECT_EQ(window.preview.drawWidth, 1);
}

TEST_F(RecordedPlayback, TextAtZoom2AndSize10IsSetAt20Points) {
  control->setFontSize(10);
  control->PreviewText("Hello", false);
  state().Zoom = 2;
  Preview();
  const long printed = log.indexOf("Preview.Print(Hello)");
  ASSERT_GE(printed, 0) << log.text();
  EXPECT_EQ(window.preview.fontSize, 20);
  EXPECT_EQ(log.starting("Preview.FontSize="),
            (std::vector<std::string>{"Preview.FontSize=20", "Preview.FontSize=20"}));
}

TEST_F(RecordedPlayback,
       TextAfterAPointPrintsAtThePointOnThePreviewAndAtTheOldPositionOnThePrinter) {
  auto record = [](PreviewPrint& p) {
    p.setCurrentX(300);
    p.setCurrentY(400);
    p.PreviewPSet(1000, 1200, 1);
    p.PreviewText("x", false);
  };
  record(*control);
  Preview();
  EXPECT_EQ(LastBefore("Preview.CurrentX=", "Preview.Print(x)"), "Preview.CurrentX=1000");
  EXPECT_EQ(LastBefore("Preview.CurrentY=", "Preview.Print(x)"), "Preview.CurrentY=1200");

  auto second = MakeControl();
  record(*second);
  Print(*second);
  EXPECT_EQ(LastBefore("Printer.CurrentX=", "Printer.Print(x)"), "Printer.CurrentX=100");
  EXPECT_EQ(LastBefore("Printer.CurrentY=", "Printer.Print(x)"), "Printer.CurrentY=250");
}

TEST_F(RecordedPlayback, EverySectionIsAPrintJobWithItsOwnPaperOrientationAndCopies) {
  // Pages 1 and 2 on A5 in two copies, page 3 on A4 landscape in three, page 4 on Legal in one;
  // each page draws a line in the colour of its page number. The document starts with its
  // page setup, as a host's does.
  control->setPaperSize(11);
  control->setCopies(2);
  control->PreviewLine(100, 100, 200, 100, 1);
  control->NewPage();
  control->PreviewLine(100, 100, 200, 100, 2);
  control->NewSection();
  control->setPaperSize(9);
  control->setOrientation(2);
  control->setCopies(3);
  control->PreviewLine(100, 100, 200, 100, 3);
  control->NewSection();
  control->setPaperSize(5);
  control->setOrientation(1);
  control->setCopies(1);
  control->PreviewLine(100, 100, 200, 100, 4);
  const std::filesystem::path store = Store();
  Print(*control);

  std::vector<std::string> sheets;
  std::map<std::string, std::string> last;
  std::vector<std::string> setupOfPage;
  for (const auto& l : log.lines()) {
    for (const char* member : {"Printer.PaperSize=", "Printer.Orientation=", "Printer.Copies="})
      if (l.rfind(member, 0) == 0) last[member] = l.substr(std::string(member).size());
    if (l == "Printer.NewPage" || l == "Printer.EndDoc") sheets.push_back(l.substr(8));
    if (l.rfind("Printer.Line(", 0) == 0) {
      const auto end = l.rfind(", ");
      const auto start = l.rfind(", ", end - 1) + 2;
      sheets.push_back("L" + l.substr(start, end - start));
      setupOfPage.push_back(last["Printer.PaperSize="] + "/" + last["Printer.Orientation="] + "/" +
                            last["Printer.Copies="]);
    }
  }
  EXPECT_EQ(sheets, (std::vector<std::string>{"L1", "NewPage", "L2", "EndDoc", "L3", "EndDoc", "L4",
                                              "EndDoc"}));
  EXPECT_EQ(setupOfPage, (std::vector<std::string>{"11/1/2", "11/1/2", "9/2/3", "5/1/1"}));
  EXPECT_EQ(control->LastPage(), 4);
  EXPECT_FALSE(std::filesystem::exists(store));
}

TEST_F(RecordedPlayback, ThePreviewShowsChangedPagesOnlyAndCloseDeletesTheStoreAndUnloads) {
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) control->NewPage();
    control->PreviewText("page " + std::to_string(page), true);
  }
  const std::filesystem::path store = Store();
  ASSERT_TRUE(std::filesystem::exists(store / "Page3"));
  Preview({[this] { state().Page = 1; },  // a navigation that ends on the page shown
           [this] { state().Page = 3; }, [] {}});
  EXPECT_EQ(log.count("Preview.Print(page 1)"), 1u);
  EXPECT_EQ(log.count("Preview.Print(page 2)"), 0u);
  EXPECT_EQ(log.count("Preview.Print(page 3)"), 1u);
  EXPECT_FALSE(std::filesystem::exists(store));
  EXPECT_EQ(control->Page(), 0);
  EXPECT_EQ(control->LastPage(), 3);
  EXPECT_EQ(log.lines().back(), "Host.UnloadParent");
}

// Waits until the file system's clock has moved past the last change of `file`: a page read in
// the tick it was written in is not kept.
void WaitPastChange(const std::filesystem::path& file) {
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  for (int i = 0; i < 1000; ++i) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec > st.st_ctim.tv_sec ||
        (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec))
      return;
    ::usleep(1000);
  }
}

TEST_F(RecordedPlayback, APageShownAgainIsPlayedFromItsKeptBytesAndANewDocumentFromItsOwn) {
  for (int page = 1; page <= 2; ++page) {
    if (page > 1) control->NewPage();
    control->PreviewText("page " + std::to_string(page), true);
  }
  c().store.files.Close(state().PageFileNumber);
  WaitPastChange(Store() / "Page2");
  std::size_t keptBefore = 0;
  std::size_t keptAfter = 0;
  Preview({[this] { state().Page = 2; },
           [&] {
             keptBefore = c().store.files.KeptReads();
             state().Page = 1;
           },
           [this] { state().Page = 2; }, [&] { keptAfter = c().store.files.KeptReads(); }});
  EXPECT_EQ(log.count("Preview.Print(page 1)"), 2u);
  EXPECT_EQ(log.count("Preview.Print(page 2)"), 2u);
  // Pages 1 and 2 the second time: neither opened nor read again.
  EXPECT_EQ(keptAfter - keptBefore, 2u);

  // The next document's pages, with the names of the last one's.
  control->PreviewText("next 1", true);
  control->NewPage();
  control->PreviewText("next 2", true);
  c().store.files.Close(state().PageFileNumber);
  WaitPastChange(Store() / "Page2");
  Preview({[this] { state().Page = 2; }, [] {}});
  EXPECT_EQ(log.count("Preview.Print(next 1)"), 1u);
  EXPECT_EQ(log.count("Preview.Print(next 2)"), 1u);
  EXPECT_EQ(log.count("Preview.Print(page 1)"), 0u);
  EXPECT_EQ(log.count("Preview.Print(page 2)"), 0u);
}

TEST_F(RecordedPlayback, GoingBackToAnEarlierSectionInThePreviewAppliesItsSetupAgain) {
  control->setPaperSize(11);  // A5
  control->PreviewLine(100, 100, 200, 100, 1);
  control->NewSection();
  control->setPaperSize(9);  // A4
  control->setOrientation(2);
  control->PreviewLine(100, 100, 200, 100, 2);
  std::vector<std::string> labels;
  Preview({[this] { state().Page = 2; },
           [&] {
             labels = log.starting("Orient.Text=");
             state().Page = 1;
           },
           [&] { labels.push_back(log.starting("Orient.Text=").back()); }});
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[labels.size() - 2], "Orient.Text=11.7 x 8.3");
  EXPECT_EQ(labels.back(), "Orient.Text=5.8 x 8.3");
  EXPECT_EQ(state().SectionIndex, 0);
}

}  // namespace
}  // namespace folivex::testing
