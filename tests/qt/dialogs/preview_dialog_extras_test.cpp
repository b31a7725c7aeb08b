// The extras that work while the preview waits for the user (pages drawn ahead, thumbnails, find)
// in the modal preview dialog as in the bare widget: they run while the preview's own window is
// in front, and wait while a dialog of another window is open over it.
#include <QDialog>
#include <QTest>

#include "preview_dialog_harness.h"
#include "qt/viewer/find_bar.h"
#include "qt/viewer/page_prerender.h"
#include "qt/viewer/preview_extras.h"
#include "qt/viewer/thumbnail_strip.h"

namespace folivex::qt::testing {
namespace {

using IdleExtras = InDialogAndBare;

TEST_P(IdleExtras, DrawAheadRenderThumbnailsAndFindOnlyWhileNoOtherDialogIsOverThePreview) {
  RecordPages(12, 9);
  PagePrerender& ahead = widget().findChild<PreviewExtras*>()->prerender();
  ThumbnailStrip* strip = nullptr;
  FindBar* bar = nullptr;
  QPointer<QDialog> other;
  int ticks = 0;
  RunPreview({
      [&] { return showing(1); },
      [&] {
        // The page after the one shown is drawn ahead while the preview waits.
        if (!ahead.holds(2)) return false;
        EXPECT_EQ(QApplication::activeModalWidget(), inDialog_ ? previewWindow() : nullptr);
        // A dialog of the application's own over the preview.
        other = new QDialog(previewWindow());
        other->setModal(true);
        other->show();
        EXPECT_EQ(QApplication::activeModalWidget(), other.data());
        widget().setThumbnailsVisible(true);
        widget().showFindBar();
        bar = widget().findChild<FindBar*>();
        strip = widget().findChild<ThumbnailStrip*>();
        bar->setQuery("needle");
        return strip && bar;
      },
      [&] {
        // Nothing is rendered or read under it, however long it stays.
        EXPECT_FALSE(strip->hasThumbnail(1));
        EXPECT_EQ(bar->indexedPages(), 0);
        if (++ticks < 10) return false;
        delete other;
        return true;
      },
      [&] {
        // Once it has gone, the work goes on.
        if (!strip->hasThumbnail(1) || !strip->hasThumbnail(2) || !bar->indexed()) return false;
        EXPECT_EQ(bar->status(), "1 match");
        bar->findNext();
        return true;
      },
      [&] {
        if (!showing(9) || widget().picture().highlights().isEmpty()) return false;
        EXPECT_EQ(bar->status(), "1 of 1");
        EXPECT_EQ(strip->currentPage(), 9);
        return true;
      },
      [&] {
        // Drawn ahead from the page the hit took the preview to.
        if (!ahead.holds(10) || !ahead.holds(8)) return false;
        child<QAbstractButton>("Command2")->click();
        return true;
      },
  });
  EXPECT_TRUE(main_ && main_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Preview, IdleExtras, ::testing::Bool(), DialogOrBare);

}  // namespace
}  // namespace folivex::qt::testing
