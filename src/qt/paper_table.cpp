#include "paper_table.h"

#include <array>

namespace folivex::qt {

namespace {

constexpr bool kIn = false;
constexpr bool kMm = true;

// Rows 1 to 41, in code order.
constexpr std::array<PaperSheet, 41> kSheets{{
    {8.5, 11, kIn},       // 1 Letter
    {8.5, 11, kIn},       // 2 Letter small
    {11, 17, kIn},        // 3 Tabloid
    {17, 11, kIn},        // 4 Ledger
    {8.5, 14, kIn},       // 5 Legal
    {5.5, 8.5, kIn},      // 6 Statement
    {7.5, 10.5, kIn},     // 7 Executive
    {297, 420, kMm},      // 8 A3
    {210, 297, kMm},      // 9 A4
    {210, 297, kMm},      // 10 A4 small
    {148, 210, kMm},      // 11 A5
    {250, 354, kMm},      // 12 B4
    {182, 257, kMm},      // 13 B5
    {8.5, 13, kIn},       // 14 Folio
    {215, 275, kMm},      // 15 Quarto
    {10, 14, kIn},        // 16 10 x 14 sheet
    {11, 17, kIn},        // 17 11 x 17 sheet
    {8.5, 11, kIn},       // 18 Note
    {3.875, 8.875, kIn},  // 19 Envelope #9
    {4.125, 9.5, kIn},    // 20 Envelope #10
    {4.5, 10.375, kIn},   // 21 Envelope #11
    {4.5, 11, kIn},       // 22 Envelope #12
    {5, 11.5, kIn},       // 23 Envelope #14
    {17, 22, kIn},        // 24 C sheet
    {24, 36, kIn},        // 25 D sheet
    {30, 42, kIn},        // 26 E sheet
    {110, 220, kMm},      // 27 Envelope DL
    {162, 229, kMm},      // 28 Envelope C5
    {324, 458, kMm},      // 29 Envelope C3
    {229, 324, kMm},      // 30 Envelope C4
    {114, 162, kMm},      // 31 Envelope C6
    {114, 229, kMm},      // 32 Envelope C65
    {250, 353, kMm},      // 33 Envelope B4
    {176, 250, kMm},      // 34 Envelope B5
    {176, 125, kMm},      // 35 Envelope B6
    {110, 230, kMm},      // 36 Envelope 110 x 230
    {3.875, 7.5, kIn},    // 37 Envelope Monarch
    {3.625, 6.5, kIn},    // 38 Envelope 6 3/4
    {14.875, 11, kIn},    // 39 US standard fanfold
    {8.5, 12, kIn},       // 40 German standard fanfold
    {8.5, 13, kIn},       // 41 German legal fanfold
}};

float toTwips(double value, bool millimetres) {
  if (millimetres) {
    const float inches = static_cast<float>(value / 25.4);
    return static_cast<float>(static_cast<double>(inches) * 1440.0);
  }
  return static_cast<float>(value * 1440.0);
}

}  // namespace

float PaperSheet::widthTwips() const {
  return toTwips(width, millimetres);
}
float PaperSheet::heightTwips() const {
  return toTwips(height, millimetres);
}

bool hasPaperRow(std::int32_t code) {
  return code >= 1 && code <= 41;
}

PaperSheet paperSheet(std::int32_t code) {
  if (!hasPaperRow(code)) return kSheets[0];
  return kSheets[static_cast<std::size_t>(code - 1)];
}

}  // namespace folivex::qt
