// The running preview against Qt's QPrintPreviewWidget over the same pages: the first page on
// the screen after a 10,000-page document is complete (EndDocument to the first paint of the
// preview picture, against showing Qt's preview to the first paint of its view); a word found
// over the 10,000 pages with the find bar, against reading the bytes of every page file of the
// store once; a page flip to the last page of a 1,000-page typical report, clicked to painted;
// and the memory probes of a running preview (row 11, started by memory_bench.cpp).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <sstream>

#include "content.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/window_events.h"
#include "qt/viewer/find_bar.h"
#include "support.h"
#include "typical_report.h"

namespace folivex::bench {
namespace {

constexpr int kPages = 10'000;
const QSize kWindow(1000, 800);

// Calls `then` from the event loop once `target` has been painted for the first time (while
// `ready` holds, when it is given), that is after the paint event has been served.
class FirstPaint : public QObject {
 public:
  FirstPaint(QObject* target, std::function<void()> then, std::function<bool()> ready = {})
      : then_(std::move(then)), ready_(std::move(ready)) {
    target->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_ && (!ready_ || ready_())) {
      seen_ = true;
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, then_);
    }
    return false;
  }

 private:
  std::function<void()> then_;
  std::function<bool()> ready_;
  bool seen_ = false;
};

void Record(qt::PreviewPrintWidget& widget, const Texts& texts, int pages) {
  widget.resize(kWindow);
  widget.show();
  ControlSink sink(widget.control(), texts);
  ReportDocument(sink, pages);
}

// Qt's preview of the same pages: the pages are painted on its printer when it is shown.
struct QtPreview {
  QPrinter printer{QPrinter::HighResolution};
  QPrintPreviewWidget widget{&printer};
  explicit QtPreview(std::function<void(QPrinter*)> paint) {
    printer.setFullPage(false);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    QObject::connect(&widget, &QPrintPreviewWidget::paintRequested, std::move(paint));
    widget.setViewMode(QPrintPreviewWidget::SinglePageView);
    widget.resize(kWindow);
  }
  // The report pages, as ReportDocument draws them on the control.
  QtPreview(const Texts& texts, const QFont& font, int pages)
      : QtPreview([&texts, font, pages](QPrinter* p) {
          QPainter painter(p);
          PainterSink sink(painter, texts, font, p->resolution() / 1440.0, QPointF(360, 360), true,
                           [p] { p->newPage(); });
          ReportDocument(sink, pages);
        }) {}
  QWidget* view() {
    auto* v = widget.findChild<QGraphicsView*>();
    return v ? v->viewport() : nullptr;
  }
};

// The typical report pages on Qt's preview.
std::function<void(QPrinter*)> TypicalOnPrinter(int pages) {
  return [pages](QPrinter* p) {
    QPainter painter(p);
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) p->newPage();
      TypicalPage(painter, page, p->resolution() / 1440.0, QPointF(360, 360));
    }
  };
}

