// The control's state record: everything the control knows, in one flat record owned by the
// control instance. Members bear the names of the properties they back. At creation every member
// is zero, False, the empty text or no object; Initialize and then InitProperties or
// ReadProperties give them their starting values.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "folivex/font.h"

namespace folivex {

// Columns of a SectionSetup row. Column 0 is never written or read.
enum SectionColumn : int {
  kColPaperBin = 1,
  kColPaperSize = 2,
  kColPageHeight = 3,
  kColPageWidth = 4,
  kColOrientation = 5,
  kColPrintQuality = 6,
  kColColorMode = 7,
  kColBackColor = 8,
  kColCopies = 9,
};

using SectionRow = std::array<std::int32_t, 10>;

struct State {
  std::int16_t PageFileNumber = 0;  // -1: no page file open
  bool ClosedInRunMode = false;
  bool SectionStartPending = false;
  bool PageAttributesPending = false;
  std::int32_t SectionIndex = 0;
  std::int32_t PlaybackSection = 0;
  std::vector<SectionRow> SectionSetup;  // rows 0 .. highest section recorded
  std::int32_t ApplyPaperBin = 0;
  std::int32_t ApplyPaperSize = 0;
  std::int32_t ApplyPageHeight = 0;
  std::int32_t ApplyPageWidth = 0;
  std::int32_t ApplyOrientation = 0;
  std::int32_t ApplyPrintQuality = 0;
  std::int32_t ApplyColorMode = 0;
  std::int32_t ApplyBackColor = 0;
  std::int32_t ApplyCopies = 0;
  std::int32_t BackColor = 0;
  std::string FontName;
  float FontSize = 0;
  std::int32_t DrawStyle = 0;
  std::int16_t DrawWidth = 0;
  std::int32_t FillStyle = 0;
  std::int32_t fillColor = 0;
  std::int32_t drawMode = 0;
  std::int32_t Output = 0;
  std::int32_t Orientation = 0;
  std::int32_t PaperBin = 0;
  std::int32_t PaperSize = 0;
  std::int32_t PrintQuality = 0;
  std::int16_t copies = 0;
  std::string ErrorSource;
  std::string ErrorDescription;
  std::int32_t ErrorNumber = 0;
  std::int16_t ColorMode = 0;
  float CurrentX = 0;
  std::int32_t LastPage = 0;
  std::int32_t ForeColor = 0;
  std::shared_ptr<StdFont> font;
  float CurrentY = 0;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontStrikethru = false;
  bool FontTransparent = false;
  bool FontUnderline = false;
  float PageHeight = 0;
  float LastTwipsPerPixelX = 0;
  float LastTwipsPerPixelY = 0;
  float PageWidth = 0;
  std::int32_t Page = 0;
  std::string TempDirectory;
  float Zoom = 0;
  bool PreviewActive = false;
  std::int16_t PrinterOffsetX = 0;
  std::int16_t PrinterOffsetY = 0;
  bool SkipZoomEvent = false;
  // InitProperties or ReadProperties has given the persisted members their values.
  bool PropertiesGiven = false;

  bool operator==(const State&) const = default;
};

}  // namespace folivex
