// The component container for a control in a Qt application: run mode, change notifications,
// PreviewError, message boxes, beeps, event processing, unloading the window and modal forms.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "folivex/export.h"
#include "folivex/platform.h"

namespace folivex::qt {

class FOLIVEX_EXPORT QtHost : public QObject, public Host {
  Q_OBJECT

 public:
  // owner: the widget whose window is unloaded at the end of a preview and that parents the
  // message boxes and forms.
  explicit QtHost(QWidget* owner = nullptr);
  ~QtHost() override;

  // Run mode (True, the default) or design mode (False).
  void setUserMode(bool runMode) { userMode_ = runMode; }
  bool UserMode() const override { return userMode_; }

  void PropertyChanged(const std::string& name) override;
  void RaisePreviewError() override;
  // Shows a QMessageBox with one OK button unless a handler has been set; tests set one to
  // answer the box.
  void MsgBox(const std::string& text) override;
  void setMessageBoxHandler(std::function<void(const std::string&)> handler) {
    messageBox_ = std::move(handler);
  }
  void Beep() override;
  // Waits until at least one event has arrived and processes the pending events, so a preview
  // that waits for the user uses no processor time.
  void DoEvents() override;
  // Processes the events already pending; never waits.
  void DoPendingEvents() override;
  // True while a print run with its progress dialog goes on anywhere in the application: only
  // that dialog answers the user then, so no preview can start.
  bool UserInputHeld() const override;
  // Closes the window that contains the control once control has returned to the event loop
  // (the control is still inside EndDocument when it asks), and announces unloadRequested.
  void UnloadParent() override;
  std::unique_ptr<ModalForm> LoadForm(const FormDefinition& form) override;
  std::shared_ptr<StdFont> NewFont() override;

  // Callbacks, for hosts that do not use signals.
  std::function<void(const std::string&)> onPropertyChanged;
  std::function<void()> onPreviewError;
  std::function<void()> onUnloadRequested;
  // Called with each modal form just before it is shown (tests use it to press its buttons).
  std::function<void(QWidget*)> onFormShown;

 signals:
  void propertyChanged(const QString& name);
  void previewError();
  void unloadRequested();

 protected:
  void connectNotify(const QMetaMethod& signal) override;

 private:
  QPointer<QWidget> owner_;
  bool userMode_ = true;
  // Set once propertyChanged has had a listener; it stays set after a disconnect.
  bool changesHeard_ = false;
  std::function<void(const std::string&)> messageBox_;
};

}  // namespace folivex::qt
