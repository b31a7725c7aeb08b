// The Qt host's event processing: the preview loop waits in it without using the processor, and
// its last pass after "Close" must not wait at all.
#include "folivex/qt/qt_host.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "cups_fixture.h"
#include "folivex/qt/preview_print_widget.h"

namespace folivex::qt {
namespace {

// Counts the times the event dispatcher is about to block waiting for an event.
class BlockCounter {
 public:
  // Needs a running application object, since instance() gives the event dispatcher of the current
  // thread and there is none to connect to before that.
  BlockCounter() {
    connection_ = QObject::connect(QAbstractEventDispatcher::instance(),
                                   &QAbstractEventDispatcher::aboutToBlock, [this] {
                                     // The flag is read at the moment of blocking, so a test can
                                     // leave out a phase in which waiting is expected.
                                     if (counting) ++blocks;
                                   });
  }
  // The lambda holds a bare this and the dispatcher outlives the counter; left connected, the next
  // wait would write to a destroyed object.
  ~BlockCounter() { QObject::disconnect(connection_); }
  bool counting = true;
  int blocks = 0;

 private:
  QMetaObject::Connection connection_;
};

TEST(QtHost, PropertyChangesReachTheCallbackAndTheSignal) {
  QtHost host;
  QStringList heard;
  std::string called;
  host.onPropertyChanged = [&called](const std::string& name) { called = name; };
  QObject::connect(&host, &QtHost::propertyChanged, [&heard](const QString& n) { heard << n; });
  host.PropertyChanged("DrawWidth");
  EXPECT_EQ(called, "DrawWidth");
  EXPECT_EQ(heard, QStringList{"DrawWidth"});
}

TEST(PreviewPrintWidget, PassesPropertyChangesOnToItsListeners) {
  QTemporaryDir dir;
  // Declared before the inner block so that the widget is destroyed while the folder is still in
  // place.
  const testing::TemporaryFolder tmp(dir.path());
  {
    PreviewPrintWidget widget(nullptr,
                              PrinterDestination::pdfFiles(dir.filePath("p.pdf").toStdString()));
    // Made before the connections below, so "DrawWidth" must be missing from both lists: changes
    // are not kept for later listeners.
    widget.control().setDrawWidth(2);  // nobody listens yet
    QStringList first;
    QStringList second;
    QObject::connect(&widget, &PreviewPrintWidget::propertyChanged,
                     [&first](const QString& n) { first << n; });
    QObject::connect(&widget, &PreviewPrintWidget::propertyChanged,
                     [&second](const QString& n) { second << n; });
    widget.control().setForeColor(255);
    widget.control().setFontBold(true);
    // Each listener hears each change once, however many listen.
    EXPECT_EQ(first, (QStringList{"ForeColor", "FontBold"}));
    EXPECT_EQ(second, first);
  }
}

TEST(QtHost, DoPendingEventsRunsWhatIsPendingWithoutWaiting) {
  QtHost host;
  // Clears events left over from earlier work, so that the counter and the calls below see only
  // what this test queues.
  QCoreApplication::processEvents();
  BlockCounter counter;
  bool ran = false;
  // A timer of 0 ms is due at once, so a pass that never waits can still run it.
  QTimer::singleShot(0, [&ran] { ran = true; });
  host.DoPendingEvents();
  EXPECT_TRUE(ran);
  host.DoPendingEvents();  // nothing pending now: returns at once
  // Covers both calls: the one that had the timer to run and the one that found nothing.
  EXPECT_EQ(counter.blocks, 0);
}

TEST(QtHost, DoEventsWaitsForTheNextEvent) {
  QtHost host;
  QCoreApplication::processEvents();
  BlockCounter counter;
  bool ran = false;
  // One millisecond ahead, so normally nothing is due yet and DoEvents has to block. It is called
  // in a loop because one call may return for some other event before the timer fires.
  QTimer::singleShot(1, [&ran] { ran = true; });
  while (!ran) host.DoEvents();
  // A lower bound only, as unrelated events can wake the loop and make it block again.
  EXPECT_GE(counter.blocks, 1);
}

TEST(QtHost, ThePreviewReturnsAfterCloseWithoutWaitingForAnotherEvent) {
  QTemporaryDir dir;
  const testing::TemporaryFolder tmp(dir.path());
  {
    PreviewPrintWidget widget(nullptr,
                              PrinterDestination::pdfFiles(dir.filePath("p.pdf").toStdString()));
    widget.show();
    widget.control().PreviewLine(1440, 1440, 2880, 2880);
    BlockCounter counter;
    // Off at first, because the preview may rightly wait for events while it is open.
    counter.counting = false;
    // Queued before EndDocument, which runs the preview's event loop and returns only once the
    // preview is closed; the click therefore has to come from inside that loop. Counting starts
    // after click() returns, so a wait between the close and the return of EndDocument is counted.
    QTimer::singleShot(0, &widget, [&] {
      qobject_cast<QAbstractButton*>(widget.child("Command2"))->click();
      counter.counting = true;
    });
    widget.control().EndDocument();
    EXPECT_EQ(widget.control().Page(), 0);  // closed
    EXPECT_EQ(counter.blocks, 0);
  }
}

}  // namespace
}  // namespace folivex::qt
