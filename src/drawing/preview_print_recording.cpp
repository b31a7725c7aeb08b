// The public facade's recording calls and properties, forwarded to the control.
#include "core/control.h"
#include "folivex/preview_print.h"

namespace folivex {

void PreviewPrint::NewPage() {
  control_->NewPage();
}
void PreviewPrint::NewSection() {
  control_->NewSection();
}

// An unset pColor or BF is passed on still unset, so the control can tell "not given" from a real
// value such as colour 0. BF arrives by value and is moved, which saves a second copy of the
// string.
void PreviewPrint::PreviewLine(float X1, float Y1, float X2, float Y2,
                               std::optional<std::int32_t> pColor, std::optional<std::string> BF) {
  control_->PreviewLine(X1, Y1, X2, Y2, pColor, std::move(BF));
}
void PreviewPrint::PreviewText(const std::string& text, bool nl) {
  control_->PreviewText(text, nl);
}
void PreviewPrint::PreviewPSet(float X, float Y, std::int16_t dw,
                               std::optional<std::int32_t> color) {
  control_->PreviewPSet(X, Y, dw, color);
}
// The three AnyValue arguments are moved out here, so they must not be read after the call. A
// caller that passes its own variables keeps them, since the parameters are copies.
void PreviewPrint::PreviewCircle(float X, float Y, float radius,
                                 std::optional<std::int32_t> arccolor,
                                 std::optional<AnyValue> arcstart, std::optional<AnyValue> arcend,
                                 std::optional<AnyValue> aspect) {
  control_->PreviewCircle(X, Y, radius, arccolor, std::move(arcstart), std::move(arcend),
                          std::move(aspect));
}
// The answer depends on the order of earlier writes. The font setters reach only the surface that
// Output selects at that moment, so choose Output first, then the font, then measure.
float PreviewPrint::PreviewTextHeight(const std::string& text) {
  return control_->PreviewTextHeight(text);
}
float PreviewPrint::PreviewTextWidth(const std::string& text) {
  return control_->PreviewTextWidth(text);
}
float PreviewPrint::TwipsPerPixelX() {
  return control_->TwipsPerPixelX();
}
float PreviewPrint::TwipsPerPixelY() {
  return control_->TwipsPerPixelY();
}

float PreviewPrint::CurrentX() const {
  return control_->CurrentX();
}
// NaN and infinities are rejected before anything is stored, so the old position stays.
void PreviewPrint::setCurrentX(float value) {
  control_->setCurrentX(value);
}
float PreviewPrint::CurrentY() const {
  return control_->CurrentY();
}
void PreviewPrint::setCurrentY(float value) {
  control_->setCurrentY(value);
}
std::int32_t PreviewPrint::drawMode() const {
  return control_->drawMode();
}
void PreviewPrint::setDrawMode(std::int32_t value) {
  control_->setDrawMode(value);
}
std::int32_t PreviewPrint::DrawStyle() const {
  return control_->DrawStyle();
}
void PreviewPrint::setDrawStyle(std::int32_t value) {
  control_->setDrawStyle(value);
}
std::int16_t PreviewPrint::DrawWidth() const {
  return control_->DrawWidth();
}
// The smallest accepted width is 1; 0 and negative widths are rejected before the member changes.
void PreviewPrint::setDrawWidth(std::int16_t value) {
  control_->setDrawWidth(value);
}
std::int32_t PreviewPrint::FillStyle() const {
  return control_->FillStyle();
}
void PreviewPrint::setFillStyle(std::int32_t value) {
  control_->setFillStyle(value);
}
std::int32_t PreviewPrint::fillColor() const {
  return control_->fillColor();
}
// Accepts 0 to 0xFFFFFF. 0x1000000 is one too large, and a value with the top bit set is negative
// as an int32, so both are rejected.
void PreviewPrint::setFillColor(std::int32_t value) {
  control_->setFillColor(value);
}
std::int32_t PreviewPrint::ForeColor() const {
  return control_->ForeColor();
}
void PreviewPrint::setForeColor(std::int32_t value) {
  control_->setForeColor(value);
}
std::int32_t PreviewPrint::BackColor() const {
  return control_->BackColor();
}
void PreviewPrint::setBackColor(std::int32_t value) {
  control_->setBackColor(value);
}

// Not const, unlike the other property reads here, because a read may have to create the font
// object.
std::shared_ptr<StdFont> PreviewPrint::font() {
  return control_->font();
}
// An empty pointer still drops the old font object before the rejection is raised. FontTransparent
// is not taken from the new object and keeps its value.
void PreviewPrint::setFont(std::shared_ptr<StdFont> value) {
  control_->setFont(std::move(value));
}
std::string PreviewPrint::FontName() const {
  return control_->FontName();
}
void PreviewPrint::setFontName(const std::string& value) {
  control_->setFontName(value);
}
float PreviewPrint::FontSize() const {
  return control_->FontSize();
}
// NaN is rejected together with 0 and negative sizes, because the check is written as a negated
// comparison that NaN cannot pass.
void PreviewPrint::setFontSize(float value) {
  control_->setFontSize(value);
}
bool PreviewPrint::FontBold() const {
  return control_->FontBold();
}
void PreviewPrint::setFontBold(bool value) {
  control_->setFontBold(value);
}
bool PreviewPrint::FontItalic() const {
  return control_->FontItalic();
}
void PreviewPrint::setFontItalic(bool value) {
  control_->setFontItalic(value);
}
bool PreviewPrint::FontStrikethru() const {
  return control_->FontStrikethru();
}
void PreviewPrint::setFontStrikethru(bool value) {
  control_->setFontStrikethru(value);
}
bool PreviewPrint::FontTransparent() const {
  return control_->FontTransparent();
}
void PreviewPrint::setFontTransparent(bool value) {
  control_->setFontTransparent(value);
}
bool PreviewPrint::FontUnderline() const {
  return control_->FontUnderline();
}
void PreviewPrint::setFontUnderline(bool value) {
  control_->setFontUnderline(value);
}

std::int32_t PreviewPrint::Output() const {
  return control_->Output();
}
void PreviewPrint::setOutput(std::int32_t value) {
  control_->setOutput(value);
}
std::int32_t PreviewPrint::Orientation() const {
  return control_->Orientation();
}
void PreviewPrint::setOrientation(std::int32_t value) {
  control_->setOrientation(value);
}
std::int32_t PreviewPrint::PaperBin() const {
  return control_->PaperBin();
}
void PreviewPrint::setPaperBin(std::int32_t value) {
  control_->setPaperBin(value);
}
std::int32_t PreviewPrint::PaperSize() const {
  return control_->PaperSize();
}
// The comparison with the present value comes before the range check, so writing the present code
// again returns at once, with no record and no notification.
void PreviewPrint::setPaperSize(std::int32_t value) {
  control_->setPaperSize(value);
}
float PreviewPrint::PageHeight() const {
  return control_->PageHeight();
}
// Sizes are in twips, 1440 to the inch: 11 inches is 15840, and the largest accepted side is
// 288000. An accepted new height also switches PaperSize to prvPaperUser, so a paper code read
// earlier may no longer hold.
void PreviewPrint::setPageHeight(float value) {
  control_->setPageHeight(value);
}
float PreviewPrint::PageWidth() const {
  return control_->PageWidth();
}
void PreviewPrint::setPageWidth(float value) {
  control_->setPageWidth(value);
}
std::int32_t PreviewPrint::PrintQuality() const {
  return control_->PrintQuality();
}
void PreviewPrint::setPrintQuality(std::int32_t value) {
  control_->setPrintQuality(value);
}
std::int32_t PreviewPrint::ColorMode() const {
  return control_->ColorMode();
}
// Takes 32 bits although the member holds 16: 40000 passes through here and comes back as the
// ColorMode rejection.
void PreviewPrint::setColorMode(std::int32_t value) {
  control_->setColorMode(value);
}
std::int16_t PreviewPrint::copies() const {
  return control_->copies();
}
// The range 1 to 99 is checked first, and only then is an unchanged count skipped without a record
// or notification.
void PreviewPrint::setCopies(std::int16_t value) {
  control_->setCopies(value);
}

}  // namespace folivex
