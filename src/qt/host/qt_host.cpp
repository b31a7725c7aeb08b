#include "folivex/qt/qt_host.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <string_view>

#include "core/error_table.h"
#include "qt/dialogs/print_progress.h"

namespace folivex::qt {

namespace {

double TwipsPerPixel() {
  QScreen* screen = QGuiApplication::primaryScreen();
  double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
  return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

int Pixels(float twips, double tpp) {
  return static_cast<int>(std::lround(twips / tpp));
}

// The texts of the control's forms (the about box) a translation gives in the user's language;
// the product's name stays as it is. Without a translator each is the control's own.
[[maybe_unused]] constexpr const char* kFormTexts[] = {
    QT_TRANSLATE_NOOP("folivex::qt::Form", "Version 1.0"),
    QT_TRANSLATE_NOOP("folivex::qt::Form", "Print preview for C++ applications"),
    QT_TRANSLATE_NOOP("folivex::qt::Form", "OK"),
};

QString FormText(const std::string& text) {
  return QCoreApplication::translate("folivex::qt::Form", text.c_str());
}

// A message box's text begins with what failed; the rest, the error's number and description,
// is the error's own and stays as it is. Each translatable text is the beginning and "%1".
struct BoxText {
  std::string_view beginning;
  const char* text;
};
constexpr BoxText kBoxTexts[] = {
    {errors::kBoxInitialize,
     QT_TRANSLATE_NOOP("folivex::qt::MessageBox", "Error in Initialize %1")},
    {errors::kBoxTerminate, QT_TRANSLATE_NOOP("folivex::qt::MessageBox", "Terminate Error %1")},
    {errors::kBoxReadProperties,
     QT_TRANSLATE_NOOP("folivex::qt::MessageBox", "ReadProperties Error %1")},
    {errors::kBoxWriteProperties,
     QT_TRANSLATE_NOOP("folivex::qt::MessageBox", "WriteProperties Error %1")},
    {errors::kBoxZooming, QT_TRANSLATE_NOOP("folivex::qt::MessageBox", "Zooming Error %1")},
    {errors::kBoxPrinting,
     QT_TRANSLATE_NOOP("folivex::qt::MessageBox", "Printing Error Index = %1")},
};
constexpr bool BoxTextsMatchTheirBeginnings() {
  for (const BoxText& b : kBoxTexts) {
    const std::string_view text = b.text;
    if (text.substr(0, b.beginning.size()) != b.beginning ||
        text.substr(b.beginning.size()) != "%1")
      return false;
  }
  return true;
}
static_assert(BoxTextsMatchTheirBeginnings());

// The text as the user reads it: the control's own unless a translation gives its beginning.
std::string ShownBoxText(const std::string& text) {
  const std::string_view whole = text;
  for (const BoxText& b : kBoxTexts) {
    if (whole.substr(0, b.beginning.size()) != b.beginning) continue;
    const QString translated = QCoreApplication::translate("folivex::qt::MessageBox", b.text);
    if (translated == QLatin1String(b.text)) return text;
    return translated.arg(QString::fromStdString(text.substr(b.beginning.size()))).toStdString();
  }
  return text;
}

// A form described by the control, built as a dialog.
class DialogForm : public ModalForm {
 public:
  DialogForm(const FormDefinition& form, QWidget* parent, std::function<void(QWidget*)> onShown)
      : onShown_(std::move(onShown)) {
    double tpp = TwipsPerPixel();
    dialog_ = new QDialog(parent);
    dialog_->setObjectName(QString::fromStdString(form.name));
    dialog_->setWindowTitle(FormText(form.caption));
    dialog_->setModal(true);
    dialog_->setGeometry(Pixels(form.left, tpp), Pixels(form.top, tpp), Pixels(form.width, tpp),
                         Pixels(form.height, tpp));
    dialog_->setFixedSize(Pixels(form.width, tpp), Pixels(form.height, tpp));
    for (const FormControl& c : form.controls) {
      QWidget* w = nullptr;
      QString caption = FormText(c.caption);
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
      if (c.index >= 0) name += QString("(%1)").arg(c.index);
      w->setObjectName(name);
      w->setGeometry(Pixels(c.left, tpp), Pixels(c.top, tpp), Pixels(c.width, tpp),
                     Pixels(c.height, tpp));
    }
  }

  ~DialogForm() override { delete dialog_; }

  void Show() override {
    if (!dialog_) return;
    if (onShown_) QTimer::singleShot(0, dialog_, [this] { onShown_(dialog_); });
    dialog_->exec();
  }

  void Unload() override {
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
  const std::string shown = ShownBoxText(text);
  if (messageBox_) {
    messageBox_(shown);
    return;
  }
  QMessageBox::information(owner_ ? owner_->window() : nullptr, QApplication::applicationName(),
                           QString::fromStdString(shown), QMessageBox::Ok);
}

void QtHost::Beep() {
  QApplication::beep();
}

void QtHost::DoEvents() {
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
