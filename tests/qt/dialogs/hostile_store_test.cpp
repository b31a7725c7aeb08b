// The preview dialog over a page store that others tamper with or that holds more than usual: a
// page file deleted after it was recorded (as a cleaner of temporary files deletes it), and one
// page far larger than the others. The window must go on answering the user.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog_harness.h"
#include "folivex/qt/preview_print_dialog.h"
#include "pagefiles/store_handles.h"
#include "preview_extras_fixture.h"
#include "preview_script.h"
#include "qt/viewer/page_prerender.h"
#include "qt/viewer/thumbnail_strip.h"

namespace folivex::qt::testing {
namespace {

// Tells of every key pressed, as the widget with the focus receives it.
class KeyWatcher : public QObject {
 public:
  explicit KeyWatcher(std::function<void()> onKey) : onKey_(std::move(onKey)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) onKey_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onKey_;
};

struct Report {
  std::int32_t number;
  std::string description;
  std::string source;
};

class HostileStore : public ::testing::Test, public DialogHarness {
 protected:
  HostileStore() {
    OpenDialog();
    QObject::connect(&widget(), &PreviewPrintWidget::previewError, [this] {
      reports_.push_back(
          {control().ErrorNumber(), control().ErrorDescription(), control().ErrorSource()});
    });
  }

  QString pages() { return child<QLineEdit>("Pages")->text(); }
  // The page is on the picture and the window waits for the user.
  bool shows(const char* text) {
    return dialog_->isVisible() && pages() == text && child("Next1")->isEnabled() &&
           child("Preview")->isEnabled();
  }
  // A click of the user on a control of the window.
  void Click(const char* name) { QTest::mouseClick(child(name), Qt::LeftButton); }

  // The file of a recorded page in the document's store.
  std::filesystem::path PageFile(int page) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(dir_.filePath("tmp").toStdString()))
      if (entry.path().filename() == "Page" + std::to_string(page) &&
          entry.path().parent_path().filename() == "PreviewTempDirectory$$")
        return entry.path();
    return {};
  }

  std::vector<Report> reports_;
};

// The page that cannot be opened is reported once and shown empty under its number; the user
// goes on from it with the buttons and the keys, and comes back to it the same way.
TEST_F(HostileStore, APageWhoseFileIsGoneIsReportedAndTheUserGoesOn) {
  RecordTextPages(control(), 5);
  int waited = 0;
  RunPreview({
      [&] {
        if (!shows(" 1/ 5")) return false;
        const std::filesystem::path page3 = PageFile(3);
        EXPECT_FALSE(page3.empty());
        std::filesystem::remove(page3);
        Click("Next1");
        return true;
      },
      [&] {
        if (!shows(" 2/ 5")) return false;
        Click("Next1");
        return true;
      },
      [&] {
        // Reported at once; the window is then given back to the user (a few passes of the
        // event loop at most, not the script's whole patience).
        if (reports_.empty() && ++waited < 20) return false;
        if (!shows(" 3/ 5") && ++waited < 20) return false;
        EXPECT_TRUE(shows(" 3/ 5"))
            << pages().toStdString() << " Next enabled " << child("Next1")->isEnabled();
        EXPECT_EQ(control().windowEvents().page(), 3);
        for (const char* name : {"First", "Previous", "Next1", "Last", "ZoomList", "Command1(0)",
                                 "Command1(1)", "Preview", "NextPage", "Pages", "Command2"})
          EXPECT_TRUE(child(name)->isEnabled()) << name;
        Click("Next1");
        return true;
      },
      [&] {
        if (!shows(" 4/ 5")) return false;
        child("Preview")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(child("Preview"), Qt::Key_PageUp);
        return true;
      },
      [&] {
        if (!shows(" 3/ 5")) return false;
        QTest::keyClick(child("Preview"), Qt::Key_PageUp);
        return true;
      },
      [&] {
        if (!shows(" 2/ 5")) return false;
        dialog_->closePreview();
        return true;
      },
  });
  // Each visit to the page is one report of its own, and nothing else was reported.
  ASSERT_EQ(reports_.size(), 2u);
  for (const Report& r : reports_) {
    EXPECT_EQ(static_cast<std::uint32_t>(r.number), 0x80040266u);
    EXPECT_EQ(r.description, "Cannot open temporary data storage");
    EXPECT_EQ(r.source, "ShowPage - Page 3");
  }
  EXPECT_TRUE(boxes_.empty());
}

class HugePage : public PreviewExtrasTest {};

