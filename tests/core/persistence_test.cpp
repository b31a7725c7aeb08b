/*
 * Checks how a control's properties go into a property bag and come back. WriteProperties and
 * ReadProperties use the same 26 keys, each in its own fixed order, and that order decides what is
 * already loaded when a value fails to convert. A failed write skips one key, while a failed read
 * puts the remaining keys at their defaults. Most checks load a second control made with
 * MakeControl(false), so that ReadProperties alone gives it its values, and compare it with the
 * fixture's control.
 */
#include <gtest/gtest.h>

#include "core/error_table.h"
#include "folivex/property_bag.h"
#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

using Persistence = ControlTest;

// The order is part of what is tested, as is the spelling: "copies" is the one key in lower case.
const std::vector<std::string> kWriteOrder = {
    "FontBold",    "FontItalic",  "FontStrikethru",   "FontTransparent", "FontUnderline",
    "PageHeight",  "PageWidth",   "ForeColor",        "FillColor",       "ColorMode",
    "ErrorNumber", "ErrorSource", "ErrorDescription", "BackColor",       "FontName",
    "FontSize",    "DrawStyle",   "DrawWidth",        "FillStyle",       "DrawMode",
    "Output",      "Orientation", "PaperBin",         "PaperSize",       "PrintQuality",
    "copies"};

// Reading does not follow the writing order. FontSize comes fourth here, so a bad font size keeps
// only the error number, back colour and font name from the bag.
const std::vector<std::string> kReadOrder = {
    "ErrorNumber",     "BackColor",        "FontName",   "FontSize",     "DrawStyle",
    "DrawWidth",       "FillStyle",        "FillColor",  "DrawMode",     "Output",
    "Orientation",     "PaperBin",         "PaperSize",  "PrintQuality", "copies",
    "ErrorSource",     "ErrorDescription", "FontBold",   "FontItalic",   "FontStrikethru",
    "FontTransparent", "FontUnderline",    "PageHeight", "PageWidth",    "ForeColor",
    "ColorMode"};

std::vector<std::string> Keys(const CallLog& log, const std::string& prefix) {
  std::vector<std::string> keys;
  // Cuts the prefix and the closing bracket off each log line. "Bag.ReadProperty(copies)" has 24
  // characters and the prefix 17, so 24 - 17 - 1 = 6 characters remain: "copies".
  for (const auto& l : log.starting(prefix))
    keys.push_back(l.substr(prefix.size(), l.size() - prefix.size() - 1));
  return keys;
}

// The persisted members, plus the others the two operations set, as comparable text.
std::vector<std::string> Snapshot(const State& s) {
  // std::to_string writes six decimals, so smaller differences between two floats would not show
  // in a snapshot.
  auto f = [](float v) { return std::to_string(v); };
  // The first 26 entries are the persisted members. The last six, from CurrentX on, are not in the
  // bag but must still end up at the same values after loading.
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
  FakeBag bag(log);
  control->WriteProperties(bag);
  EXPECT_EQ(Keys(log, "Bag.WriteProperty("), kWriteOrder);
  // Clears the write calls so that the second comparison sees the reading alone.
  log.clear();
  control->ReadProperties(bag);
  EXPECT_EQ(Keys(log, "Bag.ReadProperty("), kReadOrder);
}

TEST_F(Persistence, AnEmptyBagGivesANewControlExceptTheTwipsPerPixelMembers) {
  MemoryPropertyBag empty;
  auto loaded = MakeControl(false);
  loaded->ReadProperties(empty);
  const State& l = Internals(*loaded).s;
  EXPECT_EQ(Snapshot(l), Snapshot(state()));
  // The last known twips per pixel are set by InitProperties but not by ReadProperties, so a
  // loaded control starts from 0. This shows when the printer cannot be asked.
  EXPECT_EQ(l.LastTwipsPerPixelX, 0);
  EXPECT_EQ(l.LastTwipsPerPixelY, 0);
  EXPECT_EQ(state().LastTwipsPerPixelX, 2.25f);
  EXPECT_EQ(state().LastTwipsPerPixelY, 3.6f);
  // The font object is built during loading from the name and size that were read, here both
  // defaults.
  ASSERT_TRUE(l.font);
  EXPECT_EQ(l.font->Name(), "Courier New");
  EXPECT_EQ(l.font->Size(), 10);
}

