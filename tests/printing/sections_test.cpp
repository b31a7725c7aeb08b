/*
 * Plays recorded pages whose SectionNumber record picks a row of SectionSetup, and checks what
 * this does to the playback state, the preview and the printer. A test adds its rows, sets Output
 * to 2 where it prints, and then calls Play with the records and, for later pages, a page number.
 * The outcome is read from state(), from reports and from log, whose entries also give the order
 * of the calls. A section is applied on page 1 and where the section number changes; a later page
 * of the same section leaves the setup alone.
 */
#include <gtest/gtest.h>

#include "core/error_table.h"
#include "support/playback_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

class Sections : public PlaybackTest {
 protected:
  // As recording leaves it: the section start was handled when the first page opened.
  Sections() { state().SectionStartPending = false; }

  // Appends a section's row: bin, size, height, width, orientation, quality, colour mode, back
  // colour, copies.
  void AddSection(SectionRow row) { state().SectionSetup.push_back(row); }

  // The row opens with a 0 ahead of the fields listed above, so the bin is the second value.
  // Height stands before width: Letter is 15840 twips high and 12240 wide.
  static SectionRow Letter(std::int32_t copies = 1) {
    return {0, 1, 1, 15840, 12240, 1, -4, 2, 16777215, copies};
  }
  static SectionRow A4Landscape(std::int32_t copies = 2) {
    return {0, 2, 9, 11906, 16838, 2, -3, 1, 255, copies};
  }
};

TEST_F(Sections, TheFirstPageAppliesItsSectionOnThePreview) {
  AddSection(A4Landscape());
  Play(Record("SectionNumber", " 0"));
  EXPECT_EQ(state().PaperBin, 2);
  EXPECT_EQ(state().PaperSize, 9);
  // Size 9 takes its sides from the sheet in millimetres, not from the row's rounded 16838 and
  // 11906: 297 mm / 25.4 * 1440 is 16837.79 twips. Orientation 2 makes the long side the width.
  EXPECT_FLOAT_EQ(state().PageWidth, 16837.79f);
  EXPECT_FLOAT_EQ(state().PageHeight, 11905.51f);
  EXPECT_EQ(state().Orientation, 2);
  EXPECT_EQ(state().PrintQuality, -3);
  EXPECT_EQ(state().ColorMode, 1);
  EXPECT_EQ(state().BackColor, 255);
  EXPECT_EQ(state().copies, 2);
  EXPECT_TRUE(log.contains("Preview.BackColor=255"));
  EXPECT_TRUE(log.contains("Preview.Width=" + Num(state().PageWidth)));  // resized to it
  EXPECT_EQ(log.starting("Orient.Text"), (std::vector<std::string>{"Orient.Text=11.7 x 8.3"}));
  // On the preview the printer only lends its metrics.
  for (const auto& line : log.starting("Printer."))
    EXPECT_TRUE(line == "Printer.ScaleMode=1" || line == "Printer.Orientation=2") << line;
  EXPECT_TRUE(reports.empty());
}

// The requests have to stand before SectionNumber on the page, because that record is the one that
// applies the section and weighs them against the row.
TEST_F(Sections, RequestsAboveZeroStandInForTheSectionsValues) {
  AddSection(A4Landscape());
  state().Output = 2;
  Play(Record("PaperSize", " 5") + Record("Orientation", " 1") + Record("BackColor", " 0") +
       Record("PrintQuality", "-4") + Record("Copies", " 3") + Record("SectionNumber", " 0"));
  EXPECT_EQ(state().PaperSize, 5);
  EXPECT_EQ(state().Orientation, 1);
  EXPECT_EQ(state().BackColor, 255);    // 0 does not override
  EXPECT_EQ(state().PrintQuality, -3);  // nor does a negative quality
  EXPECT_EQ(state().copies, 3);
  // Size 5 in orientation 1 is 14 inches high, 14 * 1440 = 20160 twips, so the height follows the
  // requested size and not the row's 11906.
  EXPECT_FLOAT_EQ(state().PageHeight, 20160);
  EXPECT_TRUE(log.contains("Printer.PaperSize=5"));
  EXPECT_TRUE(log.contains("Printer.Copies=3"));
}

TEST_F(Sections, ALaterPageOfTheSameSectionOnlyMovesThePrinterOn) {
  AddSection(Letter());
  const std::pair<std::int32_t, std::vector<std::string>> cases[] = {{1, {}},
                                                                     {2, {"Printer.NewPage"}}};
  for (const auto& [output, drawn] : cases) {
    SCOPED_TRACE(output);
    state().Output = output;
    // Page 2 is played, since page 1 would apply the section even though its number is unchanged.
    Play(Record("SectionNumber", " 0"), 2);
    EXPECT_EQ(Drawn(), drawn);
  }
}

TEST_F(Sections, ANewSectionOnThePrinterEndsTheJobBeforeItsSetup) {
  AddSection(Letter());
  AddSection(A4Landscape(4));
  state().Output = 2;
  // Differs from the row's bin 2, so that the PaperBin call appears in the log.
  printer.paperBin = 1;
  Play(Record("SectionNumber", " 1"), 3);
  const std::vector<std::string> drawn = Drawn();
  // The copy below takes five entries, and with fewer it would run past the end of the vector.
  ASSERT_GE(drawn.size(), 5u);
  const std::vector<std::string> head(drawn.begin(), drawn.begin() + 5);
  EXPECT_EQ(head, (std::vector<std::string>{"Printer.EndDoc", "Printer.PaperBin=2",
                                            "Printer.PrintQuality=-3", "Printer.ColorMode=1",
                                            "Printer.Copies=4"}));
  // The paper follows the copies, and the size text comes after the paper it describes.
  EXPECT_LT(log.indexOf("Printer.Copies=4"), log.indexOf("Printer.PaperSize=9"));
  EXPECT_LT(log.indexOf("Printer.PaperSize=9"), log.indexOf("Orient.Text=11.7 x 8.3"));
  EXPECT_EQ(state().SectionIndex, 1);
  EXPECT_FALSE(state().SectionStartPending);
}

