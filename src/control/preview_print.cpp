// The public facade: every member of PreviewPrint forwards to the part of the control that owns
// it.
#include "folivex/preview_print.h"

#include "control/control.h"

namespace folivex {

// windowEvents_ is built from *control_, so control_ must be declared before it in the class:
// members are initialised in the order of declaration, not in the order written here.
PreviewPrint::PreviewPrint(const Platform& platform)
    : control_(std::make_unique<Control>(platform)), windowEvents_(*control_) {
  // Sets up the window's controls and the section state, but not the persisted properties; those
  // get their values from InitProperties or ReadProperties. If this call throws, the destructor
  // does not run, and so neither do Destroying and Terminate.
  control_->Initialize();
}

// The order matters: Destroying first closes a preview that is still running, then Terminate
// deletes a page store that is still held and closes the page files. Both run while control_ and
// windowEvents_ still exist, since members are destroyed only after this body.
PreviewPrint::~PreviewPrint() {
  control_->Destroying();
  control_->Terminate();
}

void PreviewPrint::InitProperties() {
  control_->InitProperties();
}
// A failing bag does not surface here as an exception: the control shows a message box, gives the
// unread keys their defaults and records the error.
void PreviewPrint::ReadProperties(PropertyBag& bag) {
  control_->ReadProperties(bag);
}
void PreviewPrint::WriteProperties(PropertyBag& bag) {
  control_->WriteProperties(bag);
}

// The page numbers, error values and error handlers come straight from Control and its Core base,
// not from one of the parts. EndDocument copies Page into LastPage and then sets Page to 1, so a
// document that ends on page 3 starts playback with LastPage 3 and Page 1.
std::int32_t PreviewPrint::CurrentPage() const {
  return control_->CurrentPage();
}
std::int32_t PreviewPrint::Page() const {
  return control_->Page();
}
std::int32_t PreviewPrint::LastPage() const {
  return control_->LastPage();
}

std::int32_t PreviewPrint::ErrorNumber() const {
  return control_->ErrorNumber();
}
// Source and description start as a single blank, not as an empty text, so a test for emptiness
// does not tell whether an error has been stored.
std::string PreviewPrint::ErrorSource() const {
  return control_->ErrorSource();
}
std::string PreviewPrint::ErrorDescription() const {
  return control_->ErrorDescription();
}

// The handler takes no arguments, so it has to ask ErrorNumber, ErrorSource and ErrorDescription
// for details. Keep the returned id: it is what removePreviewErrorHandler needs.
int PreviewPrint::addPreviewErrorHandler(std::function<void()> handler) {
  return control_->addPreviewErrorHandler(std::move(handler));
}
void PreviewPrint::removePreviewErrorHandler(int id) {
  control_->removePreviewErrorHandler(id);
}

// Recording

void PreviewPrint::NewPage() {
  // Page and section breaks go to the store, while the drawing calls below go to the recorder.
  control_->store.NewPage();
}
void PreviewPrint::NewSection() {
  control_->store.NewSection();
}

// Optional arguments are handed on as they came, so choosing a substitute for a missing one is
// left to the recorder. A missing colour stays distinct from colour 0, which is a real value and
// the starting ForeColor.
void PreviewPrint::PreviewLine(float X1, float Y1, float X2, float Y2,
                               std::optional<std::int32_t> pColor, std::optional<std::string> BF) {
  control_->recorder.PreviewLine(X1, Y1, X2, Y2, pColor, std::move(BF));
}
void PreviewPrint::PreviewText(const std::string& text, bool nl) {
  control_->recorder.PreviewText(text, nl);
}
void PreviewPrint::PreviewPSet(float X, float Y, std::int16_t dw,
                               std::optional<std::int32_t> color) {
  control_->recorder.PreviewPSet(X, Y, dw, color);
}
void PreviewPrint::PreviewCircle(float X, float Y, float radius,
                                 std::optional<std::int32_t> arccolor,
                                 std::optional<AnyValue> arcstart, std::optional<AnyValue> arcend,
                                 std::optional<AnyValue> aspect) {
  // The arc arguments are this function's own copies, so moving them avoids a second copy and
  // leaves the caller's values alone.
  control_->recorder.PreviewCircle(X, Y, radius, arccolor, std::move(arcstart), std::move(arcend),
                                   std::move(aspect));
}
// This and the three measuring functions after it are not const, unlike most property getters, so
// they cannot be called through a const PreviewPrint.
float PreviewPrint::PreviewTextHeight(const std::string& text) {
  return control_->recorder.PreviewTextHeight(text);
}
float PreviewPrint::PreviewTextWidth(const std::string& text) {
  return control_->recorder.PreviewTextWidth(text);
}
float PreviewPrint::TwipsPerPixelX() {
  return control_->recorder.TwipsPerPixelX();
}
float PreviewPrint::TwipsPerPixelY() {
  return control_->recorder.TwipsPerPixelY();
}

float PreviewPrint::CurrentX() const {
  return control_->recorder.CurrentX();
}
// Like the other property setters below, it neither checks nor converts the value; a rule for a
// property belongs in the recorder, where code inside the control meets it too.
void PreviewPrint::setCurrentX(float value) {
  control_->recorder.setCurrentX(value);
}
float PreviewPrint::CurrentY() const {
  return control_->recorder.CurrentY();
}
void PreviewPrint::setCurrentY(float value) {
  control_->recorder.setCurrentY(value);
}
// drawMode, fillColor and copies begin with a small letter while their setters do not. These are
// public names, so evening them out would break hosts.
std::int32_t PreviewPrint::drawMode() const {
  return control_->recorder.drawMode();
}
void PreviewPrint::setDrawMode(std::int32_t value) {
  control_->recorder.setDrawMode(value);
}
std::int32_t PreviewPrint::DrawStyle() const {
  return control_->recorder.DrawStyle();
}
void PreviewPrint::setDrawStyle(std::int32_t value) {
  control_->recorder.setDrawStyle(value);
}
std::int16_t PreviewPrint::DrawWidth() const {
  return control_->recorder.DrawWidth();
}
void PreviewPrint::setDrawWidth(std::int16_t value) {
  control_->recorder.setDrawWidth(value);
}
std::int32_t PreviewPrint::FillStyle() const {
  return control_->recorder.FillStyle();
}
void PreviewPrint::setFillStyle(std::int32_t value) {
  control_->recorder.setFillStyle(value);
}
std::int32_t PreviewPrint::fillColor() const {
  return control_->recorder.fillColor();
}
void PreviewPrint::setFillColor(std::int32_t value) {
  control_->recorder.setFillColor(value);
}
std::int32_t PreviewPrint::ForeColor() const {
  return control_->recorder.ForeColor();
}
void PreviewPrint::setForeColor(std::int32_t value) {
  control_->recorder.setForeColor(value);
}
std::int32_t PreviewPrint::BackColor() const {
  return control_->recorder.BackColor();
}
void PreviewPrint::setBackColor(std::int32_t value) {
  control_->recorder.setBackColor(value);
}

// The caller gets shared ownership of a font object it can modify, so the font can change without
// any setter of this class being called.
std::shared_ptr<StdFont> PreviewPrint::font() {
  return control_->recorder.font();
}
void PreviewPrint::setFont(std::shared_ptr<StdFont> value) {
  control_->recorder.setFont(std::move(value));
}
std::string PreviewPrint::FontName() const {
  return control_->recorder.FontName();
}
void PreviewPrint::setFontName(const std::string& value) {
  control_->recorder.setFontName(value);
}
float PreviewPrint::FontSize() const {
  return control_->recorder.FontSize();
}
void PreviewPrint::setFontSize(float value) {
  control_->recorder.setFontSize(value);
}
bool PreviewPrint::FontBold() const {
  return control_->recorder.FontBold();
}
void PreviewPrint::setFontBold(bool value) {
  control_->recorder.setFontBold(value);
}
bool PreviewPrint::FontItalic() const {
  return control_->recorder.FontItalic();
}
void PreviewPrint::setFontItalic(bool value) {
  control_->recorder.setFontItalic(value);
}
bool PreviewPrint::FontStrikethru() const {
  return control_->recorder.FontStrikethru();
}
void PreviewPrint::setFontStrikethru(bool value) {
  control_->recorder.setFontStrikethru(value);
}
bool PreviewPrint::FontTransparent() const {
  return control_->recorder.FontTransparent();
}
void PreviewPrint::setFontTransparent(bool value) {
  control_->recorder.setFontTransparent(value);
}
bool PreviewPrint::FontUnderline() const {
  return control_->recorder.FontUnderline();
}
void PreviewPrint::setFontUnderline(bool value) {
  control_->recorder.setFontUnderline(value);
}

std::int32_t PreviewPrint::Output() const {
  return control_->recorder.Output();
}
// The value decides what EndDocument does: prvOutputScreen opens the preview loop, and any other
// value that reaches the state leads to printing.
void PreviewPrint::setOutput(std::int32_t value) {
  control_->recorder.setOutput(value);
}
std::int32_t PreviewPrint::Orientation() const {
  return control_->recorder.Orientation();
}
void PreviewPrint::setOrientation(std::int32_t value) {
  control_->recorder.setOrientation(value);
}
std::int32_t PreviewPrint::PaperBin() const {
  return control_->recorder.PaperBin();
}
void PreviewPrint::setPaperBin(std::int32_t value) {
  control_->recorder.setPaperBin(value);
}
std::int32_t PreviewPrint::PaperSize() const {
  return control_->recorder.PaperSize();
}
void PreviewPrint::setPaperSize(std::int32_t value) {
  control_->recorder.setPaperSize(value);
}
float PreviewPrint::PageHeight() const {
  return control_->recorder.PageHeight();
}
void PreviewPrint::setPageHeight(float value) {
  control_->recorder.setPageHeight(value);
}
float PreviewPrint::PageWidth() const {
  return control_->recorder.PageWidth();
}
void PreviewPrint::setPageWidth(float value) {
  control_->recorder.setPageWidth(value);
}
// Negative values are legitimate here; the starting value is -4.
std::int32_t PreviewPrint::PrintQuality() const {
  return control_->recorder.PrintQuality();
}
void PreviewPrint::setPrintQuality(std::int32_t value) {
  control_->recorder.setPrintQuality(value);
}
std::int32_t PreviewPrint::ColorMode() const {
  return control_->recorder.ColorMode();
}
void PreviewPrint::setColorMode(std::int32_t value) {
  control_->recorder.setColorMode(value);
}
std::int16_t PreviewPrint::copies() const {
  return control_->recorder.copies();
}
void PreviewPrint::setCopies(std::int16_t value) {
  control_->recorder.setCopies(value);
}

// The document end and the preview window

void PreviewPrint::EndDocument() {
  // For screen output this returns only when the preview loop has ended, and the host may have
  // destroyed this object by then. It must stay the last statement: touching a member after it
  // could reach freed memory.
  control_->EndDocument();
}

// This call and ShowAboutBox go to the session, which Control builds last, on top of the store,
// the player and the print run.
void PreviewPrint::Resize() {
  control_->session.Resize();
}
void PreviewPrint::ShowAboutBox() {
  control_->session.ShowAboutBox();
}

}  // namespace folivex
