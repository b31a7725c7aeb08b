// The record catalogue against both sides of the page files: every record it lists is written
// by a call of the public API in the shape the catalogue gives, and played by its reader.
#include "pagefiles/record_catalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/error_table.h"
#include "pagefiles/record_format.h"
#include "support/playback_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

namespace pf = pagefiles;

// The records of a page file, in order, as keyword and value.
std::vector<std::pair<std::string, std::string>> ParseRecords(const std::string& bytes) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] != '"') break;
    std::string field;
    ++at;
    while (at < bytes.size()) {
      if (bytes[at] == '"') {
        if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
          field += '"';
          at += 2;
          continue;
        }
        ++at;
        break;
      }
      field += bytes[at++];
    }
    fields.push_back(field);
    while (at < bytes.size() && (bytes[at] == '\r' || bytes[at] == '\n')) ++at;
  }
  std::vector<std::pair<std::string, std::string>> records;
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
    records.emplace_back(fields[i], fields[i + 1]);
  return records;
}

// Whether one part of a value has the form a shape letter gives it.
bool PartFits(char letter, const std::string& part) {
  switch (letter) {
    case 'n':
    case 'w': {
      if (!pf::IsNumber(part)) return false;
      // Number text: a leading blank when not negative.
      if (part.empty() || (part[0] != ' ' && part[0] != '-')) return false;
      if (letter == 'w') return part.find_first_of(".E") == std::string::npos;
      return true;
    }
    case 'f':
      return part == "True" || part == "False";
    case 't':
      return true;
    case 'b':
      return part == "0" || part == "B" || part == "BF";
    case 'a':
      return part == "0" || part == "1.0" || PartFits('n', part);
    case 'k':
      return part == "S2";
    default:
      return false;
  }
}

// The parts of a value, split with ParseIt.
std::vector<std::string> SplitParts(const std::string& value) {
  std::vector<std::string> parts;
  std::string_view rest = value;
  do parts.emplace_back(pf::ParseIt(rest));
  while (!rest.empty());
  return parts;
}

// How a record is made through the public API, and what playing it shows.
struct RecordUse {
  std::function<void(PreviewPrint&)> record;
  // True when the record's reader ran: what it leaves on the fakes' log or in the state.
  std::function<bool(const CallLog&, const State&)> played;
};

bool Logged(const CallLog& log, const std::string& prefix) {
  return !log.starting(prefix).empty();
}

