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
  if (s.PageFileNumber == -1 && !storeFailed) {
    SetPreview();
    return;
  }
  OpenNextPage();
}

void PageStore::OpenNextPage() {
  try {
    ++s.Page;
    DoOpenStream("Page" + std::to_string(s.Page));
    if (s.SectionStartPending) {
      // The flags change only once the section records are written: a failure leaves the
      // section start pending, and the next page starts the section again.
      WriteSectionAttributes();
      s.PageAttributesPending = true;
      s.SectionStartPending = false;
    } else {
      WritePageAttributes();
      s.PageAttributesPending = false;
    }
  } catch (...) {
    PlatformError e = pe::Caught();
    core.Report(e.number(), e.description(),
                std::string(errors::kSourceNewPage) + pf::PlainText(s.Page));
  }
}

void PageStore::NewSection() {
  if (!core.UserMode()) return;
  s.SectionStartPending = true;
  ++s.SectionIndex;
  NewPage();
}

void PageStore::WritePageAttributes() {
  sectionWidthText.clear();
  WriteStructured(Key(kw::kSectionNumber), pf::NumberText(s.SectionIndex));
  WriteStructured(Key(kw::kFont), s.FontName);
  WriteStructured(Key(kw::kFontName), s.FontName);
  WriteStructured(Key(kw::kFontBold), Bool(s.FontBold));
  WriteStructured(Key(kw::kFontSize), pf::NumberText(s.FontSize));
  WriteStructured(Key(kw::kFontUnderline), Bool(s.FontUnderline));
  WriteStructured(Key(kw::kFontItalic), Bool(s.FontItalic));
  WriteStructured(Key(kw::kFontStrikethru), Bool(s.FontStrikethru));
  WriteStructured(Key(kw::kFontTransparent), Bool(s.FontTransparent));
  WriteStructured(Key(kw::kDrawMode), pf::NumberText(s.drawMode));
  WriteStructured(Key(kw::kDrawStyle), pf::NumberText(s.DrawStyle));
  WriteStructured(Key(kw::kDrawWidth), pf::NumberText(s.DrawWidth));
  WriteStructured(Key(kw::kFillColor), pf::NumberText(s.fillColor));
  WriteStructured(Key(kw::kFillStyle), pf::NumberText(s.FillStyle));
  WriteStructured(Key(kw::kForeColor), pf::NumberText(s.ForeColor));
  s.PageAttributesPending = false;
  WriteStructured(Key(kw::kNonPrintableArea), Key(kw::kNonPrintableAreaValue));
}

void PageStore::WriteSectionAttributes() {
  WriteStructured(Key(kw::kPaperBin), pf::NumberText(s.PaperBin));
  WriteStructured(Key(kw::kPaperSize), pf::NumberText(s.PaperSize));
  sectionWidthText.clear();
  if (s.PaperSize == prvPaperUser) {
    WriteStructured(Key(kw::kPageHeight), pf::NumberText(s.PageHeight));
    sectionWidthText = pf::NumberText(s.PageWidth);
    WriteStructured(Key(kw::kPageWidth), sectionWidthText);
  }
  WriteStructured(Key(kw::kOrientation), pf::NumberText(s.Orientation));
  WriteStructured(Key(kw::kPrintQuality), pf::NumberText(s.PrintQuality));
  WriteStructured(Key(kw::kColorMode), pf::NumberText(s.ColorMode));
  WriteStructured(Key(kw::kBackColor), pf::NumberText(s.BackColor));
  WriteStructured(Key(kw::kCopies), pf::NumberText(s.copies));

  // The row is computed whole before the table grows, so that a failure (a dimension beyond
  // 32 bits) leaves the table as it was.
  SectionRow row{};
  row[kColPaperBin] = s.PaperBin;
  row[kColPaperSize] = s.PaperSize;
  row[kColPageHeight] = pf::WholeInt32(s.PageHeight);
  row[kColPageWidth] = pf::WholeInt32(s.PageWidth);
  row[kColOrientation] = s.Orientation;
  row[kColPrintQuality] = s.PrintQuality;
  row[kColColorMode] = s.ColorMode;
  row[kColBackColor] = s.BackColor;
  row[kColCopies] = s.copies;
  if (s.SectionIndex < 0) pe::Throw(pe::kSubscriptOutOfRange);
  auto index = static_cast<std::size_t>(s.SectionIndex);
  if (s.SectionSetup.size() <= index) s.SectionSetup.resize(index + 1, SectionRow{});
  s.SectionSetup[index] = row;
}

}  // namespace folivex
