// Section transitions during playback: the "SectionNumber" record at the head of a page either
// applies the section's page setup (first page, new section) or moves the printer on to its next
// sheet.
#include "base/conversions.h"
#include "base/platform_errors.h"
#include "core/error_table.h"
#include "folivex/constants.h"
#include "playback/player.h"

namespace folivex {

namespace pe = platform_errors;

void Player::SetEndSection(Target& target) {
  if (!core.UserMode()) return;
  try {
    s.PlaybackSection = base::WholeInt32(base::LenientNumber(ReadValue()));
    if (s.PlaybackSection != s.SectionIndex) s.SectionStartPending = true;
    StartSectionPage(target);
    // Left set when the chain fails, so that the next "SectionNumber" starts the section again.
    s.SectionStartPending = false;
  } catch (...) {
    PlatformError e = pe::Caught();
    core.Report(errors::kUnknownError,
                std::string(errors::kTextUnknownError) + "\n" + e.description(),
                std::string(errors::kSourceSetEndSection) + base::PlainText(s.Page));
  }
}

void Player::StartSectionPage(Target& target) {
  s.SectionIndex = s.PlaybackSection;
  if (s.SectionStartPending) {
    // Every section after the first is a print job of its own.
    target.SectionBegins();
    ApplySectionSetup(target);
  } else if (s.Page > 1) {
    target.NextSheet();
  } else {
    ApplySectionSetup(target);
  }
}

void Player::ApplySectionSetup(Target& target) {
  if (s.SectionIndex < 0 || static_cast<std::size_t>(s.SectionIndex) >= s.SectionSetup.size())
    pe::Throw(pe::kSubscriptOutOfRange);
  const SectionRow& row = s.SectionSetup[static_cast<std::size_t>(s.SectionIndex)];
  // A request of the page greater than 0 stands in for the section's own value.
  auto pick = [&row](std::int32_t request, SectionColumn column) {
    return request > 0 ? request : row[column];
  };
  auto to16 = [](std::int32_t v) { return base::WholeInt16(v); };
  s.PaperBin = pick(s.ApplyPaperBin, kColPaperBin);
  s.PaperSize = pick(s.ApplyPaperSize, kColPaperSize);
  s.PageHeight = static_cast<float>(pick(s.ApplyPageHeight, kColPageHeight));
  s.PageWidth = static_cast<float>(pick(s.ApplyPageWidth, kColPageWidth));
  s.Orientation = pick(s.ApplyOrientation, kColOrientation);
  s.PrintQuality = pick(s.ApplyPrintQuality, kColPrintQuality);
  s.ColorMode = to16(pick(s.ApplyColorMode, kColColorMode));
  s.BackColor = pick(s.ApplyBackColor, kColBackColor);
  s.copies = to16(pick(s.ApplyCopies, kColCopies));
  target.ApplySection(s);

  if (s.PaperSize == prvPaperUser) {
    SetCustomPageWidth(target);
    SetCustomPageHeight(target);
    // A sheet is never smaller than one point each way: the printer gives a smaller page a
    // sheet of one point, which the host is told once a document.
    constexpr std::int32_t kTwipsPerPoint = 20;
    if (target.Prints() && !store.tinySheetReported &&
        (base::WholeInt32(s.PageWidth) < kTwipsPerPoint ||
         base::WholeInt32(s.PageHeight) < kTwipsPerPoint)) {
      store.tinySheetReported = true;
      core.Report(errors::kUnknownError, errors::kTextSheetTooSmall,
                  std::string(errors::kSourceSetEndSection) + base::PlainText(s.Page));
    }
  } else {
    SetStandardPaper(target);
  }
  SetSectionMetrics(target);
}

void Player::SetStandardPaper(Target& target) {
  paper.SetPaperDimensions(s.PaperSize);
  paper.SetScreenOrientation();
  ScalePicture(target.Picture());
  target.StandardPaper(s);
  PrintStartDocument(target.Picture());
}

void Player::SetCustomPageWidth(Target& target) {
  paper.SetPrinterOffsets();
  target.CustomWidth(s);
  if (target.ScalesWithPageSide()) ScalePicture(target.Picture());
  PrintStartDocument(target.Picture());
}

void Player::SetCustomPageHeight(Target& target) {
  paper.SetPrinterOffsets();
  target.CustomHeight(s);
  if (target.ScalesWithPageSide()) ScalePicture(target.Picture());
  PrintStartDocument(target.Picture());
}

void Player::SetSectionMetrics(Target& target) {
  paper.SetPaperMetrics();
  ScalePicture(target.Picture());
  target.SectionMetrics();
  if (!target.Draws()) return;
  paper.SetPaperLabel();
}

}  // namespace folivex
