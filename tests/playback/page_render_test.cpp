// Rendering a recorded page onto a surface of the caller's: the page is drawn there, and the
// control, its window, its printer, its font object and its files are left as they were.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "folivex/constants.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

class PageRender : public ControlTest {
 protected:
  // Three sections: Letter portrait, A4 landscape on a back colour, a page of its own size; the
  // last page is still open for writing.
  void RecordDocument() {
    control->setFontName("Arial");
    control->PreviewText("first", true);
    control->PreviewLine(100, 100, 2000, 1000, 255, "BF");
    control->NewPage();
    control->setFontBold(true);
    control->PreviewText("second", false);
    control->NewSection();
    control->setPaperSize(9);
    control->setOrientation(2);
    control->setBackColor(0xC0C0C0);
    control->PreviewCircle(3000, 3000, 800, 0);
    control->NewSection();
    control->setPageHeight(9000);
    control->setPageWidth(7000);
    control->setCurrentX(500);
    control->setCurrentY(700);
    control->PreviewText("fourth", false);
    // As EndDocument leaves it before the first page is shown.
    c().player.PrintStartDocument();
    state().LastPage = state().Page;
    state().Page = 1;
    state().SectionIndex = 0;
  }

  std::vector<std::string> RenderLines() const {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
      if (l.rfind("Render.", 0) == 0) out.push_back(l);
    return out;
  }
  std::vector<std::string> OtherLines() const {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
      if (l.rfind("Render.", 0) != 0) out.push_back(l);
    return out;
  }

  FakePicture target{log, "Render"};
};

TEST_F(PageRender, DrawsEveryPageAndChangesNothingInTheControl) {
  RecordDocument();
  const State before = state();
  const StdFont fontBefore = *state().font;
  ReportLog reports(*control);
  struct Text {
    std::string text;
    float x, y;
    std::string font;
    bool bold;
  };
  std::vector<Text> texts;
  Player::RenderTarget t;
  t.picture = &target;
  t.zoom = 0.5f;
  t.onText = [&](const std::string& text, float x, float y, const std::string& font, float,
                 bool bold, bool) {
    texts.push_back({text, x, y, font, bold});
  };

  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    log.clear();
    ASSERT_TRUE(c().player.RenderPage(page, t));
    // Only the render's own surface was touched.
    EXPECT_EQ(OtherLines(), std::vector<std::string>{});
    EXPECT_FALSE(RenderLines().empty());
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(state().font->Name(), fontBefore.Name());
    EXPECT_EQ(state().font->Bold(), fontBefore.Bold());
  }
  EXPECT_TRUE(reports.lines().empty());
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "first");
  EXPECT_EQ(texts[1].text, "second");
  EXPECT_TRUE(texts[1].bold);
  EXPECT_EQ(texts[2].text, "fourth");
  EXPECT_EQ(texts[2].x, 500);
  EXPECT_EQ(texts[2].y, 700);

  // The document goes on as if nothing had been rendered: the page being written is still
  // open, and showing a page afterwards draws it on the preview.
  control->PreviewText("more", false);
  log.clear();
  ShowPage(4);
  EXPECT_TRUE(log.contains("Preview.Print(more)"));
}

TEST_F(PageRender, TheRenderIsSizedAndScaledForItsPageSectionAndZoom) {
  RecordDocument();
  Player::RenderTarget t;
  t.picture = &target;
  t.zoom = 0.5f;
  log.clear();
  ASSERT_TRUE(c().player.RenderPage(3, t));  // A4 landscape, grey
  EXPECT_TRUE(log.contains("Render.BackColor=" + std::to_string(0xC0C0C0)));
  EXPECT_NEAR(target.Width(), 16838 * 0.5, 1);
  EXPECT_NEAR(target.Height(), 11906 * 0.5, 1);
  log.clear();
  ASSERT_TRUE(c().player.RenderPage(4, t));  // 7000 x 9000 twips of its own, still landscape
  EXPECT_NEAR(target.Width(), 4500, 1);
  EXPECT_NEAR(target.Height(), 3500, 1);
}

