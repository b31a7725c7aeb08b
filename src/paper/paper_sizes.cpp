/*
 * Looks paper codes up in one constant table and turns lengths into twips or label text. The size
 * and name lookups share one row finder, which answers a code outside the table with the first
 * row, Letter, so an unknown code still gets a result. The membership test tells that fallback
 * from a real Letter. The label starts from twips and does not consult the table.
 */
#include "paper/paper_sizes.h"

#include <cmath>
#include <cstdio>

namespace folivex::paper {

namespace {

enum class Unit { Inch, Millimetre };

// A row carries no code: its position gives it, so a row inserted or removed in the middle shifts
// the code of every row after it.
struct Row {
  const char* name;
  double width;
  double height;
  Unit unit;
};

// Codes 1 to 41, in code order.
constexpr Row kRows[] = {
    {"Letter", 8.5, 11, Unit::Inch},
    {"Letter small", 8.5, 11, Unit::Inch},
    {"Tabloid", 11, 17, Unit::Inch},
    {"Ledger", 17, 11, Unit::Inch},
    {"Legal", 8.5, 14, Unit::Inch},
    {"Statement", 5.5, 8.5, Unit::Inch},
    {"Executive", 7.5, 10.5, Unit::Inch},
    {"A3", 297, 420, Unit::Millimetre},
    {"A4", 210, 297, Unit::Millimetre},
    {"A4 small", 210, 297, Unit::Millimetre},
    {"A5", 148, 210, Unit::Millimetre},
    {"B4", 250, 354, Unit::Millimetre},
    {"B5", 182, 257, Unit::Millimetre},
    {"Folio", 8.5, 13, Unit::Inch},
    {"Quarto", 215, 275, Unit::Millimetre},
    {"10 x 14 sheet", 10, 14, Unit::Inch},
    {"11 x 17 sheet", 11, 17, Unit::Inch},
    {"Note", 8.5, 11, Unit::Inch},
    {"Envelope #9", 3.875, 8.875, Unit::Inch},
    {"Envelope #10", 4.125, 9.5, Unit::Inch},
    {"Envelope #11", 4.5, 10.375, Unit::Inch},
    {"Envelope #12", 4.5, 11, Unit::Inch},
    {"Envelope #14", 5, 11.5, Unit::Inch},
    {"C sheet", 17, 22, Unit::Inch},
    {"D sheet", 24, 36, Unit::Inch},
    {"E sheet", 30, 42, Unit::Inch},
    {"Envelope DL", 110, 220, Unit::Millimetre},
    {"Envelope C5", 162, 229, Unit::Millimetre},
    {"Envelope C3", 324, 458, Unit::Millimetre},
    {"Envelope C4", 229, 324, Unit::Millimetre},
    {"Envelope C6", 114, 162, Unit::Millimetre},
    {"Envelope C65", 114, 229, Unit::Millimetre},
    {"Envelope B4", 250, 353, Unit::Millimetre},
    {"Envelope B5", 176, 250, Unit::Millimetre},
    {"Envelope B6", 176, 125, Unit::Millimetre},
    {"Envelope 110 x 230", 110, 230, Unit::Millimetre},
    {"Envelope Monarch", 3.875, 7.5, Unit::Inch},
    {"Envelope 6 3/4", 3.625, 6.5, Unit::Inch},
    {"US standard fanfold", 14.875, 11, Unit::Inch},
    {"German standard fanfold", 8.5, 12, Unit::Inch},
    {"German legal fanfold", 8.5, 13, Unit::Inch},
};

const Row& RowOf(std::int32_t code) {
  // Codes start at 1 and the array at 0: code 9 reads kRows[8], A4. Both bounds are tested before
  // the subtraction is used as an index.
  if (code >= 1 && code <= static_cast<std::int32_t>(std::size(kRows))) return kRows[code - 1];
  return kRows[0];
}

float Twips(double length, Unit unit) {
  if (unit == Unit::Inch) return static_cast<float>(length * 1440.0);
  // Rounding the inches to single before multiplying can change the last digits of the result, so
  // the two steps are not merged. For 210 mm this gives about 8.2677 inches, then about 11905.5
  // twips.
  float inches = static_cast<float>(length / 25.4);
  return static_cast<float>(static_cast<double>(inches) * 1440.0);
}

// One decimal, rounded, at least one digit in front of the point.
std::string OneDecimal(double value) {
  char buf[32];
  // snprintf is bounded by the buffer, so a huge value is cut short instead of running past it.
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

}  // namespace

bool HasPaperRow(std::int32_t code) {
  return code >= 1 && code <= static_cast<std::int32_t>(std::size(kRows));
}

PaperSheet PaperSheetOf(std::int32_t code) {
  const Row& r = RowOf(code);
  return {r.width, r.height, r.unit == Unit::Millimetre};
}

PaperDimensions PaperSizeTwips(std::int32_t code) {
  const Row& r = RowOf(code);
  return {Twips(r.width, r.unit), Twips(r.height, r.unit)};
}

std::string PaperName(std::int32_t code) {
  return RowOf(code).name;
}

std::string PaperLabel(float pageWidth, float pageHeight) {
  // Letter, 12240 by 15840 twips, gives "8.5 x 11.0".
  return OneDecimal(pageWidth / 1440.0) + " x " + OneDecimal(pageHeight / 1440.0);
}

}  // namespace folivex::paper
