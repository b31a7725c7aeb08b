// The drawing methods: each turns its arguments into one drawing record of the current page.
// Nothing is drawn here; the page interpreter draws the records when the page is played.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "base/platform_errors.h"
#include "core/error_table.h"
#include "drawing/recorder.h"
#include "folivex/constants.h"
#include "pagefiles/keywords.h"
#include "pagefiles/record_format.h"

namespace folivex {

namespace pe = platform_errors;
namespace pf = pagefiles;
namespace kw = keywords;

namespace {

// The end angle of a circle the caller gave none for: a little short of a full turn, so that a
// whole circle is drawn as an arc that closes.
constexpr double kDefaultArcEnd = 6.279185451289409;
// The texts written for a left-out box, start angle and aspect. Fixed texts, not number texts:
// they carry no leading blank.
constexpr std::string_view kNoBox = "0";
constexpr std::string_view kNoArcStart = "0";
constexpr std::string_view kNoAspect = "1.0";

// A value of any type as the number it converts to; text that is not a number is a type
// mismatch.
double ToNumber(const AnyValue& value) {
  if (const double* d = std::get_if<double>(&value.value())) return *d;
  return pf::StrictNumber(std::get<std::string>(value.value()));
}

// Positions, sizes and angles must be numbers a page file can carry: NaN and the infinities
// would be written as texts no reader takes back, and the drawing would be lost at playback.
// They are refused before anything is written.
void RequireFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) pe::Throw(pe::kOverflow);
}

// A drawing record's value, its parts joined by the part separator. Made on the stack: a
// record of numbers never allocates; a text part too long for the stack moves the value to the
// heap.
class RecordValue {
 public:
  RecordValue() = default;
  // The value may lie in the object itself: never copied.
  RecordValue(const RecordValue&) = delete;
  RecordValue& operator=(const RecordValue&) = delete;

  template <typename T>
  RecordValue& number(T value) {
    char* at = room(pf::kPartSeparator.size() + base::kLongestNumberText);
    at = separate(at);
    used_ = static_cast<std::size_t>(base::WriteNumberText(at, value) - text_);
    return *this;
  }
  RecordValue& text(std::string_view value) {
    char* at = separate(room(pf::kPartSeparator.size() + value.size()));
    if (!value.empty()) std::memcpy(at, value.data(), value.size());
    used_ = static_cast<std::size_t>(at - text_) + value.size();
    return *this;
  }
  std::string_view value() const { return {text_, used_}; }

 private:
  // The place after the value, with room for more bytes.
  char* room(std::size_t more) {
    if (used_ + more > capacity_) {
      const std::size_t capacity = std::max(2 * capacity_, used_ + more);
      auto grown = std::make_unique<char[]>(capacity);
      std::memcpy(grown.get(), text_, used_);
      heap_ = std::move(grown);
      text_ = heap_.get();
      capacity_ = capacity;
    }
    return text_ + used_;
  }
  char* separate(char* at) {
    if (first_) {
      first_ = false;
      return at;
    }
    std::memcpy(at, pf::kPartSeparator.data(), pf::kPartSeparator.size());
    return at + pf::kPartSeparator.size();
  }
  char stack_[192];
  std::unique_ptr<char[]> heap_;
  char* text_ = stack_;
  std::size_t used_ = 0;
  std::size_t capacity_ = sizeof stack_;
  bool first_ = true;
};

}  // namespace

void Recorder::PreviewLine(float X1, float Y1, float X2, float Y2,
                           std::optional<std::int32_t> pColor, std::optional<std::string> BF) {
  if (!core.UserMode()) return;
  try {
    RequireFinite({X1, Y1, X2, Y2});
    // Tested before this call's own record: a drawing call that opens the document's first
    // page finds the flag still clear, and that page's records come before its second drawing.
    if (state.PageAttributesPending) store.WritePageAttributes();
    RecordValue value;
    value.number(X1).number(Y1).number(X2).number(Y2).number(pColor.value_or(state.ForeColor));
    value.text(BF && !BF->empty() ? std::string_view(*BF) : kNoBox);
    store.WriteStructured(kw::kLine, value.value());
    setCurrentX(X2);
    setCurrentY(Y2);
  } catch (...) {
    core.RaiseMethodFailure(errors::kFailPreviewLine);
  }
}

