// A page rendered a slice of records at a time (WindowEvents::beginRender, renderSlice): each
// slice plays no more records than it is given, the control is as it was between two slices
// whatever it does meanwhile, and the render draws in the end what a whole render draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "folivex/window_events.h"
#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

class SlicedRender : public ControlTest {
 protected:
  // Page 1: a few records; page 2: a font and many points after it; page 3 a text. The last
  // page is still open for writing, as EndDocument leaves it before the first page is shown.
  void RecordDocument(int points) {
    control->PreviewText("first", true);
    control->NewPage();
    control->setFontName("Arial");
    control->setFontBold(true);
    for (int i = 0; i < points; ++i) control->PreviewPSet(100 + i * 10, 200 + i * 5, 2, i * 97);
    control->PreviewText("second", false);
    control->NewPage();
    control->PreviewText("third", false);
    c().player.PrintStartDocument();
    state().LastPage = state().Page;
    state().Page = 1;
    state().SectionIndex = 0;
  }

  std::vector<std::string> LinesOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
      if (l.rfind(prefix + ".", 0) == 0) out.push_back(l.substr(prefix.size()));
    return out;
  }

  FakePicture whole{log, "Whole"};
  FakePicture sliced{log, "Sliced"};
};

TEST_F(SlicedRender, EachSlicePlaysAtMostItsRecordsAndTheWholeDrawsWhatARenderDraws) {
  constexpr int kPoints = 40;
  RecordDocument(kPoints);
  WindowEvents& ev = control->windowEvents();
  ASSERT_TRUE(ev.renderPage(2, whole, 0.5f));
  const std::vector<std::string> drawn = LinesOf("Whole");
  ASSERT_FALSE(drawn.empty());

  for (std::size_t records : {1u, 7u, 1000u}) {
    SCOPED_TRACE(records);
    log.clear();
    const State before = state();
    std::unique_ptr<PageRender> render = ev.beginRender(2, sliced, 0.5f);
    EXPECT_TRUE(LinesOf("Sliced").empty()) << "drawn before its first slice";
    int slices = 0;
    std::size_t pointsBefore = 0;
    bool over = false;
    while (!over && slices < 1000) {
      over = ev.renderSlice(*render, records);
      ++slices;
      // No more points than records in one slice.
      std::size_t points = 0;
      for (const auto& l : LinesOf("Sliced")) points += l.rfind(".PSet", 0) == 0;
      EXPECT_LE(points - pointsBefore, records);
      pointsBefore = points;
      // Between two slices the control is as it was.
      EXPECT_TRUE(state() == before);
    }
    ASSERT_TRUE(over);
    EXPECT_TRUE(render->over());
    EXPECT_TRUE(render->drawn());
    EXPECT_EQ(LinesOf("Sliced"), drawn);
    EXPECT_EQ(pointsBefore, static_cast<std::size_t>(kPoints));
    // A page's records in slices of one: a slice for each record at least; in one of more than
    // the page has, one slice.
    if (records == 1) {
      EXPECT_GT(slices, kPoints);
    } else if (records == 1000) {
      EXPECT_EQ(slices, 1);
    }
    EXPECT_EQ(state().PageFileNumber, before.PageFileNumber);
  }
}

TEST_F(SlicedRender, TheControlGoesOnBetweenSlicesAndTheRenderStillDrawsFromWhereItBegan) {
  RecordDocument(20);
  WindowEvents& ev = control->windowEvents();
  ASSERT_TRUE(ev.renderPage(2, whole, 1));
  const std::vector<std::string> drawn = LinesOf("Whole");
  log.clear();
  const std::size_t openBefore = c().store.files.OpenCount();
  std::unique_ptr<PageRender> render = ev.beginRender(2, sliced, 1);
  EXPECT_FALSE(ev.renderSlice(*render, 5));
  EXPECT_EQ(c().store.files.OpenCount(), openBefore + 1) << "the render's page file";
  // Meanwhile the preview plays pages, which changes the font and the position.
  ShowPage(3);
  ShowPage(2);
  const State between = state();
  while (!ev.renderSlice(*render, 5)) EXPECT_TRUE(state() == between);
  EXPECT_TRUE(render->drawn());
  EXPECT_EQ(LinesOf("Sliced"), drawn);
  // The preview's own page file is still the one it read last; the render's is closed.
  EXPECT_EQ(c().store.files.OpenCount(), openBefore);
  EXPECT_TRUE(state() == between);
}

TEST_F(SlicedRender, ARenderDroppedOrWhoseDocumentWentIsOverUndrawnAndClosesItsFile) {
  RecordDocument(20);
  WindowEvents& ev = control->windowEvents();
  const std::size_t openBefore = c().store.files.OpenCount();
  {
    std::unique_ptr<PageRender> render = ev.beginRender(2, sliced, 1);
    EXPECT_FALSE(ev.renderSlice(*render, 5));
    EXPECT_EQ(c().store.files.OpenCount(), openBefore + 1);
  }
  EXPECT_EQ(c().store.files.OpenCount(), openBefore) << "dropped, its file stayed open";

  // Its file closed under it (the store deleted): over, not drawn, and nothing else closed.
  std::unique_ptr<PageRender> render = ev.beginRender(2, sliced, 1);
  EXPECT_FALSE(ev.renderSlice(*render, 5));
  c().store.files.CloseAll();
  EXPECT_TRUE(ev.renderSlice(*render, 5));
  EXPECT_TRUE(render->over());
  EXPECT_FALSE(render->drawn());

  // A page the document does not have.
  std::unique_ptr<PageRender> none = ev.beginRender(9, sliced, 1);
  EXPECT_TRUE(ev.renderSlice(*none, 5));
  EXPECT_FALSE(none->drawn());
}

}  // namespace
}  // namespace folivex::testing
