/*
 * Checks how the font of PreviewPrint stays in step across the places that hold it: the control's
 * own members, the shared font object, the surface chosen by Output, and the records on the page.
 * The host's notification comes last, so an error on the way leaves it unsent. Tests cover the
 * whole object through setFont, the single properties through a table, and errors from the
 * arguments or from the printer. Others cover the opening of page 1 and design mode. Most compare
 * the log in full, because the order of calls matters as much as their content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/error_table.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

using FontProperties = RecordingTest;

// The six members of a font object, for comparing two states of it.
std::string Describe(const StdFont& f) {
  // The flags appear in a fixed order and only when set, so Arial at 12 points in bold gives
  // "Arial 12 Bold". FontTransparent has no place here because the font object does not carry it.
  return f.Name() + " " + Num(f.Size()) + (f.Bold() ? " Bold" : "") +
         (f.Italic() ? " Italic" : "") + (f.Underline() ? " Underline" : "") +
         (f.Strikethrough() ? " Strikethrough" : "");
}

TEST_F(FontProperties, SettingTheFontObjectWritesSixRecordsAndKeepsTheHostsObject) {
  auto arial = std::make_shared<StdFont>("Arial", 12);
  arial->setBold(true);
  control->setFont(arial);

  // The order of the records is part of the check. The name goes under the keyword "Font", and
  // flags that are off are written as "False" instead of being left out.
  EXPECT_EQ(Recorded(), Records({{"Font", "Arial"},
                                 {"FontBold", "True"},
                                 {"FontSize", " 12"},
                                 {"FontUnderline", "False"},
                                 {"FontItalic", "False"},
                                 {"FontStrikethru", "False"}}));
  // The surface takes the font in one call and the host hears of one change, "Font", although six
  // records were written.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Preview.Font=Arial 12 Bold", "Host.PropertyChanged(Font)"}));
  // Compares pointers, not contents: the control must share the host's object and not keep a copy
  // of it.
  EXPECT_EQ(control->font(), arial);
  EXPECT_EQ(control->FontName(), "Arial");
  EXPECT_EQ(control->FontSize(), 12);
  EXPECT_TRUE(control->FontBold());
  EXPECT_TRUE(control->FontTransparent());  // not part of the object
}

// The getters read the control's members, which are filled from the object when setFont runs.
// Changing the shared object therefore has no effect by itself. Passing the same pointer back must
// still copy the values, so setFont cannot return early when the pointer is unchanged.
TEST_F(FontProperties, ChangesMadeOnTheHostsObjectFollowOnlyWhenItIsSetAgain) {
  std::shared_ptr<StdFont> f = control->font();
  f->setBold(true);
  f->setName("Times New Roman");
  EXPECT_FALSE(control->FontBold());
  EXPECT_EQ(control->FontName(), "Courier New");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(Recorded(), "");

  control->setFont(f);
  EXPECT_TRUE(control->FontBold());
  EXPECT_EQ(control->FontName(), "Times New Roman");
}

// The object is requested from the host, hence the "Host.NewFont" line, and is then kept: the
// second call to font() returns the same pointer.
TEST_F(FontProperties, ReadingTheFontMakesAnObjectWhenThereIsNone) {
  // Clears the pointer directly in the state, because setFont(nullptr) raises an error.
  state().font.reset();
  std::shared_ptr<StdFont> made = control->font();
  ASSERT_TRUE(made);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Host.NewFont"});
  EXPECT_EQ(made->Name(), StdFont().Name());  // the platform's default, not the members
  EXPECT_EQ(control->font(), made);
}

// One font property write with Output 1: what the picture, the font object, the page file and
// the host see, in that order.
struct FontWrite {
  const char* name;
  std::function<void(PreviewPrint&)> write;
  // The complete log in order, surface calls first and the notification last.
  std::vector<std::string> calls;
  std::string object;  // the font object afterwards
  std::string recorded;
};

void PrintTo(const FontWrite& w, std::ostream* os) {
  *os << w.name;
}

class FontWrites : public RecordingTest, public ::testing::WithParamInterface<FontWrite> {};

// Runs on the fixture's control without touching Output, so the calls go to the preview picture.
// The log is compared before font() is called, since that getter can add a line of its own when
// there is no object.
TEST_P(FontWrites, ReachTheObjectTheSelectedSurfaceThePageAndTheHost) {
  const FontWrite& k = GetParam();
  k.write(*control);
  EXPECT_EQ(log.lines(), k.calls);
  EXPECT_EQ(Describe(*control->font()), k.object);
  EXPECT_EQ(Recorded(), k.recorded);
}

// A size is sent to the picture, then the name, then the size again, while the other properties
// need one call each. A size of 0.5 shows as "0.5" in the log but as " .5" in the record.
// FontTransparent leaves the object at "Courier New 10", and FontName is recorded under "Font".
INSTANTIATE_TEST_SUITE_P(
    EachProperty, FontWrites,
    ::testing::Values(
        FontWrite{"FontName",
                  [](PreviewPrint& p) { p.setFontName("Arial"); },
                  {"Preview.FontName=Arial", "Host.PropertyChanged(FontName)"},
                  "Arial 10",
                  Record("Font", "Arial")},
        FontWrite{"FontSize",
                  [](PreviewPrint& p) { p.setFontSize(12); },
                  {"Preview.FontSize=12", "Preview.FontName=Courier New", "Preview.FontSize=12",
                   "Host.PropertyChanged(FontSize)"},
                  "Courier New 12",
                  Record("FontSize", " 12")},
        FontWrite{"FontSizeHalf",
                  [](PreviewPrint& p) { p.setFontSize(0.5f); },
                  {"Preview.FontSize=0.5", "Preview.FontName=Courier New", "Preview.FontSize=0.5",
                   "Host.PropertyChanged(FontSize)"},
                  "Courier New 0.5",
                  Record("FontSize", " .5")},
        FontWrite{"FontBold",
                  [](PreviewPrint& p) { p.setFontBold(true); },
                  {"Preview.FontBold=True", "Host.PropertyChanged(FontBold)"},
                  "Courier New 10 Bold",
                  Record("FontBold", "True")},
        FontWrite{"FontItalic",
                  [](PreviewPrint& p) { p.setFontItalic(true); },
                  {"Preview.FontItalic=True", "Host.PropertyChanged(FontItalic)"},
                  "Courier New 10 Italic",
                  Record("FontItalic", "True")},
        FontWrite{"FontUnderline",
                  [](PreviewPrint& p) { p.setFontUnderline(true); },
                  {"Preview.FontUnderline=True", "Host.PropertyChanged(FontUnderline)"},
                  "Courier New 10 Underline",
                  Record("FontUnderline", "True")},
        FontWrite{"FontStrikethru",
                  [](PreviewPrint& p) { p.setFontStrikethru(true); },
                  {"Preview.FontStrikethru=True", "Host.PropertyChanged(FontStrikethru)"},
                  "Courier New 10 Strikethrough",
                  Record("FontStrikethru", "True")},
        FontWrite{"FontTransparent",
                  [](PreviewPrint& p) { p.setFontTransparent(false); },
                  {"Preview.FontTransparent=False", "Host.PropertyChanged(FontTransparent)"},
                  "Courier New 10",
                  Record("FontTransparent", "False")}),
    [](const auto& info) { return std::string(info.param.name); });

// Output 1 stands for the preview picture and 2 for the printer. A font change goes to the
// selected one alone, so the two can hold different fonts at the same time.
TEST_F(FontProperties, OnlyTheSurfaceThatOutputSelectsTakesTheFont) {
  control->setOutput(2);
  // Drops what setOutput logged, so that the check on "Preview." lines sees the two font writes
  // only.
  log.clear();
  control->setFontBold(true);
  control->setFontSize(20);
  EXPECT_TRUE(log.starting("Preview.").empty()) << log.text();
  EXPECT_TRUE(printer.fontBold);
  EXPECT_EQ(printer.fontSize, 20);

  // The picture keeps its earlier font, and measures in it.
  control->setOutput(1);
  EXPECT_FALSE(window.preview.fontBold);
  // Two letters give 2 * 8.25 * 12 = 198. The size of 20 set while the printer was selected plays
  // no part in it.
  EXPECT_EQ(control->PreviewTextWidth("ab"), 2 * 8.25f * 12);

  control->setOutput(2);
  // Written straight into the state, without going through setOutput. The value 3 matches neither
  // surface, so the font write makes no surface call and still notifies the host.
  state().Output = 3;
  log.clear();
  control->setFontItalic(true);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Host.PropertyChanged(FontItalic)"});
}

// NaN needs a case of its own because every ordered comparison with it is false: a check for "size
// <= 0" would let it through, while one that demands "size > 0" refuses it. Sizes below 1 are
// allowed, as the 0.5 case in the table above shows.
TEST_F(FontProperties, FontSizeRefusesSizesThatAreNotAboveZero) {
  struct Case {
    float size;
    const char* description;
  };
  for (Case k : {Case{0, "Value not allowed for this property FontSize 0"},
                 Case{-1, "Value not allowed for this property FontSize -1"},
                 Case{std::nanf(""), "Value not allowed for this property FontSize NaN"}}) {
    try {
      control->setFontSize(k.size);
      // ADD_FAILURE() lets the loop go on to the remaining sizes, where FAIL() would end the test
      // at the first one accepted.
      ADD_FAILURE() << "accepted " << k.size;
    } catch (const ControlError& e) {
      EXPECT_EQ(e.number(), errors::kValueNotAllowed);
      EXPECT_EQ(e.source(), "Folivex - Set FontSize ");
      EXPECT_EQ(e.description(), k.description);
    }
    EXPECT_EQ(control->FontSize(), 10);
  }
  // Checked once after the loop, which covers all three attempts because nothing clears the log
  // between them.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(Recorded(), "");
}

// The null argument is not caught up front: the old object is released before the error is raised.
// The members keep their values, so FontName() still answers "Courier New", and the next call to
// font() obtains a new object from the host.
TEST_F(FontProperties, AnEmptyFontReferenceIsRefusedAfterTheOldObjectIsDropped) {
  try {
    control->setFont(nullptr);
    FAIL() << "accepted";
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), errors::kValueNotAllowed);
    EXPECT_EQ(e.source(), "Folivex - Set Font ");
    EXPECT_EQ(e.description(), "Value not allowed for this property Font ");
  }
  // Looks at the state directly, since control->font() would create an object and hide that the
  // pointer is empty.
  EXPECT_FALSE(state().font);
  EXPECT_EQ(control->FontName(), "Courier New");
  ASSERT_TRUE(control->font());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Host.NewFont"});
  EXPECT_EQ(Recorded(), "");
}

// A surface that refuses the font ends the write at that step: the member (and for `font` the
// host's object and the records before) stay changed, the host is not told.
struct RefusingSurface {
  const char* name;
  const char* member;  // the printer member that fails
  std::function<void(PreviewPrint&)> write;
  const char* source;
  const char* description;
  // Tells whether the new value reached the control despite the error. For FontTransparent the
  // test is negated, because that row writes False.
  std::function<bool(PreviewPrint&)> stored;
  // What the failed write itself recorded, without the record that selecting the printer makes.
  std::string recorded;
};

void PrintTo(const RefusingSurface& r, std::ostream* os) {
  *os << r.name;
}

class FontOnARefusingPrinter : public RecordingTest,
                               public ::testing::WithParamInterface<RefusingSurface> {};

// The printer's own text, "Printer error", does not reach the caller. Each setter replaces it with
// its own source and a description that follows the pattern of a refused value.
TEST_P(FontOnARefusingPrinter, RaisesTheRejectionWithTheMemberKept) {
  const RefusingSurface& k = GetParam();
  control->setOutput(2);
  printer.fail.failOn(k.member, 482, "Printer error");
  // Has to come after setOutput, because a notification logged by that call would break the check
  // that the host was told nothing.
  log.clear();
  try {
    k.write(*control);
    FAIL() << "no error raised";
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), errors::kValueNotAllowed);
    EXPECT_EQ(e.source(), k.source);
    EXPECT_EQ(e.description(), k.description);
  }
  EXPECT_TRUE(k.stored(*control));
  EXPECT_TRUE(log.starting("Host.PropertyChanged").empty()) << log.text();
  // Selecting the printer is itself recorded, so " 2" under "Output" stands in front of whatever
  // the font write added.
  EXPECT_EQ(Recorded(), Record("Output", " 2") + k.recorded);
}

// The recorded field shows two orders of work. A single property calls the surface before it
// writes its record, so a failure there leaves none. Setting the whole object writes its six
// records first, so all six remain although the printer then fails.
INSTANTIATE_TEST_SUITE_P(
    EachProperty, FontOnARefusingPrinter,
    ::testing::Values(
        RefusingSurface{"FontBold", "FontBold", [](PreviewPrint& p) { p.setFontBold(true); },
                        "Folivex - Set FontBold ",
                        "Value not allowed for this property FontBold True",
                        [](PreviewPrint& p) { return p.FontBold() && p.font()->Bold(); }, ""},
        RefusingSurface{"FontItalic", "FontItalic", [](PreviewPrint& p) { p.setFontItalic(true); },
                        "Folivex - Set FontItalic ",
                        "Value not allowed for this property FontItalic True",
                        [](PreviewPrint& p) { return p.FontItalic(); }, ""},
        RefusingSurface{"FontUnderline", "FontUnderline",
                        [](PreviewPrint& p) { p.setFontUnderline(true); },
                        "Folivex - Set FontUnderline ",
                        "Value not allowed for this property FontUnderline True",
                        [](PreviewPrint& p) { return p.FontUnderline(); }, ""},
        RefusingSurface{"FontStrikethru", "FontStrikethru",
                        [](PreviewPrint& p) { p.setFontStrikethru(true); },
                        "Folivex - Set FontStrikethru ",
                        "Value not allowed for this property FontStrikethru True",
                        [](PreviewPrint& p) { return p.FontStrikethru(); }, ""},
        RefusingSurface{"FontTransparent", "FontTransparent",
                        [](PreviewPrint& p) { p.setFontTransparent(false); },
                        "Folivex - Set FontTransparent ",
                        "Value not allowed for this property FontTransparent False",
                        [](PreviewPrint& p) { return !p.FontTransparent(); }, ""},
        RefusingSurface{"FontSize", "FontSize", [](PreviewPrint& p) { p.setFontSize(14); },
                        "Folivex - Set FontSize ",
                        "Value not allowed for this property FontSize 14",
                        [](PreviewPrint& p) { return p.FontSize() == 14; }, ""},
        RefusingSurface{"FontName", "FontName", [](PreviewPrint& p) { p.setFontName("Arial"); },
                        "Folivex - Set Fontname ",
                        "Value not allowed for this property FontName Arial",
                        [](PreviewPrint& p) { return p.FontName() == "Arial"; }, ""},
        RefusingSurface{"Font", "Font",
                        [](PreviewPrint& p) { p.setFont(std::make_shared<StdFont>("Arial", 9)); },
                        "Folivex - Set Font ", "Value not allowed for this property Font ",
                        [](PreviewPrint& p) { return p.font()->Name() == "Arial"; },
                        Records({{"Font", "Arial"},
                                 {"FontBold", "False"},
                                 {"FontSize", " 9"},
                                 {"FontUnderline", "False"},
                                 {"FontItalic", "False"},
                                 {"FontStrikethru", "False"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the whole of page 1: the records that open a section come first and the font record
// follows them, with nothing after it. Each case has a new control, since only a first write opens
// the document.
TEST_F(FontProperties, EveryFontWriteOfTheFirstDocumentOpensPage1BeforeItsRecord) {
  struct Case {
    std::function<void(PreviewPrint&)> write;
    std::string recorded;
  };
  const Case cases[] = {
      {[](PreviewPrint& p) { p.setFontName("Arial"); }, Record("Font", "Arial")},
      {[](PreviewPrint& p) { p.setFontSize(8); }, Record("FontSize", " 8")},
      {[](PreviewPrint& p) { p.setFontBold(true); }, Record("FontBold", "True")},
      {[](PreviewPrint& p) { p.setFontItalic(true); }, Record("FontItalic", "True")},
      {[](PreviewPrint& p) { p.setFontUnderline(true); }, Record("FontUnderline", "True")},
      {[](PreviewPrint& p) { p.setFontStrikethru(true); }, Record("FontStrikethru", "True")},
      {[](PreviewPrint& p) { p.setFontTransparent(false); }, Record("FontTransparent", "False")},
  };
  for (const Case& k : cases) {
    auto fresh = MakeControl();
    k.write(*fresh);
    EXPECT_EQ(fresh->Page(), 1);
    EXPECT_EQ(PageBytes(Internals(*fresh), 1), DefaultSectionRecords() + k.recorded);
  }
}

// Design mode skips just the page: the object, the picture and the host are served as usual.
// PageFileNumber stays at -1 because no document is opened.
TEST_F(FontProperties, DesignModeChangesTheObjectAndThePictureButRecordsNothing) {
  auto designed = MakeControl();
  log.clear();
  host.userMode = false;
  designed->setFontItalic(true);
  EXPECT_TRUE(designed->font()->Italic());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Preview.FontItalic=True",
                                                   "Host.PropertyChanged(FontItalic)"}));
  EXPECT_EQ(Internals(*designed).s.PageFileNumber, -1);
}

}  // namespace
}  // namespace folivex::testing

namespace folivex::testing {
namespace {

using FontAsFirstRecord = ControlTest;

// The first record of a document opens the store, which copies the control's font members into
// the font object; by then that object is the host's, and its values must survive.
TEST_F(FontAsFirstRecord, TheHostsObjectKeepsItsValuesWhenItOpensTheDocument) {
  // The values set here differ from the control's starting font, Courier New at 10 with bold and
  // italic off. If opening the document copied the old members over this object, each of the
  // checks below would show it.
  auto arial = std::make_shared<StdFont>("Arial", 12);
  arial->setBold(true);
  arial->setItalic(true);
  control->setFont(arial);
  EXPECT_EQ(arial->Size(), 12);
  EXPECT_TRUE(arial->Bold());
  EXPECT_TRUE(arial->Italic());
  EXPECT_TRUE(control->FontBold());
  EXPECT_EQ(control->FontSize(), 12);
  // The page is searched and not compared as a whole, because it also holds the records that open
  // the section. Bold and size are looked up as one string since setFont writes them next to each
  // other; italic comes later, after underline, and is looked up by itself.
  const std::string page = PageBytes(c(), 1);
  EXPECT_NE(page.find(Record("FontBold", "True") + Record("FontSize", " 12")), std::string::npos)
      << page;
  EXPECT_NE(page.find(Record("FontItalic", "True")), std::string::npos) << page;
}

}  // namespace
}  // namespace folivex::testing
