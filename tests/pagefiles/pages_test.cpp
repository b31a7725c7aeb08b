/*
 * Drives the control, compares the bytes of the page files it leaves with the expected records,
 * and checks the table of section rows kept in its state. A page is built from up to three parts:
 * section records where a section starts, page records giving the attributes in force, and the
 * records of the calls themselves. When the page records appear depends on how the page was
 * opened, and several tests turn on that difference. The fixture exposes the internal state, so
 * some cases set fields directly before a call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/error_table.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

namespace fs = std::filesystem;

using Pages = ControlTest;

// A document begun by a drawing holds its page records back until the next drawing. The line's end
// point, 3000 and 200, is recorded as the current position and belongs to the line, so the page
// records come after it.
TEST_F(Pages, AFirstDocumentBegunWithALineHasItsPageRecordsBeforeTheSecondDrawing) {
  control->PreviewLine(100, 200, 3000, 200);
  control->PreviewPSet(5, 6, 2);
  control->PreviewPSet(7, 8, 2);

  EXPECT_EQ(PageBytes(c(), 1),
            DefaultSectionRecords() + Record("Line", " 100!@ 200!@ 3000!@ 200!@ 0!@0") +
                Record("CurrentX", " 3000") + Record("CurrentY", " 200") + DefaultPageRecords() +
                Record("PSet", " 5!@ 6!@ 2!@ 0") + Record("PSet", " 7!@ 8!@ 2!@ 0"));
}

// Attributes set on page 1 reappear at the head of page 2, so bold and colour 255 are in its page
// records. PSet is given no colour, and its last part is the current ForeColor.
TEST_F(Pages, APageOpenedByNewPageBeginsWithTheSixteenPageRecords) {
  control->PreviewPSet(1, 1, 1);
  control->setFontBold(true);
  control->setForeColor(255);
  control->NewPage();
  control->PreviewPSet(2, 2, 1);

  EXPECT_EQ(PageBytes(c(), 2), Records({{"SectionNumber", " 0"},
                                        {"Font", "Courier New"},
                                        {"FontName", "Courier New"},
                                        {"FontBold", "True"},
                                        {"FontSize", " 10"},
                                        {"FontUnderline", "False"},
                                        {"FontItalic", "False"},
                                        {"FontStrikethru", "False"},
                                        {"FontTransparent", "True"},
                                        {"DrawMode", " 1"},
                                        {"DrawStyle", " 0"},
                                        {"DrawWidth", " 1"},
                                        {"FillColor", " 16777215"},
                                        {"FillStyle", " 1"},
                                        {"ForeColor", " 255"},
                                        {"NonPrintableArea", "S2"},
                                        {"PSet", " 2!@ 2!@ 1!@ 255"}}));
  EXPECT_FALSE(state().PageAttributesPending);
}

// Changing the orientation after NewSection doesn't alter the section records: they still say 1
// and a separate record with 2 follows. The section's table row, however, is updated to 2.
TEST_F(Pages, ANewSectionKeepsItsOldOrientationInTheSectionRecordsAndRecordsTheChange) {
  control->PreviewPSet(1, 1, 1);
  control->NewSection();
  control->setOrientation(prvOrientationLandscape);
  control->PreviewPSet(2, 2, 1);
  control->PreviewPSet(3, 3, 1);

  EXPECT_EQ(PageBytes(c(), 2), DefaultSectionRecords(" 1") + Record("Orientation", " 2") +
                                   DefaultPageRecords(" 1") + Record("PSet", " 2!@ 2!@ 1!@ 0") +
                                   Record("PSet", " 3!@ 3!@ 1!@ 0"));
  ASSERT_EQ(state().SectionSetup.size(), 2u);
  EXPECT_EQ(state().SectionSetup[0][kColOrientation], 1);
  EXPECT_EQ(state().SectionSetup[1][kColOrientation], 2);
  EXPECT_EQ(state().SectionIndex, 1);
}

TEST_F(Pages, AUserDefinedPageSizeIsInTheSectionRecords) {
  control->setPageWidth(10000);  // records nothing, opens nothing
  EXPECT_EQ(state().PageFileNumber, -1);
  control->setPageHeight(14000.5f);

  EXPECT_EQ(PageBytes(c(), 1), Records({{"PaperBin", " 1"},
                                        {"PaperSize", " 256"},
                                        {"PageHeight", " 14000.5"},
                                        {"PageWidth", " 10000"},
                                        {"Orientation", " 1"},
                                        {"PrintQuality", "-4"},
                                        {"ColorMode", " 1"},
                                        {"BackColor", " 16777215"},
                                        {"Copies", " 1"},
                                        {"PageHeight", " 14000.5"}}));
  // The table holds whole twips, halves to the even neighbour.
  EXPECT_EQ(state().SectionSetup[0], (SectionRow{0, 1, 256, 14000, 10000, 1, -4, 1, 16777215, 1}));
}

// No section is begun between the rounds, so each call has to replace row 0; an added row would
// leave the first round's values there. 15840.5 goes down to 15840 and 15841.5 up to 15842, both
// even.
TEST_F(Pages, SectionRowsRoundTheDimensionsHalvesToEven) {
  struct Case {
    float height, width;
    std::int32_t rowHeight, rowWidth;
  };
  for (Case k : {Case{15840.5f, 12240.5f, 15840, 12240}, Case{15841.5f, 12241.5f, 15842, 12242},
                 Case{100.4f, 100.6f, 100, 101}}) {
    state().PageHeight = k.height;
    state().PageWidth = k.width;
    c().store.WriteSectionAttributes();
    EXPECT_EQ(state().SectionSetup[0][kColPageHeight], k.rowHeight) << k.height;
    EXPECT_EQ(state().SectionSetup[0][kColPageWidth], k.rowWidth) << k.width;
  }
}

// A setter changes the row of the section it is called in, and a new row starts from the current
// values, so the third holds both copies 3 and colour 255.
TEST_F(Pages, SectionRowsAreAddedKeepingTheEarlierOnes) {
  control->PreviewPSet(1, 1, 1);
  control->setCopies(3);
  control->NewSection();
  control->setBackColor(255);
  control->NewSection();
  ASSERT_EQ(state().SectionSetup.size(), 3u);
  EXPECT_EQ(state().SectionSetup[0][kColCopies], 3);
  EXPECT_EQ(state().SectionSetup[1][kColBackColor], 255);
  EXPECT_EQ(state().SectionSetup[2], (SectionRow{0, 1, 1, 15840, 12240, 1, -4, 1, 255, 3}));
}

TEST_F(Pages, TwoNewPagesInARowLeaveAPageOfPageRecordsOnly) {
  control->PreviewPSet(1, 1, 1);
  control->NewPage();
  control->NewPage();
  control->PreviewPSet(1, 1, 1);
  EXPECT_EQ(PageBytes(c(), 2), DefaultPageRecords());
  EXPECT_EQ(control->Page(), 3);
}

// Page 2 starts a section, so its page records wait for a drawing. Setting DrawWidth is recorded
// but doesn't count as one, and NewPage leaves the page without them.
TEST_F(Pages, AFirstPageOfASectionWithoutDrawingHasNoPageRecords) {
  control->PreviewPSet(1, 1, 1);
  control->NewSection();
  control->setDrawWidth(4);
  control->NewPage();
  EXPECT_EQ(PageBytes(c(), 2), DefaultSectionRecords() + Record("DrawWidth", " 4"));
}

// With no document open, NewPage starts one at page 1 instead of moving on to page 2. The page
// records then precede the first drawing, not the second.
TEST_F(Pages, NewPageAsTheFirstCallOpensPage1InTheStore) {
  control->NewPage();
  EXPECT_EQ(control->Page(), 1);
  EXPECT_EQ(fs::path(state().TempDirectory).filename(), "PreviewTempDirectory$$");
  control->PreviewPSet(1, 1, 1);
  EXPECT_EQ(PageBytes(c(), 1),
            DefaultSectionRecords() + DefaultPageRecords() + Record("PSet", " 1!@ 1!@ 1!@ 0"));
}

// The page records carry section number 1 although section 0 has no page, and the directory
// listing shows that no empty page is left behind for it.
TEST_F(Pages, NewSectionAsTheFirstCallOpensPage1OfSection1InTheStore) {
  control->NewSection();
  control->PreviewPSet(1, 1, 1);
  EXPECT_EQ(control->Page(), 1);
  EXPECT_EQ(PageBytes(c(), 1),
            DefaultSectionRecords() + DefaultPageRecords(" 1") + Record("PSet", " 1!@ 1!@ 1!@ 0"));
  EXPECT_EQ(Entries(state().TempDirectory), std::vector<std::string>{"Page1"});
}

TEST_F(Pages, PagesOfOneSectionCarryItsNumber) {
  control->PreviewPSet(1, 1, 1);
  control->NewPage();
  control->NewSection();
  control->PreviewPSet(1, 1, 1);
  control->NewPage();
  EXPECT_EQ(PageBytes(c(), 2), DefaultPageRecords(" 0"));
  EXPECT_EQ(PageBytes(c(), 4), DefaultPageRecords(" 1"));
}

TEST_F(Pages, ASecondDocumentStartsAgainAtPage1WithItsOwnSectionRecords) {
  control->PreviewPSet(1, 1, 1);
  control->NewSection();
  control->PreviewPSet(2, 2, 1);
  // Copied, because the second document puts another path in the same field.
  const std::string first = state().TempDirectory;
  state().Zoom = 0.5f;  // the first preview was zoomed
  c().store.ClosePreview();
  EXPECT_EQ(state().Zoom, 1);  // as the zoom list's "100%" at the next document's start

  control->PreviewPSet(3, 3, 1);
  EXPECT_NE(state().TempDirectory, first);
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(control->Page(), 1);
  // One drawing has been made so far, so the page records are still held back.
  EXPECT_EQ(PageBytes(c(), 1), DefaultSectionRecords() + Record("PSet", " 3!@ 3!@ 1!@ 0"));
}

TEST_F(Pages, NothingRecordsInDesignMode) {
  host.userMode = false;
  control->NewPage();
  control->NewSection();
  EXPECT_EQ(control->Page(), 0);
  EXPECT_EQ(state().SectionIndex, 0);
  EXPECT_TRUE(state().SectionSetup.empty());
}

// The overflow strikes while page 3 is being started: the page counts, but its section gets no
// row. The pending flag survives the failure, so once the height fits, the next NewPage writes the
// section records on page 4 and adds the third row.
TEST_F(Pages, AFailingSectionStartIsReportedAndTriedAgainOnTheNextPage) {
  control->PreviewPSet(1, 1, 1);
  control->NewSection();
  ReportLog reports(*control);
  state().PageHeight = 3e9f;  // beyond the table's 32 bits
  control->NewSection();
  EXPECT_EQ(reports.lines(), std::vector<std::string>{"6 | Overflow | NewPage - Page 3"});
  EXPECT_TRUE(state().SectionStartPending);
  EXPECT_EQ(state().SectionSetup.size(), 2u);

  state().PageHeight = 15840;
  control->NewPage();
  EXPECT_EQ(PageBytes(c(), 4), DefaultSectionRecords());
  EXPECT_EQ(state().SectionSetup.size(), 3u);
}

}  // namespace
}  // namespace folivex::testing
