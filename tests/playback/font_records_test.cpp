/*
 * Plays font records from page files and checks what they leave in the control's state, on the
 * surface and in the error reports. A font name is matched against the printer's fonts by
 * FindSimilarFont before it is taken, so the list in the printer fake decides whether a record
 * takes effect at once or is refused with a report. Size and the style flags change the state
 * first and reach the surface with a later text.
 */
#include <gtest/gtest.h>

#include "core/error_table.h"
#include "support/playback_fixture.h"

namespace folivex::testing {
namespace {

using FontRecords = PlaybackTest;

struct SimilarFontCase {
  // Order counts: the search returns the first match, not the closest one.
  std::vector<std::string> printerFonts;
  std::string requested;
  std::string found;
};

// Googletest finds this by argument-dependent lookup and uses it to show the parameter in failure
// messages, so it has to stay in the namespace of its type.
void PrintTo(const SimilarFontCase& c, std::ostream* os) {
  *os << "\"" << c.requested << "\"";
}

class SimilarFonts : public PlaybackTest, public ::testing::WithParamInterface<SimilarFontCase> {};

TEST_P(SimilarFonts, TheFirstPrinterFontThatContainsTheNameWins) {
  printer.fonts = GetParam().printerFonts;
  EXPECT_EQ(c().player.FindSimilarFont(GetParam().requested), GetParam().found);
}

// A match is a case-sensitive substring test in the printer's order. Asking for Arial with Arial
// Black listed first gives Arial Black, although the exact name follows; arial finds nothing in
// Arial. The empty name is contained in any font name, so the first font, Symbol, comes back.
// Without a match the answer is the marker name QZVNoSimilarFont, not an empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, SimilarFonts,
    ::testing::Values(SimilarFontCase{{"Courier New", "Courier"}, "Courier", "Courier New"},
                      SimilarFontCase{{"Courier", "Courier New"}, "Courier", "Courier"},
                      SimilarFontCase{{"Arial"}, "arial", "QZVNoSimilarFont"},
                      SimilarFontCase{{"Symbol", "Times New Roman"}, "Times", "Times New Roman"},
                      SimilarFontCase{{"Arial Black", "Arial"}, "Arial", "Arial Black"},
                      SimilarFontCase{{"Symbol", "Arial"}, "", "Symbol"},
                      SimilarFontCase{{}, "Arial", "QZVNoSimilarFont"}));

TEST_F(FontRecords, WithoutAPrinterNothingIsSimilar) {
  printer.present = false;
  EXPECT_EQ(c().player.FindSimilarFont("Courier New"), "QZVNoSimilarFont");
}

TEST_F(FontRecords, AMatchingFontIsTakenIntoTheMemberTheFontObjectAndTheSurface) {
  printer.fonts = {"Courier New", "Courier"};
  state().FontName = "Arial";
  for (std::int32_t output : {1, 2}) {
    SCOPED_TRACE(output);
    // Output 1 draws on the preview, 2 on the printer. The second pass starts with FontName
    // already at Courier New, and the printer's font is set all the same.
    state().Output = output;
    Play(Record("Font", "Courier"));
    EXPECT_EQ(state().FontName, "Courier New");
    ASSERT_TRUE(state().font);
    EXPECT_EQ(state().font->Name(), "Courier New");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{output == 1 ? "Preview.FontName=Courier New"
                                                             : "Printer.FontName=Courier New"}));
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(FontRecords, ANameNoPrinterFontContainsIsRefusedAndChangesNothing) {
  printer.fonts = {"Arial"};
  state().FontName = "Courier New";
  Play(Record("FontName", "arial"), 4);
  EXPECT_EQ(reports,
            (std::vector<Reported>{{errors::kFontNotSupported,
                                    "Printer does not support font arial", "SetFont - Page 4"}}));
  EXPECT_EQ(state().FontName, "Courier New");
  EXPECT_EQ(Drawn(), std::vector<std::string>{});
}

// Font and FontName are both handled by SetFont, which makes two refusals per page and four in
// all; a refused name is not remembered from one record to the next.
TEST_F(FontRecords, WithoutAPrinterEveryFontRecordIsRefusedTwiceAtTheHeadOfEachPage) {
  printer.present = false;
  state().FontName = "Courier New";
  const std::string head = Record("Font", "Arial") + Record("FontName", "Arial");
  WritePage(1, head + Record("Text", "one"));
  WritePage(2, head + Record("Text", "two"));
  for (std::int32_t page : {1, 2}) {
    state().Page = page;
    ShowPage(page);
  }
  const Reported refused{errors::kFontNotSupported, "Printer does not support font Arial",
                         "SetFont - Page 1"};
  Reported refusedOn2 = refused;
  refusedOn2.source = "SetFont - Page 2";
  EXPECT_EQ(reports, (std::vector<Reported>{refused, refused, refusedOn2, refusedOn2}));
  // The texts keep the font they had.
  EXPECT_EQ(log.count("Preview.FontName=Courier New"), 2u);
  EXPECT_FALSE(log.contains("Preview.FontName=Arial"));
}

TEST_F(FontRecords, TheSizeWaitsForTheNextTextAndIsZoomedThere) {
  state().Zoom = 0.5f;
  // The member keeps the unzoomed 12; the surface gets 12 times the zoom of 0.5, which is 6, when
  // the text is played.
  Play(Record("FontSize", " 12") + Record("Text", "x"));
  EXPECT_EQ(state().FontSize, 12);
  EXPECT_EQ(log.starting("Preview.FontSize"),
            (std::vector<std::string>{"Preview.FontSize=6", "Preview.FontSize=6"}));
}

struct FlagCase {
  const char* keyword;
  bool State::*member;
};

void PrintTo(const FlagCase& c, std::ostream* os) {
  *os << c.keyword;
}

class FontFlags : public PlaybackTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FontFlags, OnlyTheTrimmedTextTrueSetsTheFlag) {
  const FlagCase& p = GetParam();
  const std::pair<const char*, bool> values[] = {
      {"True", true}, {"  True ", true}, {"true", false}, {"-1", false}, {"", false}};
  for (const auto& [value, expected] : values) {
    SCOPED_TRACE(value);
    // Starting from the opposite value makes a reader that leaves the flag alone fail.
    state().*p.member = !expected;
    Play(Record(p.keyword, value));
    EXPECT_EQ(state().*p.member, expected);
    EXPECT_EQ(Drawn(), std::vector<std::string>{});  // nothing reaches the surface yet
  }
  EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, FontFlags,
                         ::testing::Values(FlagCase{"FontBold", &State::FontBold},
                                           FlagCase{"FontItalic", &State::FontItalic},
                                           FlagCase{"FontUnderline", &State::FontUnderline},
                                           FlagCase{"FontStrikethru", &State::FontStrikethru},
                                           FlagCase{"FontTransparent", &State::FontTransparent}),
                         [](const auto& info) { return std::string(info.param.keyword); });

}  // namespace
}  // namespace folivex::testing
