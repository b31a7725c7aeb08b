// Pen, fill, colour and position properties. Every accepted write stores the value, records it
// on the current page (run mode only; the first record of a document creates the store) and
// tells the host, so that playback takes the new value at exactly this point of the page.
#include <cmath>

#include "base/conversions.h"
#include "core/error_table.h"
#include "drawing/recorder.h"
#include "pagefiles/keywords.h"

namespace folivex {

namespace kw = keywords;

namespace {

constexpr std::int32_t kLargestPlainColor = 0xFFFFFF;

bool IsPlainColor(std::int32_t value) {
  return value >= 0 && value <= kLargestPlainColor;
}

// Store, record, notify. The record and the notification carry the same name. A failed write
// of the record is reported by the writer and does not stop the setter; a failed notification
// raises the property's rejection, with the new value already stored.
template <typename T>
void StoreRecordNotify(Recorder& c, T State::*member, T value, std::string_view keyword,
                       const errors::Rejection& rejection) {
  c.state.*member = value;
  char text[base::kLongestNumberText];
  c.store.WriteStructured(
      keyword, std::string_view(text, base::WriteNumberText(text, c.state.*member) - text));
  try {
    c.core.Notify(std::string(keyword));
  } catch (...) {
    c.core.Reject(rejection, base::PlainText(value));
  }
}

}  // namespace

void Recorder::setCurrentX(float value) {
  // A page file carries finite numbers only: NaN and the infinities would be lost at playback.
  if (!std::isfinite(value)) core.Reject(errors::kRejectCurrentX, base::PlainText(value));
  StoreRecordNotify(*this, &State::CurrentX, value, kw::kCurrentX, errors::kRejectCurrentX);
}

void Recorder::setCurrentY(float value) {
  if (!std::isfinite(value)) core.Reject(errors::kRejectCurrentY, base::PlainText(value));
  StoreRecordNotify(*this, &State::CurrentY, value, kw::kCurrentY, errors::kRejectCurrentY);
}

void Recorder::setDrawMode(std::int32_t value) {
  StoreRecordNotify(*this, &State::drawMode, value, kw::kDrawMode, errors::kRejectDrawMode);
}

void Recorder::setDrawStyle(std::int32_t value) {
  StoreRecordNotify(*this, &State::DrawStyle, value, kw::kDrawStyle, errors::kRejectDrawStyle);
}

void Recorder::setDrawWidth(std::int16_t value) {
  if (value <= 0) core.Reject(errors::kRejectDrawWidth, base::PlainText(value));
  StoreRecordNotify(*this, &State::DrawWidth, value, kw::kDrawWidth, errors::kRejectDrawWidth);
}

void Recorder::setFillStyle(std::int32_t value) {
  StoreRecordNotify(*this, &State::FillStyle, value, kw::kFillStyle, errors::kRejectFillStyle);
}

void Recorder::setFillColor(std::int32_t value) {
  if (!IsPlainColor(value)) core.Reject(errors::kRejectFillColor, base::PlainText(value));
  StoreRecordNotify(*this, &State::fillColor, value, kw::kFillColor, errors::kRejectFillColor);
}

void Recorder::setForeColor(std::int32_t value) {
  if (!IsPlainColor(value)) core.Reject(errors::kRejectForeColor, base::PlainText(value));
  StoreRecordNotify(*this, &State::ForeColor, value, kw::kForeColor, errors::kRejectForeColor);
}

void Recorder::setBackColor(std::int32_t value) {
  if (!IsPlainColor(value)) core.Reject(errors::kRejectBackColor, base::PlainText(value));
  // The background is a section setting: writing the colour it already has changes nothing
  // and is not recorded.
  if (value == state.BackColor) return;
  state.BackColor = value;
  if (SectionRow* row = CurrentSectionRow()) (*row)[kColBackColor] = value;
  std::string name(kw::kBackColor);
  store.WriteStructured(name, base::NumberText(state.BackColor));
  try {
    core.Notify(name);
  } catch (...) {
    core.Reject(errors::kRejectBackColor, base::PlainText(value));
  }
}

}  // namespace folivex
