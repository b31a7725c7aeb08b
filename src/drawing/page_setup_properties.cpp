// Page setup properties: where the document goes and on what paper it is laid out. A write
// checks the value, stores it, records it where playback needs it, keeps the current section's
// row of SectionSetup up to date, runs the property's follow-up steps and tells the host.
//
// Failures after the check take one of two ways. Output, Orientation, PaperSize, PageHeight and
// PageWidth ignore a failing step and go on with the next (a printer that refuses a size must
// not stop the page setup). PaperBin, PrintQuality, ColorMode and copies end the write at the
// failing step and raise the property's rejection; the member keeps the new value.
#include "base/platform_errors.h"
#include "core/error_table.h"
#include "drawing/recorder.h"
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

SectionRow* Recorder::CurrentSectionRow() {
  // Before its first page a section has no row; the row is filled from the members when that
  // page opens.
  if (state.SectionIndex < 0 ||
      static_cast<std::size_t>(state.SectionIndex) >= state.SectionSetup.size())
    return nullptr;
  return &state.SectionSetup[static_cast<std::size_t>(state.SectionIndex)];
}

void Recorder::setOutput(std::int32_t value) {
  if (value != prvOutputScreen && value != prvoutputprinter)
    core.Reject(errors::kRejectOutput, pf::PlainText(value));
  if (value == state.Output) return;
  // Changing the output pushes no font: each surface keeps the font it was last given.
  state.Output = value;
  Tolerate([&] { store.WriteStructured(std::string(kw::kOutput), pf::NumberText(state.Output)); });
  Tolerate([&] { core.Notify(std::string(kw::kOutput)); });
}

void Recorder::setOrientation(std::int32_t value) {
  if (value != prvOrientationPortrait && value != prvOrientationLandscape)
    core.Reject(errors::kRejectOrientation, pf::PlainText(value));
  // The same orientation again is not recorded, but the page is still turned to match it.
  if (value != state.Orientation) {
    state.Orientation = value;
    Tolerate([&] {
      if (SectionRow* row = CurrentSectionRow()) (*row)[kColOrientation] = state.Orientation;
    });
    Tolerate([&] {
      store.WriteStructured(std::string(kw::kOrientation), pf::NumberText(state.Orientation));
    });
  }
  Tolerate([&] {
    if (state.Output == prvOutputScreen)
      paper.SetScreenOrientation();
    else if (state.Output == prvoutputprinter)
      paper.SetPrinterOrientation();
  });
  Tolerate([&] { paper.SetPaperMetrics(); });
  Tolerate([&] { core.Notify(std::string(kw::kOrientation)); });
}

void Recorder::setPaperBin(std::int32_t value) {
  if (value == state.PaperBin) return;
  try {
    state.PaperBin = value;
    store.WriteStructured(std::string(kw::kPaperBin), pf::NumberText(state.PaperBin));
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColPaperBin] = state.PaperBin;
    core.Notify(std::string(kw::kPaperBin));
  } catch (...) {
    core.Reject(errors::kRejectPaperBin, pf::PlainText(value));
  }
}

void Recorder::setPaperSize(std::int32_t value) {
  if (value == state.PaperSize) return;
  if (!IsPaperCode(value)) core.Reject(errors::kRejectPaperSize, pf::PlainText(value));
  state.PaperSize = value;
  Tolerate(
      [&] { store.WriteStructured(std::string(kw::kPaperSize), pf::NumberText(state.PaperSize)); });
  Tolerate([&] {
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColPaperSize] = state.PaperSize;
  });
  // 42 and 256 have no row of their own in the paper table and give Letter.
  Tolerate([&] { paper.SetPaperDimensions(state.PaperSize); });
  Tolerate([&] { paper.SetPaperMetrics(); });
  Tolerate([&] {
    if (state.Output == prvoutputprinter) printer.setPaperSize(pf::WholeInt16(state.PaperSize));
  });
  Tolerate([&] { core.Notify(std::string(kw::kPaperSize)); });
}

