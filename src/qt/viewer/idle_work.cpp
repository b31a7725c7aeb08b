#include "qt/viewer/idle_work.h"

#include <QApplication>
#include <utility>

namespace folivex::qt {

namespace {
constexpr int kLookAgainMs = 50;
}  // namespace

IdleWork::IdleWork(WindowEvents& events, std::function<bool()> piece, std::function<bool()> wanted,
                   QWidget* within)
    : ev_(events), piece_(std::move(piece)), wanted_(std::move(wanted)), within_(within) {
  idle_.setInterval(0);
  idle_.setSingleShot(true);
  heldUp_.setInterval(kLookAgainMs);
  heldUp_.setSingleShot(true);
  QObject::connect(&idle_, &QTimer::timeout, &idle_, [this] { goOn(piece_()); });
  QObject::connect(&heldUp_, &QTimer::timeout, &heldUp_, [this] { goOn(piece_()); });
  ev_.addListener(this);
}

IdleWork::~IdleWork() {
  ev_.removeListener(this);
}

void IdleWork::stop() {
  idle_.stop();
  heldUp_.stop();
}

bool IdleWork::coveredFor(const QWidget* within) {
  if (QApplication::activePopupWidget() != nullptr) return true;
  const QWidget* modal = QApplication::activeModalWidget();
  // The preview dialog is modal itself: only a modal window over it (a message box, the print
  // choice, an application's dialog) holds the work up.
  return modal != nullptr && (within == nullptr || modal != within->window());
}

bool IdleWork::heldUp() const {
  return printing_ || coveredFor(within_);
}

void IdleWork::printingFinished(bool) {
  printing_ = false;
  // What comes after a print run (the page shown again) starts the work as well; should it
  // not, the work goes on from here.
  if (wanted_()) idle_.start();
}

void IdleWork::goOn(bool did) {
  if (did)
    idle_.start();
  else if (wanted_() && ev_.previewActive() && heldUp() && !printing_)
    heldUp_.start();
}

}  // namespace folivex::qt
