// Where the find bar finds a query in a text: case-insensitive, line by line, and letters as
// Unicode has them (full case mapping, precomposed or with combining accents).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "qt/viewer/find_bar.h"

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
      found.push_back(TextMatch{l, static_cast<int>(at), static_cast<int>(query.size())});
  return found;
}

struct Case {
  const char* text;
  const char* query;  // UTF-8
  std::vector<TextMatch> expected;
};

TEST(FindMatches, AreThoseOfQtsCaseInsensitiveSearchLineByLine) {
  const std::vector<Case> cases = {
      {"A needle in the hay", "needle", {{0, 2, 6}}},
      {"THE NEEDLE AT THE END", "needle", {{0, 4, 6}}},
      {"needle, and a second Needle", "NEEDLE", {{0, 0, 6}, {0, 21, 6}}},
      {"aaaa", "aa", {{0, 0, 2}, {0, 2, 2}}},  // matches do not overlap
      {"Total\r\nnet total\rTOTAL\ngross", "total", {{0, 0, 5}, {1, 4, 5}, {2, 0, 5}}},
      {"line one\r\n\r\nline three", "line", {{0, 0, 4}, {2, 0, 4}}},
      {"ends with a break\n", "break", {{0, 12, 5}}},
      {"no hit here", "needle", {}},
      {"[x] 10% off", "10%", {{0, 4, 3}}},
      {"a.b*c (x+y)? ^$ \\d", ".b*c (x+y)? ^$ \\", {{0, 1, 16}}},  // nothing is a pattern
      {"Gr\xC3\xB6\xC3\x9F"
       "e in M\xC3\x9CNCHEN",
       "m\xC3\xBCnchen",
       {{0, 9, 7}}},  // not ASCII
      {"\xE2\x84\xAA"
       "elvin",
       "kelvin",
       {{0, 0, 6}}},  // the Kelvin sign folds to a k
      {"plain ascii", "\xC3\x9F", {}},
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD \xE6\x9D\xB1\xE4\xBA\xAC",
       "\xE6\x9D\xB1\xE4\xBA\xAC",
       {{0, 0, 2}, {0, 4, 2}}},  // CJK
      {"\xF0\x9F\x93\xA6 box \xF0\x9F\x93\xA6",
       "\xF0\x9F\x93\xA6",
       {{0, 0, 2}, {0, 7, 2}}},  // beyond the BMP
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

// Beyond Qt's search, which folds one character to one: the full case mapping, and a letter
// precomposed or with combining accents is the same letter. A match takes whole letters.
TEST(FindMatches, IgnoreCaseAsUnicodeMapsItAndHowALetterIsComposed) {
  const std::vector<Case> cases = {
      {"Stra\xC3\x9F"
       "e",
       "STRASSE",
       {{0, 0, 6}}},  // ß is SS in upper case
      {"STRASSE",
       "stra\xC3\x9F"
       "e",
       {{0, 0, 7}}},
      {"Ma\xC3\x9F"
       "e",
       "s",
       {}},  // not half of an ß
      {"\xEF\xAC\x81"
       "le",
       "FILE",
       {{0, 0, 3}}},                                 // the ligature fi
      {"\xC4\xB0stanbul", "istanbul", {{0, 0, 8}}},  // İ
      {"Cafe\xCC\x81", "caf\xC3\xA9", {{0, 0, 5}}},  // combining acute, precomposed query
      {"Caf\xC3\xA9", "CAFE\xCC\x81", {{0, 0, 4}}},  // the other way round
      {"Caf\xC3\xA9", "cafe", {}},                   // e is not é
      {"Cafe\xCC\x81", "cafe", {}},
      {"Cafe\xCC\x81 bar", "\xC3\xA9 b", {{0, 3, 4}}},
      {"A\xCC\x8A and \xE2\x84\xAB", "\xC3\xA5", {{0, 0, 2}, {0, 7, 1}}},  // Å as A + ring, Å sign
      {"q\xCC\xA3\xCC\x87", "Q\xCC\x87\xCC\xA3", {{0, 0, 3}}},  // accents in either order
      {"\xED\x95\x9C\xEA\xB8\x80", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", {{0, 0, 1}}},  // Hangul
      {"\xCE\xA3\xCE\x99\xCE\xA3\xCE\xA5\xCE\xA6\xCE\x9F\xCE\xA3",
       "\xCF\x83\xCE\xB9\xCF\x83\xCF\x85\xCF\x86\xCE\xBF\xCF\x82",
       {{0, 0, 7}}},  // final sigma
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.query);
    EXPECT_EQ(MatchesIn(c.text, QString::fromUtf8(c.query)), c.expected);
  }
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
      std::vector<TextMatch> found{{99, 99, 99}};  // what was there stays; the matches follow
      once.matchesIn(text, found);
      std::vector<TextMatch> expected{{99, 99, 99}};
      for (const TextMatch& m : QtSearch(text, query)) expected.push_back(m);
      EXPECT_EQ(found, expected);
    }
  }
}

}  // namespace
}  // namespace folivex::qt::testing