// One use for every record of the catalogue. A record added to the catalogue without one here
// fails the test below.
const std::map<std::string, RecordUse, std::less<>>& Uses() {
  static const std::map<std::string, RecordUse, std::less<>> uses = {
      {"BackColor",
       {[](PreviewPrint& p) { p.setBackColor(255); },
        [](const CallLog&, const State& s) { return s.ApplyBackColor == 255; }}},
      {"FillColor",
       {[](PreviewPrint& p) { p.setFillColor(255); },
        [](const CallLog& l, const State&) { return l.contains("Preview.FillColor=255"); }}},
      {"ForeColor",
       {[](PreviewPrint& p) { p.setForeColor(255); },
        [](const CallLog& l, const State&) { return l.contains("Preview.ForeColor=255"); }}},
      {"CurrentX",
       {[](PreviewPrint& p) { p.setCurrentX(1440); },
        [](const CallLog&, const State& s) { return s.CurrentX == 1440; }}},
      {"CurrentY",
       {[](PreviewPrint& p) { p.setCurrentY(720); },
        [](const CallLog&, const State& s) { return s.CurrentY == 720; }}},
      {"Text",
       {[](PreviewPrint& p) { p.PreviewText("catalogue", false); },
        [](const CallLog& l, const State&) { return l.contains("Preview.Print(catalogue)"); }}},
      {"Line",
       {[](PreviewPrint& p) { p.PreviewLine(10, 20, 30, 40, 0, "B"); },
        [](const CallLog& l, const State&) { return Logged(l, "Preview.Line("); }}},
      {"Circle",
       {[](PreviewPrint& p) { p.PreviewCircle(100, 100, 50, 0, 0.5, 1.5, 2); },
        [](const CallLog& l, const State&) { return Logged(l, "Preview.Circle("); }}},
      {"PSet",
       {[](PreviewPrint& p) { p.PreviewPSet(5, 6, 2, 0); },
        [](const CallLog& l, const State&) { return Logged(l, "Preview.PSet("); }}},
      // The name is matched against the printer's fonts ("Courier New" on the fake printer).
      {"Font",
       {[](PreviewPrint& p) { p.setFontName("Courier"); },
        [](const CallLog& l, const State&) { return l.contains("Preview.FontName=Courier New"); }}},
      {"FontName",
       {[](PreviewPrint& p) { p.NewPage(); },
        [](const CallLog& l, const State&) { return l.contains("Preview.FontName=Courier New"); }}},
      {"FontSize",
       {[](PreviewPrint& p) { p.setFontSize(13); },
        [](const CallLog&, const State& s) { return s.FontSize == 13; }}},
      {"FontBold",
       {[](PreviewPrint& p) { p.setFontBold(true); },
        [](const CallLog&, const State& s) { return s.FontBold; }}},
      {"FontItalic",
       {[](PreviewPrint& p) { p.setFontItalic(true); },
        [](const CallLog&, const State& s) { return s.FontItalic; }}},
      {"FontUnderline",
       {[](PreviewPrint& p) { p.setFontUnderline(true); },
        [](const CallLog&, const State& s) { return s.FontUnderline; }}},
      {"FontStrikethru",
       {[](PreviewPrint& p) { p.setFontStrikethru(true); },
        [](const CallLog&, const State& s) { return s.FontStrikethru; }}},
      {"DrawMode",
       {[](PreviewPrint& p) { p.setDrawMode(7); },
        [](const CallLog& l, const State&) { return l.contains("Preview.DrawMode=7"); }}},
      {"DrawWidth",
       {[](PreviewPrint& p) { p.setDrawWidth(3); },
        [](const CallLog& l, const State&) { return l.contains("Preview.DrawWidth=3"); }}},
      {"FontTransparent",
       {[](PreviewPrint& p) { p.setFontTransparent(false); },
        [](const CallLog&, const State& s) { return !s.FontTransparent; }}},
      {"Orientation",
       {[](PreviewPrint& p) { p.setOrientation(2); },
        [](const CallLog&, const State& s) { return s.ApplyOrientation == 2; }}},
      {"PaperBin",
       {[](PreviewPrint& p) { p.setPaperBin(4); },
        [](const CallLog&, const State& s) { return s.ApplyPaperBin == 4; }}},
      {"PaperSize",
       {[](PreviewPrint& p) { p.setPaperSize(9); },
        [](const CallLog&, const State& s) { return s.ApplyPaperSize == 9; }}},
      {"PageHeight",
       {[](PreviewPrint& p) { p.setPageHeight(20000); },
        [](const CallLog&, const State& s) { return s.ApplyPageHeight == 20000; }}},
      {"PageWidth",
       {[](PreviewPrint& p) {
          // Written with the section records of a page of its own size.
          p.setPageWidth(14000);
          p.NewSection();
        },
        [](const CallLog&, const State& s) { return s.ApplyPageWidth == 14000; }}},
      {"ColorMode",
       {[](PreviewPrint& p) { p.setColorMode(2); },
        // Taken on the printer only; on the preview the value is consumed.
        [](const CallLog&, const State& s) { return s.ApplyColorMode == -1; }}},
      {"PrintQuality",
       {[](PreviewPrint& p) { p.NewSection(); },
        [](const CallLog&, const State& s) { return s.ApplyPrintQuality == -4; }}},
      {"Copies",
       {[](PreviewPrint& p) { p.setCopies(3); },
        [](const CallLog&, const State& s) { return s.ApplyCopies == -1; }}},
      {"DrawStyle",
       {[](PreviewPrint& p) { p.setDrawStyle(2); },
        [](const CallLog& l, const State&) { return l.contains("Preview.DrawStyle=2"); }}},
      {"FillStyle",
       {[](PreviewPrint& p) { p.setFillStyle(4); },
        [](const CallLog& l, const State&) { return l.contains("Preview.FillStyle=4"); }}},
      {"Output",
       {[](PreviewPrint& p) { p.setOutput(2); },
        // Read and checked, and nothing else: the page stays where it is played.
        [](const CallLog& l, const State& s) { return s.Output == 1 && !Logged(l, "Printer."); }}},
      {"NonPrintableArea",
       {[](PreviewPrint& p) { p.NewPage(); },
        [](const CallLog& l, const State&) { return Logged(l, "Preview.Line("); }}},
      {"SectionNumber",
       {[](PreviewPrint& p) { p.NewPage(); },
        [](const CallLog& l, const State&) { return Logged(l, "Preview.BackColor="); }}},
  };
  return uses;
}

