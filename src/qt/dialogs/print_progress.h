// The progress of a print run: a progress dialog with Cancel once the run has taken longer than a
// moment, and the events the run lets through while it plays its pages.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>

class QProgressDialog;
class QWidget;

namespace folivex::qt {

class PrintProgress {
 public:
  PrintProgress();
  ~PrintProgress();
  PrintProgress(const PrintProgress&) = delete;
  PrintProgress& operator=(const PrintProgress&) = delete;

  // A run of pages begins. The dialog (parented to parent's window) shows once the run has
  // taken delay; from then on only paint events and the dialog's own events (its Cancel
  // button) are processed at the run's page boundaries, until end().
  void begin(QWidget* parent, int pages, std::chrono::milliseconds delay);
  // The run is at its page-th page. False once the user has cancelled, and when the events it
  // processed deleted this object (with its widget): the caller then touches nothing of it.
  bool page(int page, int pages);
  void end();
  bool running() const { return running_; }
  bool cancelled() const { return cancelled_; }
  // Cancels the run at its next page boundary.
  void cancel() { cancelled_ = true; }

  // The dialog while it is shown; nullptr before.
  QProgressDialog* dialog() const;

  // "Printing page 412 of 1,500"
  static QString label(int page, int pages);

  // True while any run in the process holds the events back (between its begin() and end()):
  // no other window can answer its user meanwhile.
  static bool inputHeld();

 private:
  class Gate;
  // False when this object went while the events were processed.
  bool processEvents();

  std::unique_ptr<Gate> gate_;
  QPointer<QProgressDialog> dialog_;
  QPointer<QWidget> parent_;
  QElapsedTimer clock_;
  qint64 lastProcessed_ = 0;
  std::chrono::milliseconds delay_{500};
  bool running_ = false;
  bool cancelled_ = false;
  // False once this object is gone: the events it processes may delete the window, and this
  // object with the widget's session.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace folivex::qt