// A page far larger than the others (here 20,000 points, 60,000 records) drawn ahead while the
// user reads page 1: a key that comes while it is drawn is answered before the drawing is over,
// and the page drawn ahead (a slice at a time) is pixel for pixel the page as its play draws it.
TEST_F(HugePage, DrawnAheadItLeavesTheWindowAnsweringAndDrawsTheSamePixels) {
  constexpr int kPoints = 20000;
  control().setCurrentX(1440);
  control().setCurrentY(1440);
  control().PreviewText("Page 1", false);
  control().NewPage();
  for (int i = 0; i < kPoints; ++i)
    control().PreviewPSet(720 + (i % 200) * 50, 720 + (i / 200) * 60, 2,
                          (i * 2654435761u) % 0xFFFFFF);
  control().NewPage();
  control().PreviewText("Page 3", false);
  auto* prerender = widget_->findChild<PagePrerender*>();
  ASSERT_NE(prerender, nullptr);
  // Nothing is drawn ahead until the test says so.
  widget_->setPrerenderBudget(0);
  QWidget* picture = &this->picture();
  // What the window knew of drawing ahead when the key reached the picture.
  int keys = 0;
  bool heldWhenKeyCame = true;
  int drawingWhenKeyCame = 0;
  KeyWatcher watcher([&] {
    ++keys;
    heldWhenKeyCame = prerender->holds(2);
    drawingWhenKeyCame = prerender->drawing();
  });
  // Ahead of the window's own filter, which takes the key.
  qApp->installEventFilter(&watcher);
  // A key as the window system delivers it: to the widget with the focus, from the event queue.
  auto postKey = [&](Qt::Key key) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : picture;
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
  };
  QImage shownPlainly;
  int substitutedBefore = 0;
  RunPreview({
      [&] {
        if (!showing(1)) return false;
        QApplication::setActiveWindow(window_);
        picture->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), picture);
        // Drawing ahead begins with the next pass of the event loop, the next page first; the
        // user's key comes right after it has begun.
        widget_->setPrerenderBudget(PagePrerender::kDefaultBudget);
        QTimer::singleShot(0, picture, [&] { postKey(Qt::Key_PageDown); });
        return true;
      },
      [&] {
        if (keys == 0) return false;
        EXPECT_FALSE(heldWhenKeyCame) << "the key waited until the page was drawn ahead";
        EXPECT_EQ(drawingWhenKeyCame, 2);
        return true;
      },
      [&] {
        if (!showing(2)) return false;
        // Played as usual, the drawing ahead of the page given up.
        EXPECT_FALSE(prerender->holds(2));
        EXPECT_EQ(prerender->drawing(), 0);
        shownPlainly = this->picture().image().copy();
        postKey(Qt::Key_PageUp);
        return true;
      },
      [&] {
        if (!showing(1) || !prerender->holds(2)) return false;
        substitutedBefore = this->picture().substitutedPlays();
        postKey(Qt::Key_PageDown);
        return true;
      },
      [&] {
        if (!showing(2)) return false;
        EXPECT_EQ(this->picture().substitutedPlays(), substitutedBefore + 1)
            << "the page drawn ahead was not taken";
        EXPECT_TRUE(this->picture().image() == shownPlainly) << "the pictures differ";
        click("Command2");
        return true;
      },
  });
  qApp->removeEventFilter(&watcher);
}

// The same page's thumbnail: rendered while the strip is shown, it lets a key in before it is
// done.
TEST_F(HugePage, ItsThumbnailLeavesTheWindowAnswering) {
  constexpr int kPoints = 20000;
  for (int i = 0; i < kPoints; ++i)
    control().PreviewPSet(720 + (i % 200) * 50, 720 + (i / 200) * 60, 2, 0x808080);
  control().NewPage();
  control().PreviewText("Page 2", false);
  widget_->setPrerenderBudget(0);
  ThumbnailStrip* strip = nullptr;
  int keys = 0;
  bool thumbnailWhenKeyCame = true;
  KeyWatcher watcher([&] {
    ++keys;
    thumbnailWhenKeyCame = strip && strip->hasThumbnail(1);
  });
  qApp->installEventFilter(&watcher);
  RunPreview({
      [&] {
        if (!showing(1)) return false;
        QApplication::setActiveWindow(window_);
        picture().setFocus(Qt::OtherFocusReason);
        // The strip begins rendering what is in view at the next pass of the event loop.
        widget_->setThumbnailsVisible(true);
        strip = widget_->findChild<ThumbnailStrip*>();
        EXPECT_NE(strip, nullptr);
        QTimer::singleShot(0, &picture(), [&] {
          QCoreApplication::postEvent(
              QApplication::focusWidget(),
              new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
        });
        return true;
      },
      [&] {
        if (keys == 0) return false;
        EXPECT_FALSE(thumbnailWhenKeyCame) << "the key waited until the thumbnail was rendered";
        return true;
      },
      [&] {
        // The key is answered, and the thumbnails of both pages come in the end.
        if (!showing(2) || !strip->hasThumbnail(1) || !strip->hasThumbnail(2)) return false;
        EXPECT_FALSE(strip->thumbnail(1).isNull());
        click("Command2");
        return true;
      },
  });
  qApp->removeEventFilter(&watcher);
}

}  // namespace
}  // namespace folivex::qt::testing
