// Keeping the page dimensions, the orientation and the printer consistent with each other.
#include <cmath>
#include <utility>

#include "base/conversions.h"
#include "base/platform_errors.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "paper/paper.h"
#include "paper/paper_sizes.h"

namespace folivex {

namespace pe = platform_errors;

void Paper::SetPaperDimensions(std::int32_t code) {
  try {
    paper::PaperDimensions d = paper::PaperSizeTwips(code);
    s.PageHeight = d.height;
    s.PageWidth = d.width;
  } catch (...) {
    s.PageHeight = paper::kLetterTwips.height;
    s.PageWidth = paper::kLetterTwips.width;
  }
}

void Paper::SetPaperMetrics() {
  if (!core.UserMode()) return;
  if (s.Orientation == 1) {
    if (s.PageHeight < s.PageWidth) std::swap(s.PageHeight, s.PageWidth);
  } else if (s.Orientation == 2) {
    if (s.PageHeight > s.PageWidth) std::swap(s.PageHeight, s.PageWidth);
  }
  SetPrinterOffsets();
}

void Paper::SetPrinterOffsets() {
  // Half the difference between the page and the printer's printable area, in twips and in the
  // page's orientation.
  auto readOffsets = [this] {
    const std::int16_t x = base::WholeInt16((s.PageWidth - printer.ScaleWidth()) / 2);
    const std::int16_t y = base::WholeInt16((s.PageHeight - printer.ScaleHeight()) / 2);
    s.PrinterOffsetX = x;
    s.PrinterOffsetY = y;
  };
  // A render does not touch the printer. When the printer already stands as the offsets need
  // it, they are read as ShowPage would read them; else the offsets in force stay.
  if (core.rendering) {
    try {
      if (printer.ScaleMode() == 1 && printer.Orientation() == s.Orientation) readOffsets();
    } catch (...) {
    }
    return;
  }
  try {
    printer.setScaleMode(1);
    printer.setOrientation(s.Orientation);
    readOffsets();
  } catch (...) {
    // No usable printer: the preview's margins then lie on the page edges.
    s.PrinterOffsetX = 0;
    s.PrinterOffsetY = 0;
  }
}

void Paper::SetScreenOrientation() {
  if (s.Orientation == 1) {
    if (s.PageWidth > s.PageHeight) std::swap(s.PageWidth, s.PageHeight);
  } else if (s.Orientation == 2) {
    if (s.PageWidth < s.PageHeight) std::swap(s.PageWidth, s.PageHeight);
  }
}

void Paper::SetPrinterOrientation() {
  auto step = ReportAndGoOn([this](const PlatformError& e) {
    core.Report(errors::kPrinterOrientation,
                std::string(errors::kTextPrinterOrientation) + " - Page" + base::PlainText(s.Page) +
                    std::string(errors::kSourceVar) + base::PlainText(s.Orientation),
                std::string(errors::kSourcePrinterOrientation) + std::to_string(e.number()));
  });
  bool agrees = false;
  step([&] { agrees = printer.Orientation() == s.Orientation; });
  if (agrees) return;
  step([&] { printer.setOrientation(s.Orientation); });
  step([&] { s.PageHeight = static_cast<float>(base::WholeInt32(printer.Height())); });
  step([&] { s.PageWidth = static_cast<float>(base::WholeInt32(printer.Width())); });
}

void Paper::SetPaperLabel() {
  if (core.rendering) return;
  window.control(ControlId::Orient).setText(paper::PaperLabel(s.PageWidth, s.PageHeight));
}

}  // namespace folivex
