// Where the find bar finds a query in a text: case-insensitive, line by line.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "find_bar.h"

namespace folivex::qt::testing {
namespace {

// Qt's own case-insensitive search over the text's lines, for comparison.
std::vector<TextMatch> QtSearch(const std::string& text, const QString& query) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  const QStringList lines = s.split(QChar('\n'));
  std::vector<TextMatch> found;
  for (int l = 0; l < lines.size(); ++l)
    for (qsizetype at = lines[l].indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
         at = lines[l].indexOf(query, at + query.size(), Qt::CaseInsensitive))
      found.push_back(TextMatch{l, static_cast<int>(at)});
  return found;
}

struct Case {
  const char* text;
  const char* query;  // UTF-8
  std::vector<TextMatch> expected;
};

TEST(FindMatches, AreThoseOfQtsCaseInsensitiveSearchLineByLine) {
  const std::vector<Case> cases = {
      {"A needle in the hay", "needle", {{0, 2}}},
      {"THE NEEDLE AT THE END", "needle", {{0, 4}}},
      {"needle, and a second Needle", "NEEDLE", {{0, 0}, {0, 21}}},
      {"aaaa", "aa", {{0, 0}, {0, 2}}},  // matches do not overlap
      {"Total\r\nnet total\rTOTAL\ngross", "total", {{0, 0}, {1, 4}, {2, 0}}},
      {"line one\r\n\r\nline three", "line", {{0, 0}, {2, 0}}},
      {"ends with a break\n", "break", {{0, 12}}},
      {"no hit here", "needle", {}},
      {"[x] 10% off", "10%", {{0, 4}}},
      {"Gr\xC3\xB6\xC3\x9F"
       "e in M\xC3\x9CNCHEN",
       "m\xC3\xBCnchen",
       {{0, 9}}},  // not ASCII
      {"\xE2\x84\xAA"
       "elvin",
       "kelvin",
       {{0, 0}}},  // the Kelvin sign folds to a k
      {"plain ascii", "\xC3\x9F", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString query = QString::fromUtf8(c.query);
    const std::vector<TextMatch> ours = MatchesIn(c.text, query);
    EXPECT_EQ(ours, QtSearch(c.text, query));
    EXPECT_EQ(ours, c.expected);
  }
  EXPECT_TRUE(MatchesIn("anything", QString()).empty());
}

// One query searched through many texts in turn, long ones before short ones and texts in
// other scripts among them, finds in each what a search of that text alone finds.
TEST(FindMatches, OneQueryOverManyTextsFindsWhatEachTextAloneGives) {
  const std::vector<std::string> texts = {
      "Harbour dues, April: harbour master, HARBOUR office, harbour",
      "harbour",
      "Gr\xC3\xB6\xC3\x9F"
      "e Harbour",
      "Harb",
      "a harbour\r\nharbour two\rthree harbour",
      "",
      "HarbourHarbour"};
  for (const char* q : {"harbour", "HARBOUR", "our h", "\xC3\x9F"}) {
    SCOPED_TRACE(q);
    const QString query = QString::fromUtf8(q);
    const TextQuery once(query);
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      std::vector<TextMatch> found{{99, 99}};  // what was there stays; the matches follow
      once.matchesIn(text, found);
      std::vector<TextMatch> expected{{99, 99}};
      for (const TextMatch& m : QtSearch(text, query)) expected.push_back(m);
      EXPECT_EQ(found, expected);
    }
  }
}

}  // namespace
}  // namespace folivex::qt::testing
