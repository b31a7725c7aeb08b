/*
 * Records a two-page document, sets the state by hand to that of a preview waiting on page 2, and
 * calls the click handler directly. The preview must then be inactive, the page store deleted and
 * nothing reported.
 */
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
  // Proves the files exist first; otherwise the later check for a missing store could pass without
  // any deletion.
  ASSERT_EQ(Entries(store), (std::vector<std::string>{"Page1", "Page2"}));
  // As the preview loop leaves things while it waits on page 2.
  state().LastPage = 2;
  state().Page = 2;
  state().PreviewActive = true;
  log.clear();
  ReportLog reports(*control);

  c().session.Command2_Click();

  EXPECT_FALSE(state().PreviewActive);
  EXPECT_EQ(state().Page, 0);
  EXPECT_EQ(state().LastPage, 2);
  EXPECT_TRUE(state().ClosedInRunMode);
  EXPECT_FALSE(std::filesystem::exists(store));
  EXPECT_FALSE(window.preview.hasMouseIcon);
  EXPECT_EQ(window.preview.mousePointer, 0);
  EXPECT_EQ(reports.lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace folivex::testing
