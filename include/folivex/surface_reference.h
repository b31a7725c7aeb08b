// The members of a drawing surface listed once, and a surface that is another one by reference.
//
// A class that is a DrawingSurface by its interface but draws through a model of its own (the
// Qt picture and printer, each on its SurfaceModel; a printer that routes a print run elsewhere)
// derives from SurfaceReference and names the surface every member goes to. Its own members then
// stay callable as before (picture.Line(...), printer.setFontName(...)), and surface() hands out
// the model itself, so that a caller that wants the drawing model reaches it without a detour.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "folivex/platform.h"

namespace folivex {

// The settable members of DrawingSurface, in its order: X(Type, Getter, Setter, Initial), Initial
// being the value a new surface starts with.
// clang-format off
#define FOLIVEX_SURFACE_SETTINGS(X)                                    \
  X(std::int16_t, ScaleMode,       setScaleMode,       1)              \
  X(float,        CurrentX,        setCurrentX,        0)              \
  X(float,        CurrentY,        setCurrentY,        0)              \
  X(std::int32_t, ForeColor,       setForeColor,       0)              \
  X(std::int16_t, DrawWidth,       setDrawWidth,       1)              \
  X(std::int32_t, DrawStyle,       setDrawStyle,       0)              \
  X(std::int32_t, DrawMode,        setDrawMode,        13)             \
  X(std::int32_t, FillColor,       setFillColor,       0)              \
  X(std::int32_t, FillStyle,       setFillStyle,       1)              \
  X(std::string,  FontName,        setFontName,        {})             \
  X(float,        FontSize,        setFontSize,        0)              \
  X(bool,         FontBold,        setFontBold,        false)          \
  X(bool,         FontItalic,      setFontItalic,      false)          \
  X(bool,         FontUnderline,   setFontUnderline,   false)          \
  X(bool,         FontStrikethru,  setFontStrikethru,  false)          \
  X(bool,         FontTransparent, setFontTransparent, true)
// clang-format on

// How a setter of DrawingSurface takes a value of type T: a text by reference, the rest as is.
template <class T>
using SurfaceArgument = std::conditional_t<std::is_class_v<T>, const T&, T>;

// clang-format off
#define FOLIVEX_SURFACE_BY_REFERENCE(Type, Getter, Setter, Initial)   \
  Type Getter() const override { return to_->Getter(); }              \
  void Setter(SurfaceArgument<Type> value) override { to_->Setter(value); }
// clang-format on

class FOLIVEX_EXPORT SurfaceReference : public virtual DrawingSurface {
 public:
  // The surface every member is handed to: the drawing model.
  DrawingSurface& surface() { return *to_; }
  const DrawingSurface& surface() const { return *to_; }

  FOLIVEX_SURFACE_SETTINGS(FOLIVEX_SURFACE_BY_REFERENCE)

  void setFont(const StdFont& font) override { to_->setFont(font); }
  void Print(const std::string& text) override { to_->Print(text); }
  void Line(float x1, float y1, float x2, float y2, std::int32_t color, LineKind kind) override {
    to_->Line(x1, y1, x2, y2, color, kind);
  }
  void Circle(float x, float y, float radius, std::int32_t color, float start, float end,
              float aspect) override {
    to_->Circle(x, y, radius, color, start, end, aspect);
  }
  void PSet(float x, float y, std::int32_t color) override { to_->PSet(x, y, color); }
  float TextWidth(const std::string& text) override { return to_->TextWidth(text); }
  float TextHeight(const std::string& text) override { return to_->TextHeight(text); }

 protected:
  SurfaceReference() = default;
  explicit SurfaceReference(DrawingSurface& to) : to_(&to) {}
  // From now on every member goes to `to`, which outlives the calls made to it.
  void referTo(DrawingSurface& to) { to_ = &to; }

 private:
  DrawingSurface* to_ = nullptr;
};

#undef FOLIVEX_SURFACE_BY_REFERENCE

}  // namespace folivex