// An equal bin drops just the PaperBin call; the rest of the setup is still sent, as the print
// quality shows.
TEST_F(Sections, ThePrintersBinIsOnlySetWhenItDiffers) {
  AddSection(A4Landscape());
  state().Output = 2;
  printer.paperBin = 2;
  Play(Record("SectionNumber", " 0"));
  EXPECT_TRUE(log.starting("Printer.PaperBin").empty());
  EXPECT_TRUE(log.contains("Printer.PrintQuality=-3"));
}

TEST_F(Sections, GoingBackToAnEarlierSectionAppliesItAgainOnThePreview) {
  AddSection(Letter());
  AddSection(A4Landscape());
  AddSection(A4Landscape());
  // Starts as if the third section, on landscape A4, had just been shown. Section 0 lies before
  // it, so a check for a higher number alone would miss the change, and the preview would keep the
  // wrong size.
  state().SectionIndex = 2;
  state().PageWidth = 16837.79f;
  state().PageHeight = 11905.51f;
  Play(Record("SectionNumber", " 0"), 2);
  EXPECT_TRUE(log.contains("Preview.Width=12240"));
  EXPECT_TRUE(log.contains("Preview.Height=15840"));
  EXPECT_EQ(log.starting("Orient.Text"), (std::vector<std::string>{"Orient.Text=8.5 x 11.0"}));
  EXPECT_EQ(state().SectionIndex, 0);
}

TEST_F(Sections, AUserDefinedPageGivesThePrinterItsWidthThenItsHeight) {
  AddSection({0, 1, 256, 20000, 15000, 1, -4, 2, 16777215, 1});
  state().Output = 2;
  Play(Record("PageWidth", " 14999.6") + Record("SectionNumber", " 0"));
  // The printer is given whole twips: 14999.6 sent as it is, or cut to 14999, would fail here.
  // With size 256 the two sides define the sheet, so no PaperSize is sent.
  EXPECT_EQ(log.starting("Printer.Width"), (std::vector<std::string>{"Printer.Width=15000"}));
  EXPECT_EQ(log.starting("Printer.Height"), (std::vector<std::string>{"Printer.Height=20000"}));
  EXPECT_LT(log.indexOf("Printer.Width=15000"), log.indexOf("Printer.Height=20000"));
  EXPECT_TRUE(log.starting("Printer.PaperSize").empty());
}

// A point is 20 twips, so a side of 1 or 10 twips falls below it. Both sections qualify, yet the
// one line expected is that of page 1.
TEST_F(Sections, APageUnderOnePointIsReportedOnceADocument) {
  AddSection({0, 1, 256, 15840, 1, 1, -4, 2, 16777215, 1});   // 1 twip wide
  AddSection({0, 1, 256, 10, 12240, 1, -4, 2, 16777215, 1});  // half a point high
  state().Output = 2;
  // Hides the fixture's own reports and gives each report as a line of text.
  ReportLog reports(*control);
  Play(Record("SectionNumber", " 0"));
  state().SectionStartPending = true;
  Play(Record("SectionNumber", " 1"), 2);
  EXPECT_EQ(reports.lines(),
            std::vector<std::string>{"0x800402C8 | Page smaller than one point; printed on a "
                                     "sheet of one point | SetEndSection - Page 1"});
  // The size itself still goes to the printer, which makes the sheet.
  EXPECT_TRUE(log.contains("Printer.Height=10"));
  // On the preview nothing is printed and nothing is reported.
  state().Output = 1;
  c().store.ClosePreview();
  state().SectionStartPending = true;
  Play(Record("SectionNumber", " 0"));
  EXPECT_EQ(reports.lines().size(), 1u);
}

TEST_F(Sections, AFailingStepEndsTheChainAndTheNextSectionNumberStartsTheSectionAgain) {
  AddSection(Letter());
  AddSection(A4Landscape());
  state().Output = 2;
  // Quality is set after the bin and before the copies, so a failure here leaves the setup half
  // done and no Copies call in the log.
  printer.fail.failOn("PrintQuality", 482, "Printer error", 1);
  Play(Record("SectionNumber", " 1"), 3);
  EXPECT_EQ(reports,
            (std::vector<Reported>{{errors::kUnknownError, "Unknown error occurred\nPrinter error",
                                    "SetEndSection - Page 3"}}));
  EXPECT_TRUE(log.starting("Printer.Copies").empty());
  EXPECT_TRUE(state().SectionStartPending);

  // The same section number on the next page would normally just move the printer on. The start is
  // still pending, so the whole setup runs again, this time through to the copies.
  Play(Record("SectionNumber", " 1"), 4);
  EXPECT_EQ(Drawn().front(), "Printer.EndDoc");
  EXPECT_TRUE(log.contains("Printer.Copies=2"));
  EXPECT_FALSE(state().SectionStartPending);
}

TEST_F(Sections, ASectionWithoutARowIsReported) {
  AddSection(Letter());
  // Rows count from 0, so with a single row the index 5 has nothing to read. The failure arrives
  // as a report and does not leave Play as an exception.
  Play(Record("SectionNumber", " 5"), 2);
  EXPECT_EQ(reports, (std::vector<Reported>{{errors::kUnknownError,
                                             "Unknown error occurred\nSubscript out of range",
                                             "SetEndSection - Page 2"}}));
}

}  // namespace
}  // namespace folivex::testing
