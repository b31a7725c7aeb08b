// A picture that draws nothing and keeps only what it is set to: what a pass that reads a page
// for its texts plays onto, so that sizing, scaling and clearing the picture cost nothing.
#pragma once

#include <cstdint>
#include <string>

#include "folivex/platform.h"
#include "folivex/surface_reference.h"

namespace folivex {

// clang-format off
#define FOLIVEX_KEEP_SETTING(Type, Getter, Setter, Initial) \
  Type Getter() const override { return Getter##_; }        \
  void Setter(SurfaceArgument<Type> value) override { Getter##_ = value; }
#define FOLIVEX_KEPT_SETTING(Type, Getter, Setter, Initial) Type Getter##_ = Initial;
// clang-format on

class ScratchPicture : public PictureBox {
 public:
  // The surface's settings, each kept as set.
  FOLIVEX_SURFACE_SETTINGS(FOLIVEX_KEEP_SETTING)
  void setFont(const StdFont&) override {}
  void Print(const std::string&) override {}
  void Line(float, float, float, float, std::int32_t, LineKind) override {}
  void Circle(float, float, float, std::int32_t, float, float, float) override {}
  void PSet(float, float, std::int32_t) override {}
  float TextWidth(const std::string&) override { return 0; }
  float TextHeight(const std::string&) override { return 0; }

  float Left() const override { return left_; }
  void setLeft(float twips) override { left_ = twips; }
  float Top() const override { return top_; }
  void setTop(float twips) override { top_ = twips; }
  float Width() const override { return width_; }
  void setWidth(float twips) override { width_ = twips; }
  float Height() const override { return height_; }
  void setHeight(float twips) override { height_ = twips; }
  // Enabled reads true even after setEnabled(false), and Text below reads empty whatever setText
  // was given.
  bool Enabled() const override { return true; }
  void setEnabled(bool) override {}
  std::string Text() const override { return {}; }
  void setText(const std::string&) override {}
  void Refresh() override {}
  void SetFocus() override {}
  void SelectAll() override {}

  void Cls() override {}
  void Scale(float, float, float, float) override { ScaleMode_ = 0; }
  std::int32_t BackColor() const override { return backColor_; }
  void setBackColor(std::int32_t color) override { backColor_ = color; }
  std::int16_t MousePointer() const override { return pointer_; }
  void setMousePointer(std::int16_t pointer) override { pointer_ = pointer; }
  void ClearMouseIcon() override {}

 private:
  FOLIVEX_SURFACE_SETTINGS(FOLIVEX_KEPT_SETTING)
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::int32_t backColor_ = 0;
  std::int16_t pointer_ = 0;
};

#undef FOLIVEX_KEEP_SETTING
#undef FOLIVEX_KEPT_SETTING

}  // namespace folivex
