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
    state.PlaybackSection = base::WholeInt32(base::LenientNumber(ReadValue()));
    if (state.PlaybackSection != state.SectionIndex) state.SectionStartPending = true;
    StartSectionPage(target);
    // Left set when the chain fails, so that the next "SectionNumber" starts the section again.
    state.SectionStartPending = false;
  } catch (...) {
    PlatformError e = pe::Caught();
    core.Report(errors::kUnknownError,
                std::string(errors::kTextUnknownError) + "\n" + e.description(),
                std::string(errors::kSourceSetEndSection) + base::PlainText(state.Page));
  }
}

void Player::StartSectionPage(Target& target) {
  state.SectionIndex = state.PlaybackSection;
  if (state.SectionStartPending) {
    // Every section after the first is a print job of its own.
    target.SectionBegins();
    ApplySectionSetup(target);
  } else if (state.Page > 1) {
    target.NextSheet();
  } else {
    ApplySectionSetup(target);
  }
}

void Player::ApplySectionSetup(Target& target) {
  if (state.SectionIndex < 0 ||
      static_cast<std::size_t>(state.SectionIndex) >= state.SectionSetup.size())
    pe::Throw(pe::kSubscriptOutOfRange);
  const SectionRow& row = state.SectionSetup[static_cast<std::size_t>(state.SectionIndex)];
  // A request of the page greater than 0 stands in for the section's own value.
  auto pick = [&row](std::int32_t request, SectionColumn column) {
    return request > 0 ? request : row[column];
  };
  auto to16 = [](std::int32_t v) { return base::WholeInt16(v); };
  state.PaperBin = pick(state.ApplyPaperBin, kColPaperBin);
  state.PaperSize = pick(state.ApplyPaperSize, kColPaperSize);
  state.PageHeight = static_cast<float>(pick(state.ApplyPageHeight, kColPageHeight));
  state.PageWidth = static_cast<float>(pick(state.ApplyPageWidth, kColPageWidth));
  state.Orientation = pick(state.ApplyOrientation, kColOrientation);
  state.PrintQuality = pick(state.ApplyPrintQuality, kColPrintQuality);
  state.ColorMode = to16(pick(state.ApplyColorMode, kColColorMode));
  state.BackColor = pick(state.ApplyBackColor, kColBackColor);
  state.copies = to16(pick(state.ApplyCopies, kColCopies));
  target.ApplySection(state);

  if (state.PaperSize == prvPaperUser) {
    SetCustomPageWidth(target);
    SetCustomPageHeight(target);
    // A sheet is never smaller than one point each way: the printer gives a smaller page a
    // sheet of one point, which the host is told once a document.
    constexpr std::int32_t kTwipsPerPoint = 20;
    if (target.Prints() && !store.tinySheetReported &&
        (base::WholeInt32(state.PageWidth) < kTwipsPerPoint ||
         base::WholeInt32(state.PageHeight) < kTwipsPerPoint)) {
      store.tinySheetReported = true;
      core.Report(errors::kUnknownError, errors::kTextSheetTooSmall,
                  std::string(errors::kSourceSetEndSection) + base::PlainText(state.Page));
    }
  } else {
    SetStandardPaper(target);
  }
  SetSectionMetrics(target);
}

void Player::SetStandardPaper(Target& target) {
  paper.SetPaperDimensions(state.PaperSize);
  paper.SetScreenOrientation();
  ScalePicture(target.Picture());
  target.StandardPaper(state);
  PrintStartDocument(target.Picture());
}

void Player::SetCustomPageWidth(Target& target) {
  paper.SetPrinterOffsets();
  target.CustomWidth(state);
  if (target.ScalesWithPageSide()) ScalePicture(target.Picture());
  PrintStartDocument(target.Picture());
}

void Player::SetCustomPageHeight(Target& target) {
  paper.SetPrinterOffsets();
  target.CustomHeight(state);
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
