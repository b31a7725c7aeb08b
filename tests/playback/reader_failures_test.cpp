/*
 * Cuts a page off right after a keyword and checks the error code, message and source that come
 * out of playback. Each case plays one keyword on page 7, on the output it names, and compares the
 * complete list of reports; an empty list means the failure has to stay silent. Whatever was
 * reported, the page must still finish, which the test reads from the Pages control being enabled
 * again.
 */
#include <gtest/gtest.h>

#include "core/error_table.h"
#include "support/playback_fixture.h"

namespace folivex::testing {
namespace {

// A page whose last record has lost its value field: the reader of that keyword meets the end
// of the file and tells it in its own words, or not at all.
struct MissingValueCase {
  // Serves as the record's keyword and as the test name, so it must be unique and purely
  // alphanumeric.
  const char* keyword;
  // Chooses the surface the record is played for, 1 for the preview and 2 for the printer.
  std::int32_t output;
  std::vector<Reported> reports;
};

void PrintTo(const MissingValueCase& c, std::ostream* os) {
  *os << c.keyword;
}

class MissingValues : public PlaybackTest,
                      public ::testing::WithParamInterface<MissingValueCase> {};

TEST_P(MissingValues, AreReportedByTheReaderWithItsSource) {
  const MissingValueCase& p = GetParam();
  state().Output = p.output;
  // Builds a line with nothing but the quoted keyword, for example "Text" and a line end, so the
  // next read for a value finds no data. The 7 is the page number that comes back in the sources,
  // as in "SetText - Page 7 var ".
  Play("\"" + std::string(p.keyword) + "\"\r\n", 7);
  EXPECT_EQ(reports, p.reports);
  EXPECT_TRUE(window.fake(ControlId::Pages).enabled);  // the page still ends normally
}

constexpr auto E = errors::kUnknownError;
// The description and the runtime's message are joined by a line feed. Circle joins them with " -
// " and therefore spells out its text in the table.
const std::string kEnd = "Unknown error occurred\nInput past end of file";

// Sources are compared character for character, so "Page7" for CurrentX and FontSize, "page 7" for
// BackColor and the blank after "var" must stay as typed. That blank is followed by nothing
// because no value had been read. Font and FontName don't mention the end of the file: both report
// an unsupported font with an empty name, under SetFont. PrintQuality, Copies and NonPrintableArea
// report nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingValues,
    ::testing::Values(
        MissingValueCase{"Text", 1, {{E, kEnd, "SetText - Page 7 var "}}},
        MissingValueCase{"Line", 1, {{E, kEnd, "SetLine"}}},
        MissingValueCase{
            "Circle", 1, {{E, "Unknown error occurred - Input past end of file", "SetCircle"}}},
        MissingValueCase{"PSet", 1, {{E, kEnd, "SetPSet"}}},
        MissingValueCase{"CurrentX", 1, {{E, kEnd, "SetCurrentX - Page7"}}},
        MissingValueCase{"CurrentY", 1, {{E, kEnd, "SetCurrentY - Page 7"}}},
        MissingValueCase{"DrawMode", 1, {{E, kEnd, "SetDrawMode - Page 7 var "}}},
        MissingValueCase{"DrawWidth", 1, {{E, kEnd, "SetDrawWidth - Page 7 var "}}},
        MissingValueCase{"DrawStyle", 1, {{E, kEnd, "SetDrawStyle - Page 7 var "}}},
        MissingValueCase{"FillStyle", 1, {{E, kEnd, "SetFillStyle - Page 7 var "}}},
        MissingValueCase{"FillColor", 1, {{E, kEnd, "SetFillColor - Page 7 var "}}},
        MissingValueCase{"ForeColor", 1, {{E, kEnd, "SetForeColor - Page 7 var "}}},
        MissingValueCase{"Output", 1, {{E, kEnd, "SetOutput - Page 7 var "}}},
        MissingValueCase{
            "Font",
            1,
            {{errors::kFontNotSupported, "Printer does not support font ", "SetFont - Page 7"}}},
        MissingValueCase{
            "FontName",
            2,
            {{errors::kFontNotSupported, "Printer does not support font ", "SetFont - Page 7"}}},
        MissingValueCase{"FontSize", 1, {{E, kEnd, "SetFontSize - Page7 var "}}},
        MissingValueCase{"FontBold", 1, {{E, kEnd, "SetFontBold - Page7 var "}}},
        MissingValueCase{"FontItalic", 1, {{E, kEnd, "SetFontItalic - Page7 var "}}},
        MissingValueCase{"FontUnderline", 1, {{E, kEnd, "SetFontUnderline - Page 7 var "}}},
        MissingValueCase{"FontStrikethru", 1, {{E, kEnd, "SetFontStrikethru - Page 7 var "}}},
        MissingValueCase{"FontTransparent", 1, {{E, kEnd, "SetFontTransparent - Page 7 var "}}},
        MissingValueCase{"BackColor", 1, {{E, kEnd, "SetBackColor - page 7 var "}}},
        MissingValueCase{"PaperBin", 1, {{E, kEnd, "SetPaperBin - Page 7 var "}}},
        MissingValueCase{"PaperSize", 1, {{E, kEnd, "SetPaperSize - Page 7 var "}}},
        MissingValueCase{"PageHeight", 1, {{E, kEnd, "SetPageHeight - Page 7 var "}}},
        MissingValueCase{"PageWidth", 1, {{E, kEnd, "SetPageWidth - Page 7 var "}}},
        MissingValueCase{"Orientation", 1, {{E, kEnd, "SetOrientation - Page 7 var "}}},
        MissingValueCase{"ColorMode", 2, {{E, kEnd, "SetColorMode - Page 7 var "}}},
        MissingValueCase{"PrintQuality", 2, {}}, MissingValueCase{"Copies", 2, {}},
        MissingValueCase{"SectionNumber", 1, {{E, kEnd, "SetEndSection - Page 7"}}},
        MissingValueCase{"NonPrintableArea", 1, {}}),
    [](const auto& info) { return std::string(info.param.keyword); });

}  // namespace
}  // namespace folivex::testing
