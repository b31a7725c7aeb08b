#include "pagefiles/record_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "folivex/control_error.h"

namespace folivex::pagefiles {
namespace {

TEST(Field, QuotesTextAndDoublesEmbeddedQuotes) {
  std::string out;
  AppendField(out, "CurrentX");
  // An empty text still makes a field, a bare pair of quotes, so the fields after it keep their
  // places.
  AppendField(out, "");
  AppendField(out, "say \"hi\"");
  EXPECT_EQ(out, "\"CurrentX\"\r\n\"\"\r\n\"say \"\"hi\"\"\"\r\n");
}

TEST(Field, EveryQuoteIsDoubledWhereverItFallsInTheText) {
  // Texts of every length up to five words, with one quote and with two at every place (word
  // boundaries and the bytes after the last whole word included).
  auto expected = [](const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"\r\n";
  };
  for (std::size_t length = 0; length <= 40; ++length) {
    std::vector<std::string> texts = {std::string(length, 'x')};
    for (std::size_t at = 0; at < length; ++at) {
      std::string one(length, 'x');
      one[at] = '"';
      texts.push_back(one);
      // The second quote starts right beside the first, then moves in steps of three to keep the
      // number of texts down. Two adjacent quotes must come out as four.
      for (std::size_t second = at + 1; second < length; second += 3) {
        std::string two = one;
        two[second] = '"';
        texts.push_back(two);
      }
    }
    for (const std::string& text : texts) {
      std::string out;
      AppendField(out, text);
      ASSERT_EQ(out, expected(text)) << "text: " << text;
    }
  }
}

// The separator is consumed, leaving the view at the next part. Without one the whole text is the
// part and the view becomes empty; a leading separator gives an empty part.
TEST(ParseIt, SplitsAtTheFirstSeparator) {
  std::string_view rest = " 100!@ 200!@0";
  EXPECT_EQ(ParseIt(rest), " 100");
  EXPECT_EQ(rest, " 200!@0");
  rest = "no parts";
  EXPECT_EQ(ParseIt(rest), "no parts");
  EXPECT_EQ(rest, "");
  rest = "!@x";
  EXPECT_EQ(ParseIt(rest), "");
  EXPECT_EQ(rest, "x");
}

TEST(ParseIt, FewerPartsThanExpectedYieldEmptyPartsAndSurplusIsLeftOver) {
  // A "PSet" value with three parts instead of four.
  std::string_view rest = " 1!@ 2!@ 3";
  std::string_view parts[4];
  for (auto& p : parts) p = ParseIt(rest);
  EXPECT_EQ(parts[2], " 3");
  EXPECT_EQ(parts[3], "");
  // Splitting doesn't notice the missing part; the strict conversion of the empty text is what
  // turns it into an error.
  EXPECT_THROW(StrictNumber(parts[3]), PlatformError);

  // A "Line" value with eight parts: the first six are taken, the rest ignored.
  rest = " 1!@ 2!@ 3!@ 4!@ 0!@B!@ 7!@ 8";
  for (int i = 0; i < 6; ++i) parts[0] = ParseIt(rest);
  EXPECT_EQ(parts[0], "B");
  EXPECT_EQ(rest, " 7!@ 8");
}

}  // namespace
}  // namespace folivex::pagefiles