TEST_F(Persistence, StoredValuesLoadUncheckedAndWithoutEvents) {
  MemoryPropertyBag bag;
  // Loading bypasses the checks of the setters: a width of 0 is refused by the DrawWidth setter
  // but is taken from a bag as it stands.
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
  // Orient gets this text although PaperSize was loaded as 9.
  EXPECT_EQ(window.fake(ControlId::Orient).text, "8.5 x 11");
  EXPECT_TRUE(log.starting("Host.PropertyChanged").empty());
  EXPECT_EQ(l.PageFileNumber, -1);
}

TEST_F(Persistence, AValueThatCannotBeConvertedStopsReadingAndStoresTheError) {
  MemoryPropertyBag bag;
  // Read first and therefore taken, but then overwritten by the number of the read failure itself.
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
  EXPECT_EQ(
      log.lines(),
      (std::vector<std::string>{
          "Host.MsgBox(ReadProperties Error 13 Type mismatch)", "Host.PropertyChanged(ErrorNumber)",
          "Host.PropertyChanged(ErrorDescription)", "Host.PropertyChanged(ErrorSource)"}));
  // A read failure is stored and announced to the host, yet unlike Report it runs no error
  // handler.
  EXPECT_EQ(raised, 0);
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
  // The members are set directly, past the setters and their records and notifications. A key lost
  // in either direction would come back as its default, for example PrintQuality as -4 instead of
  // -1, and break the snapshot.
  State& s = state();
  s.FontBold = true;
  s.FontItalic = true;
  s.FontStrikethru = true;
  s.FontTransparent = false;
  s.FontUnderline = true;
  s.PageHeight = 20000.5f;
  s.PageWidth = 14000.25f;
  s.ForeColor = 255;
  s.fillColor = 65280;
  s.ColorMode = 2;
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
  // Proves that the 26 writes used 26 different keys, since a repeated key would overwrite an
  // earlier value.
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
  // Reading does more than skip CurrentX: it puts the position back to 0, so the 500 set above is
  // lost.
  control->ReadProperties(bag);
  EXPECT_EQ(state().CurrentX, 0);
}

TEST_F(Persistence, AKeyThatCannotBeWrittenIsReportedAndWritingGoesOn) {
  FakeBag bag(log);
  bag.fail.failOn("PageWidth", 70, "Permission denied");
  // The current page appears in the error source, so a value other than the starting 0 shows that
  // it is really read.
  state().Page = 4;
  control->WriteProperties(bag);
  EXPECT_TRUE(log.contains("Host.MsgBox(WriteProperties Error 70 Permission denied)"));
  EXPECT_EQ(state().ErrorNumber, errors::kWriteProperties);
  EXPECT_EQ(state().ErrorSource, "WriteProperties - Page 4");
  EXPECT_EQ(state().ErrorDescription, "Error writing current properties.");
  // One of the 26 keys is missing. The next check looks for "copies" because it is written last,
  // which proves that writing went on to the end.
  EXPECT_EQ(bag.values.size(), 25u);
  EXPECT_TRUE(bag.values.count("copies"));
}

TEST_F(Persistence, StoredTextsNumbersAndBooleansConvertToThePropertysType) {
  MemoryPropertyBag bag;
  bag.set("FontBold", std::string("True"));
  // Blanks around the number are ignored, and 2.5 becomes 2 because halves round to the even
  // number.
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

  // 70000 is too large for the member, which ends the reading with error 6. The same control is
  // loaded a second time here, so reading must also work on one that already holds values.
  MemoryPropertyBag overflow;
  overflow.set("copies", std::int32_t{70000});
  loaded->ReadProperties(overflow);
  EXPECT_TRUE(log.contains("Host.MsgBox(ReadProperties Error 6 Overflow)"));
}

}  // namespace
}  // namespace folivex::testing
