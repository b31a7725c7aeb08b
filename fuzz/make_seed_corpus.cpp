// Writes the seed corpus of the fuzz targets: documents recorded through the control's public
// members (on the logging fakes) and their page files exactly as the control wrote them.
//
//   folivex_seed_corpus DIR DICTIONARY
//
// DIR/pages/<document>-<n> is page n of a document, a seed of the page-file reader;
// DIR/documents/<document> holds all pages of a document separated by form feeds, a seed of the
// playback targets; DIR/properties/<document> the properties the control held at the end of
// the document, as WriteProperties saves them (property_bag_input.h), a seed of
// read_properties_fuzzer; DIR/find/<n> a query and a text of the find matcher's fuzzer. The build
// runs this program, so the seeds always follow the format the recorder writes today. It fails when
// the fuzzers' DICTIONARY lacks a keyword of the record catalogue, so that a new record is never
// left out of it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "control/control.h"
#include "control/control_access.h"
#include "folivex/constants.h"
#include "folivex/preview_print.h"
#include "fuzz_support.h"
#include "pagefiles/keywords.h"
#include "pagefiles/record_catalogue.h"
#include "property_bag_input.h"

namespace fs = std::filesystem;
using folivex::AnyValue;
using folivex::PreviewPrint;

namespace {

constexpr std::int32_t Rgb(int r, int g, int b) {
  return r | (g << 8) | (b << 16);
}

void Text(PreviewPrint& r, float x, float y, const std::string& text, bool nl = false) {
  r.setCurrentX(x);
  r.setCurrentY(y);
  r.PreviewText(text, nl);
}

// A titled report over two sections, as a host writes one: rules, outlined and filled boxes,
// right-aligned amounts, circles, arcs and an ellipse, then an A4 landscape appendix.
void Report(PreviewPrint& r) {
  r.setDrawMode(folivex::prvCopyPen);
  r.setPaperSize(folivex::prvPaperLetter);
  r.setFontName("Arial");
  r.setFontSize(18);
  r.setFontBold(true);
  Text(r, 1440, 1440, "Quarterly report", true);
  r.setFontSize(10);
  r.setFontBold(false);
  r.PreviewLine(1440, 2200, 10800, 2200);
  r.PreviewLine(1440, 2400, 5000, 3000, 0, "B");
  r.PreviewLine(5200, 2400, 9000, 3000, 0xC0C0C0, "BF");
  for (int row = 0; row < 6; ++row) {
    const std::string amount = "$" + std::to_string(1234 + row * 317) + ".50";
    Text(r, 10800 - r.PreviewTextWidth(amount), 3200 + row * 300.0f, amount);
    Text(r, 1440, 3200 + row * 300.0f, "Item " + std::to_string(row + 1));
  }
  r.NewPage();
  r.PreviewCircle(4000, 4000, 1000);
  r.PreviewCircle(7000, 4000, 1000, 255, 0, 1.57);
  r.PreviewCircle(4000, 7000, 1000, 0, {}, {}, 0.5);
  r.NewSection();
  r.setPaperSize(folivex::prvPaperA4);
  r.setOrientation(folivex::prvOrientationLandscape);
  Text(r, 1440, 1440, "Appendix");
}

// Every font member, texts with quotes, the part separator, line ends and letters beyond ASCII.
void Fonts(PreviewPrint& r) {
  const char* names[] = {"Courier New", "Times New Roman", "Arial", "DejaVu Sans", "No Such Face"};
  float y = 720;
  for (const char* name : names) {
    r.setFontName(name);
    r.setFontSize(8 + y / 720);
    Text(r, 720, y, std::string("The face ") + name, true);
    y += 400;
  }
  r.setFontBold(true);
  r.setFontItalic(true);
  Text(r, 720, y += 400, "Bold italic");
  r.setFontUnderline(true);
  r.setFontStrikethru(true);
  r.setFontTransparent(false);
  Text(r, 720, y += 400, "He said \"stop\" and \"\"go\"\"");
  r.setFontBold(false);
  r.setFontItalic(false);
  r.setFontUnderline(false);
  r.setFontStrikethru(false);
  r.setFontTransparent(true);
  Text(r, 720, y += 400, "Parts!@inside!@a text, with commas, and  blanks  ");
  Text(r, 720, y += 400, "Two\r\nlines", true);
  Text(r, 720, y += 400, "Gr\u00FC\u00DFe \u20AC 12,50");
  Text(r, 720, y += 400, "");
  r.setFontSize(72);
  Text(r, 720, y += 400, "Big");
  r.setFontSize(1);
  Text(r, 720, y += 1600, "tiny");
}

// Pens and fills: all draw modes, styles and widths, the fill styles, points of several widths,
// arcs with negative angles (pies) and angles given as texts.
void Pens(PreviewPrint& r) {
  for (std::int32_t mode = 1; mode <= 16; ++mode) {
    r.setDrawMode(mode);
    r.PreviewLine(720, 400.0f + mode * 200, 6000, 400.0f + mode * 200, Rgb(mode * 15, 0, 200));
  }
  r.setDrawMode(folivex::prvCopyPen);
  for (std::int32_t style = 0; style <= 6; ++style) {
    r.setDrawStyle(style);
    r.setDrawWidth(static_cast<std::int16_t>(1 + style % 3));
    r.PreviewLine(720, 4000.0f + style * 200, 6000, 4200.0f + style * 200);
  }
  r.setDrawStyle(0);
  r.setDrawWidth(1);
  for (std::int32_t fill = 0; fill <= 7; ++fill) {
    r.setFillStyle(fill);
    r.setFillColor(Rgb(0, fill * 30, 255 - fill * 30));
    r.PreviewLine(720 + fill * 700.0f, 6000, 1300 + fill * 700.0f, 6600, Rgb(fill * 30, 0, 0), "B");
  }
  r.setFillStyle(0);
  r.setForeColor(Rgb(0, 128, 0));
  r.PreviewCircle(2000, 8000, 600, {}, -0.5, -2.5);
  r.PreviewCircle(4000, 8000, 600, Rgb(255, 0, 255), AnyValue(std::string("0.25")),
                  AnyValue(std::string("4.5")), AnyValue(std::string("2")));
  r.PreviewCircle(6000, 8000, 600, 0, 3.0, 1.0, 0.25);
  for (std::int16_t width = 1; width <= 6; ++width)
    r.PreviewPSet(720 + width * 400.0f, 9500, width, Rgb(width * 40, 0, 0));
  r.PreviewPSet(5000, 9500, 3);
  r.setBackColor(Rgb(255, 255, 224));
  r.NewPage();
  r.PreviewLine(100, 100, 200, 200, 0, "BF");
}

// Page setup: sections on several papers, a size of its own, bins, qualities, colour, copies,
// and a change of output while recording.
void Paper(PreviewPrint& r) {
  r.setPaperSize(folivex::prvPaperLegal);
  r.setPaperBin(folivex::prvBinManual);
  r.setCopies(3);
  Text(r, 720, 720, "Legal, manual feed, three copies");
  r.NewSection();
  r.setPaperSize(folivex::prvPaperA4);
  r.setOrientation(folivex::prvOrientationLandscape);
  r.setColorMode(folivex::prvPrintColor);
  r.setPrintQuality(folivex::prvPrintQualityDraft);
  Text(r, 720, 720, "A4 landscape in colour, draft");
  r.NewPage();
  Text(r, 720, 720, "Second sheet of the A4 section");
  r.NewSection();
  r.setPageWidth(7200);
  r.setPageHeight(10080);
  r.setOrientation(folivex::prvOrientationPortrait);
  r.setPrintQuality(folivex::prvPrintQualityMedium);
  r.setBackColor(Rgb(230, 230, 255));
  Text(r, 720, 720, "Five by seven inches");
  r.setOutput(folivex::prvoutputprinter);
  r.PreviewLine(720, 1440, 6480, 1440);
  r.setOutput(folivex::prvOutputScreen);
  r.NewSection();
  r.setPaperSize(folivex::prvPaperA3);
  r.setPrintQuality(folivex::prvPrintQualityHigh);
  r.setColorMode(folivex::prvPrintMonochrome);
  Text(r, 720, 720, "A3");
}

// A page of many records, as long documents have them: rows of text and rules.
void Ledger(PreviewPrint& r) {
  r.setFontName("Courier New");
  r.setFontSize(9);
  for (int row = 0; row < 60; ++row) {
    const float y = 720 + row * 230.0f;
    Text(r, 720, y, "Row " + std::to_string(row) + "  " + std::to_string(row * 1.25));
    r.PreviewLine(720, y + 220, 11520, y + 220, Rgb(200, 200, 200));
  }
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every keyword of the catalogue, and the fixed value "S2", as an entry `name="keyword"`.
bool DictionaryHasEveryKeyword(const fs::path& dictionary) {
  const std::string entries = ReadAll(dictionary);
  if (entries.empty()) {
    std::fprintf(stderr, "folivex_seed_corpus: cannot read %s\n", dictionary.c_str());
    return false;
  }
  std::vector<std::string_view> words;
  for (const auto& record : folivex::pagefiles::kRecordCatalogue) words.push_back(record.keyword);
  words.push_back(folivex::keywords::kNonPrintableAreaValue);
  bool complete = true;
  for (std::string_view word : words) {
    if (entries.find("=\"" + std::string(word) + "\"") == std::string::npos) {
      std::fprintf(stderr, "folivex_seed_corpus: %s has no entry for \"%.*s\"\n",
                   dictionary.c_str(), static_cast<int>(word.size()), word.data());
      complete = false;
    }
  }
  return complete;
}

void Save(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) {
    std::fprintf(stderr, "folivex_seed_corpus: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// Queries and texts of the find matcher: ASCII texts of reports, several lines, letters of other
// scripts, case that Unicode maps to more than one letter, combining accents.
const std::vector<std::pair<std::string, std::string>> kFindSeeds = {
    {"total", "Total\r\nnet total\rTOTAL\ngross"},
    {"needle", "needle, and a second Needle"},
    {"aa", "aaaa"},
    {"STRASSE",
     "Stra\xC3\x9F"
     "e"},
    {"caf\xC3\xA9", "Cafe\xCC\x81 bar"},
    {"\xC3\xA5", "A\xCC\x8A and \xE2\x84\xAB"},
    {"istanbul", "\xC4\xB0stanbul"},
    {"kelvin",
     "\xE2\x84\xAA"
     "elvin"},
    {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD \xE6\x9D\xB1\xE4\xBA\xAC"},
    {"\xF0\x9F\x93\xA6", "\xF0\x9F\x93\xA6 box \xF0\x9F\x93\xA6"},
    {"10% off", "[x] 10% OFF"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: folivex_seed_corpus DIR DICTIONARY\n");
    return 2;
  }
  const fs::path dir = argv[1];
  if (!DictionaryHasEveryKeyword(argv[2])) return 1;
  fs::create_directories(dir / "pages");
  fs::create_directories(dir / "documents");
  fs::create_directories(dir / "properties");
  fs::create_directories(dir / "find");
  for (std::size_t i = 0; i < kFindSeeds.size(); ++i) {
    const auto& [query, text] = kFindSeeds[i];
    Save(dir / "find" / std::to_string(i + 1),
         std::string(1, static_cast<char>(query.size())) + query + text);
  }
  folivex::fuzz::RunDirectory();  // the stores are made there

  const std::vector<std::pair<std::string, std::function<void(PreviewPrint&)>>> documents = {
      {"report", Report}, {"fonts", Fonts}, {"pens", Pens}, {"paper", Paper}, {"ledger", Ledger}};
  for (const auto& [name, record] : documents) {
    folivex::fuzz::FakePlatform fakes;
    PreviewPrint control(fakes.platform());
    control.InitProperties();
    try {
      record(control);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "folivex_seed_corpus: recording %s failed: %s\n", name.c_str(),
                   e.what());
      return 1;
    }
    folivex::Control& c = folivex::ControlAccess::of(control);
    c.store.files.CloseAll();
    std::string joined;
    for (std::int32_t page = 1; page <= c.s.Page; ++page) {
      const std::string bytes =
          ReadAll(fs::path(c.s.TempDirectory) / ("Page" + std::to_string(page)));
      if (bytes.empty()) {
        std::fprintf(stderr, "folivex_seed_corpus: page %d of %s is empty\n", page, name.c_str());
        return 1;
      }
      Save(dir / "pages" / (name + "-" + std::to_string(page)), bytes);
      if (page > 1) joined += folivex::fuzz::kPageSeparator;
      joined += bytes;
    }
    Save(dir / "documents" / name, joined);
    folivex::MemoryPropertyBag saved;
    control.WriteProperties(saved);
    Save(dir / "properties" / name, folivex::fuzz::EncodeBag(saved));
    control.windowEvents().closeClicked();  // deletes the store
  }
  return 0;
}
