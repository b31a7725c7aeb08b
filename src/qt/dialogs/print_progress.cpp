#include "qt/dialogs/print_progress.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QProgressDialog>
#include <QWidget>
#include <QWindow>
#include <limits>
#include <vector>

namespace folivex::qt {

namespace {

// Events are processed at a page boundary at most this often: often enough for the dialog to
// paint and its Cancel to answer, rarely enough to cost nothing next to the pages.
constexpr qint64 kProcessEveryMs = 20;

// The gates installed in the process (one per run going on, nested runs included).
int gatesHeld = 0;

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::InputMethod:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Installed on the application for the whole run. The dialog gets all its events; every other
// object gets paint, geometry and window-system events only: the user's input to it is dropped
// (its window is blocked by the modal dialog anyway), its timers do not fire (they fire again
// once the run is over), a window's close waits (it is refused), and objects given to deleteLater
// are deleted after the run, so that nothing the run depends on goes under it. Calls queued to an
// object (queued connections, and single shots of no delay, which Qt queues as calls) cannot be
// held back without losing them and are delivered.
class PrintProgress::Gate : public QObject {
 public:
  explicit Gate(PrintProgress& owner) : owner_(owner) {
    qApp->installEventFilter(this);
    ++gatesHeld;
  }
  ~Gate() override {
    --gatesHeld;
    qApp->removeEventFilter(this);
    for (const QPointer<QObject>& object : deletions_) {
      if (object) QCoreApplication::postEvent(object, new QDeferredDeleteEvent());
    }
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::DeferredDelete) {
      deletions_.emplace_back(watched);
      return true;
    }
    if (ofTheDialog(watched)) return false;
    if (IsUserInput(type)) return true;
    if (type == QEvent::Timer) return qobject_cast<QWindow*>(watched) == nullptr;
    if (type == QEvent::Close) {
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  bool ofTheDialog(QObject* object) const {
    QProgressDialog* dialog = owner_.dialog_;
    if (dialog == nullptr) return false;
    if (object == dialog->windowHandle()) return true;
    for (QObject* o = object; o != nullptr; o = o->parent()) {
      if (o == dialog) return true;
    }
    return false;
  }

  PrintProgress& owner_;
  std::vector<QPointer<QObject>> deletions_;
};

PrintProgress::PrintProgress() = default;

PrintProgress::~PrintProgress() {
  *alive_ = false;
  end();
  delete dialog_;
}

bool PrintProgress::inputHeld() {
  return gatesHeld > 0;
}

QProgressDialog* PrintProgress::dialog() const {
  return dialog_ && dialog_->isVisible() ? dialog_.data() : nullptr;
}

QString PrintProgress::label(int page, int pages) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return QApplication::translate("folivex::qt::PrintProgress", "Printing page %1 of %2")
      .arg(locale.toString(page), locale.toString(pages));
}

void PrintProgress::begin(QWidget* parent, int pages, std::chrono::milliseconds delay) {
  end();
  parent_ = parent;
  delay_ = delay;
  cancelled_ = false;
  running_ = true;
  lastProcessed_ = 0;
  clock_.start();
  gate_ = std::make_unique<Gate>(*this);
  if (dialog_) dialog_->setRange(0, pages);
}

bool PrintProgress::page(int page, int pages) {
  if (!running_ || cancelled_) return !cancelled_;
  const qint64 now = clock_.elapsed();
  const bool due = now - lastProcessed_ >= kProcessEveryMs;
  if (!dialog() && now >= delay_.count() && page < pages) {
    if (!dialog_) {
      dialog_ = new QProgressDialog(parent_ ? parent_->window() : nullptr);
      dialog_->setObjectName("PrintProgress");
      dialog_->setWindowTitle(QApplication::translate("folivex::qt::PrintProgress", "Printing"));
      dialog_->setWindowModality(Qt::ApplicationModal);
      dialog_->setAutoClose(false);
      dialog_->setAutoReset(false);
      // Shown when the run has taken its moment, by us, never by its own timer.
      dialog_->setMinimumDuration(std::numeric_limits<int>::max());
      QObject::connect(dialog_, &QProgressDialog::canceled, dialog_, [this] { cancelled_ = true; });
    }
    dialog_->setRange(0, pages);
    dialog_->setValue(page - 1);
    dialog_->setLabelText(label(page, pages));
    dialog_->show();
    if (!processEvents()) return false;
  } else if (dialog() && due) {
    dialog_->setValue(page - 1);
    dialog_->setLabelText(label(page, pages));
    if (!processEvents()) return false;
  }
  return !cancelled_;
}

bool PrintProgress::processEvents() {
  lastProcessed_ = clock_.elapsed();
  // A call queued to the event loop may delete the window, and this object with it.
  const std::shared_ptr<const bool> alive = alive_;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return *alive;
}

void PrintProgress::end() {
  if (!running_) return;
  running_ = false;
  if (dialog_) {
    dialog_->hide();
    dialog_->reset();
  }
  gate_.reset();
}

}  // namespace folivex::qt