TEST_F(PageRender, ATextPassHearsTheTextsOfARenderAndDrawsNothing) {
  RecordDocument();
  // Positions that come from drawing records: a line, a point and a circle move the position
  // the next text is printed at.
  control->PreviewLine(300, 400, 2500, 2600, 0, "B");
  control->PreviewText("after a line", false);
  control->PreviewPSet(4000, 4100, 3);
  control->PreviewText("after a point", false);
  control->setFontItalic(true);
  control->setFontSize(14);
  control->PreviewCircle(5000, 5100, 300, 0);
  control->PreviewText("after a circle", false);
  const State before = state();
  ReportLog reports(*control);
  using Heard = std::tuple<std::string, float, float, std::string, float, bool, bool>;
  auto listen = [](std::vector<Heard>& into) {
    return [&into](const std::string& text, float x, float y, const std::string& font, float size,
                   bool bold,
                   bool italic) { into.emplace_back(text, x, y, font, size, bold, italic); };
  };
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    std::vector<Heard> rendered;
    std::vector<Heard> read;
    Player::RenderTarget full;
    full.picture = &target;
    full.zoom = 0.05f;
    full.onText = listen(rendered);
    ASSERT_TRUE(c().player.RenderPage(page, full));
    Player::RenderTarget texts = full;
    texts.onText = listen(read);
    texts.textsOnly = true;
    log.clear();
    ASSERT_TRUE(c().player.RenderPage(page, texts));
    EXPECT_EQ(read, rendered);
    EXPECT_EQ(read.empty(), page == 3);  // page 3 holds a circle only
    for (const std::string& line : log.lines()) {
      EXPECT_EQ(line.find("Print("), std::string::npos) << line;
      EXPECT_EQ(line.find("Line("), std::string::npos) << line;
      EXPECT_EQ(line.find("Circle("), std::string::npos) << line;
      EXPECT_EQ(line.find("PSet("), std::string::npos) << line;
    }
    EXPECT_EQ(OtherLines(), std::vector<std::string>{});
    EXPECT_TRUE(state() == before);
  }
  EXPECT_TRUE(reports.lines().empty());
}

TEST_F(PageRender, APageOfAnotherSectionIsRenderedWithItsOwnPrinterOffsets) {
  // Pages 3 and 4 begin landscape sections on papers of their own (A4, 7000 x 9000 twips): the
  // printable area's lines lie elsewhere on each, and a render of page 4, made while page 3 is
  // shown, draws them where showing page 4 draws them.
  RecordDocument();
  auto lines = [&](const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
      if (l.rfind(prefix + "Line(", 0) == 0) out.push_back(l.substr(prefix.size()));
    return out;
  };
  ShowPage(3);
  log.clear();
  ShowPage(4);
  const std::vector<std::string> shown = lines("Preview.");
  log.clear();
  ShowPage(3);
  const std::vector<std::string> third = lines("Preview.");
  Player::RenderTarget t;
  t.picture = &target;
  t.zoom = state().Zoom;
  log.clear();
  ASSERT_TRUE(c().player.RenderPage(4, t));
  EXPECT_EQ(OtherLines(), std::vector<std::string>{});
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(third, shown);
  EXPECT_EQ(lines("Render."), shown);
}

TEST_F(PageRender, PagesOutsideTheDocumentAreNotRendered) {
  RecordDocument();
  Player::RenderTarget t;
  t.picture = &target;
  EXPECT_FALSE(c().player.RenderPage(0, t));
  EXPECT_FALSE(c().player.RenderPage(5, t));
  t.picture = nullptr;
  EXPECT_FALSE(c().player.RenderPage(1, t));
}

}  // namespace
}  // namespace folivex::testing
