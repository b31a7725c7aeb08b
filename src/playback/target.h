// Where a played page goes. A page's records are read and checked the same way whatever they are
// played onto; what a record then does is its target's: the preview draws the page zoomed on a
// picture, the printer draws it at its own size less the printer's offsets and turns its sheets
// and jobs, and an output that is neither only reads the records.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/state.h"
#include "folivex/platform.h"

namespace folivex {

class Paper;

class Target {
 public:
  virtual ~Target() = default;

  // The picture that follows the page: sized for the page and the zoom, and showing the play's
  // pointer. On the printer too, the window's picture follows the pages printed.
  virtual PictureBox& Picture() = 0;
  // The surface the pen, fill and colour records are set on; none for an output that draws
  // nowhere.
  virtual DrawingSurface* Surface() = 0;
  // False for an output that draws nowhere.
  virtual bool Draws() const { return true; }
  // True when the page's print requests (colour mode, copies) and a section's printer setup
  // apply: the printer's.
  virtual bool Prints() const { return false; }

  // --- Drawing records (positions and sizes in twips, as recorded) ---------------------------
  virtual void Text(State& s, const std::string& text) = 0;
  // kind: none for a box text that draws nothing (the position still moves on the preview).
  virtual void Line(State& s, float x1, float y1, float x2, float y2, std::int32_t color,
                    std::optional<LineKind> kind) = 0;
  virtual void Circle(State& s, float x, float y, float radius, std::int32_t color, float start,
                      float end, float aspect) = 0;
  virtual void PSet(State& s, float x, float y, float width, std::int32_t color) = 0;
  // A "CurrentX" or "CurrentY" record on the surface, the member already set.
  virtual void Position(const State& s, void (DrawingSurface::*apply)(float), float v) = 0;
  // The font of a "Font" record, matched already.
  virtual void FontName(const std::string& font) = 0;
  // The "NonPrintableArea" record: the preview shows the printer's margins.
  virtual void NonPrintableArea(const State&) {}

  // --- Section transitions ------------------------------------------------------------------
  // A page begins a section after the first: every section is a print job of its own.
  virtual void SectionBegins() {}
  // A page follows another in its section: the printer's next sheet.
  virtual void NextSheet() {}
  // A section's setup applied to the members: the back colour of the picture, or the printer's
  // bin, quality, colour mode and copies.
  virtual void ApplySection(const State& s) = 0;
  // A standard paper: the printer takes its size and orientation.
  virtual void StandardPaper(const State&) {}
  // A user-defined page side: the preview scales its picture, the printer takes the side.
  virtual void CustomWidth(const State& s) = 0;
  virtual void CustomHeight(const State& s) = 0;
  // The section's metrics are set: the printer's orientation is made to agree.
  virtual void SectionMetrics() {}
  // True when the picture is sized and scaled again for a user-defined page side (the preview);
  // the player then scales it after CustomWidth or CustomHeight.
  virtual bool ScalesWithPageSide() const { return false; }
};

// The preview: the page zoomed (Zoom, read as the play goes) on a picture, the window's or a
// render's.
class PictureTarget : public Target {
 public:
  using TextSeen = std::function<void(const std::string& text, float x, float y,
                                      const std::string& font, float size, bool bold, bool italic)>;
  // The window's picture or one of the caller's; onText, when given, hears every text played.
  explicit PictureTarget(PictureBox& picture, TextSeen onText = nullptr)
      : onText_(std::move(onText)), picture_(picture) {}

  PictureBox& Picture() override { return picture_; }
  DrawingSurface* Surface() override { return &Picture(); }
  void Text(State& s, const std::string& text) override;
  void Line(State& s, float x1, float y1, float x2, float y2, std::int32_t color,
            std::optional<LineKind> kind) override;
  void Circle(State& s, float x, float y, float radius, std::int32_t color, float start, float end,
              float aspect) override;
  void PSet(State& s, float x, float y, float width, std::int32_t color) override;
  void Position(const State& s, void (DrawingSurface::*apply)(float), float v) override;
  void FontName(const std::string& font) override;
  void NonPrintableArea(const State& s) override;
  void ApplySection(const State& s) override;
  void CustomWidth(const State&) override {}
  void CustomHeight(const State&) override {}
  bool ScalesWithPageSide() const override { return true; }

 protected:
  TextSeen onText_;

 private:
  PictureBox& picture_;
};

// The texts of a page only: the records' effects on the position and the font are applied as
// on the preview, nothing is drawn, and onText hears every text.
class TextTarget : public PictureTarget {
 public:
  TextTarget(PictureBox& scratch, TextSeen onText) : PictureTarget(scratch, std::move(onText)) {}

  DrawingSurface* Surface() override { return nullptr; }
  void Text(State& s, const std::string& text) override;
  void Line(State& s, float x1, float y1, float x2, float y2, std::int32_t color,
            std::optional<LineKind> kind) override;
  void Circle(State& s, float x, float y, float radius, std::int32_t color, float start, float end,
              float aspect) override;
  void PSet(State& s, float x, float y, float width, std::int32_t color) override;
  void Position(const State&, void (DrawingSurface::*)(float), float) override {}
  void FontName(const std::string&) override {}
  void NonPrintableArea(const State&) override {}
  void ApplySection(const State&) override {}
};

// The printer: the page at its own size, less the printer's offsets (read as the play goes).
// The window's picture follows the pages printed; the paper makes the printer's orientation
// agree with a section's metrics.
class PrinterTarget : public Target {
 public:
  PrinterTarget(Printer& printer, PictureBox& picture, Paper& paper)
      : printer_(printer), picture_(picture), paper_(paper) {}

  PictureBox& Picture() override { return picture_; }
  DrawingSurface* Surface() override { return &printer_; }
  bool Prints() const override { return true; }
  void Text(State& s, const std::string& text) override;
  void Line(State& s, float x1, float y1, float x2, float y2, std::int32_t color,
            std::optional<LineKind> kind) override;
  void Circle(State& s, float x, float y, float radius, std::int32_t color, float start, float end,
              float aspect) override;
  void PSet(State& s, float x, float y, float width, std::int32_t color) override;
  void Position(const State& s, void (DrawingSurface::*apply)(float), float v) override;
  void FontName(const std::string& font) override;
  void SectionBegins() override;
  void NextSheet() override;
  void ApplySection(const State& s) override;
  void StandardPaper(const State& s) override;
  void CustomWidth(const State& s) override;
  void CustomHeight(const State& s) override;
  void SectionMetrics() override;

 private:
  Printer& printer_;
  PictureBox& picture_;
  Paper& paper_;
};

// An output that is neither the preview nor the printer: the records are read, nothing drawn.
class NoTarget : public Target {
 public:
  // picture: the window's, which follows the pages read.
  explicit NoTarget(PictureBox& picture) : picture_(picture) {}

  PictureBox& Picture() override { return picture_; }
  DrawingSurface* Surface() override { return nullptr; }
  bool Draws() const override { return false; }
  void Text(State&, const std::string&) override {}
  void Line(State&, float, float, float, float, std::int32_t, std::optional<LineKind>) override {}
  void Circle(State&, float, float, float, std::int32_t, float, float, float) override {}
  void PSet(State&, float, float, float, std::int32_t) override {}
  void Position(const State&, void (DrawingSurface::*)(float), float) override {}
  void FontName(const std::string&) override {}
  void ApplySection(const State&) override {}
  void CustomWidth(const State&) override {}
  void CustomHeight(const State&) override {}

 private:
  PictureBox& picture_;
};

}  // namespace folivex
