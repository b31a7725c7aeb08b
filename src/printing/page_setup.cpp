// Page setup properties: where the document goes and on what paper it is laid out. A write
// checks the value, stores it, records it where playback needs it, keeps the current section's
// row of SectionSetup up to date, runs the property's follow-up steps and tells the host.
//
// Failures after the check take one of two ways. Output, Orientation, PaperSize, PageHeight and
// PageWidth ignore a failing step and go on with the next (a printer that refuses a size must
// not stop the page setup). PaperBin, PrintQuality, ColorMode and copies end the write at the
// failing step and raise the property's rejection; the member keeps the new value.
#include "base/platform_errors.h"
#include "core/control.h"
#include "core/error_table.h"
#include "folivex/constants.h"
#include "pagefiles/keywords.h"
#include "pagefiles/record_format.h"

namespace folivex {

namespace pe = platform_errors;
namespace pf = pagefiles;
namespace kw = keywords;

namespace {

constexpr std::int32_t kLastPaperCode = 42;

// A step of the first group: its failure is ignored.
template <typename Action>
void Tolerate(Action&& action) {
  try {
    action();
  } catch (...) {
  }
}

// The largest page side accepted, in twips: 200 inches, more than any printer's paper (the
// widest roll media are 100 to 130 inches). Larger sizes could not be previewed or printed.
constexpr float kLargestPageTwips = 200.0f * 1440.0f;

// A page side must be a finite size above 0, at most kLargestPageTwips.
bool IsPageSide(float twips) {
  return twips > 0 && twips <= kLargestPageTwips;
}

bool IsPaperCode(std::int32_t code) {
  return (code >= 1 && code <= kLastPaperCode) || code == prvPaperUser;
}

}  // namespace

SectionRow* Control::CurrentSectionRow() {
  // Before its first page a section has no row; the row is filled from the members when that
  // page opens.
  if (s.SectionIndex < 0 || static_cast<std::size_t>(s.SectionIndex) >= s.SectionSetup.size())
    return nullptr;
  return &s.SectionSetup[static_cast<std::size_t>(s.SectionIndex)];
}

void Control::setOutput(std::int32_t value) {
  if (value != prvOutputScreen && value != prvoutputprinter)
    Reject(errors::kRejectOutput, pf::PlainText(value));
  if (value == s.Output) return;
  // Changing the output pushes no font: each surface keeps the font it was last given.
  s.Output = value;
  Tolerate([&] { WriteStructured(std::string(kw::kOutput), pf::NumberText(s.Output)); });
  Tolerate([&] { Notify(std::string(kw::kOutput)); });
}

void Control::setOrientation(std::int32_t value) {
  if (value != prvOrientationPortrait && value != prvOrientationLandscape)
    Reject(errors::kRejectOrientation, pf::PlainText(value));
  // The same orientation again is not recorded, but the page is still turned to match it.
  if (value != s.Orientation) {
    s.Orientation = value;
    Tolerate([&] {
      if (SectionRow* row = CurrentSectionRow()) (*row)[kColOrientation] = s.Orientation;
    });
    Tolerate(
        [&] { WriteStructured(std::string(kw::kOrientation), pf::NumberText(s.Orientation)); });
  }
  Tolerate([&] {
    if (s.Output == prvOutputScreen)
      SetScreenOrientation();
    else if (s.Output == prvoutputprinter)
      SetPrinterOrientation();
  });
  Tolerate([&] { SetPaperMetrics(); });
  Tolerate([&] { Notify(std::string(kw::kOrientation)); });
}

void Control::setPaperBin(std::int32_t value) {
  if (value == s.PaperBin) return;
  try {
    s.PaperBin = value;
    WriteStructured(std::string(kw::kPaperBin), pf::NumberText(s.PaperBin));
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColPaperBin] = s.PaperBin;
    Notify(std::string(kw::kPaperBin));
  } catch (...) {
    Reject(errors::kRejectPaperBin, pf::PlainText(value));
  }
}

void Control::setPaperSize(std::int32_t value) {
  if (value == s.PaperSize) return;
  if (!IsPaperCode(value)) Reject(errors::kRejectPaperSize, pf::PlainText(value));
  s.PaperSize = value;
  Tolerate([&] { WriteStructured(std::string(kw::kPaperSize), pf::NumberText(s.PaperSize)); });
  Tolerate([&] {
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColPaperSize] = s.PaperSize;
  });
  // 42 and 256 have no row of their own in the paper table and give Letter.
  Tolerate([&] { SetPaperDimensions(s.PaperSize); });
  Tolerate([&] { SetPaperMetrics(); });
  Tolerate([&] {
    if (s.Output == prvoutputprinter) printer.setPaperSize(pf::WholeInt16(s.PaperSize));
  });
  Tolerate([&] { Notify(std::string(kw::kPaperSize)); });
}

