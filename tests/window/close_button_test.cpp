#include <gtest/gtest.h>

#include <filesystem>

#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

using CloseButton = ControlTest;

TEST_F(CloseButton, EndsThePreviewAndDeletesTheStore) {
  control->PreviewLine(100, 100, 2000, 100);
  control->NewPage();
  control->PreviewLine(100, 100, 2000, 100);
  const std::filesystem::path store = state().TempDirectory;
  ASSERT_EQ(Entries(store), (std::vector<std::string>{"Page1", "Page2"}));
  ReportLog reports(*control);
  // The user goes to page 2, and closes the preview there; after the click nothing more is
  // processed, and the loop must end of itself.
  bool onPage2 = false;
  bool storeThereAtClose = false;
  host.events.push_back([&] { c().session.Next1_Click(); });
  host.events.push_back([&] {
    onPage2 = control->Page() == 2 && window.fake(ControlId::Pages).text == " 2/ 2";
    storeThereAtClose = std::filesystem::exists(store);
    c().session.Command2_Click();
  });
  host.whenIdle = [] { FAIL() << "the preview went on waiting after Close"; };

  control->EndDocument();

  EXPECT_TRUE(onPage2);
  EXPECT_TRUE(storeThereAtClose);
  // The preview is over, and the document with it: its store is gone, the page is none, and
  // the pages recorded stay counted; the picture's pointer is the default one again.
  EXPECT_FALSE(state().PreviewActive);
  EXPECT_EQ(control->Page(), 0);
  EXPECT_EQ(control->LastPage(), 2);
  EXPECT_TRUE(state().ClosedInRunMode);
  EXPECT_FALSE(std::filesystem::exists(store));
  EXPECT_FALSE(window.preview.hasMouseIcon);
  EXPECT_EQ(window.preview.mousePointer, 0);
  EXPECT_EQ(reports.lines(), std::vector<std::string>{});
  // The next record begins a new document in a store of its own, on page 1.
  control->PreviewLine(100, 100, 2000, 100);
  EXPECT_EQ(control->Page(), 1);
  EXPECT_NE(state().TempDirectory, store.string());
  EXPECT_EQ(Entries(state().TempDirectory), std::vector<std::string>{"Page1"});
}

}  // namespace
}  // namespace folivex::testing
