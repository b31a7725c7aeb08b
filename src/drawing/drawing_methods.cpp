// The drawing methods: each turns its arguments into one drawing record of the current page.
// Nothing is drawn here; the page interpreter draws the records when the page is played.
#include <cmath>
#include <initializer_list>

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

class Parts {
 public:
  // Room for the usual record in one allocation.
  Parts() { text_.reserve(96); }
  template <typename T>
  Parts& number(T value) {
    separate();
    pf::AppendNumberText(text_, value);
    return *this;
  }
  Parts& text(std::string_view value) {
    separate();
    text_ += value;
    return *this;
  }
  const std::string& value() const { return text_; }

 private:
  void separate() {
    if (!first_) text_ += pf::kPartSeparator;
    first_ = false;
  }
  std::string text_;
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
    if (s.PageAttributesPending) store.WritePageAttributes();
    Parts value;
    value.number(X1).number(Y1).number(X2).number(Y2).number(pColor.value_or(s.ForeColor));
    value.text(BF && !BF->empty() ? std::string_view(*BF) : kNoBox);
    store.WriteStructured(std::string(kw::kLine), value.value());
    setCurrentX(X2);
    setCurrentY(Y2);
  } catch (...) {
    core.RaiseMethodFailure(errors::kFailPreviewLine);
  }
}

void Recorder::PreviewText(const std::string& text, bool nl) {
  if (!core.UserMode()) return;
  try {
    if (s.PageAttributesPending) store.WritePageAttributes();
    store.WriteStructured(std::string(kw::kText), text);
    if (nl) {
      float height = PreviewTextHeight(text);
      float y = s.CurrentY + height;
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
    if (s.PageAttributesPending) store.WritePageAttributes();
    Parts value;
    value.number(X).number(Y).number(dw).number(color.value_or(s.ForeColor));
    store.WriteStructured(std::string(kw::kPSet), value.value());
  } catch (...) {
    core.RaiseMethodFailure(errors::kFailPreviewPSet);
  }
}

void Recorder::PreviewCircle(float X, float Y, float radius, std::optional<std::int32_t> arccolor,
                             std::optional<AnyValue> arcstart, std::optional<AnyValue> arcend,
                             std::optional<AnyValue> aspect) {
  if (!core.UserMode()) return;
  try {
    const std::optional<double> start =
        arcstart ? std::optional<double>(ToNumber(*arcstart)) : std::nullopt;
    const std::optional<double> end =
        arcend ? std::optional<double>(ToNumber(*arcend)) : std::nullopt;
    const std::optional<double> ratio =
        aspect ? std::optional<double>(ToNumber(*aspect)) : std::nullopt;
    RequireFinite({X, Y, radius, start.value_or(0), end.value_or(0), ratio.value_or(1)});
    if (s.PageAttributesPending) store.WritePageAttributes();
    Parts value;
    value.number(X).number(Y).number(radius).number(arccolor.value_or(s.ForeColor));
    if (start)
      value.number(*start);
    else
      value.text(kNoArcStart);
    if (end) {
      value.number(*end);
    } else {
      // The same number text every time: made once.
      static const std::string kDefaultArcEndText = pf::NumberText(kDefaultArcEnd);
      value.text(kDefaultArcEndText);
    }
    if (ratio)
      value.number(*ratio);
    else
      value.text(kNoAspect);
    store.WriteStructured(std::string(kw::kCircle), value.value());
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
    s.LastTwipsPerPixelX =
        s.Output == prvoutputprinter ? printer.TwipsPerPixelX() : screen.TwipsPerPixelX();
  } catch (...) {
    // The device cannot be asked: the last answer stands.
  }
  return s.LastTwipsPerPixelX;
}

float Recorder::TwipsPerPixelY() {
  try {
    s.LastTwipsPerPixelY =
        s.Output == prvoutputprinter ? printer.TwipsPerPixelY() : screen.TwipsPerPixelY();
  } catch (...) {
  }
  return s.LastTwipsPerPixelY;
}

}  // namespace folivex