// Serves events until `done` holds.
void ServeUntil(const bool& done) {
  while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
// Serves events for `ms` milliseconds (work left for idle moments gets done meanwhile).
void ServeFor(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_FirstPage(benchmark::State& state) {
  Row& row = ResultRow("8");
  row.measure = "first page painted, 10,000 pages (first drawing call)";
  row.against = "QPrintPreviewWidget, paint to first paint";
  row.unit = "s";
  row.target = 0.2;
  row.targetText = "≤ 0.2";

  const Texts texts;
  auto widget = NewWidget("first.pdf");
  PreviewPrint& control = widget->control();
  auto* close = qobject_cast<QAbstractButton*>(widget->child("Command2"));
  auto* pageBox = qobject_cast<QLineEdit*>(widget->child("Pages"));
  if (!close || !pageBox) return Fail(state, "8", "the window has no Close button or page box");
  QFont font(QString::fromStdString(control.FontName()));
  font.setPointSizeF(control.FontSize());

  // One short preview first, so the fonts and the window are set up before the clock.
  Record(*widget, texts, 1);
  QTimer::singleShot(0, close, [close] { close->click(); });
  control.EndDocument();
  QApplication::processEvents();

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    SamplePair t;
    QString shown;
    long long inked = 0;
    double recording = 0;
    double afterRecording = 0;
    // Ours from the first drawing call, as Qt's side counts its drawing: the recording, then
    // EndDocument until the first page is painted.
    auto ours = [&] {
      const Clock::time_point r0 = Clock::now();
      Record(*widget, texts, kPages);
      recording = Seconds(r0, Clock::now());
      Clock::time_point t0 = Clock::now();
      FirstPaint watch(&widget->picture(), [&] {
        afterRecording = Seconds(t0, Clock::now());
        t.ours = recording + afterRecording;
        shown = pageBox->text();
        inked = InkedPixels(widget->picture().image());
        close->click();
      });
      control.EndDocument();
      QApplication::processEvents();
    };
    int theirPages = -1;
    auto theirs = [&] {
      QtPreview peer(texts, font, kPages);
      bool done = false;
      Clock::time_point t0 = Clock::now();
      FirstPaint watch(peer.view(), [&] {
        t.theirs = Seconds(t0, Clock::now());
        theirPages = peer.widget.pageCount();
        done = true;
      });
      t0 = Clock::now();
      peer.widget.show();
      while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    if (turn++ % 2 == 0) {
      ours();
      theirs();
    } else {
      theirs();
      ours();
    }
    if (!checked) {
      if (!shown.contains(QString::number(kPages)))
        return Fail(state, "8", "the preview showed \"" + shown.toStdString() + "\"");
      if (inked < 1000) return Fail(state, "8", "the page was not drawn");
      if (theirPages != kPages)
        return Fail(state, "8", "Qt's preview has " + std::to_string(theirPages) + " pages");
      checked = true;
    }
    AddTimedSample(state, "8", t, "qt_preview_s");
    // Beside it: EndDocument to the first paint alone, and its ratio to Qt's side.
    AddToAverage(state, "ours_after_recording_s", afterRecording);
    AddToAverage(state, "ratio_after_recording", afterRecording / t.theirs);
  }
}
BENCHMARK(BM_FirstPage)
    ->Name("preview/first_page_10000")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

// The hits a case-insensitive search for `word` finds in the report's texts.
int ExpectedHits(const Texts& texts, int pages, const std::string& word) {
  auto count = [&](std::size_t index) {
    std::string text = texts.std(index);
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    int n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
      ++n;
    return n;
  };
  int hits = 0;
  for (int p = 1; p <= pages; ++p) {
    hits += count(static_cast<std::size_t>(p));
    for (int r = 0; r < 20; ++r)
      hits += count(static_cast<std::size_t>(p * 3 + r)) +
              count(static_cast<std::size_t>(p * 7 + r + 1));
  }
  return hits;
}

void BM_Find(benchmark::State& state) {
  Row& row = ResultRow("10");
  row.measure = "find a word over 10,000 pages (find bar)";
  row.against = "reading every page file's bytes once";
  row.unit = "s";
  row.target = 3.0;
  row.targetText = "≤ 3.0";

  const Texts texts;
  const int expected = ExpectedHits(texts, kPages, "harbour");
  auto widget = NewWidget("find.pdf");
  PreviewPrint& control = widget->control();
  Control& c = ControlAccess::of(control);
  auto* close = qobject_cast<QAbstractButton*>(widget->child("Command2"));
  if (!close) return Fail(state, "10", "the window has no Close button");

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    Record(*widget, texts, kPages);
    QApplication::processEvents();
    SamplePair t;
    std::size_t hits = 0;
    std::size_t bytesRead = 0;
    std::uintmax_t storeBytes = 0;
    std::string error;
    QTimer::singleShot(0, close, [&] {
      storeBytes = PageFileBytes(c, kPages);
      t = TimeInTurns(
          turn,
          [&] {
            widget->showFindBar();
            auto* bar = widget->findChild<qt::FindBar*>();
            if (!bar) {
              error = "no find bar";
              return;
            }
            bar->setQuery(QStringLiteral("Harbour"));
            while (!bar->indexed() && bar->isVisible()) QApplication::processEvents();
            hits = bar->hits().size();
          },
          [&] {
            std::vector<std::string> pages(kPages);
            for (int p = 1; p <= kPages; ++p) {
              std::ifstream in(
                  std::filesystem::path(c.s.TempDirectory) / ("Page" + std::to_string(p)),
                  std::ios::binary);
              pages[p - 1].assign(std::istreambuf_iterator<char>(in), {});
              bytesRead += pages[p - 1].size();
            }
          });
      close->click();
    });
    control.EndDocument();
    QApplication::processEvents();
    if (!error.empty()) return Fail(state, "10", error);
    if (!checked) {
      if (hits != static_cast<std::size_t>(expected))
        return Fail(state, "10",
                    std::to_string(hits) + " hits, " + std::to_string(expected) + " expected");
      if (bytesRead != storeBytes || bytesRead == 0)
        return Fail(
            state, "10",
            "read " + std::to_string(bytesRead) + " of " + std::to_string(storeBytes) + " bytes");
      state.counters["hits"] = static_cast<double>(hits);
      state.counters["store_MB"] = static_cast<double>(storeBytes) / (1024 * 1024);
      checked = true;
    }
    AddTimedSample(state, "10", t, "read_files_s");
  }
}
BENCHMARK(BM_Find)
    ->Name("preview/find_10000")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A page flip as the user makes it: at page 999 of a 1,000-page typical report, after 300 ms
// with the window idle (as while the user reads the page), "Next Page" clicked until the last
// page has been played and painted, at the control's default settings (pages drawn ahead
// included), against Qt's preview of the same pages going to its last page after the same idle
// time, in windows of the same size, single-page view, at our zoom.
//
// EndDocument's preview loop plays a page only once the handler that changed the page has
// returned to it: every step below is a handler of its own, run from a timer, and the timed flip
// ends at the first paint of the picture after the page has been shown.
void BM_LastPageFlip(benchmark::State& state) {
  Row& row = ResultRow("7");
  row.measure = "flip to the last page of a 1,000-page report (click)";
  row.against = "QPrintPreviewWidget, same pages, zoom";
  row.unit = "ms";
  row.scale = 1e3;
  row.target = 1.0;
  row.targetText = "≤ 1.0";
  constexpr int kReport = 1'000;
  constexpr int kIdleMs = 300;
  constexpr auto kStepLimit = std::chrono::seconds(20);

  auto widget = NewWidget("flip.pdf");
  PreviewPrint& control = widget->control();
  WindowEvents& ev = control.windowEvents();
  qt::PicturePreview& picture = widget->picture();
  auto* close = qobject_cast<QAbstractButton*>(widget->child("Command2"));
  auto* next = qobject_cast<QAbstractButton*>(widget->child("Next1"));
  auto* box = qobject_cast<QLineEdit*>(widget->child("NextPage"));
  auto* pagesBox = qobject_cast<QLineEdit*>(widget->child("Pages"));
  if (!close || !next) return Fail(state, "7", "the window has no Close or Next Page button");
  if (!box || !pagesBox) return Fail(state, "7", "the window has no page boxes");
  widget->resize(kWindow);
  widget->show();
  TypicalDocument(control, kReport);
  QApplication::processEvents();

  std::string error;
  std::vector<SamplePair> samples;
  int drawnAhead = 0;
  const int wanted = static_cast<int>(state.max_iterations);
  std::unique_ptr<QtPreview> peer;
  std::unique_ptr<FirstPaint> watch;
  int turn = 0;
  SamplePair t;
  // The step running and since when: a step that never ends stops the preview.
  std::string step = "the first page";
  Clock::time_point stepStart = Clock::now();
  auto stop = [&](const std::string& why) {
    if (error.empty()) error = why;
    watch.reset();
    close->click();
  };
  auto begin = [&](std::string name) {
    step = std::move(name);
    stepStart = Clock::now();
  };
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    if (error.empty() && Clock::now() - stepStart > kStepLimit) stop("stuck at " + step);
  });
  watchdog.start(500);
  // Calls `then` from the event loop once `ready` holds (looked at every few milliseconds).
  std::function<void(std::function<bool()>, std::function<void()>)> when =
      [&](std::function<bool()> ready, std::function<void()> then) {
        if (!error.empty()) return;
        if (ready())
          QTimer::singleShot(0, close, then);
        else
          QTimer::singleShot(5, close, [&when, ready, then] { when(ready, then); });
      };
  // Our window shows `page`: the play has ended and the window waits for the user.
  auto showing = [&](int page) {
    return ev.page() == page && picture.isEnabled() && next->isEnabled() &&
           pagesBox->text().trimmed().startsWith(QString::number(page) + "/");
  };
  // The last page has been played onto our picture (the window tells so when the play has ended).
  bool lastShown = false;
  QObject::connect(widget.get(), &qt::PreviewPrintWidget::currentPageChanged,
                   [&](int page, int) { lastShown = lastShown || page == kReport; });

  std::function<void()> sample;
  // The two timed flips of a sample, each after the window has been idle for kIdleMs.
  using Flip = std::function<void(std::function<void()>)>;
  Flip ours = [&](std::function<void()> then) {
    begin("our flip to the last page");
    lastShown = false;
    const int substitutedBefore = picture.substitutedPlays();
    const Clock::time_point t0 = Clock::now();
    watch = std::make_unique<FirstPaint>(
        &picture,
        [&, t0, substitutedBefore, then] {
          t.ours = Seconds(t0, Clock::now());
          if (picture.substitutedPlays() > substitutedBefore) ++drawnAhead;
          then();
        },
        [&] { return lastShown; });
    next->click();
  };
  Flip theirs = [&](std::function<void()> then) {
    begin("Qt's flip to the last page");
    const Clock::time_point t0 = Clock::now();
    watch = std::make_unique<FirstPaint>(peer->view(), [&, t0, then] {
      t.theirs = Seconds(t0, Clock::now());
      then();
    });
    peer->widget.setCurrentPage(kReport);
  };
  // What the first flip showed: the last page, drawn as a play of it draws it.
  auto check = [&] {
    const QString shown = box->text().trimmed();
    if (ControlAccess::of(control).s.Page != kReport || shown != QString::number(kReport) ||
        !pagesBox->text().trimmed().startsWith(QString::number(kReport) + "/"))
      return stop("the preview showed \"" + shown.toStdString() + "\"");
    if (InkedPixels(picture.image()) < 5000) return stop("the last page drew almost nothing");
    qt::PicturePreview played;
    played.setAttribute(Qt::WA_DontShowOnScreen);
    played.setDevicePixelRatioOverride(picture.devicePixelRatio());
    if (!ev.renderPage(kReport, played, ev.zoom()))
      return stop("the last page could not be rendered");
    if (played.image() != picture.image())
      return stop("the picture is not what a play of the last page draws");
    if (peer->widget.currentPage() != kReport)
      return stop("Qt's preview is at page " + std::to_string(peer->widget.currentPage()));
  };
  sample = [&] {
    if (static_cast<int>(samples.size()) == wanted) {
      watch.reset();
      close->click();
      return;
    }
    begin("both previews to page " + std::to_string(kReport - 1));
    widget->setCurrentPage(kReport - 1);
    peer->widget.setCurrentPage(kReport - 1);
    t = SamplePair{};
    when([&] { return showing(kReport - 1) && peer->widget.currentPage() == kReport - 1; },
         [&] {
           const bool oursFirst = turn++ % 2 == 0;
           Flip first = oursFirst ? ours : theirs;
           Flip second = oursFirst ? theirs : ours;
           begin("idle before the first flip");
           QTimer::singleShot(kIdleMs, close, [&, first, second] {
             if (!error.empty()) return;
             first([&, second] {
               begin("idle before the second flip");
               QTimer::singleShot(kIdleMs, close, [&, second] {
                 if (!error.empty()) return;
                 second([&] {
                   watch.reset();
                   if (samples.empty()) check();
                   if (!error.empty()) return;
                   samples.push_back(t);
                   sample();
                 });
               });
             });
           });
         });
  };
  // The window's controls are enabled once the preview loop has shown its first page.
  when([&] { return showing(1); },
       [&] {
         begin("Qt's preview");
         peer = std::make_unique<QtPreview>(TypicalOnPrinter(kReport));
         peer->widget.setZoomMode(QPrintPreviewWidget::CustomZoom);
         peer->widget.setZoomFactor(widget->zoomPercent() / 100.0);
         peer->widget.show();
         QTimer::singleShot(200, close, [&] {
           if (!error.empty()) return;
           if (peer->widget.pageCount() != kReport)
             return stop("Qt's preview has " + std::to_string(peer->widget.pageCount()) + " pages");
           sample();
         });
       });
  control.EndDocument();
  QApplication::processEvents();
  watchdog.stop();
  watch.reset();
  peer.reset();
  std::size_t i = 0;
  const double zoom = widget->zoomPercent();
  for (auto _ : state) {
    if (!error.empty()) return Fail(state, "7", error);
    state.counters["zoom_percent"] = zoom;
    // Timed flips to the last page that put its page drawn ahead on the picture.
    state.counters["plays_drawn_ahead"] = drawnAhead;
    if (i >= samples.size()) return Fail(state, "7", "too few flips");
    AddTimedSample(state, "7", samples[i++], "qt_preview_ms", 1e3);
  }
}
BENCHMARK(BM_LastPageFlip)
    ->Name("preview/last_page_flip_1000")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Find as the user meets it: a word that is only on the last page of a 10,000-page document,