void Control::setPageHeight(float value) {
  if (value == s.PageHeight) return;
  if (!IsPageSide(value)) Reject(errors::kRejectPageHeight, pf::PlainText(value));
  // A height of its own makes the paper user-defined; PaperSize is not announced.
  s.PageHeight = value;
  s.PaperSize = prvPaperUser;
  Tolerate([&] { WriteStructured(std::string(kw::kPageHeight), pf::NumberText(s.PageHeight)); });
  Tolerate([&] {
    if (s.Output == prvOutputScreen)
      Preview().setHeight(s.PageHeight);
    else if (s.Output == prvoutputprinter)
      printer.setHeight(static_cast<float>(pf::WholeInt32(s.PageHeight)));
  });
  Tolerate([&] {
    if (SectionRow* row = CurrentSectionRow()) {
      (*row)[kColPaperSize] = prvPaperUser;
      (*row)[kColPageHeight] = pf::WholeInt32(s.PageHeight);
    }
  });
  Tolerate([&] { SetPrinterOffsets(); });
  Tolerate([&] { Notify(std::string(kw::kPageHeight)); });
}

void Control::setPageWidth(float value) {
  if (value == s.PageWidth) return;
  if (!IsPageSide(value)) Reject(errors::kRejectPageWidth, pf::PlainText(value));
  // No record of its own: the width reaches playback through SectionSetup and through the
  // section records of the next section.
  s.PageWidth = value;
  s.PaperSize = prvPaperUser;
  // Set at the start of a section, before its first drawing: the section records already
  // written at the head of its first page carry the width in force when the section began, and
  // that record would win over the table at playback. It gets the new width instead, as if the
  // width had been set before the section began.
  Tolerate([&] {
    if (!s.PageAttributesPending || sectionWidthText.empty()) return;
    const std::string newText = pf::NumberText(s.PageWidth);
    std::string from;
    std::string to;
    pf::AppendField(from, kw::kPageWidth);
    pf::AppendField(from, sectionWidthText);
    pf::AppendField(to, kw::kPageWidth);
    pf::AppendField(to, newText);
    if (files.ReplaceUnwritten(s.PageFileNumber, from, to)) sectionWidthText = newText;
  });
  Tolerate([&] {
    if (s.Output == prvOutputScreen)
      Preview().setWidth(s.PageWidth);
    else if (s.Output == prvoutputprinter)
      printer.setWidth(static_cast<float>(pf::WholeInt32(s.PageWidth)));
  });
  Tolerate([&] {
    if (SectionRow* row = CurrentSectionRow()) {
      (*row)[kColPaperSize] = prvPaperUser;
      (*row)[kColPageWidth] = pf::WholeInt32(s.PageWidth);
    }
  });
  Tolerate([&] { SetPrinterOffsets(); });
  Tolerate([&] { Notify(std::string(kw::kPageWidth)); });
}

void Control::setPrintQuality(std::int32_t value) {
  if (value == s.PrintQuality) return;
  try {
    // No record: the quality reaches playback through SectionSetup.
    s.PrintQuality = value;
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColPrintQuality] = s.PrintQuality;
    Notify(std::string(kw::kPrintQuality));
  } catch (...) {
    Reject(errors::kRejectPrintQuality, pf::PlainText(value));
  }
}

void Control::setColorMode(std::int32_t value) {
  if (value == s.ColorMode) return;
  try {
    // The member holds 16 bits: a wider value fails here and leaves it unchanged.
    if (value < INT16_MIN || value > INT16_MAX) pe::Throw(pe::kOverflow);
    s.ColorMode = static_cast<std::int16_t>(value);
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColColorMode] = s.ColorMode;
    WriteStructured(std::string(kw::kColorMode), pf::NumberText(s.ColorMode));
    Notify(std::string(kw::kColorMode));
  } catch (...) {
    Reject(errors::kRejectColorMode, pf::PlainText(value));
  }
}

void Control::setCopies(std::int16_t value) {
  if (value < 1 || value > 99) Reject(errors::kRejectCopies, pf::PlainText(value));
  if (value == s.copies) return;
  try {
    s.copies = value;
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColCopies] = s.copies;
    WriteStructured(std::string(kw::kCopies), pf::NumberText(s.copies));
    Notify(std::string(kw::kCopies));
  } catch (...) {
    Reject(errors::kRejectCopies, pf::PlainText(value));
  }
}

}  // namespace folivex
