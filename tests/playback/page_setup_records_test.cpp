/*
 * Plays page setup records and checks which requests they leave in the nine Apply members of the
 * state, where -1 means that nothing was asked for. Each table case chooses an output, plays its
 * records and compares all nine requests together with the error reports, so a record that also
 * disturbs a neighbouring request fails its case. The tests after the table look at effects the
 * requests don't show: what is drawn, the paper size label, and the values put in force when a
 * colour mode or copies record can't be read. Output has to be set before Play, because some
 * records store a request on the printer (2) and none on the preview (1).
 */
#include <gtest/gtest.h>

#include <array>

#include "core/error_table.h"
#include "support/playback_fixture.h"

namespace folivex::testing {
namespace {

// The nine requests in the order of the section table: bin, size, height, width, orientation,
// quality, colour mode, back colour, copies.
using Requests = std::array<std::int32_t, 9>;

// The order has to match the expected rows exactly. All nine members have one type, so two swapped
// entries would still compile and only shift the comparison: paper size 9 is expected at index 1,
// as in {N, 9, N, ...}.
Requests RequestsOf(const State& s) {
  return {s.ApplyPaperBin,  s.ApplyPaperSize,   s.ApplyPageHeight,
          s.ApplyPageWidth, s.ApplyOrientation, s.ApplyPrintQuality,
          s.ApplyColorMode, s.ApplyBackColor,   s.ApplyCopies};
}

// Zero can't play this part, since bin 0 and back colour 0 (black) are requests that get stored.
constexpr std::int32_t N = -1;  // no request

struct SetupCase {
  const char* name;
  std::int32_t output;
  std::string records;
  Requests requests;
  // Left out, this means that no report may appear; the test compares it in every case rather than
  // skipping it.
  std::vector<Reported> reports = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SetupCase; failures then show the case name instead of raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os) {
  *os << c.name;
}

class PageSetupRecords : public PlaybackTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(PageSetupRecords, StoreTheRequestsOfThePage) {
  const SetupCase& p = GetParam();
  state().Output = p.output;
  Play(p.records);
  EXPECT_EQ(RequestsOf(state()), p.requests);
  EXPECT_EQ(reports, p.reports);
}

// Case names become test names, so they must be unique and hold only letters, digits and
// underscores. A page height or width above zero also turns the paper size request into 256, even
// after an earlier PaperSize record: size 9 followed by height 15840 leaves {N, 256, 15840, ...}.
// Widths round to the nearest twip, 11905.51 giving 11906. Out-of-range values are dropped without
// a report, while text such as abc is reported for sizes and stays silent for print quality.
INSTANTIATE_TEST_SUITE_P(
    Table, PageSetupRecords,
    ::testing::Values(
        SetupCase{"PaperBinInRange", 1, Record("PaperBin", " 15"), {15, N, N, N, N, N, N, N, N}},
        SetupCase{"PaperBin16IsDropped", 1, Record("PaperBin", " 16"), {N, N, N, N, N, N, N, N, N}},
        SetupCase{"PaperBinZeroIsStored", 1, Record("PaperBin", " 0"), {0, N, N, N, N, N, N, N, N}},
        SetupCase{"PaperSize", 1, Record("PaperSize", " 9"), {N, 9, N, N, N, N, N, N, N}},
        SetupCase{"PaperSizeAbc",
                  1,
                  Record("PaperSize", "abc"),
                  {N, N, N, N, N, N, N, N, N},
                  {{errors::kUnknownError, "Unknown error occurred\nType mismatch",
                    "SetPaperSize - Page 1 var abc"}}},
        SetupCase{"PageHeightAsksForAUserDefinedSize",
                  1,
                  Record("PaperSize", " 9") + Record("PageHeight", " 15840"),
                  {N, 256, 15840, N, N, N, N, N, N}},
        SetupCase{"PageWidthRoundsToWholeTwips",
                  1,
                  Record("PageWidth", " 11905.51"),
                  {N, 256, N, 11906, N, N, N, N, N}},
        SetupCase{"PageSizesOfZeroOrBelowChangeNothing",
                  1,
                  Record("PageHeight", " 0") + Record("PageWidth", "-5"),
                  {N, N, N, N, N, N, N, N, N}},
        SetupCase{"PageWidthAbc",
                  1,
                  Record("PageWidth", "abc"),
                  {N, N, N, N, N, N, N, N, N},
                  {{errors::kUnknownError, "Unknown error occurred\nType mismatch",
                    "SetPageWidth - Page 1 var abc"}}},
        SetupCase{"Orientation", 1, Record("Orientation", " 2"), {N, N, N, N, 2, N, N, N, N}},
        SetupCase{
            "Orientation3IsDropped", 1, Record("Orientation", " 3"), {N, N, N, N, N, N, N, N, N}},
        SetupCase{"PrintQualityNegativeIsStored",
                  1,
                  Record("PrintQuality", "-4"),
                  {N, N, N, N, N, -4, N, N, N}},
        SetupCase{"PrintQualityFailsSilently",
                  1,
                  Record("PrintQuality", "abc"),
                  {N, N, N, N, N, N, N, N, N}},
        SetupCase{
            "BackColorBlackIsStored", 2, Record("BackColor", " 0"), {N, N, N, N, N, N, N, 0, N}},
        SetupCase{"ColorModeAndCopiesOnThePreviewStoreNothing",
                  1,
                  Record("ColorMode", " 1") + Record("Copies", " 3"),
                  {N, N, N, N, N, N, N, N, N}},
        SetupCase{"ColorModeAndCopiesOnThePrinter",
                  2,
                  Record("ColorMode", " 1") + Record("Copies", " 3"),
                  {N, N, N, N, N, N, 1, N, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs on the printer, where colour mode and copies are acted on too. Orientation is left out
// because its record writes the label and so would show up in Drawn().
TEST_F(PlaybackTest, PageSetupRecordsChangeNothingOnASurface) {
  state().Output = 2;
  Play(Record("PaperBin", " 2") + Record("PaperSize", " 9") + Record("PageHeight", " 100") +
       Record("PageWidth", " 100") + Record("PrintQuality", "-1") + Record("ColorMode", " 2") +
       Record("BackColor", " 255") + Record("Copies", " 2"));
  EXPECT_EQ(Drawn(), std::vector<std::string>{});
}

// The label shows inches at 1440 twips each: 12240 / 1440 = 8.5 and 15840 / 1440 = 11.0. Landscape
// doesn't swap the two, and even the value 3, which is dropped as a request, refreshes the label.
TEST_F(PlaybackTest, AnOrientationRecordRefreshesTheLabelWithThePageInForce) {
  state().PageWidth = 12240;
  state().PageHeight = 15840;
  for (const char* value : {" 2", " 3"}) {
    SCOPED_TRACE(value);
    Play(Record("Orientation", value));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Orient.Text=8.5 x 11.0"}));
  }
}

TEST_F(PlaybackTest, AColorModeThePrinterCannotNameFallsBackToMonochromeSilently) {
  state().Output = 2;
  // Starts away from 1 so that the fallback shows as a change.
  state().ColorMode = 2;
  Play(Record("ColorMode", "abc"));
  EXPECT_EQ(state().ColorMode, 1);
  // The fallback goes straight into the member and leaves no request behind.
  EXPECT_EQ(state().ApplyColorMode, -1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(PlaybackTest, ACopiesValueThatFailsPrintsOneCopyOnEitherOutput) {
  // On the printer the conversion fails; on the preview only a missing value can fail.
  const std::pair<std::int32_t, std::string> cases[] = {{2, Record("Copies", "abc")},
                                                        {1, "\"Copies\"\r\n"}};
  for (const auto& [output, records] : cases) {
    SCOPED_TRACE(output);
    state().Output = output;
    // Both counts go back to 4 in each round, so a 1 found afterwards was written by this Play and
    // isn't left over from the round before. The printer's own count is reset even when the page
    // plays on the preview.
    state().copies = 4;
    printer.copies = 4;
    Play(records);
    EXPECT_EQ(state().copies, 1);
    EXPECT_EQ(printer.copies, 1);
    EXPECT_EQ(state().ApplyCopies, -1);
  }
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace folivex::testing
