// Font properties. Besides recording and notifying, every setter keeps two other holders of
// the font in step at once: the control's font object (which the host may hold and replace
// through `font`) and the surface that Output selects at the moment of the write, so that
// PreviewTextHeight and PreviewTextWidth measure in the font just chosen. A surface Output does
// not select keeps its earlier font.
#include "base/conversions.h"
#include "base/platform_errors.h"
#include "core/error_table.h"
#include "drawing/recorder.h"
#include "folivex/constants.h"
#include "pagefiles/keywords.h"

namespace folivex {

namespace pe = platform_errors;
namespace kw = keywords;

namespace {

std::string Bool(bool value) {
  return std::string(base::BooleanText(value));
}

// One of the four flags that the font object carries as well. A failing step ends the setter
// with the property's rejection; what was done before it stays done.
void SetFontFlag(Recorder& c, bool State::*member, void (StdFont::*objectSetter)(bool),
                 void (DrawingSurface::*surfaceSetter)(bool), std::string_view keyword,
                 const errors::Rejection& rejection, bool value) {
  try {
    c.state.*member = value;
    if (objectSetter) (c.core.FontObject().*objectSetter)(value);
    if (DrawingSurface* surface = c.OutputSurface()) (surface->*surfaceSetter)(c.state.*member);
    std::string name(keyword);
    c.store.WriteStructured(name, Bool(value));
    c.core.Notify(name);
  } catch (...) {
    c.core.Reject(rejection, base::BooleanText(value));
  }
}

}  // namespace

DrawingSurface* Recorder::OutputSurface() {
  switch (state.Output) {
    case prvOutputScreen:
      return &core.Preview();
    case prvoutputprinter:
      return &printer;
    default:
      return nullptr;
  }
}

std::shared_ptr<StdFont> Recorder::font() {
  if (!state.font) {
    try {
      // A new object carries the platform's default font, not the members.
      state.font = host.NewFont();
    } catch (...) {
    }
  }
  return state.font;
}

void Recorder::setFont(std::shared_ptr<StdFont> value) {
  try {
    // The host's object itself becomes the control's font object; an empty reference drops
    // the old one, and the next read of `font` makes a new one.
    state.font = std::move(value);
    if (!state.font) pe::Throw(pe::kObjectNotSet);
    const StdFont& f = *state.font;
    // All members are taken from the object before the first record is written: that record
    // may open the document's store, which copies the members into the font object, and the
    // object is now the host's.
    state.FontName = f.Name();
    state.FontBold = f.Bold();
    state.FontSize = base::Single(f.Size());
    state.FontUnderline = f.Underline();
    state.FontItalic = f.Italic();
    state.FontStrikethru = f.Strikethrough();
    store.WriteStructured(std::string(kw::kFont), state.FontName);
    store.WriteStructured(std::string(kw::kFontBold), Bool(state.FontBold));
    store.WriteStructured(std::string(kw::kFontSize), base::NumberText(state.FontSize));
    store.WriteStructured(std::string(kw::kFontUnderline), Bool(state.FontUnderline));
    store.WriteStructured(std::string(kw::kFontItalic), Bool(state.FontItalic));
    store.WriteStructured(std::string(kw::kFontStrikethru), Bool(state.FontStrikethru));
    if (DrawingSurface* surface = OutputSurface()) surface->setFont(f);
    core.Notify("Font");
  } catch (...) {
    core.Reject(errors::kRejectFont, "");
  }
}

void Recorder::setFontName(const std::string& value) {
  try {
    state.FontName = value;
    core.FontObject().setName(value);
    if (DrawingSurface* surface = OutputSurface()) surface->setFontName(state.FontName);
    // Recorded as "Font": playback treats "Font" and "FontName" alike.
    store.WriteStructured(std::string(kw::kFont), state.FontName);
    core.Notify(std::string(kw::kFontName));
  } catch (...) {
    core.Reject(errors::kRejectFontName, value);
  }
}

void Recorder::setFontSize(float value) {
  // Above kLargestFontSize no surface can draw the size: refused here, before anything
  // changes, so that the member and the next page's records never carry a size that failed.
  if (!(value > 0) || !(value <= kLargestFontSize))
    core.Reject(errors::kRejectFontSize, base::PlainText(value));
  try {
    state.FontSize = value;
    core.FontObject().setSize(value);
    if (DrawingSurface* surface = OutputSurface()) {
      // The name in between makes the surface pick the face again at the new size.
      surface->setFontSize(state.FontSize);
      surface->setFontName(state.FontName);
      surface->setFontSize(state.FontSize);
    }
    std::string name(kw::kFontSize);
    store.WriteStructured(name, base::NumberText(state.FontSize));
    core.Notify(name);
  } catch (...) {
    core.Reject(errors::kRejectFontSize, base::PlainText(value));
  }
}

void Recorder::setFontBold(bool value) {
  SetFontFlag(*this, &State::FontBold, &StdFont::setBold, &DrawingSurface::setFontBold,
              kw::kFontBold, errors::kRejectFontBold, value);
}

void Recorder::setFontItalic(bool value) {
  SetFontFlag(*this, &State::FontItalic, &StdFont::setItalic, &DrawingSurface::setFontItalic,
              kw::kFontItalic, errors::kRejectFontItalic, value);
}

void Recorder::setFontStrikethru(bool value) {
  SetFontFlag(*this, &State::FontStrikethru, &StdFont::setStrikethrough,
              &DrawingSurface::setFontStrikethru, kw::kFontStrikethru,
              errors::kRejectFontStrikethru, value);
}

void Recorder::setFontUnderline(bool value) {
  SetFontFlag(*this, &State::FontUnderline, &StdFont::setUnderline,
              &DrawingSurface::setFontUnderline, kw::kFontUnderline, errors::kRejectFontUnderline,
              value);
}

void Recorder::setFontTransparent(bool value) {
  // The font object has no such member: only the member, the surface and the record.
  SetFontFlag(*this, &State::FontTransparent, nullptr, &DrawingSurface::setFontTransparent,
              kw::kFontTransparent, errors::kRejectFontTransparent, value);
}

}  // namespace folivex
