// The members of DrawingSurface that a Qt surface hands to its drawing model (a member model_),
// defined once for the picture and the printer: FOLIVEX_FORWARD_SURFACE_STATE(Class) the scale,
// position, pen, fill, font and measuring members, FOLIVEX_FORWARD_SURFACE_DRAWING(Class) the
// four drawing calls (the picture keeps these itself, to record them).
#pragma once

// clang-format off
#define FOLIVEX_FORWARD_SURFACE_STATE(Class) \
  std::int16_t Class::ScaleMode() const { return model_->ScaleMode(); } \
  void Class::setScaleMode(std::int16_t mode) { model_->setScaleMode(mode); } \
  float Class::CurrentX() const { return model_->CurrentX(); } \
  void Class::setCurrentX(float x) { model_->setCurrentX(x); } \
  float Class::CurrentY() const { return model_->CurrentY(); } \
  void Class::setCurrentY(float y) { model_->setCurrentY(y); } \
  std::int32_t Class::ForeColor() const { return model_->ForeColor(); } \
  void Class::setForeColor(std::int32_t color) { model_->setForeColor(color); } \
  std::int16_t Class::DrawWidth() const { return model_->DrawWidth(); } \
  void Class::setDrawWidth(std::int16_t width) { model_->setDrawWidth(width); } \
  std::int32_t Class::DrawStyle() const { return model_->DrawStyle(); } \
  void Class::setDrawStyle(std::int32_t style) { model_->setDrawStyle(style); } \
  std::int32_t Class::DrawMode() const { return model_->DrawMode(); } \
  void Class::setDrawMode(std::int32_t mode) { model_->setDrawMode(mode); } \
  std::int32_t Class::FillColor() const { return model_->FillColor(); } \
  void Class::setFillColor(std::int32_t color) { model_->setFillColor(color); } \
  std::int32_t Class::FillStyle() const { return model_->FillStyle(); } \
  void Class::setFillStyle(std::int32_t style) { model_->setFillStyle(style); } \
  std::string Class::FontName() const { return model_->FontName(); } \
  void Class::setFontName(const std::string& name) { model_->setFontName(name); } \
  float Class::FontSize() const { return model_->FontSize(); } \
  void Class::setFontSize(float points) { model_->setFontSize(points); } \
  bool Class::FontBold() const { return model_->FontBold(); } \
  void Class::setFontBold(bool on) { model_->setFontBold(on); } \
  bool Class::FontItalic() const { return model_->FontItalic(); } \
  void Class::setFontItalic(bool on) { model_->setFontItalic(on); } \
  bool Class::FontUnderline() const { return model_->FontUnderline(); } \
  void Class::setFontUnderline(bool on) { model_->setFontUnderline(on); } \
  bool Class::FontStrikethru() const { return model_->FontStrikethru(); } \
  void Class::setFontStrikethru(bool on) { model_->setFontStrikethru(on); } \
  bool Class::FontTransparent() const { return model_->FontTransparent(); } \
  void Class::setFontTransparent(bool on) { model_->setFontTransparent(on); } \
  void Class::setFont(const StdFont& font) { model_->setFont(font); } \
  float Class::TextWidth(const std::string& text) { return model_->TextWidth(text); } \
  float Class::TextHeight(const std::string& text) { return model_->TextHeight(text); }

// Expands to ordinary out-of-class definitions, so it belongs in one source file, at namespace
// scope where LineKind is visible, and the class must declare these four members and have a
// pointer-like model_ that is set before any call. A class that expands it must not define any of
// the four itself, or the definitions clash. Coordinates, angles and colours pass through
// unchanged, which leaves unit conversion and the current position to the model. Each line but the
// last needs its trailing backslash, and a // comment inside would swallow the rest of the macro.
#define FOLIVEX_FORWARD_SURFACE_DRAWING(Class) \
  void Class::Print(const std::string& text) { model_->Print(text); } \
  void Class::Line(float x1, float y1, float x2, float y2, std::int32_t color, LineKind kind) { model_->Line(x1, y1, x2, y2, color, kind); } \
  void Class::Circle(float x, float y, float radius, std::int32_t color, float start, float end, float aspect) { model_->Circle(x, y, radius, color, start, end, aspect); } \
  void Class::PSet(float x, float y, std::int32_t color) { model_->PSet(x, y, color); }
// clang-format on