class RecordCatalogue : public PlaybackTest,
                        public ::testing::WithParamInterface<pf::CatalogueEntry> {};

TEST_P(RecordCatalogue, EveryRecordIsWrittenInItsShapeAndPlayedByItsReader) {
  const pf::CatalogueEntry& entry = GetParam();
  const auto use = Uses().find(entry.keyword);
  ASSERT_NE(use, Uses().end()) << "no call of the public API is known to write \"" << entry.keyword
                               << "\"";

  // Written: a control that records only this call has the record on its last page, every
  // part in the catalogue's shape.
  auto writer = MakeControl();
  writer->PreviewPSet(0, 0, 1);
  use->second.record(*writer);
  Control& w = Internals(*writer);
  std::string value;
  bool found = false;
  for (int page = w.s.Page; page >= 1 && !found; --page) {
    for (const auto& [keyword, v] : ParseRecords(PageBytes(w, page))) {
      if (keyword != entry.keyword) continue;
      value = v;
      found = true;
    }
  }
  ASSERT_TRUE(found) << "\"" << entry.keyword << "\" was not written";
  const std::vector<std::string> parts = SplitParts(value);
  ASSERT_EQ(parts.size(), entry.shape.size()) << value;
  for (std::size_t i = 0; i < parts.size(); ++i)
    EXPECT_TRUE(PartFits(entry.shape[i], parts[i]))
        << "part " << i << " \"" << parts[i] << "\" of " << entry.keyword << " is not '"
        << entry.shape[i] << "'";

  // Played: the record as written reaches its reader on a page of its own.
  state().SectionSetup.assign(2, SectionRow{0, 1, 1, 15840, 12240, 1, -4, 2, 16777215, 1});
  state().SectionStartPending = true;
  Play(Record(std::string(entry.keyword), value));
  for (const Reported& r : reports) EXPECT_NE(r.number, errors::kUnknownCommand) << r.description;
  EXPECT_TRUE(use->second.played(log, state())) << entry.keyword << " " << value << "\n"
                                                << log.text();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, RecordCatalogue, ::testing::ValuesIn(pf::kRecordCatalogue),
                         [](const auto& info) { return std::string(info.param.keyword); });

TEST(RecordCatalogueList, KeywordsAreUniqueAndEveryShapeLetterIsKnown) {
  std::map<std::string_view, int> seen;
  for (const pf::CatalogueEntry& e : pf::kRecordCatalogue) {
    EXPECT_EQ(++seen[e.keyword], 1) << e.keyword;
    ASSERT_FALSE(e.shape.empty()) << e.keyword;
    for (char letter : e.shape)
      EXPECT_NE(std::string_view("nwftbak").find(letter), std::string_view::npos) << e.keyword;
  }
}

}  // namespace
}  // namespace folivex::testing
