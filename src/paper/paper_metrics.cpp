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
    state.PageHeight = d.height;
    state.PageWidth = d.width;
  } catch (...) {
    state.PageHeight = paper::kLetterTwips.height;
    state.PageWidth = paper::kLetterTwips.width;
  }
}

void Paper::SetPaperMetrics() {
  if (!core.UserMode()) return;
  if (state.Orientation == 1) {
    if (state.PageHeight < state.PageWidth) std::swap(state.PageHeight, state.PageWidth);
  } else if (state.Orientation == 2) {
    if (state.PageHeight > state.PageWidth) std::swap(state.PageHeight, state.PageWidth);
  }
  SetPrinterOffsets();
}

void Paper::SetPrinterOffsets() {
  // Half the difference between the page and the printer's printable area, in twips and in the
  // page's orientation.
  auto readOffsets = [this] {
    const std::int16_t x = base::WholeInt16((state.PageWidth - printer.ScaleWidth()) / 2);
    const std::int16_t y = base::WholeInt16((state.PageHeight - printer.ScaleHeight()) / 2);
    state.PrinterOffsetX = x;
    state.PrinterOffsetY = y;
  };
  // A render does not touch the printer. When the printer already stands as the offsets need
  // it, they are read as ShowPage would read them; else the offsets in force stay.
  if (core.rendering) {
    try {
      if (printer.ScaleMode() == 1 && printer.Orientation() == state.Orientation) readOffsets();
    } catch (...) {
    }
    return;
  }
  try {
    printer.setScaleMode(1);
    printer.setOrientation(state.Orientation);
    readOffsets();
  } catch (...) {
    // No usable printer: the preview's margins then lie on the page edges.
    state.PrinterOffsetX = 0;
    state.PrinterOffsetY = 0;
  }
}

void Paper::SetScreenOrientation() {
  if (state.Orientation == 1) {
    if (state.PageWidth > state.PageHeight) std::swap(state.PageWidth, state.PageHeight);
  } else if (state.Orientation == 2) {
    if (state.PageWidth < state.PageHeight) std::swap(state.PageWidth, state.PageHeight);
  }
}

void Paper::SetPrinterOrientation() {
  auto step = ReportAndGoOn([this](const PlatformError& e) {
    core.Report(errors::kPrinterOrientation,
                std::string(errors::kTextPrinterOrientation) + " - Page" +
                    base::PlainText(state.Page) + std::string(errors::kSourceVar) +
                    base::PlainText(state.Orientation),
                std::string(errors::kSourcePrinterOrientation) + std::to_string(e.number()));
  });
  bool agrees = false;
  step([&] { agrees = printer.Orientation() == state.Orientation; });
  if (agrees) return;
  step([&] { printer.setOrientation(state.Orientation); });
  step([&] { state.PageHeight = static_cast<float>(base::WholeInt32(printer.Height())); });
  step([&] { state.PageWidth = static_cast<float>(base::WholeInt32(printer.Width())); });
}

void Paper::SetPaperLabel() {
  if (core.rendering) return;
  window.control(ControlId::Orient).setText(paper::PaperLabel(state.PageWidth, state.PageHeight));
}

}  // namespace folivex
