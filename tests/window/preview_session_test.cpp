#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

using Lines = std::vector<std::string>;

// A user paging, zooming and closing a five-page document while EndDocument waits in the
// preview loop. Each queued action is one pass of the host's event processing.
class PreviewSession : public ControlTest {
 protected:
  PreviewSession() {
    window.zoomList.onClick = [this] { c().session.ZoomList_Click(); };
    for (int page = 1; page <= 5; ++page) {
      if (page > 1) control->NewPage();
      control->PreviewLine(100, 100, 1000, 100);
    }
    store = state().TempDirectory;
    log.clear();
  }
  void Then(std::function<void()> action) { host.events.push_back(std::move(action)); }
  // The pages played, as the page counter showed them.
  Lines Shown() const { return log.starting("Pages.Text="); }

  std::filesystem::path store;
};

TEST_F(PreviewSession, TheUserPagesZoomsAndCloses) {
  Then([&] { c().session.Next1_Click(); });
  Then([&] {
    window.fake(ControlId::NextPage).text = "4";
    c().session.NextPage_KeyPress(13);
    c().session.NextPage_LostFocus();
  });
  Then([&] { c().session.Last_Click(); });
  Then([&] { c().session.Last_Click(); });  // already there: nothing is replayed
  Then([&] { c().session.Preview_Click(); });
  float zoomShown = 0;
  Then([&] {
    zoomShown = state().Zoom;
    c().session.Command2_Click();
  });

  control->EndDocument();

  EXPECT_EQ(Shown(),
            (Lines{"Pages.Text= 1/ 5", "Pages.Text= 2/ 5", "Pages.Text= 4/ 5", "Pages.Text= 5/ 5",
                   // the zoom replays the page shown, once for the list's click and
                   // once for the picture's
                   "Pages.Text= 5/ 5", "Pages.Text= 5/ 5"}));
  EXPECT_EQ(zoomShown, 1.25f);
  EXPECT_EQ(state().Zoom, 1);  // the document is over; the next one starts at "100%"
  EXPECT_EQ(state().Page, 0);
  EXPECT_EQ(log.lines().back(), "Host.UnloadParent");
  EXPECT_FALSE(std::filesystem::exists(store));
}

}  // namespace
}  // namespace folivex::testing