// from Ctrl+F (the query typed and Return pressed at once) until the last page is shown with
// the hit marked and painted, against `grep -c` of the word over the store's page files. Each
// sample is a new document, so that nothing of an earlier search is kept.
void BM_FindOnLastPage(benchmark::State& state) {
  Row& row = ResultRow("12");
  row.measure = "find a word only on page 10,000 (Ctrl+F to hit painted)";
  row.against = "grep -c over the store's page files";
  row.unit = "s";
  row.target = 1.5;
  row.targetText = "≤ 1.5";
  const QString word = QStringLiteral("Quillwort");

  const Texts texts;
  auto widget = NewWidget("find_last.pdf");
  PreviewPrint& control = widget->control();
  WindowEvents& ev = control.windowEvents();
  qt::PicturePreview& picture = widget->picture();
  auto* close = qobject_cast<QAbstractButton*>(widget->child("Command2"));
  auto* pagesBox = qobject_cast<QLineEdit*>(widget->child("Pages"));
  auto* next = qobject_cast<QAbstractButton*>(widget->child("Next1"));
  if (!close || !pagesBox || !next) return Fail(state, "12", "the window lacks its controls");
  auto showing = [&](int page) {
    return ev.page() == page && picture.isEnabled() && pagesBox->isEnabled() &&
           pagesBox->text().trimmed().startsWith(QString::number(page) + "/");
  };

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    Record(*widget, texts, kPages - 1);
    control.NewPage();
    control.setCurrentX(2880);
    control.setCurrentY(2880);
    control.PreviewText(word.toStdString(), false);
    const std::filesystem::path store = ControlAccess::of(control).s.TempDirectory;
    QApplication::processEvents();

    SamplePair t;
    std::string error;
    std::string grepOutput;
    int hitPage = 0;
    std::unique_ptr<FirstPaint> watch;
    auto stop = [&](const std::string& why) {
      if (error.empty()) error = why;
      watch.reset();
      close->click();
    };
    std::function<void(std::function<bool()>, std::function<void()>)> when =
        [&](std::function<bool()> ready, std::function<void()> then) {
          if (!error.empty()) return;
          if (ready())
            QTimer::singleShot(0, close, then);
          else
            QTimer::singleShot(2, close, [&when, ready, then] { when(ready, then); });
        };
    using Side = std::function<void(std::function<void()>)>;
    Side ours = [&](std::function<void()> then) {
      const Clock::time_point t0 = Clock::now();
      watch = std::make_unique<FirstPaint>(
          &picture,
          [&, t0, then] {
            t.ours = Seconds(t0, Clock::now());
            hitPage = ev.page();
            then();
          },
          [&] { return ev.page() == kPages && !picture.highlights().isEmpty(); });
      picture.setFocus(Qt::OtherFocusReason);
      QTest::keyClick(&picture, Qt::Key_F, Qt::ControlModifier);
      auto* bar = widget->findChild<qt::FindBar*>();
      auto* field = bar ? bar->findChild<QLineEdit*>("FindText") : nullptr;
      if (!field) return stop("Ctrl+F opened no find bar");
      QTest::keyClicks(field, word);
      QTest::keyClick(field, Qt::Key_Return);
    };
    Side theirs = [&](std::function<void()> then) {
      const Clock::time_point t0 = Clock::now();
      QProcess grep;
      grep.start(QStringLiteral("grep"), {QStringLiteral("-rc"), QStringLiteral("--include=Page*"),
                                          word, QString::fromStdString(store.string())});
      grep.waitForFinished(-1);
      grepOutput = grep.readAllStandardOutput().toStdString();
      t.theirs = Seconds(t0, Clock::now());
      QTimer::singleShot(0, close, then);
    };
    when([&] { return showing(1); },
         [&] {
           const bool oursFirst = turn++ % 2 == 0;
           Side first = oursFirst ? ours : theirs;
           Side second = oursFirst ? theirs : ours;
           first([&, second] {
             // The window idle for a moment between the two sides.
             QTimer::singleShot(100, close, [&, second] {
               if (!error.empty()) return;
               second([&] {
                 watch.reset();
                 close->click();
               });
             });
           });
         });
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] { stop("the find did not end"); });
    watchdog.setSingleShot(true);
    watchdog.start(60'000);
    control.EndDocument();
    QApplication::processEvents();
    watchdog.stop();
    watch.reset();
    if (!error.empty()) return Fail(state, "12", error);
    if (!checked) {
      if (hitPage != kPages)
        return Fail(state, "12", "the hit was painted on page " + std::to_string(hitPage));
      // grep names every page file with its count: 1 for the last page, 0 for every other.
      int files = 0;
      int found = 0;
      std::istringstream lines(grepOutput);
      for (std::string line; std::getline(lines, line);) {
        ++files;
        if (line.size() < 2 || line.compare(line.size() - 2, 2, ":0") != 0) {
          ++found;
          if (line != (store / ("Page" + std::to_string(kPages))).string() + ":1")
            return Fail(state, "12", "grep found " + line);
        }
      }
      if (files != kPages || found != 1)
        return Fail(
            state, "12",
            "grep read " + std::to_string(files) + " files, found " + std::to_string(found));
      checked = true;
    }
    AddTimedSample(state, "12", t, "grep_s");
  }
}
BENCHMARK(BM_FindOnLastPage)
    ->Name("preview/find_on_last_page_10000")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

}  // namespace

