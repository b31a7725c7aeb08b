// The document's text index: every text as recorded, page by page, beside the page files, and
// gone with the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "folivex/window_events.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

namespace fs = std::filesystem;

class TextIndex : public ControlTest {
 protected:
  // Three sections; texts of every kind a host records (several lines, letters beyond ASCII,
  // quotes, an empty text, the field separator), pages without texts among them.
  void RecordDocument() {
    control->setFontName("Arial");
    control->PreviewText("Invoice", true);
    control->PreviewText("two\r\nlines", false);
    control->PreviewText("", false);
    control->NewPage();
    control->PreviewLine(100, 100, 2000, 1000);
    control->NewSection();
    control->setPaperSize(9);
    control->setOrientation(2);
    control->PreviewText("Straße \"quoted\" !@ joined", false);
    control->setFontBold(true);
    control->PreviewText("€ 1.234,50", true);
    control->NewPage();
    control->NewSection();
    control->setCurrentX(500);
    control->setCurrentY(700);
    control->PreviewText("last", false);
    // As EndDocument leaves it before the first page is shown.
    c().player.PrintStartDocument();
    state().LastPage = state().Page;
    state().Page = 1;
    state().SectionIndex = 0;
  }

  std::vector<std::string> Recorded(int page) {
    std::vector<std::string> texts;
    EXPECT_TRUE(control->windowEvents().recordedTexts(
        page, [&](std::string_view t) { texts.emplace_back(t); }));
    return texts;
  }
  std::vector<std::string> Played(int page) {
    std::vector<std::string> texts;
    EXPECT_TRUE(control->windowEvents().pageTexts(
        page, [&](const RenderedText& t) { texts.push_back(t.text); }));
    return texts;
  }
};

TEST_F(TextIndex, HoldsTheTextsEveryPagePlaysInTheirOrder) {
  RecordDocument();
  ASSERT_EQ(state().LastPage, 5);
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(Recorded(page), Played(page));
  }
  EXPECT_EQ(Recorded(1), (std::vector<std::string>{"Invoice", "two\r\nlines", ""}));
  EXPECT_TRUE(Recorded(2).empty());
  EXPECT_TRUE(Recorded(4).empty());
  // Pages outside the document have no texts to tell.
  EXPECT_FALSE(control->windowEvents().recordedTexts(0, [](std::string_view) {}));
  EXPECT_FALSE(control->windowEvents().recordedTexts(6, [](std::string_view) {}));
}

TEST_F(TextIndex, LiesBesideThePageFilesWhichItLeavesAsTheyAreAndGoesWithTheStore) {
  control->PreviewText("alone", false);
  const fs::path store = state().TempDirectory;
  const fs::path privateDir = store.parent_path();
  // The page files' directory holds the page files only.
  std::vector<std::string> pages;
  for (const auto& e : fs::directory_iterator(store)) pages.push_back(e.path().filename());
  EXPECT_EQ(pages, std::vector<std::string>{"Page1"});
  EXPECT_TRUE(fs::is_regular_file(privateDir / "Texts"));
  EXPECT_EQ(fs::status(privateDir / "Texts").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  ReportLog reports(*control);
  c().store.ClosePreview();
  EXPECT_FALSE(fs::exists(privateDir));
  EXPECT_TRUE(reports.lines().empty());
  // The next document has an index of its own, holding only its own texts.
  control->PreviewText("next", false);
  c().player.PrintStartDocument();
  state().LastPage = state().Page;
  EXPECT_EQ(Recorded(1), std::vector<std::string>{"next"});
}

TEST_F(TextIndex, ADocumentOfManyPagesAnswersForEachPageAlone) {
  // More than the index gathers before it writes out, and texts on every other page.
  for (int p = 1; p <= 300; ++p) {
    if (p > 1) control->NewPage();
    if (p % 2 == 1)
      for (int t = 0; t < 20; ++t)
        control->PreviewText(
            "page " + std::to_string(p) + " text " + std::to_string(t) + std::string(200, 'x'),
            true);
  }
  c().player.PrintStartDocument();
  state().LastPage = state().Page;
  for (int p : {1, 2, 151, 299, 300}) {
    SCOPED_TRACE(p);
    const auto texts = Recorded(p);
    ASSERT_EQ(texts.size(), p % 2 == 1 ? 20u : 0u);
    if (!texts.empty()) EXPECT_EQ(texts[19].rfind("page " + std::to_string(p) + " text 19", 0), 0u);
  }
}

}  // namespace
}  // namespace folivex::testing
