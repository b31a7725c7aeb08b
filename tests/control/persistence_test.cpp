/*
 * Checks how the control's properties travel between its state and a property bag: key order,
 * conversions, refused values, and what a failed read or write leaves behind. Most tests fill a
 * bag, read it into a control made with MakeControl(false), and compare the state and the call log
 * with the starting values. Reading stops at the first bad value while writing goes on past a bad
 * key, so the read order decides which stored values are taken. The tables and helpers at the top
 * and in the middle encode that order and must change together with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/error_table.h"
#include "folivex/property_bag.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

using Persistence = ControlTest;

// Holds the same 26 keys as kReadOrder in another order. The last one, copies, also serves below
// as proof that writing ran to its end.
const std::vector<std::string> kWriteOrder = {
    "FontBold",    "FontItalic",  "FontStrikethru",   "FontTransparent", "FontUnderline",
    "PageHeight",  "PageWidth",   "ForeColor",        "FillColor",       "ColorMode",
    "ErrorNumber", "ErrorSource", "ErrorDescription", "BackColor",       "FontName",
    "FontSize",    "DrawStyle",   "DrawWidth",        "FillStyle",       "DrawMode",
    "Output",      "Orientation", "PaperBin",         "PaperSize",       "PrintQuality",
    "copies"};

// Several tests rely on positions in this list: BackColor is second, FontSize fourth, DrawStyle
// fifth, and copies fifteenth, right before ErrorSource. Moving a key changes which values survive
// a failed read, and KeyReadAfter has to follow.
const std::vector<std::string> kReadOrder = {
    "ErrorNumber",     "BackColor",        "FontName",   "FontSize",     "DrawStyle",
    "DrawWidth",       "FillStyle",        "FillColor",  "DrawMode",     "Output",
    "Orientation",     "PaperBin",         "PaperSize",  "PrintQuality", "copies",
    "ErrorSource",     "ErrorDescription", "FontBold",   "FontItalic",   "FontStrikethru",
    "FontTransparent", "FontUnderline",    "PageHeight", "PageWidth",    "ForeColor",
    "ColorMode"};

// Cuts the key out of each matching log line by dropping the prefix and the one character that
// closes the call, so "Bag.ReadProperty(FontName)" gives "FontName". The keys stay in call order.
std::vector<std::string> Keys(const CallLog& log, const std::string& prefix) {
  std::vector<std::string> keys;
  for (const auto& l : log.starting(prefix))
    keys.push_back(l.substr(prefix.size(), l.size() - prefix.size() - 1));
  return keys;
}

// The persisted members, plus the others the two operations set, as comparable text.
std::vector<std::string> Snapshot(const State& s) {
  // std::to_string writes six decimals, so 14.5f becomes "14.500000" and differences below that
  // precision do not show in a comparison.
  auto f = [](float v) { return std::to_string(v); };
  return {std::to_string(s.FontBold),
          std::to_string(s.FontItalic),
          std::to_string(s.FontStrikethru),
          std::to_string(s.FontTransparent),
          std::to_string(s.FontUnderline),
          f(s.PageHeight),
          f(s.PageWidth),
          std::to_string(s.ForeColor),
          std::to_string(s.fillColor),
          std::to_string(s.ColorMode),
          std::to_string(s.ErrorNumber),
          s.ErrorSource,
          s.ErrorDescription,
          std::to_string(s.BackColor),
          s.FontName,
          f(s.FontSize),
          std::to_string(s.DrawStyle),
          std::to_string(s.DrawWidth),
          std::to_string(s.FillStyle),
          std::to_string(s.drawMode),
          std::to_string(s.Output),
          std::to_string(s.Orientation),
          std::to_string(s.PaperBin),
          std::to_string(s.PaperSize),
          std::to_string(s.PrintQuality),
          std::to_string(s.copies),
          f(s.CurrentX),
          f(s.CurrentY),
          f(s.Zoom),
          std::to_string(s.Page),
          std::to_string(s.LastPage),
          std::to_string(s.PageFileNumber)};
}

TEST_F(Persistence, WritesAndReadsTheTwentySixKeysInTheirOrders) {
  // The fake bag writes to the same log as the window and host, so the calls are filtered by
  // prefix, and the log is cleared before the reading starts.
  FakeBag bag(log);
  control->WriteProperties(bag);
  EXPECT_EQ(Keys(log, "Bag.WriteProperty("), kWriteOrder);
  log.clear();
  control->ReadProperties(bag);
  EXPECT_EQ(Keys(log, "Bag.ReadProperty("), kReadOrder);
}

TEST_F(Persistence, AnEmptyBagGivesANewControlExceptTheTwipsPerPixelMembers) {
  MemoryPropertyBag empty;
  // This control has not had its properties set up, so the starting values compared below come
  // from ReadProperties alone.
  auto loaded = MakeControl(false);
  loaded->ReadProperties(empty);
  const State& l = Internals(*loaded).s;
  EXPECT_EQ(Snapshot(l), Snapshot(state()));
  // These two members are left out of Snapshot because they are the expected difference: reading
  // leaves them at 0, while the fixture's control holds 2.25 and 3.6.
  EXPECT_EQ(l.LastTwipsPerPixelX, 0);
  EXPECT_EQ(l.LastTwipsPerPixelY, 0);
  EXPECT_EQ(state().LastTwipsPerPixelX, 2.25f);
  EXPECT_EQ(state().LastTwipsPerPixelY, 3.6f);
  // The font object is made even though the bag names neither FontName nor FontSize.
  ASSERT_TRUE(l.font);
  EXPECT_EQ(l.font->Name(), "Courier New");
  EXPECT_EQ(l.font->Size(), 10);
}

TEST_F(Persistence, StoredValuesLoadUncheckedAndWithoutEvents) {
  MemoryPropertyBag bag;
  // A width of 0 loads here although the setter refuses it: loading does not go through the
  // setters' checks.
  bag.set("DrawWidth", std::int32_t{0});
  bag.set("ForeColor", std::int32_t{-1});
  bag.set("Output", std::int32_t{7});
  bag.set("FontSize", 12.5);
  bag.set("FontName", std::string("Arial"));
  bag.set("PaperSize", std::int32_t{9});
  int raised = 0;
  auto loaded = MakeControl(false);
  loaded->addPreviewErrorHandler([&] { ++raised; });
  log.clear();
  loaded->ReadProperties(bag);
  const State& l = Internals(*loaded).s;
  EXPECT_EQ(l.DrawWidth, 0);
  EXPECT_EQ(l.ForeColor, -1);
  EXPECT_EQ(l.Output, 7);
  EXPECT_EQ(l.FontSize, 12.5f);
  EXPECT_EQ(l.font->Name(), "Arial");
  EXPECT_EQ(l.font->Size(), 12.5);
  EXPECT_EQ(raised, 0);
  // The text fits the starting page sides, 12240 by 15840 twips at 1440 to the inch, and does not
  // follow the PaperSize of 9 just loaded.
  EXPECT_EQ(window.fake(ControlId::Orient).text, "8.5 x 11");
  EXPECT_TRUE(log.starting("Host.PropertyChanged").empty());
  EXPECT_EQ(l.PageFileNumber, -1);
}

TEST_F(Persistence, AValueThatCannotBeConvertedStopsReadingAndStoresTheError) {
  MemoryPropertyBag bag;
  bag.set("ErrorNumber", std::int32_t{42});
  bag.set("BackColor", std::int32_t{255});
  bag.set("FontSize", std::string("abc"));  // read fourth
  bag.set("DrawStyle", std::int32_t{3});    // read fifth: never reached
  int raised = 0;
  auto loaded = MakeControl(false);
  loaded->addPreviewErrorHandler([&] { ++raised; });
  log.clear();
  loaded->ReadProperties(bag);
  const State& l = Internals(*loaded).s;
  // Comparing the whole log also rules out a Host.RaisePreviewError call: a failed load is
  // announced by the box and the three property changes only.
  EXPECT_EQ(
      log.lines(),
      (std::vector<std::string>{
          "Host.MsgBox(ReadProperties Error 13 Type mismatch)", "Host.PropertyChanged(ErrorNumber)",
          "Host.PropertyChanged(ErrorDescription)", "Host.PropertyChanged(ErrorSource)"}));
  EXPECT_EQ(raised, 0);
  // The stored 42 was read first and is then replaced by the code of the failure itself.
  EXPECT_EQ(l.ErrorNumber, errors::kReadProperties);
  EXPECT_EQ(l.ErrorDescription, "Error reading default properties.");
  EXPECT_EQ(l.ErrorSource, "ReadProperties");
  EXPECT_EQ(l.BackColor, 255);  // read before the failure
  EXPECT_EQ(l.FontSize, 10);    // the failing key and those after it take their defaults
  EXPECT_EQ(l.DrawStyle, 0);
  EXPECT_EQ(l.FontName, "Courier New");
  EXPECT_EQ(l.PageFileNumber, -1);  // usable: the next document creates its store
  EXPECT_EQ(l.Zoom, 1);
}

TEST_F(Persistence, WriteThenReadRestoresAllTwentySixMembers) {
  State& s = state();
  s.FontBold = true;
  s.FontItalic = true;
  s.FontStrikethru = true;
  s.FontTransparent = false;
  s.FontUnderline = true;
  // 20000.5 and 14000.25 are exact in single precision, so no rounding blurs the comparison after
  // the round trip.
  s.PageHeight = 20000.5f;
  s.PageWidth = 14000.25f;
  s.ForeColor = 255;
  s.fillColor = 65280;
  s.ColorMode = 2;
  // A stored error is plain data when read back: it is restored like the other members and does
  // not count as a failure of the load.
  s.ErrorNumber = errors::kResize;
  s.ErrorSource = "Resize - System Error 5";
  s.ErrorDescription = "Error resizing Folivex Control.";
  s.BackColor = 12632256;
  s.FontName = "Times New Roman";
  s.FontSize = 14.5f;
  s.DrawStyle = 2;
  s.DrawWidth = 3;
  s.FillStyle = 6;
  s.drawMode = 7;
  s.Output = 2;
  s.Orientation = 2;
  s.PaperBin = 4;
  s.PaperSize = 256;
  s.PrintQuality = -1;
  s.copies = 3;
  MemoryPropertyBag bag;
  control->WriteProperties(bag);
  EXPECT_EQ(bag.values().size(), 26u);
  auto loaded = MakeControl(false);
  loaded->ReadProperties(bag);
  EXPECT_EQ(Snapshot(Internals(*loaded).s), Snapshot(s));
}

TEST_F(Persistence, CurrentXIsNotPersisted) {
  state().CurrentX = 500;
  MemoryPropertyBag bag;
  control->WriteProperties(bag);
  EXPECT_FALSE(bag.contains("CurrentX"));
  // Reading into the same control, which still holds 500, shows that ReadProperties itself puts
  // CurrentX back to 0.
  control->ReadProperties(bag);
  EXPECT_EQ(state().CurrentX, 0);
}

TEST_F(Persistence, AKeyThatCannotBeWrittenIsReportedAndWritingGoesOn) {
  FakeBag bag(log);
  // PageWidth is the seventh key written, so 19 keys still follow the failure; 25 of the 26 end up
  // in the bag.
  bag.fail.failOn("PageWidth", 70, "Permission denied");
  // The current page goes into the error source, as "WriteProperties - Page 4".
  state().Page = 4;
  control->WriteProperties(bag);
  EXPECT_TRUE(log.contains("Host.MsgBox(WriteProperties Error 70 Permission denied)"));
  EXPECT_EQ(state().ErrorNumber, errors::kWriteProperties);
  EXPECT_EQ(state().ErrorSource, "WriteProperties - Page 4");
  EXPECT_EQ(state().ErrorDescription, "Error writing current properties.");
  EXPECT_EQ(bag.values.size(), 25u);
  EXPECT_TRUE(bag.values.count("copies"));
}

TEST_F(Persistence, StoredTextsNumbersAndBooleansConvertToThePropertysType) {
  MemoryPropertyBag bag;
  bag.set("FontBold", std::string("True"));
  // The blanks around the number are ignored, and 2.5 is rounded with halves to even, which gives
  // 2.
  bag.set("DrawWidth", std::string(" 2.5 "));
  bag.set("PageHeight", std::int32_t{10000});
  bag.set("FontName", 12.5);
  auto loaded = MakeControl(false);
  loaded->ReadProperties(bag);
  const State& l = Internals(*loaded).s;
  EXPECT_TRUE(l.FontBold);
  EXPECT_EQ(l.DrawWidth, 2);
  EXPECT_EQ(l.PageHeight, 10000);
  EXPECT_EQ(l.FontName, "12.5");

  MemoryPropertyBag overflow;
  // 70000 is beyond the 32767 that a signed 16-bit number can hold. A number out of range reports
  // error 6, while a text that is no number reports error 13.
  overflow.set("copies", std::int32_t{70000});
  loaded->ReadProperties(overflow);
  EXPECT_TRUE(log.contains("Host.MsgBox(ReadProperties Error 6 Overflow)"));
}

// Stored values that no setter takes and no surface draws: numbers that are not finite, page
// sides and font sizes not above 0, page sides beyond 200 inches, font sizes beyond 2048 points.
struct UnusableValue {
  // Points at a string literal in the tables, so nothing has to own or free it.
  const char* key;
  // The stored type matters as well as the number: FontSize is tried as a double, an integer, a
  // text and a boolean, where false counts as 0.
  PropertyValue value;
};

std::string Describe(const UnusableValue& v) {
  return std::string(v.key) + " = " +
         std::visit(
             [](const auto& x) -> std::string {
               using T = std::decay_t<decltype(x)>;
               // The branches need if constexpr because std::to_string has no overload for a
               // string or std::monostate; a plain if would not compile. Integers and booleans
               // share the last branch, so false is shown as 0.
               if constexpr (std::is_same_v<T, std::string>)
                 return "text \"" + x + "\"";
               else if constexpr (std::is_same_v<T, double>)
                 return std::to_string(x);
               else if constexpr (std::is_same_v<T, std::monostate>)
                 return "empty";
               else
                 return std::to_string(x);
             },
             v.value);
}

// Ordered comparisons with NaN are false, so a range check such as "v <= 0 or v > limit" would let
// it pass. It therefore needs rows of its own beside the infinities.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// 288000.5 and 2048.5 lie just past the limits of 288000 twips (200 inches at 1440 each) and 2048
// points. The integer 3000000 fits easily in 32 bits, so it is the page limit that refuses it, not
// its size as a number.
const std::vector<UnusableValue> kUnusable = {
    {"PageHeight", kNaN},
    {"PageHeight", 1e30},
    {"PageHeight", kInf},
    {"PageHeight", 288000.5},
    {"PageHeight", std::string("1e30")},
    {"PageWidth", kInf},
    {"PageWidth", -kInf},
    {"PageWidth", 3e6},
    {"PageWidth", kNaN},
    {"PageWidth", std::int32_t{3000000}},
    {"FontSize", 1e9},
    {"FontSize", kNaN},
    {"FontSize", kInf},
    {"FontSize", 0.0},
    {"FontSize", -12.0},
    {"FontSize", 2048.5},
    {"FontSize", std::int32_t{0}},
    {"FontSize", std::string("1e9")},
    {"FontSize", false},
    {"FontBold", kNaN},
    {"FontUnderline", kInf},
    {"ForeColor", kNaN},
    {"DrawWidth", -kInf},
    {"copies", kNaN},
};

// The key read right after each key of the table, with a value of its own that shows whether it
// was read.
std::pair<const char*, PropertyValue> KeyReadAfter(const std::string& key) {
  // Each pair copies two neighbours from kReadOrder. A key newly added to kUnusable needs a line
  // here, since the fallback at the end is right for copies only.
  if (key == "FontSize") return {"DrawStyle", std::int32_t{3}};
  if (key == "FontBold") return {"FontItalic", true};
  if (key == "FontUnderline") return {"PageHeight", 20000.0};
  if (key == "PageHeight") return {"PageWidth", 14000.0};
  if (key == "PageWidth") return {"ForeColor", std::int32_t{255}};
  if (key == "ForeColor") return {"ColorMode", std::int32_t{2}};
  if (key == "DrawWidth") return {"FillStyle", std::int32_t{5}};
  return {"ErrorSource", std::string("read")};  // after copies
}

TEST_F(Persistence, AValueNoSetterTakesIsOneThatCannotBeConverted) {
  for (const UnusableValue& bad : kUnusable) {
    SCOPED_TRACE(Describe(bad));
    MemoryPropertyBag bag;
    bag.set("BackColor", std::int32_t{255});  // read second, before every key of the table
    bag.set(bad.key, bad.value);
    const auto [after, afterValue] = KeyReadAfter(bad.key);
    // The bag now holds a good value right behind the refused one. If reading went on, that value
    // would show up in the state: for FontSize, DrawStyle would be 3 instead of its starting
    // value.
    bag.set(after, afterValue);
    auto loaded = MakeControl(false);
    int raised = 0;
    loaded->addPreviewErrorHandler([&] { ++raised; });
    log.clear();
    loaded->ReadProperties(bag);
    const State& l = Internals(*loaded).s;
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Host.MsgBox(ReadProperties Error 6 Overflow)",
                                                     "Host.PropertyChanged(ErrorNumber)",
                                                     "Host.PropertyChanged(ErrorDescription)",
                                                     "Host.PropertyChanged(ErrorSource)"}));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(l.ErrorNumber, errors::kReadProperties);
    EXPECT_EQ(l.ErrorSource, "ReadProperties");
    EXPECT_EQ(l.BackColor, 255);
    // The refused key and the ones after it take their starting values.
    const State fresh = state();
    // The same members are compared for each row, whichever key was refused, so a value leaking
    // into a neighbouring member is noticed too.
    EXPECT_EQ(l.PageHeight, fresh.PageHeight);
    EXPECT_EQ(l.PageWidth, fresh.PageWidth);
    EXPECT_EQ(l.FontSize, fresh.FontSize);
    EXPECT_EQ(l.FontBold, fresh.FontBold);
    EXPECT_EQ(l.FontItalic, fresh.FontItalic);
    EXPECT_EQ(l.ForeColor, fresh.ForeColor);
    EXPECT_EQ(l.ColorMode, fresh.ColorMode);
    EXPECT_EQ(l.DrawStyle, fresh.DrawStyle);
    EXPECT_EQ(l.DrawWidth, fresh.DrawWidth);
    EXPECT_EQ(l.FillStyle, fresh.FillStyle);
    EXPECT_EQ(l.copies, fresh.copies);
    EXPECT_EQ(l.ErrorSource, "ReadProperties");  // not "read": reading ended at the refused key
    EXPECT_EQ(l.PageFileNumber, -1);
  }
}

TEST_F(Persistence, ValuesASurfaceCanDrawStillLoadUncheckedAtTheLimits) {
  MemoryPropertyBag bag;
  // The limits themselves are accepted: 288000 and 2048 load, while the table above refuses values
  // half a unit higher.
  bag.set("PageHeight", 288000.0);
  bag.set("PageWidth", 1.0);
  bag.set("FontSize", 2048.0);
  bag.set("DrawWidth", std::int32_t{0});
  bag.set("ForeColor", std::int32_t{-1});
  bag.set("Output", std::int32_t{7});
  bag.set("DrawMode", std::int32_t{99});
  // A number other than 0 becomes true without being rounded first; rounding 0.5 to a whole number
  // would have given false.
  bag.set("FontBold", 0.5);
  auto loaded = MakeControl(false);
  log.clear();
  loaded->ReadProperties(bag);
  const State& l = Internals(*loaded).s;
  EXPECT_FALSE(log.contains("Host.MsgBox(ReadProperties Error 6 Overflow)")) << log.text();
  EXPECT_EQ(l.ErrorNumber, 0);
  EXPECT_EQ(l.PageHeight, 288000);
  EXPECT_EQ(l.PageWidth, 1);
  EXPECT_EQ(l.FontSize, 2048);
  EXPECT_EQ(l.DrawWidth, 0);
  EXPECT_EQ(l.ForeColor, -1);
  EXPECT_EQ(l.Output, 7);
  EXPECT_EQ(l.drawMode, 99);
  EXPECT_TRUE(l.FontBold);

  MemoryPropertyBag smallest;
  // Font sizes have no lower limit except that they must be above 0, so a quarter of a point
  // loads. The reference l still shows the same control, now after its second read.
  smallest.set("FontSize", 0.25);
  loaded->ReadProperties(smallest);
  EXPECT_EQ(l.FontSize, 0.25f);
  EXPECT_EQ(l.ErrorNumber, 0);
}

// What the user met: a form saved with such a value gave a report on every page of every
// document. Loaded now, the control records and shows its pages without one.
TEST_F(Persistence, ADocumentAfterARefusedValueIsRecordedAndShownWithoutReports) {
  for (const UnusableValue& bad : std::vector<UnusableValue>{
           {"PageHeight", kNaN}, {"PageWidth", 3e6}, {"FontSize", 1e9}, {"FontSize", kNaN}}) {
    SCOPED_TRACE(Describe(bad));
    MemoryPropertyBag bag;
    bag.set(bad.key, bad.value);
    // Replaces the fixture's control instead of making a local one, because the event callbacks
    // below reach it through state() and c().
    control = MakeControl(false);
    control->ReadProperties(bag);
    // Attached only after the load, so the report of the refused value itself is not counted, just
    // those made while recording and showing pages.
    ReportLog reports(*control);
    control->PreviewText("page one", false);
    control->NewPage();
    control->PreviewText("page two", false);
    // The first event turns to page 2 so that both pages are drawn; the second closes the preview,
    // without which the loop in EndDocument would go on.
    host.events = {[this] { state().Page = 2; }, [this] { c().store.ClosePreview(); }};
    log.clear();
    control->EndDocument();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.lines().empty()) << reports.lines().front();
    EXPECT_TRUE(log.contains("Preview.Print(page one)"));
    EXPECT_TRUE(log.contains("Preview.Print(page two)"));
    // 15840 is the starting page height of 11 inches, also in the round where PageHeight was the
    // refused key.
    EXPECT_TRUE(log.contains("Preview.Height=15840")) << log.text();
  }
}

// A control that has its properties already (a new one, or one loaded before) and reads a bag
// that fails: the keys read before the failure are taken, the refused key and the ones after it
// keep what their members hold. Qt Designer reads the whole form again at every change made in
// its property editor; a change refused loses nothing else.
TEST_F(Persistence, AFailedReadingOfAControlThatHasItsPropertiesKeepsTheKeysNotRead) {
  for (const bool loadedBefore : {false, true}) {
    SCOPED_TRACE(loadedBefore ? "loaded before" : "new");
    // A new control gets its properties at creation, the other one from its first ReadProperties.
    // Both ways must count as having properties already.
    auto c = MakeControl(!loadedBefore);
    if (loadedBefore) {
      MemoryPropertyBag first;
      first.set("FontName", std::string("Arial"));
      c->ReadProperties(first);
    }
    State& l = Internals(*c).s;
    // The values are set directly in the state and differ from the starting ones where a reset
    // would matter: FontSize would fall back to 10, for example.
    l.FontSize = 12;
    l.drawMode = 13;
    l.PageWidth = 14000;
    l.copies = 2;
    MemoryPropertyBag bag;
    // Fills the bag with all 26 keys, like a form saved whole, before three of them are
    // overwritten.
    c->WriteProperties(bag);
    bag.set("BackColor", std::int32_t{255});  // read before FontSize
    bag.set("FontSize", 0.0);                 // refused
    bag.set("DrawMode", std::int32_t{7});     // read after it: not read
    log.clear();
    c->ReadProperties(bag);
    EXPECT_TRUE(log.contains("Host.MsgBox(ReadProperties Error 6 Overflow)"));
    EXPECT_EQ(l.ErrorNumber, errors::kReadProperties);
    EXPECT_EQ(l.BackColor, 255);
    // The size stays 12 here, whereas a control loading for the first time takes the starting
    // value of 10 after the same refusal.
    EXPECT_EQ(l.FontSize, 12);
    EXPECT_EQ(l.drawMode, 13);
    EXPECT_EQ(l.PageWidth, 14000);
    EXPECT_EQ(l.copies, 2);
    // FontName is read third, just before the refused FontSize, so it comes from the bag, which
    // holds the name written above.
    EXPECT_EQ(l.FontName, loadedBefore ? "Arial" : "Courier New");
    EXPECT_EQ(l.PageFileNumber, -1);
  }
}

}  // namespace
}  // namespace folivex::testing
