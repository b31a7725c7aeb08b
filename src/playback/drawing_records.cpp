// The drawing records: text, lines and boxes, circles and arcs, points.
#include <optional>

#include "folivex/constants.h"
#include "playback/player.h"
#include "playback/reader_support.h"

namespace folivex {

namespace pf = pagefiles;
using playback::kLineFeed;
using playback::Parts;
using playback::ReportReaderFailure;

namespace {

// The box part of a "Line" record, compared exactly: anything else draws nothing.
std::optional<LineKind> BoxKind(std::string_view box) {
  if (box == "0") return LineKind::Line;
  if (box == "B") return LineKind::Box;
  if (box == "BF") return LineKind::FilledBox;
  return std::nullopt;
}

// The end angle is played reduced by this factor, so a circle recorded without angles ends just
// short of a full turn.
constexpr double kEndAngleFactor = 0.9993633884;

constexpr std::string_view kSourceSetText = "SetText - Page ";
constexpr std::string_view kSourceSetLine = "SetLine";
constexpr std::string_view kSourceSetCircle = "SetCircle";
constexpr std::string_view kSourceSetPSet = "SetPSet";
constexpr std::string_view kCircleSeparator = " - ";

}  // namespace

void Player::SetText() {
  if (!core.UserMode()) return;
  std::string text;
  try {
    text = ReadValue();
    if (s.Output == prvOutputScreen) {
      PictureBox& pic = Picture();
      pic.setCurrentX(s.CurrentX * s.Zoom);
      pic.setCurrentY(s.CurrentY * s.Zoom);
      const float size = s.FontSize * s.Zoom;
      // The size is set around the name as well: a new name may bring its own size.
      pic.setFontSize(size);
      pic.setFontName(s.FontName);
      pic.setFontSize(size);
      pic.setFontBold(s.FontBold);
      pic.setFontItalic(s.FontItalic);
      pic.setFontStrikethru(s.FontStrikethru);
      pic.setFontUnderline(s.FontUnderline);
      pic.setFontTransparent(s.FontTransparent);
      if (render && render->onText)
        render->onText(text, s.CurrentX, s.CurrentY, s.FontName, s.FontSize, s.FontBold,
                       s.FontItalic);
      pic.Print(text);
    } else if (s.Output == prvoutputprinter) {
      printer.setCurrentX(s.CurrentX - s.PrinterOffsetX);
      printer.setCurrentY(s.CurrentY - s.PrinterOffsetY);
      printer.setFontSize(s.FontSize);
      printer.setFontName(s.FontName);
      printer.setFontSize(s.FontSize);
      printer.setFontBold(s.FontBold);
      printer.setFontItalic(s.FontItalic);
      printer.setFontUnderline(s.FontUnderline);
      printer.setFontStrikethru(s.FontStrikethru);
      printer.setFontTransparent(s.FontTransparent);
      printer.Print(text);
    }
  } catch (...) {
    ReportReaderFailure(*this, kLineFeed, playback::VarSource(kSourceSetText, s.Page, text));
  }
}

void Player::SetLine() {
  if (!core.UserMode()) return;
  try {
    Parts parts(ReadValue());
    const float x1 = pf::StrictSingle(parts.Next());
    const float y1 = pf::StrictSingle(parts.Next());
    const float x2 = pf::StrictSingle(parts.Next());
    const float y2 = pf::StrictSingle(parts.Next());
    const std::int32_t color = playback::StrictWhole32(parts.Next());
    const std::optional<LineKind> kind = BoxKind(parts.Next());
    if (s.Output == prvOutputScreen) {
      const float z = s.Zoom;
      if (kind) Picture().Line(x1 * z, y1 * z, x2 * z, y2 * z, color, *kind);
      // The position moves to the end point even when the box text drew nothing.
      s.CurrentX = x2;
      s.CurrentY = y2;
    } else if (s.Output == prvoutputprinter) {
      const float ox = s.PrinterOffsetX;
      const float oy = s.PrinterOffsetY;
      if (kind) printer.Line(x1 - ox, y1 - oy, x2 - ox, y2 - oy, color, *kind);
    }
  } catch (...) {
    ReportReaderFailure(*this, kLineFeed, kSourceSetLine);
  }
}

void Player::SetCircle() {
  if (!core.UserMode()) return;
  try {
    Parts parts(ReadValue());
    const float x = pf::StrictSingle(parts.Next());
    const float y = pf::StrictSingle(parts.Next());
    const float radius = pf::StrictSingle(parts.Next());
    const std::int32_t color = playback::LenientWhole32(parts.Next());
    const float start = pf::StrictSingle(parts.Next());
    const float end = pf::Single(pf::StrictSingle(parts.Next()) * kEndAngleFactor);
    const float aspect = pf::StrictSingle(parts.Next());
    if (s.Output == prvOutputScreen) {
      const float z = s.Zoom;
      PictureBox& pic = Picture();
      pic.Circle(x * z, y * z, radius * z, color, start, end, aspect);
      pic.setCurrentX(x * z);
      pic.setCurrentY(y * z);
      s.CurrentX = x;
      s.CurrentY = y;
    } else if (s.Output == prvoutputprinter) {
      printer.Circle(x - s.PrinterOffsetX, y - s.PrinterOffsetY, radius, color, start, end, aspect);
    }
  } catch (...) {
    ReportReaderFailure(*this, kCircleSeparator, kSourceSetCircle);
  }
}

void Player::SetPSet() {
  if (!core.UserMode()) return;
  try {
    Parts parts(ReadValue());
    const float x = pf::StrictSingle(parts.Next());
    const float y = pf::StrictSingle(parts.Next());
    const float width = pf::StrictSingle(parts.Next());
    const std::int32_t color = playback::StrictWhole32(parts.Next());
    if (s.Output == prvOutputScreen) {
      const float z = s.Zoom;
      PictureBox& pic = Picture();
      const std::int16_t kept = pic.DrawWidth();
      pic.setDrawWidth(pf::WholeInt16(width));
      pic.PSet(x * z, y * z, color);
      pic.setCurrentX(x * z);
      pic.setCurrentY(y * z);
      s.CurrentX = x;
      s.CurrentY = y;
      pic.setDrawWidth(kept);
    } else if (s.Output == prvoutputprinter) {
      // The printer draws the point with its own pen width.
      printer.PSet(x - s.PrinterOffsetX, y - s.PrinterOffsetY, color);
    }
  } catch (...) {
    ReportReaderFailure(*this, kLineFeed, kSourceSetPSet);
  }
}

}  // namespace folivex
