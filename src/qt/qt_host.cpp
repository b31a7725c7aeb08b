/*
 * Connects the control to Qt: its notifications, message boxes, event pumping and modal forms are
 * turned into widgets, signals and event loop calls. Notifications go first to an optional
 * std::function hook and then out as a signal. A hook may delete the host, so the error and unload
 * paths hold a QPointer to it and check that before going on. Forms are built hidden, block in
 * Show() and are ended by Unload() or by their button.
 */
#include "folivex/qt/qt_host.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "print_progress.h"

namespace folivex::qt {

namespace {

// Falls back to 96 dpi when there is no screen or it reports no positive density, so the result is
// never a division by zero; 96 dpi gives 15 twips per pixel.
double TwipsPerPixel() {
  QScreen* screen = QGuiApplication::primaryScreen();
  double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
  return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// Rounds to the nearest pixel: 1000 twips at 15 per pixel are 66.67, which gives 67.
int Pixels(float twips, double tpp) {
  return static_cast<int>(std::lround(twips / tpp));
}

// A form described by the control, built as a dialog.
class DialogForm : public ModalForm {
 public:
  DialogForm(const FormDefinition& form, QWidget* parent, std::function<void(QWidget*)> onShown)
      : onShown_(std::move(onShown)) {
    double tpp = TwipsPerPixel();
    dialog_ = new QDialog(parent);
    dialog_->setObjectName(QString::fromStdString(form.name));
    dialog_->setWindowTitle(QString::fromStdString(form.caption));
    dialog_->setModal(true);
    dialog_->setGeometry(Pixels(form.left, tpp), Pixels(form.top, tpp), Pixels(form.width, tpp),
                         Pixels(form.height, tpp));
    // The children get fixed positions and no layout, so the dialog must not be resized.
    dialog_->setFixedSize(Pixels(form.width, tpp), Pixels(form.height, tpp));
    for (const FormControl& c : form.controls) {
      QWidget* w = nullptr;
      QString caption = QString::fromStdString(c.caption);
      if (c.kind == "button") {
        auto* b = new QPushButton(caption, dialog_);
        // The form's only button closes it.
        QObject::connect(b, &QPushButton::clicked, dialog_, &QDialog::accept);
        b->setDefault(true);
        w = b;
      } else {
        auto* l = new QLabel(caption, dialog_);
        if (c.centred) l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(c.wordWrap);
        w = l;
      }
      QString name = QString::fromStdString(c.name);
      // Index 2 turns "label" into "label(2)"; a negative index keeps the bare name.
      if (c.index >= 0) name += QString("(%1)").arg(c.index);
      w->setObjectName(name);
      w->setGeometry(Pixels(c.left, tpp), Pixels(c.top, tpp), Pixels(c.width, tpp),
                     Pixels(c.height, tpp));
    }
  }

  ~DialogForm() override { delete dialog_; }

  void Show() override {
    if (!dialog_) return;
    // exec() blocks until the dialog closes, so the hook is queued beforehand and runs inside the
    // dialog's own event loop. With dialog_ as context the call is dropped if the dialog is
    // destroyed first.
    if (onShown_) QTimer::singleShot(0, dialog_, [this] { onShown_(dialog_); });
    dialog_->exec();
  }

  void Unload() override {
    // done() ends the loop in exec(), which lets Show() return.
    if (dialog_ && dialog_->isVisible()) dialog_->done(QDialog::Rejected);
  }

 private:
  QPointer<QDialog> dialog_;
  std::function<void(QWidget*)> onShown_;
};

}  // namespace

QtHost::QtHost(QWidget* owner) : owner_(owner) {}

QtHost::~QtHost() = default;

void QtHost::PropertyChanged(const std::string& name) {
  if (onPropertyChanged) onPropertyChanged(name);
  // Recording notifies at nearly every record: the text is made only once somebody has
  // connected to the signal.
  if (changesHeard_) emit propertyChanged(QString::fromStdString(name));
}

void QtHost::connectNotify(const QMetaMethod& signal) {
  QObject::connectNotify(signal);
  if (signal == QMetaMethod::fromSignal(&QtHost::propertyChanged)) changesHeard_ = true;
}

void QtHost::RaisePreviewError() {
  const QPointer<QtHost> alive(this);
  if (onPreviewError) onPreviewError();
  if (alive) emit previewError();
}

void QtHost::MsgBox(const std::string& text) {
  if (messageBox_) {
    messageBox_(text);
    return;
  }
  QMessageBox::information(owner_ ? owner_->window() : nullptr, QApplication::applicationName(),
                           QString::fromStdString(text), QMessageBox::Ok);
}

void QtHost::Beep() {
  QApplication::beep();
}

void QtHost::DoEvents() {
  // Blocks until an event arrives when none is pending, unlike DoPendingEvents(), which returns at
  // once.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtHost::DoPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtHost::UserInputHeld() const {
  return PrintProgress::inputHeld();
}

void QtHost::UnloadParent() {
  // A handler may delete the window, and this host with its widget.
  const QPointer<QtHost> alive(this);
  if (onUnloadRequested) onUnloadRequested();
  if (!alive) return;
  emit unloadRequested();
  if (!alive || !owner_) return;
  QPointer<QWidget> window = owner_->window();
  // Closing waits for the event loop, so the calling code returns before the window goes. The
  // timer dies with this host, and the window may have been deleted by then.
  QTimer::singleShot(0, this, [window] {
    if (window) window->close();
  });
}

std::unique_ptr<ModalForm> QtHost::LoadForm(const FormDefinition& form) {
  return std::make_unique<DialogForm>(form, owner_ ? owner_->window() : nullptr, onFormShown);
}

std::shared_ptr<StdFont> QtHost::NewFont() {
  QFont f = QApplication::font();
  return std::make_shared<StdFont>(f.family().toStdString(), f.pointSizeF());
}

}  // namespace folivex::qt
