// A document of arbitrary page files played on the real Qt realisation, headless: the widget's
// preview picture (a QImage) and its printer writing PDF files. The preview is driven through
// the window's own controls from a timer, as a user would: 75% from the zoom list (a smaller
// picture plays faster than a larger one and scales all the same), every page in turn,
// "Print Document", "Print Page", "Close". Then the same pages are printed straight away.
// Every input gets a new widget, and with it a new control.
#include <sched.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_host.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;
namespace fz = folivex::fuzz;
namespace fq = folivex::qt;

namespace {

// Qt's warnings about what a page asks of it (a font that is not there, a size it cannot take)
// would fill the log at every input; fatal messages still end the run.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "Qt: %s\n", qPrintable(message));
}

// Passes of the event loop a preview may take before the script closes it regardless: far more
// than the steps need, so that only a window that stopped reacting gets there.
constexpr int kMostTicks = 200;

// Plays one document input; see the head of this file.
void Play(std::string_view input) {
  const fs::path out = fz::RunDirectory() / "pdf";
  fs::create_directories(out);

  auto* window = new QMainWindow;
  auto* widget = new fq::PreviewPrintWidget(
      window, fq::PrinterDestination::pdfFiles((out / "job.pdf").string()));
  window->setCentralWidget(widget);
  window->resize(480, 360);
  window->show();
  // "Printing Error" and the other message boxes would wait for a user.
  widget->host().setMessageBoxHandler([](const std::string&) {});
  folivex::PreviewPrint& control = widget->control();
  folivex::WindowEvents& events = control.windowEvents();

  const std::vector<std::string_view> pages = fz::SplitPages(input);
  fz::RecordDocument(control, pages.size());
  fz::ReplacePages(control, pages);

  auto click = [widget](const char* name) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget->child(QString::fromLatin1(name))))
      button->click();
  };
  int step = 0;
  int ticks = 0;
  const int nextClicks = static_cast<int>(pages.size()) - 1;
  QTimer script;
  script.setInterval(0);
  QObject::connect(&script, &QTimer::timeout, [&] {
    if (!events.previewActive()) return;
    if (++ticks > kMostTicks) {
      events.closeClicked();
      return;
    }
    const int now = step++;
    if (now == 0) {
      if (auto* zoom = qobject_cast<QComboBox*>(widget->child(QStringLiteral("ZoomList")))) {
        zoom->setCurrentIndex(2);
        emit zoom->activated(2);
      }
    } else if (now <= nextClicks) {
      click("Next1");
    } else if (now == nextClicks + 1) {
      click("Command1(0)");
    } else if (now == nextClicks + 2) {
      click("Command1(1)");
    } else if (now == nextClicks + 3) {
      click("Command2");
    } else {
      // A close button that did not close (it may have been disabled): the preview ends here.
      events.closeClicked();
    }
  });
  script.start();
  control.EndDocument();
  script.stop();

  control.setOutput(folivex::prvoutputprinter);
  fz::RecordDocument(control, pages.size());
  fz::ReplacePages(control, pages);
  control.EndDocument();

  delete window;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::error_code ec;
  fs::remove_all(out, ec);
}

// Qt paints and fills large areas on a pool of worker threads, one per processor it may use,
// which end after half a minute without work. LeakSanitizer stops every thread to look for
// leaks after an input, and a worker that ends meanwhile crashes its tracer ("LeakSanitizer has
// encountered a fatal error"). On one processor the pool keeps a single worker, busy at every
// input, which never ends while the fuzzer runs.
void UseOneProcessor() {
  const int cpu = ::sched_getcpu();
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu >= 0 ? cpu : 0, &set);
  if (::sched_setaffinity(0, sizeof set, &set) != 0) std::perror("sched_setaffinity");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Both before Qt starts: it counts the processors and reads TMPDIR.
  UseOneProcessor();
  const fs::path& run = fz::RunDirectory();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const fs::path runtime = run / "xdg-runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  qInstallMessageHandler(QuietMessages);
  // Lives as long as the process; Qt keeps the argument count by reference.
  static int qtArgc = 1;
  static QApplication* app = new QApplication(qtArgc, *argv);
  (void)argc;
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Play(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
