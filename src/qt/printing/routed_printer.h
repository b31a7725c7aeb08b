// The printer the control of a PreviewPrintWidget draws on: it passes every call on to the
// widget's own QtPrinter, or, while a print run goes to a destination chosen in the print
// dialog, to the printer of that choice.
#pragma once

#include "folivex/platform.h"
#include "folivex/surface_reference.h"

namespace folivex::qt {

class RoutedPrinter : public Printer, public SurfaceReference {
 public:
  // The drawing members go where the printer members go (SurfaceReference).
  explicit RoutedPrinter(Printer& own) : SurfaceReference(own), own_(own) {}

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
