#include "qt/viewer/zoom_and_fit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "folivex/qt/picture_preview.h"
#include "folivex/window_events.h"
#include "qt/viewer/scroll_bars_as_needed.h"

namespace folivex::qt {

namespace {

// The typed zooms the zoom list accepts, in percent.
constexpr int kLeastZoom = WindowEvents::kLeastTypedZoom;
constexpr int kGreatestZoom = WindowEvents::kGreatestTypedZoom;

int leadingNumber(const QString& text) {
  int n = 0;
  for (QChar c : text.trimmed()) {
    if (!c.isDigit()) break;
    n = n * 10 + c.digitValue();
  }
  return n;
}

}  // namespace

ZoomAndFit::ZoomAndFit(WindowEvents& events, PicturePreview& picture, QComboBox& zoomList,
                       QScrollBar& hScroll, QScrollBar& vScroll, const ScrollBarsAsNeeded* bars,
                       QObject* parent)
    : QObject(parent),
      ev_(events),
      picture_(picture),
      zoomList_(zoomList),
      hScroll_(hScroll),
      vScroll_(vScroll),
      bars_(bars) {
  // Choosing a zoom ends a fit.
  connect(&zoomList_, &QComboBox::activated, this, [this] {
    if (!applyingFit_) fit_ = Fit::None;
  });
  if (QLineEdit* edit = zoomList_.lineEdit())
    connect(edit, &QLineEdit::textEdited, this, [this] { fit_ = Fit::None; });
  connect(&picture_, &PicturePreview::clicked, this, [this] { fit_ = Fit::None; });
}

int ZoomAndFit::zoomPercent() const {
  return static_cast<int>(std::lround(static_cast<double>(ev_.zoom()) * 100));
}

void ZoomAndFit::setZoomPercent(int percent) {
  if (!applyingFit_) fit_ = Fit::None;
  percent = std::clamp(percent, kLeastZoom, kGreatestZoom);
  QComboBox* list = &zoomList_;
  for (int i = 0; i < list->count(); ++i) {
    if (leadingNumber(list->itemText(i)) == percent) {
      // As the user picks the entry.
      list->setCurrentIndex(i);
      ev_.zoomChosen();
      return;
    }
  }
  // As the user types the percentage: no entry selected, the text "87%".
  const QSignalBlocker quiet(list);
  list->setCurrentIndex(-1);
  list->setEditText(QStringLiteral("%1%").arg(percent));
  ev_.zoomTyped();
}

void ZoomAndFit::stepZoom(int direction, int steps) {
  fit_ = Fit::None;
  double now = static_cast<double>(ev_.zoom()) * 100;
  QComboBox* list = &zoomList_;
  int chosen = -1;
  // Past the list's last entry a step finds nothing more.
  steps = std::min(steps, list->count());
  for (int step = 0; step < steps; ++step) {
    int next = -1;
    for (int i = 0; i < list->count(); ++i) {
      const int entry = leadingNumber(list->itemText(i));
      // The next entry above (below) the zoom in force, a typed one included.
      if (direction > 0 && entry > now + 0.01) {
        next = i;
        break;
      }
      if (direction < 0 && entry < now - 0.01) next = i;
    }
    if (next < 0) break;
    chosen = next;
    now = leadingNumber(list->itemText(chosen));
  }
  if (chosen < 0) return;
  list->setCurrentIndex(chosen);
  ev_.zoomChosen();
}

void ZoomAndFit::zoomToHundred() {
  setZoomPercent(100);
}

int ZoomAndFit::fittingPercent(Fit mode) const {
  const double tppX = picture_.twipsPerPixelX();
  const double tppY = picture_.twipsPerPixelY();
  const double pageWidth = ev_.pageWidth();
  const double pageHeight = ev_.pageHeight();
  if (!(pageWidth > 0) || !(pageHeight > 0)) return 100;
  // The picture at a zoom: the zoomed page in whole pixels.
  auto pictureAt = [&](int percent) {
    const double z = percent / 100.0;
    return QSize(static_cast<int>(std::lround(pageWidth * z / tppX)),
                 static_cast<int>(std::lround(pageHeight * z / tppY)));
  };
  // The frame's area that the scroll bars the picture has leave to it: both bars, or (shown as
  // needed) only those the picture at that zoom needs.
  auto roomAt = [&](QSize picture) {
    if (bars_) return bars_->roomFor(picture);
    return QSize(vScroll_.x(), hScroll_.y());
  };
  auto fits = [&](int percent) {
    const QSize picture = pictureAt(percent);
    const QSize room = roomAt(picture);
    const bool widthFits = picture.width() <= room.width();
    const bool heightFits = picture.height() <= room.height();
    return mode == Fit::Page ? widthFits && heightFits : widthFits;
  };
  // The largest room there is: the one a picture that fits without bars has.
  const QSize widest = roomAt(QSize(0, 0));
  const int roomX = widest.width();
  const int roomY = widest.height();
  // The picture's size is the zoomed page rounded to whole pixels: a page fits up to half a
  // pixel beyond the room, so the search starts above the room's own ratio and goes down to the
  // largest percentage that fits.
  auto above = [](int room, double tpp, double side) {
    return static_cast<int>(std::floor((room + 0.5) * tpp / side * 100)) + 1;
  };
  int percent = above(roomX, tppX, pageWidth);
  if (mode == Fit::Page) percent = std::min(percent, above(roomY, tppY, pageHeight));
  percent = std::clamp(percent, kLeastZoom, kGreatestZoom);
  while (percent > kLeastZoom && !fits(percent)) --percent;
  return percent;
}

void ZoomAndFit::fit(Fit mode) {
  fit_ = mode;
  applyFit();
}

void ZoomAndFit::applyFit() {
  if (fit_ == Fit::None || !ev_.previewActive()) return;
  const int percent = fittingPercent(fit_);
  fittedPercent_ = percent;
  applyingFit_ = true;
  if (percent != zoomPercent()) setZoomPercent(percent);
  applyingFit_ = false;
  // The page starts at the frame's left edge (and top, for a whole page).
  hScroll_.setValue(0);
  if (fit_ == Fit::Page) vScroll_.setValue(0);
}

bool ZoomAndFit::refitShownPage() {
  if (fit_ == Fit::None || fittingPercent(fit_) == fittedPercent_) return false;
  const int before = zoomPercent();
  applyFit();
  return zoomPercent() != before;
}

}  // namespace folivex::qt
