// The recorder: the host's drawing methods and the drawing, font and page setup properties.
// Every drawing call and every accepted property write records onto the page being written
// (run mode only); the properties also carry their value to the surface that Output selects, so
// that measuring answers in the font just chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/core.h"
#include "folivex/any_value.h"
#include "pagefiles/page_store.h"
#include "paper/paper.h"

namespace folivex {

class Recorder : public Part {
 public:
  Recorder(Core& core, Paper& paper, PageStore& store) : Part(core), paper(paper), store(store) {}

  // Drawing methods: each records one drawing record on the current page (nothing in design
  // mode). A failure other than a failed write raises 0x800402C8 to the caller.
  void PreviewLine(float X1, float Y1, float X2, float Y2,
                   std::optional<std::int32_t> pColor = std::nullopt,
                   std::optional<std::string> BF = std::nullopt);
  void PreviewText(const std::string& text, bool nl);
  void PreviewPSet(float X, float Y, std::int16_t dw,
                   std::optional<std::int32_t> color = std::nullopt);
  void PreviewCircle(float X, float Y, float radius,
                     std::optional<std::int32_t> arccolor = std::nullopt,
                     std::optional<AnyValue> arcstart = std::nullopt,
                     std::optional<AnyValue> arcend = std::nullopt,
                     std::optional<AnyValue> aspect = std::nullopt);
  // Measuring, on the surface Output selects, in its font of the moment. Records nothing.
  float PreviewTextHeight(const std::string& text);
  float PreviewTextWidth(const std::string& text);
  // The output device's pixel size; the last answer when the device cannot be asked.
  float TwipsPerPixelX();
  float TwipsPerPixelY();

  // Pen, fill, colour and position. Every accepted write records (run mode) and notifies.
  float CurrentX() const { return state.CurrentX; }
  void setCurrentX(float value);
  float CurrentY() const { return state.CurrentY; }
  void setCurrentY(float value);
  std::int32_t drawMode() const { return state.drawMode; }
  void setDrawMode(std::int32_t value);
  std::int32_t DrawStyle() const { return state.DrawStyle; }
  void setDrawStyle(std::int32_t value);
  std::int16_t DrawWidth() const { return state.DrawWidth; }
  void setDrawWidth(std::int16_t value);
  std::int32_t FillStyle() const { return state.FillStyle; }
  void setFillStyle(std::int32_t value);
  std::int32_t fillColor() const { return state.fillColor; }
  void setFillColor(std::int32_t value);
  std::int32_t ForeColor() const { return state.ForeColor; }
  void setForeColor(std::int32_t value);
  std::int32_t BackColor() const { return state.BackColor; }
  void setBackColor(std::int32_t value);

  // Font. Each setter also carries its value into the font object and into the surface that
  // Output selects at the moment of the write.
  // The font object itself (created when there is none), not a copy; empty when it cannot be
  // created.
  std::shared_ptr<StdFont> font();
  void setFont(std::shared_ptr<StdFont> value);
  std::string FontName() const { return state.FontName; }
  void setFontName(const std::string& value);
  float FontSize() const { return state.FontSize; }
  void setFontSize(float value);
  bool FontBold() const { return state.FontBold; }
  void setFontBold(bool value);
  bool FontItalic() const { return state.FontItalic; }
  void setFontItalic(bool value);
  bool FontStrikethru() const { return state.FontStrikethru; }
  void setFontStrikethru(bool value);
  bool FontTransparent() const { return state.FontTransparent; }
  void setFontTransparent(bool value);
  bool FontUnderline() const { return state.FontUnderline; }
  void setFontUnderline(bool value);
  // The surface Output selects: the preview picture (1), the printer (2), or none.
  DrawingSurface* OutputSurface();

  // Page setup properties (src/drawing/page_setup_properties.cpp).
  std::int32_t Output() const { return state.Output; }
  void setOutput(std::int32_t value);
  std::int32_t Orientation() const { return state.Orientation; }
  void setOrientation(std::int32_t value);
  std::int32_t PaperBin() const { return state.PaperBin; }
  void setPaperBin(std::int32_t value);
  std::int32_t PaperSize() const { return state.PaperSize; }
  void setPaperSize(std::int32_t value);
  float PageHeight() const { return state.PageHeight; }
  void setPageHeight(float value);
  float PageWidth() const { return state.PageWidth; }
  void setPageWidth(float value);
  std::int32_t PrintQuality() const { return state.PrintQuality; }
  void setPrintQuality(std::int32_t value);
  std::int32_t ColorMode() const { return state.ColorMode; }
  void setColorMode(std::int32_t value);
  std::int16_t copies() const { return state.copies; }
  void setCopies(std::int16_t value);
  // The current section's row of SectionSetup, or none before the section's first page.
  SectionRow* CurrentSectionRow();

  // The parts below this one.
  Paper& paper;
  PageStore& store;
};

}  // namespace folivex
