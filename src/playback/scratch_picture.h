// A picture that draws nothing and keeps only what it is set to: what a pass that reads a page
// for its texts plays onto, so that sizing, scaling and clearing the picture cost nothing.
#pragma once

#include <cstdint>
#include <string>

#include "folivex/platform.h"

namespace folivex {

// Every setter with a member behind it just stores its value and the matching getter hands it
// back, so code that saves a property, changes it and restores it, as NonPrintableArea and PSet of
// a picture target do, works as on a real picture. The calls that would draw, measure, clear or
// refresh do nothing. TextTarget plays onto it and takes texts from the records, not from here. No
// setter changes another property, and only Scale touches a member it is not named after.
class ScratchPicture : public PictureBox {
 public:
  std::int16_t ScaleMode() const override { return scaleMode_; }
  void setScaleMode(std::int16_t mode) override { scaleMode_ = mode; }
  float CurrentX() const override { return x_; }
  void setCurrentX(float x) override { x_ = x; }
  float CurrentY() const override { return y_; }
  void setCurrentY(float y) override { y_ = y; }
  std::int32_t ForeColor() const override { return foreColor_; }
  void setForeColor(std::int32_t color) override { foreColor_ = color; }
  std::int16_t DrawWidth() const override { return drawWidth_; }
  void setDrawWidth(std::int16_t width) override { drawWidth_ = width; }
  std::int32_t DrawStyle() const override { return drawStyle_; }
  void setDrawStyle(std::int32_t style) override { drawStyle_ = style; }
  std::int32_t DrawMode() const override { return drawMode_; }
  void setDrawMode(std::int32_t mode) override { drawMode_ = mode; }
  std::int32_t FillColor() const override { return fillColor_; }
  void setFillColor(std::int32_t color) override { fillColor_ = color; }
  std::int32_t FillStyle() const override { return fillStyle_; }
  void setFillStyle(std::int32_t style) override { fillStyle_ = style; }
  std::string FontName() const override { return fontName_; }
  void setFontName(const std::string& name) override { fontName_ = name; }
  float FontSize() const override { return fontSize_; }
  void setFontSize(float points) override { fontSize_ = points; }
  bool FontBold() const override { return bold_; }
  void setFontBold(bool on) override { bold_ = on; }
  bool FontItalic() const override { return italic_; }
  void setFontItalic(bool on) override { italic_ = on; }
  bool FontUnderline() const override { return underline_; }
  void setFontUnderline(bool on) override { underline_ = on; }
  bool FontStrikethru() const override { return strikethru_; }
  void setFontStrikethru(bool on) override { strikethru_ = on; }
  bool FontTransparent() const override { return transparent_; }
  void setFontTransparent(bool on) override { transparent_ = on; }
  // The given font is dropped: name, size and flags change only through their own setters, so
  // reading FontName after this call gives the earlier name.
  void setFont(const StdFont&) override {}
  // Print moves nothing either: CurrentX and CurrentY stay where they were last set, as they do
  // after Line, Circle and PSet.
  void Print(const std::string&) override {}
  void Line(float, float, float, float, std::int32_t, LineKind) override {}
  void Circle(float, float, float, std::int32_t, float, float, float) override {}
  void PSet(float, float, std::int32_t) override {}
  // Both measures are 0 for every text and font, so no layout can be worked out from this picture.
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
  // The four bounds are dropped and only the mode is kept: after setScaleMode(1) and then Scale,
  // ScaleMode reads 0 until the next setScaleMode.
  void Scale(float, float, float, float) override { scaleMode_ = 0; }
  std::int32_t BackColor() const override { return backColor_; }
  void setBackColor(std::int32_t color) override { backColor_ = color; }
  std::int16_t MousePointer() const override { return pointer_; }
  void setMousePointer(std::int16_t pointer) override { pointer_ = pointer; }
  void ClearMouseIcon() override {}

 private:
  // Starts at 1, the twips mode that the preview's NonPrintableArea also switches to.
  std::int16_t scaleMode_ = 1;
  float x_ = 0, y_ = 0;
  std::int32_t foreColor_ = 0;
  std::int16_t drawWidth_ = 1;
  std::int32_t drawStyle_ = 0, drawMode_ = 13, fillColor_ = 0, fillStyle_ = 1;
  // There is no default font: the name is empty and the size 0 until they are set.
  std::string fontName_;
  float fontSize_ = 0;
  bool bold_ = false, italic_ = false, underline_ = false, strikethru_ = false;
  bool transparent_ = true;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::int32_t backColor_ = 0;
  std::int16_t pointer_ = 0;
};

}  // namespace folivex