void Recorder::PreviewText(const std::string& text, bool nl) {
  if (!core.UserMode()) return;
  try {
    if (state.PageAttributesPending) store.WritePageAttributes();
    store.WriteStructured(kw::kText, text);
    if (nl) {
      float height = PreviewTextHeight(text);
      float y = state.CurrentY + height;
      if (!std::isfinite(y)) pe::Throw(pe::kOverflow);  // beyond the range of a single
      setCurrentY(y);
      setCurrentX(0);
    }
  } catch (...) {
    core.RaiseMethodFailure(errors::kFailPreviewText);
  }
}

void Recorder::PreviewPSet(float X, float Y, std::int16_t dw, std::optional<std::int32_t> color) {
  if (!core.UserMode()) return;
  try {
    RequireFinite({X, Y});
    if (state.PageAttributesPending) store.WritePageAttributes();
    RecordValue value;
    value.number(X).number(Y).number(dw).number(color.value_or(state.ForeColor));
    store.WriteStructured(kw::kPSet, value.value());
  } catch (...) {
    core.RaiseMethodFailure(errors::kFailPreviewPSet);
  }
}

void Recorder::PreviewCircle(float X, float Y, float radius, std::optional<std::int32_t> arccolor,
                             std::optional<AnyValue> arcstart, std::optional<AnyValue> arcend,
                             std::optional<AnyValue> aspect) {
  if (!core.UserMode()) return;
  try {
    // A left-out start, end or aspect is written as its fixed text.
    const double start = arcstart ? ToNumber(*arcstart) : 0;
    const double end = arcend ? ToNumber(*arcend) : 0;
    const double ratio = aspect ? ToNumber(*aspect) : 1;
    RequireFinite({X, Y, radius, start, end, ratio});
    if (state.PageAttributesPending) store.WritePageAttributes();
    RecordValue value;
    value.number(X).number(Y).number(radius).number(arccolor.value_or(state.ForeColor));
    if (arcstart)
      value.number(start);
    else
      value.text(kNoArcStart);
    if (arcend) {
      value.number(end);
    } else {
      // The same number text every time: made once.
      static const std::string kDefaultArcEndText = pf::NumberText(kDefaultArcEnd);
      value.text(kDefaultArcEndText);
    }
    if (aspect)
      value.number(ratio);
    else
      value.text(kNoAspect);
    store.WriteStructured(kw::kCircle, value.value());
    setCurrentX(X);
    setCurrentY(Y);
  } catch (...) {
    core.RaiseMethodFailure(errors::kFailPreviewCircle);
  }
}

float Recorder::PreviewTextHeight(const std::string& text) {
  try {
    DrawingSurface* surface = OutputSurface();
    return surface ? surface->TextHeight(text) : 0;
  } catch (...) {
    core.RaiseMethodFailure(errors::kFailPreviewTextHeight);
  }
}

float Recorder::PreviewTextWidth(const std::string& text) {
  try {
    DrawingSurface* surface = OutputSurface();
    return surface ? surface->TextWidth(text) : 0;
  } catch (...) {
    core.RaiseMethodFailure(errors::kFailPreviewTextWidth);
  }
}

float Recorder::TwipsPerPixelX() {
  try {
    state.LastTwipsPerPixelX =
        state.Output == prvoutputprinter ? printer.TwipsPerPixelX() : screen.TwipsPerPixelX();
  } catch (...) {
    // The device cannot be asked: the last answer stands.
  }
  return state.LastTwipsPerPixelX;
}

float Recorder::TwipsPerPixelY() {
  try {
    state.LastTwipsPerPixelY =
        state.Output == prvoutputprinter ? printer.TwipsPerPixelY() : screen.TwipsPerPixelY();
  } catch (...) {
  }
  return state.LastTwipsPerPixelY;
}

}  // namespace folivex