// The memory probes of a running preview of the 10,000 report pages: ours with pages drawn
// ahead and the thumbnail strip on, Qt's preview of the same pages. Each side shows its first
// page, serves events for 3 s, flips five pages with half a second after each, and reports the
// growth of its peak resident size over the size before the document was recorded (ours) or
// the preview shown (Qt's).
int RunPreviewMemoryProbe(const std::string& which) {
  const Texts texts;
  constexpr int kFlips = 5;
  if (which == "preview-ours") {
    auto widget = NewWidget("memory-preview.pdf");
    PreviewPrint& control = widget->control();
    auto* close = qobject_cast<QAbstractButton*>(widget->child("Command2"));
    auto* next = qobject_cast<QAbstractButton*>(widget->child("Next1"));
    if (!close || !next) return std::printf("error no Close or Next Page button\n"), 1;
    widget->setThumbnailsVisible(true);
    if (widget->prerenderBudget() <= 0) return std::printf("error no pages drawn ahead\n"), 1;
    widget->resize(kWindow);
    widget->show();
    QApplication::processEvents();
    if (!ResetPeakResident()) return std::printf("error cannot reset the peak resident size\n"), 1;
    const long long before = StatusBytes("VmRSS");
    {
      ControlSink sink(control, texts);
      ReportDocument(sink, kPages);
    }
    long long peak = -1;
    int page = 0;
    bool thumbnails = false;
    qt::PicturePreview& picture = widget->picture();
    const int substitutedBefore = picture.substitutedPlays();
    // Every step is a handler of its own that returns to EndDocument's preview loop, which
    // draws pages ahead and thumbnails between them, as while a user reads.
    int flips = 0;
    std::function<void()> flip = [&] {
      if (flips == kFlips) {
        thumbnails = widget->thumbnailsVisible();
        page = ControlAccess::of(control).s.Page;
        peak = StatusBytes("VmHWM");
        close->click();
        return;
      }
      ++flips;
      next->click();
      QTimer::singleShot(500, close, flip);
    };
    std::function<void()> start = [&] {
      if (!next->isEnabled()) {
        QTimer::singleShot(10, close, start);
        return;
      }
      QTimer::singleShot(3000, close, flip);
    };
    QTimer::singleShot(0, close, start);
    control.EndDocument();
    if (page != 1 + kFlips) return std::printf("error the preview is at page %d\n", page), 1;
    if (!thumbnails) return std::printf("error the thumbnails were not shown\n"), 1;
    // The flips that showed a page drawn ahead.
    std::printf("ahead %d\n", picture.substitutedPlays() - substitutedBefore);
    std::printf("growth %lld\n", peak - before);
    return 0;
  }
  if (which == "preview-qt") {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10);
    QtPreview peer(texts, font, kPages);
    QApplication::processEvents();
    if (!ResetPeakResident()) return std::printf("error cannot reset the peak resident size\n"), 1;
    const long long before = StatusBytes("VmRSS");
    bool painted = false;
    FirstPaint watch(peer.view(), [&] { painted = true; });
    peer.widget.show();
    ServeUntil(painted);
    ServeFor(3000);
    for (int i = 0; i < kFlips; ++i) {
      peer.widget.setCurrentPage(peer.widget.currentPage() + 1);
      ServeFor(500);
    }
    const long long peak = StatusBytes("VmHWM");
    if (peer.widget.pageCount() != kPages)
      return std::printf("error Qt's preview has %d pages\n", peer.widget.pageCount()), 1;
    if (peer.widget.currentPage() != 1 + kFlips)
      return std::printf("error Qt's preview is at page %d\n", peer.widget.currentPage()), 1;
    std::printf("growth %lld\n", peak - before);
    return 0;
  }
  return -1;
}

}  // namespace folivex::bench