void Recorder::setPageHeight(float value) {
  if (value == state.PageHeight) return;
  if (!IsPageSide(value)) core.Reject(errors::kRejectPageHeight, pf::PlainText(value));
  // A height of its own makes the paper user-defined; PaperSize is not announced.
  state.PageHeight = value;
  state.PaperSize = prvPaperUser;
  Tolerate([&] {
    store.WriteStructured(std::string(kw::kPageHeight), pf::NumberText(state.PageHeight));
  });
  Tolerate([&] {
    if (state.Output == prvOutputScreen)
      core.Preview().setHeight(state.PageHeight);
    else if (state.Output == prvoutputprinter)
      printer.setHeight(static_cast<float>(pf::WholeInt32(state.PageHeight)));
  });
  Tolerate([&] {
    if (SectionRow* row = CurrentSectionRow()) {
      (*row)[kColPaperSize] = prvPaperUser;
      (*row)[kColPageHeight] = pf::WholeInt32(state.PageHeight);
    }
  });
  Tolerate([&] { paper.SetPrinterOffsets(); });
  Tolerate([&] { core.Notify(std::string(kw::kPageHeight)); });
}

void Recorder::setPageWidth(float value) {
  if (value == state.PageWidth) return;
  if (!IsPageSide(value)) core.Reject(errors::kRejectPageWidth, pf::PlainText(value));
  // No record of its own: the width reaches playback through SectionSetup and through the
  // section records of the next section.
  state.PageWidth = value;
  state.PaperSize = prvPaperUser;
  // Set at the start of a section, before its first drawing: the section records already
  // written at the head of its first page carry the width in force when the section began, and
  // that record would win over the table at playback. It gets the new width instead, as if the
  // width had been set before the section began.
  Tolerate([&] {
    if (!state.PageAttributesPending || store.sectionWidthText.empty()) return;
    const std::string newText = pf::NumberText(state.PageWidth);
    std::string from;
    std::string to;
    pf::AppendField(from, kw::kPageWidth);
    pf::AppendField(from, store.sectionWidthText);
    pf::AppendField(to, kw::kPageWidth);
    pf::AppendField(to, newText);
    if (store.files.ReplaceUnwritten(state.PageFileNumber, from, to))
      store.sectionWidthText = newText;
  });
  Tolerate([&] {
    if (state.Output == prvOutputScreen)
      core.Preview().setWidth(state.PageWidth);
    else if (state.Output == prvoutputprinter)
      printer.setWidth(static_cast<float>(pf::WholeInt32(state.PageWidth)));
  });
  Tolerate([&] {
    if (SectionRow* row = CurrentSectionRow()) {
      (*row)[kColPaperSize] = prvPaperUser;
      (*row)[kColPageWidth] = pf::WholeInt32(state.PageWidth);
    }
  });
  Tolerate([&] { paper.SetPrinterOffsets(); });
  Tolerate([&] { core.Notify(std::string(kw::kPageWidth)); });
}

void Recorder::setPrintQuality(std::int32_t value) {
  if (value == state.PrintQuality) return;
  try {
    // No record: the quality reaches playback through SectionSetup.
    state.PrintQuality = value;
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColPrintQuality] = state.PrintQuality;
    core.Notify(std::string(kw::kPrintQuality));
  } catch (...) {
    core.Reject(errors::kRejectPrintQuality, pf::PlainText(value));
  }
}

void Recorder::setColorMode(std::int32_t value) {
  if (value == state.ColorMode) return;
  try {
    // The member holds 16 bits: a wider value fails here and leaves it unchanged.
    if (value < INT16_MIN || value > INT16_MAX) pe::Throw(pe::kOverflow);
    state.ColorMode = static_cast<std::int16_t>(value);
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColColorMode] = state.ColorMode;
    store.WriteStructured(std::string(kw::kColorMode), pf::NumberText(state.ColorMode));
    core.Notify(std::string(kw::kColorMode));
  } catch (...) {
    core.Reject(errors::kRejectColorMode, pf::PlainText(value));
  }
}

void Recorder::setCopies(std::int16_t value) {
  if (value < 1 || value > 99) core.Reject(errors::kRejectCopies, pf::PlainText(value));
  if (value == state.copies) return;
  try {
    state.copies = value;
    if (SectionRow* row = CurrentSectionRow()) (*row)[kColCopies] = state.copies;
    store.WriteStructured(std::string(kw::kCopies), pf::NumberText(state.copies));
    core.Notify(std::string(kw::kCopies));
  } catch (...) {
    core.Reject(errors::kRejectCopies, pf::PlainText(value));
  }
}

}  // namespace folivex
