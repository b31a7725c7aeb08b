// What each record does on the preview and on the printer.
#include "base/conversions.h"
#include "paper/paper.h"
#include "playback/target.h"

namespace folivex {

namespace {
// Grey, colour 8 of the 16-colour table: the non-printable area's lines.
constexpr std::int32_t kGrey = 128 | (128 << 8) | (128 << 16);
constexpr std::int16_t kDotted = 2;
constexpr std::int16_t kTwips = 1;

// The order in which a surface hears the two line flags of a text's font.
enum class LineFlags { StrikethroughFirst, UnderlineFirst };

// A text record's font onto a surface, at size. The size is set around the name as well: a new
// name may bring its own size.
void SetTextFont(DrawingSurface& d, const State& s, float size, LineFlags order) {
  d.setFontSize(size);
  d.setFontName(s.FontName);
  d.setFontSize(size);
  d.setFontBold(s.FontBold);
  d.setFontItalic(s.FontItalic);
  // Both branches give the surface the same two flags; only the sequence of calls differs. The
  // preview asks for strikethrough first, the printer for underline first.
  if (order == LineFlags::StrikethroughFirst) {
    d.setFontStrikethru(s.FontStrikethru);
    d.setFontUnderline(s.FontUnderline);
  } else {
    d.setFontUnderline(s.FontUnderline);
    d.setFontStrikethru(s.FontStrikethru);
  }
  d.setFontTransparent(s.FontTransparent);
}

}  // namespace

// --- The preview ------------------------------------------------------------------------------

void PictureTarget::Text(State& s, const std::string& text) {
  // The state holds unzoomed page units and only the surface gets zoomed ones: CurrentX 1440 at
  // Zoom 0.5 is printed at 720. The state's own position stays at the start of the text.
  PictureBox& pic = Picture();
  pic.setCurrentX(s.CurrentX * s.Zoom);
  pic.setCurrentY(s.CurrentY * s.Zoom);
  SetTextFont(pic, s, s.FontSize * s.Zoom, LineFlags::StrikethroughFirst);
  // The listener is optional and hears the unzoomed position and font size, so its figures do not
  // depend on the preview's zoom.
  if (onText_)
    onText_(text, s.CurrentX, s.CurrentY, s.FontName, s.FontSize, s.FontBold, s.FontItalic);
  pic.Print(text);
}

void PictureTarget::Line(State& s, float x1, float y1, float x2, float y2, std::int32_t color,
                         std::optional<LineKind> kind) {
  const float z = s.Zoom;
  if (kind) Picture().Line(x1 * z, y1 * z, x2 * z, y2 * z, color, *kind);
  // The position moves to the end point even when the box text drew nothing.
  s.CurrentX = x2;
  s.CurrentY = y2;
}

void PictureTarget::Circle(State& s, float x, float y, float radius, std::int32_t color,
                           float start, float end, float aspect) {
  const float z = s.Zoom;
  // Zoom scales the centre and the radius. The angles and the aspect do not depend on scale and
  // pass unchanged.
  Picture().Circle(x * z, y * z, radius * z, color, start, end, aspect);
  Picture().setCurrentX(x * z);
  Picture().setCurrentY(y * z);
  s.CurrentX = x;
  s.CurrentY = y;
}

void PictureTarget::PSet(State& s, float x, float y, float width, std::int32_t color) {
  const float z = s.Zoom;
  const std::int16_t kept = Picture().DrawWidth();
  // The pen width is not zoomed, unlike the point's position. The conversion comes before any
  // drawing, so a width it refuses leaves both the picture and the state's position as they were.
  Picture().setDrawWidth(base::WholeInt16(width));
  Picture().PSet(x * z, y * z, color);
  Picture().setCurrentX(x * z);
  Picture().setCurrentY(y * z);
  s.CurrentX = x;
  s.CurrentY = y;
  Picture().setDrawWidth(kept);
}

void PictureTarget::Position(const State& s, void (DrawingSurface::*apply)(float), float v) {
  (Picture().*apply)(v * s.Zoom);
}

void PictureTarget::FontName(const std::string& font) {
  Picture().setFontName(font);
}

void PictureTarget::NonPrintableArea(const State& s) {
  PictureBox& pic = Picture();
  // Pen width, line style and scale are borrowed for the four guide lines and put back at the end,
  // because the records drawn afterwards share this picture.
  const std::int16_t width = pic.DrawWidth();
  const std::int32_t style = pic.DrawStyle();
  const std::int16_t scale = pic.ScaleMode();
  pic.setScaleMode(kTwips);
  pic.setDrawWidth(1);
  pic.setDrawStyle(kDotted);
  const float dx = s.PrinterOffsetX * s.Zoom;
  const float dy = s.PrinterOffsetY * s.Zoom;
  // The box's own size is used without Zoom, while the offsets are zoomed. With an offset of 360,
  // Zoom 0.5 and a box 6000 wide, the vertical lines fall at 180 and 5820. Opposite edges share
  // one offset.
  const float w = pic.Width();
  const float h = pic.Height();
  pic.Line(dx, 0, dx, h, kGrey, LineKind::Line);
  pic.Line(0, dy, w, dy, kGrey, LineKind::Line);
  pic.Line(w - dx, 0, w - dx, h, kGrey, LineKind::Line);
  pic.Line(0, h - dy, w, h - dy, kGrey, LineKind::Line);
  pic.setDrawWidth(width);
  pic.setDrawStyle(style);
  pic.setScaleMode(scale);
}

void PictureTarget::ApplySection(const State& s) {
  Picture().setBackColor(s.BackColor);
}

// --- The texts only ---------------------------------------------------------------------------

void TextTarget::Text(State& s, const std::string& text) {
  if (onText_)
    onText_(text, s.CurrentX, s.CurrentY, s.FontName, s.FontSize, s.FontBold, s.FontItalic);
}

void TextTarget::Line(State& s, float, float, float x2, float y2, std::int32_t,
                      std::optional<LineKind>) {
  // Nothing is drawn, but the position must still follow the records: Text reports it, and a
  // skipped move would give a later text a stale place.
  s.CurrentX = x2;
  s.CurrentY = y2;
}

void TextTarget::Circle(State& s, float x, float y, float, std::int32_t, float, float, float) {
  s.CurrentX = x;
  s.CurrentY = y;
}

void TextTarget::PSet(State& s, float x, float y, float width, std::int32_t) {
  // A width the picture would refuse leaves the position, as on the preview.
  (void)base::WholeInt16(width);
  s.CurrentX = x;
  s.CurrentY = y;
}

// --- The printer ------------------------------------------------------------------------------

void PrinterTarget::Text(State& s, const std::string& text) {
  Printer& printer = printer_;
  // Recorded positions count from the sheet's edge, so the printer's offset is taken off: 1440
  // with an offset of 360 becomes 1080. Zoom plays no part on paper.
  printer.setCurrentX(s.CurrentX - s.PrinterOffsetX);
  printer.setCurrentY(s.CurrentY - s.PrinterOffsetY);
  SetTextFont(printer, s, s.FontSize, LineFlags::UnderlineFirst);
  printer.Print(text);
}

void PrinterTarget::Line(State& s, float x1, float y1, float x2, float y2, std::int32_t color,
                         std::optional<LineKind> kind) {
  const float ox = s.PrinterOffsetX;
  const float oy = s.PrinterOffsetY;
  // Only the printer draws here; the state's position is not moved, unlike in the preview and text
  // targets.
  if (kind) printer_.Line(x1 - ox, y1 - oy, x2 - ox, y2 - oy, color, *kind);
}

void PrinterTarget::Circle(State& s, float x, float y, float radius, std::int32_t color,
                           float start, float end, float aspect) {
  // The offset shifts the centre only; the radius keeps its recorded size.
  printer_.Circle(x - s.PrinterOffsetX, y - s.PrinterOffsetY, radius, color, start, end, aspect);
}

void PrinterTarget::PSet(State& s, float x, float y, float width, std::int32_t color) {
  Printer& printer = printer_;
  if (!printer.PointsAsRecorded()) {
    // The printer draws the point with its own pen width.
    printer.PSet(x - s.PrinterOffsetX, y - s.PrinterOffsetY, color);
    // This path returns before the recorded width is converted, so a width out of range is not
    // refused here.
    return;
  }
  const std::int16_t kept = printer.DrawWidth();
  const std::int16_t recorded = base::WholeInt16(width);
  // The recorded width can only thicken the pen. With a pen of 3, a recorded 5 draws at 5 and then
  // returns to 3, while a recorded 2 draws at 3.
  if (recorded > kept) printer.setDrawWidth(recorded);
  printer.PSet(x - s.PrinterOffsetX, y - s.PrinterOffsetY, color);
  if (recorded > kept) printer.setDrawWidth(kept);
}

void PrinterTarget::Position(const State&, void (DrawingSurface::*apply)(float), float v) {
  // Without the printer's offset: the next text sets its own position.
  (printer_.*apply)(v);
}

void PrinterTarget::FontName(const std::string& font) {
  printer_.setFontName(font);
}

void PrinterTarget::SectionBegins() {
  // Closes the job being drawn, so what follows belongs to a new one; NextSheet stays within the
  // same job.
  printer_.EndDoc();
}

void PrinterTarget::NextSheet() {
  printer_.NewPage();
}

void PrinterTarget::ApplySection(const State& s) {
  Printer& printer = printer_;
  // The bin is converted and set only when it differs from the printer's; the other settings are
  // written on each call. A step that throws keeps the ones after it from being applied.
  if (printer.PaperBin() != s.PaperBin) printer.setPaperBin(base::WholeInt16(s.PaperBin));
  printer.setPrintQuality(base::WholeInt16(s.PrintQuality));
  printer.setColorMode(s.ColorMode);
  printer.setCopies(s.copies);
}

void PrinterTarget::StandardPaper(const State& s) {
  printer_.setPaperSize(base::WholeInt16(s.PaperSize));
  printer_.setOrientation(s.Orientation);
}

void PrinterTarget::CustomWidth(const State& s) {
  // The side is stored as a float and may carry a fraction; the printer is given a whole number.
  printer_.setWidth(static_cast<float>(base::WholeInt32(s.PageWidth)));
}

void PrinterTarget::CustomHeight(const State& s) {
  printer_.setHeight(static_cast<float>(base::WholeInt32(s.PageHeight)));
}

void PrinterTarget::SectionMetrics() {
  paper_.SetPrinterOrientation();
}

}  // namespace folivex
