// The find bar's matcher (TextQuery, src/qt/viewer/find_bar.h) on an arbitrary query and text.
//
// An input is a length byte n, then the query (the next n bytes, fewer at the end of the input),
// then the text (the rest). Both are UTF-8 as the page files hold them, valid or not.
//
// Beyond "no crash, no sanitizer report", every input checks the matcher's contracts:
// - a query and a text both in ASCII are searched by the matcher's own ASCII path; the same text
//   with a line in other characters after it goes the Unicode path, which must find the very
//   same matches, and so must Qt's case-insensitive search of each line (in ASCII, case is the
//   26 letters' only);
// - every match lies within its line, non-empty, after the one before it without overlapping;
// - a text finds what its lines each find alone, numbered by line;
// - one query used on text after text finds in each what a new query finds (its room is used
//   again from text to text).
// A broken contract prints what differed and aborts, which the fuzzer reports as a crash.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qt/viewer/find_bar.h"

namespace fq = folivex::qt;

namespace {

std::string Show(const std::vector<fq::TextMatch>& matches) {
  std::string out;
  for (const fq::TextMatch& m : matches)
    out += "(" + std::to_string(m.line) + "," + std::to_string(m.from) + "," +
           std::to_string(m.length) + ")";
  return out.empty() ? "none" : out;
}

[[noreturn]] void Broken(const std::string& what, const std::string& query, const std::string& text,
                         const std::vector<fq::TextMatch>& a, const std::vector<fq::TextMatch>& b) {
  std::fprintf(stderr, "find matcher contract broken: %s\n  query [%s]\n  text [%s]\n  %s\n  %s\n",
               what.c_str(), query.c_str(), text.c_str(), Show(a).c_str(), Show(b).c_str());
  std::abort();
}

bool IsAscii(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The text's lines as the matcher splits them: at CR LF, CR or LF.
QStringList LinesOf(const QString& text) {
  QString s = text;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s.split(QChar('\n'));
}

// The same lines as UTF-8, cut from the bytes where the text is ASCII.
std::vector<std::string> AsciiLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  lines.push_back(line);
  return lines;
}

std::vector<fq::TextMatch> QtSearch(const std::string& text, const QString& query) {
  const QStringList lines = LinesOf(QString::fromStdString(text));
  std::vector<fq::TextMatch> found;
  for (int l = 0; l < lines.size(); ++l)
    for (qsizetype at = lines[l].indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
         at = lines[l].indexOf(query, at + query.size(), Qt::CaseInsensitive))
      found.push_back(fq::TextMatch{l, static_cast<int>(at), static_cast<int>(query.size())});
  return found;
}

void CheckPlaces(const std::string& query, const std::string& text,
                 const std::vector<fq::TextMatch>& found) {
  const QStringList lines = LinesOf(QString::fromStdString(text));
  for (std::size_t i = 0; i < found.size(); ++i) {
    const fq::TextMatch& m = found[i];
    const bool inLine = m.line >= 0 && m.line < lines.size() && m.from >= 0 && m.length > 0 &&
                        m.from + m.length <= lines[m.line].size();
    const bool after =
        i == 0 || m.line > found[i - 1].line ||
        (m.line == found[i - 1].line && m.from >= found[i - 1].from + found[i - 1].length);
    if (!inLine || !after) Broken("a match out of place", query, text, found, {found[i]});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t n = std::min<std::size_t>(data[0], input.size());
  const std::string queryBytes(input.substr(0, n));
  const std::string text(input.substr(n));
  const QString query = QString::fromStdString(queryBytes);

  const std::vector<fq::TextMatch> found = fq::MatchesIn(text, query);
  CheckPlaces(queryBytes, text, found);

  if (IsAscii(queryBytes) && IsAscii(text)) {
    // A last line of one letter that no query in ASCII finds ("e" is not found in "é"), which
    // puts the whole text on the Unicode path.
    const std::string widened = text + "\n\xC3\xA9";
    const std::vector<fq::TextMatch> unicode = fq::MatchesIn(widened, query);
    if (unicode != found)
      Broken("the ASCII and the Unicode path differ", queryBytes, text, found, unicode);
    const std::vector<fq::TextMatch> qt =
        query.isEmpty() ? std::vector<fq::TextMatch>() : QtSearch(text, query);
    if (qt != found) Broken("the ASCII path and Qt's search differ", queryBytes, text, found, qt);
  }

  // Line by line: each line alone finds what the whole text finds on it.
  {
    std::vector<fq::TextMatch> byLine;
    const QStringList lines = LinesOf(QString::fromStdString(text));
    const std::vector<std::string> ascii =
        IsAscii(text) ? AsciiLines(text) : std::vector<std::string>();
    for (int l = 0; l < lines.size(); ++l) {
      const std::string line =
          ascii.empty() ? lines[l].toStdString() : ascii[static_cast<std::size_t>(l)];
      for (fq::TextMatch m : fq::MatchesIn(line, query)) {
        m.line = l;
        byLine.push_back(m);
      }
    }
    if (byLine != found) Broken("the lines alone find otherwise", queryBytes, text, found, byLine);
  }

  // One query over several texts: the text, a part of it, the text again.
  {
    const fq::TextQuery once(query);
    const std::string part = text.substr(0, text.size() / 2);
    for (const std::string* t : {&text, &part, &text}) {
      std::vector<fq::TextMatch> again;
      once.matchesIn(*t, again);
      const std::vector<fq::TextMatch> fresh = fq::MatchesIn(*t, query);
      if (again != fresh)
        Broken("a query used again finds otherwise", queryBytes, *t, fresh, again);
    }
  }
  return 0;
}
