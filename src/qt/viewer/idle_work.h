// Work done a piece at a time while the preview waits for the user, one piece per pass of the
// event loop so that input waiting is served in between: pages drawn ahead, thumbnails. It runs
// while the preview's own window waits for the user, a modal one (the preview dialog) included,
// and is held up while a menu or another window's dialog is open over it (their closing tells
// nobody, so it looks again every 50 ms) and while a print run goes on (it goes on when the run
// has ended).
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "folivex/window_events.h"

namespace folivex::qt {

class IdleWork : private PreviewListener {
 public:
  // piece does one piece of the work and tells whether it did one; wanted tells whether there is
  // work to look for at all (asked when the work is held up, and after a print run). within is a
  // widget of the preview's window: a modal window is the preview's own when it is that window.
  IdleWork(WindowEvents& events, std::function<bool()> piece, std::function<bool()> wanted,
           QWidget* within = nullptr);
  ~IdleWork() override;
  IdleWork(const IdleWork&) = delete;
  IdleWork& operator=(const IdleWork&) = delete;

  // The next piece at the next pass of the event loop.
  void start() { idle_.start(); }
  void stop();
  // A menu or a dialog other than the preview's own window is open, or a print run goes on.
  bool heldUp() const;
  // A menu, or a modal window other than the window of within (any modal window when within is
  // null), is open over the preview.
  static bool coveredFor(const QWidget* within);

 private:
  void printingStarted(std::int32_t) override { printing_ = true; }
  void printingFinished(bool) override;
  void goOn(bool did);

  WindowEvents& ev_;
  std::function<bool()> piece_;
  std::function<bool()> wanted_;
  QPointer<QWidget> within_;
  QTimer idle_;
  QTimer heldUp_;  // looks again whether what held the work up is over
  bool printing_ = false;
};

}  // namespace folivex::qt
