// Pages and sections: which page file a record goes to, and the records that begin a page or a
// section.
#include "base/platform_errors.h"
#include "core/error_table.h"
#include "folivex/constants.h"
#include "pagefiles/keywords.h"
#include "pagefiles/page_store.h"
#include "pagefiles/record_format.h"

namespace folivex {

namespace pe = platform_errors;
namespace pf = pagefiles;
namespace kw = keywords;

namespace {
std::string Key(std::string_view keyword) {
  return std::string(keyword);
}
std::string Bool(bool value) {
  return std::string(pf::BooleanText(value));
}
}  // namespace

void PageStore::NewPage() {
  if (!core.UserMode()) return;
  // The first call of a document: make the store first, which opens page 1 as the first
  // record of a document would. The page file then lies in the store like every other.
  if (state.PageFileNumber == -1 && !storeFailed) {
    SetPreview();
    return;
  }
  OpenNextPage();
}

void PageStore::OpenNextPage() {
  try {
    ++state.Page;
    DoOpenStream("Page" + std::to_string(state.Page));
    if (state.SectionStartPending) {
      // The flags change only once the section records are written: a failure leaves the
      // section start pending, and the next page starts the section again.
      WriteSectionAttributes();
      state.PageAttributesPending = true;
      state.SectionStartPending = false;
    } else {
      WritePageAttributes();
      state.PageAttributesPending = false;
    }
  } catch (...) {
    PlatformError e = pe::Caught();
    core.Report(e.number(), e.description(),
                std::string(errors::kSourceNewPage) + pf::PlainText(state.Page));
  }
}

void PageStore::NewSection() {
  if (!core.UserMode()) return;
  state.SectionStartPending = true;
  ++state.SectionIndex;
  NewPage();
}

void PageStore::WritePageAttributes() {
  sectionWidthText.clear();
  WriteStructured(Key(kw::kSectionNumber), pf::NumberText(state.SectionIndex));
  WriteStructured(Key(kw::kFont), state.FontName);
  WriteStructured(Key(kw::kFontName), state.FontName);
  WriteStructured(Key(kw::kFontBold), Bool(state.FontBold));
  WriteStructured(Key(kw::kFontSize), pf::NumberText(state.FontSize));
  WriteStructured(Key(kw::kFontUnderline), Bool(state.FontUnderline));
  WriteStructured(Key(kw::kFontItalic), Bool(state.FontItalic));
  WriteStructured(Key(kw::kFontStrikethru), Bool(state.FontStrikethru));
  WriteStructured(Key(kw::kFontTransparent), Bool(state.FontTransparent));
  WriteStructured(Key(kw::kDrawMode), pf::NumberText(state.drawMode));
  WriteStructured(Key(kw::kDrawStyle), pf::NumberText(state.DrawStyle));
  WriteStructured(Key(kw::kDrawWidth), pf::NumberText(state.DrawWidth));
  WriteStructured(Key(kw::kFillColor), pf::NumberText(state.fillColor));
  WriteStructured(Key(kw::kFillStyle), pf::NumberText(state.FillStyle));
  WriteStructured(Key(kw::kForeColor), pf::NumberText(state.ForeColor));
  state.PageAttributesPending = false;
  WriteStructured(Key(kw::kNonPrintableArea), Key(kw::kNonPrintableAreaValue));
}

void PageStore::WriteSectionAttributes() {
  WriteStructured(Key(kw::kPaperBin), pf::NumberText(state.PaperBin));
  WriteStructured(Key(kw::kPaperSize), pf::NumberText(state.PaperSize));
  sectionWidthText.clear();
  if (state.PaperSize == prvPaperUser) {
    WriteStructured(Key(kw::kPageHeight), pf::NumberText(state.PageHeight));
    sectionWidthText = pf::NumberText(state.PageWidth);
    WriteStructured(Key(kw::kPageWidth), sectionWidthText);
  }
  WriteStructured(Key(kw::kOrientation), pf::NumberText(state.Orientation));
  WriteStructured(Key(kw::kPrintQuality), pf::NumberText(state.PrintQuality));
  WriteStructured(Key(kw::kColorMode), pf::NumberText(state.ColorMode));
  WriteStructured(Key(kw::kBackColor), pf::NumberText(state.BackColor));
  WriteStructured(Key(kw::kCopies), pf::NumberText(state.copies));

  // The row is computed whole before the table grows, so that a failure (a dimension beyond
  // 32 bits) leaves the table as it was.
  SectionRow row{};
  row[kColPaperBin] = state.PaperBin;
  row[kColPaperSize] = state.PaperSize;
  row[kColPageHeight] = pf::WholeInt32(state.PageHeight);
  row[kColPageWidth] = pf::WholeInt32(state.PageWidth);
  row[kColOrientation] = state.Orientation;
  row[kColPrintQuality] = state.PrintQuality;
  row[kColColorMode] = state.ColorMode;
  row[kColBackColor] = state.BackColor;
  row[kColCopies] = state.copies;
  if (state.SectionIndex < 0) pe::Throw(pe::kSubscriptOutOfRange);
  auto index = static_cast<std::size_t>(state.SectionIndex);
  if (state.SectionSetup.size() <= index) state.SectionSetup.resize(index + 1, SectionRow{});
  state.SectionSetup[index] = row;
}

}  // namespace folivex
