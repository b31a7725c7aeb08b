// The printer the control of a PreviewPrintWidget draws on: it passes every call on to the
// widget's own QtPrinter, or, while a print run goes to a destination chosen in the print
// dialog, to the printer of that choice.
#pragma once

#include "folivex/platform.h"

namespace folivex::qt {

class RoutedPrinter : public Printer {
 public:
  explicit RoutedPrinter(Printer& own) : own_(own) {}

  // Where the calls go from now on; nullptr for the widget's own printer again. copies, when
  // above 0, replaces the copies every section asks for. With oneJob the run's jobs become one:
  // a job that ends inside a page (a section's first page ending the section before it) only
  // moves on to a new sheet, and the job ends with the run's own last EndDoc.
  // colorMode, when above 0, replaces the colour mode every section asks for.
  void routeTo(Printer* target, bool oneJob, int copies, int colorMode = 0);
  // In one job: while held, a run's own last EndDoc ends nothing, so that the next run (the
  // next range of pages) goes on in the same job; the run after the hold is lifted ends it.
  void setJobEndHeld(bool held) { jobEndHeld_ = held; }
  // Told by the print run: a page is being played onto the printer (between its start and its
  // end), or not.
  void setInsidePage(bool inside) { insidePage_ = inside; }

  std::int16_t ScaleMode() const override { return to().ScaleMode(); }
  void setScaleMode(std::int16_t mode) override { to().setScaleMode(mode); }
  float CurrentX() const override { return to().CurrentX(); }
  void setCurrentX(float x) override { to().setCurrentX(x); }
  float CurrentY() const override { return to().CurrentY(); }
  void setCurrentY(float y) override { to().setCurrentY(y); }
  std::int32_t ForeColor() const override { return to().ForeColor(); }
  void setForeColor(std::int32_t color) override { to().setForeColor(color); }
  std::int16_t DrawWidth() const override { return to().DrawWidth(); }
  void setDrawWidth(std::int16_t width) override { to().setDrawWidth(width); }
  std::int32_t DrawStyle() const override { return to().DrawStyle(); }
  void setDrawStyle(std::int32_t style) override { to().setDrawStyle(style); }
  std::int32_t DrawMode() const override { return to().DrawMode(); }
  void setDrawMode(std::int32_t mode) override { to().setDrawMode(mode); }
  std::int32_t FillColor() const override { return to().FillColor(); }
  void setFillColor(std::int32_t color) override { to().setFillColor(color); }
  std::int32_t FillStyle() const override { return to().FillStyle(); }
  void setFillStyle(std::int32_t style) override { to().setFillStyle(style); }
  std::string FontName() const override { return to().FontName(); }
  void setFontName(const std::string& name) override { to().setFontName(name); }
  float FontSize() const override { return to().FontSize(); }
  void setFontSize(float points) override { to().setFontSize(points); }
  bool FontBold() const override { return to().FontBold(); }
  void setFontBold(bool on) override { to().setFontBold(on); }
  bool FontItalic() const override { return to().FontItalic(); }
  void setFontItalic(bool on) override { to().setFontItalic(on); }
  bool FontUnderline() const override { return to().FontUnderline(); }
  void setFontUnderline(bool on) override { to().setFontUnderline(on); }
  bool FontStrikethru() const override { return to().FontStrikethru(); }
  void setFontStrikethru(bool on) override { to().setFontStrikethru(on); }
  bool FontTransparent() const override { return to().FontTransparent(); }
  void setFontTransparent(bool on) override { to().setFontTransparent(on); }
  void setFont(const StdFont& font) override { to().setFont(font); }
  void Print(const std::string& text) override { to().Print(text); }
  void Line(float x1, float y1, float x2, float y2, std::int32_t color, LineKind kind) override {
    to().Line(x1, y1, x2, y2, color, kind);
  }
  void Circle(float x, float y, float radius, std::int32_t color, float start, float end,
              float aspect) override {
    to().Circle(x, y, radius, color, start, end, aspect);
  }
  void PSet(float x, float y, std::int32_t color) override { to().PSet(x, y, color); }
  float TextWidth(const std::string& text) override { return to().TextWidth(text); }
  float TextHeight(const std::string& text) override { return to().TextHeight(text); }

  float Width() const override { return to().Width(); }
  void setWidth(float twips) override { to().setWidth(twips); }
  float Height() const override { return to().Height(); }
  void setHeight(float twips) override { to().setHeight(twips); }
  float ScaleWidth() const override { return to().ScaleWidth(); }
  float ScaleHeight() const override { return to().ScaleHeight(); }
  std::int32_t Orientation() const override { return to().Orientation(); }
  void setOrientation(std::int32_t orientation) override { to().setOrientation(orientation); }
  std::int16_t PaperSize() const override { return to().PaperSize(); }
  void setPaperSize(std::int16_t code) override { to().setPaperSize(code); }
  std::int16_t PaperBin() const override { return to().PaperBin(); }
  void setPaperBin(std::int16_t bin) override { to().setPaperBin(bin); }
  std::int16_t PrintQuality() const override { return to().PrintQuality(); }
  void setPrintQuality(std::int16_t quality) override { to().setPrintQuality(quality); }
  std::int16_t ColorMode() const override { return to().ColorMode(); }
  void setColorMode(std::int16_t mode) override;
  std::int16_t Copies() const override { return to().Copies(); }
  void setCopies(std::int16_t copies) override;
  float TwipsPerPixelX() const override { return to().TwipsPerPixelX(); }
  float TwipsPerPixelY() const override { return to().TwipsPerPixelY(); }
  std::int16_t FontCount() const override { return to().FontCount(); }
  std::string Fonts(std::int16_t index) const override { return to().Fonts(index); }
  void NewPage() override { to().NewPage(); }
  void EndDoc() override;
  void KillDoc() override { to().KillDoc(); }
  bool PointsAsRecorded() const override { return to().PointsAsRecorded(); }
  void PrintRunBegins() override { to().PrintRunBegins(); }
  void PrintRunEnds() override { to().PrintRunEnds(); }

 private:
  Printer& to() const { return target_ != nullptr ? *target_ : own_; }

  Printer& own_;
  Printer* target_ = nullptr;
  bool oneJob_ = false;
  int copies_ = 0;
  int colorMode_ = 0;
  bool jobEndHeld_ = false;
  bool insidePage_ = false;
};

}  // namespace folivex::qt
