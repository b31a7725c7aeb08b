// The built-in paper-size table.
#pragma once

#include <cstdint>
#include <string>

#include "folivex/export.h"

// The paper table is the Qt realisation's too: the three lookups it uses are exported from the
// core library (they are not part of its public headers).
namespace folivex::paper {

// A row of the table as it stands: width and height in the row's own unit, not turned to the
// orientation.
struct PaperSheet {
  double width;
  double height;
  bool millimetres;  // false: inches
};

// True for the codes 1 to 41, which have a row of their own.
FOLIVEX_EXPORT bool HasPaperRow(std::int32_t code);
// The row of a code; codes without a row of their own give Letter.
FOLIVEX_EXPORT PaperSheet PaperSheetOf(std::int32_t code);

struct PaperDimensions {
  float width;   // twips
  float height;  // twips
};

// Letter, 8.5 by 11 inches: the page of a new control, and of every code without a row.
inline constexpr PaperDimensions kLetterTwips{12240, 15840};

// The width and height in twips of a paper code, as stored in PageWidth and PageHeight: inch rows
// are inches times 1440, millimetre rows (millimetres / 25.4, in single precision) times 1440,
// each result in single precision. Codes without a row (among them 42 and 256) give Letter.
FOLIVEX_EXPORT PaperDimensions PaperSizeTwips(std::int32_t code);

// The paper's name in the table ("Letter", "A4", "Envelope #10" ...), "Letter" for codes
// without a row.
std::string PaperName(std::int32_t code);

// The paper label: width / 1440 formatted "#0.0", " x ", height / 1440 formatted "##0.0"
// (at least one digit before the point, exactly one after it, rounded to one decimal).
std::string PaperLabel(float pageWidth, float pageHeight);

}  // namespace folivex::paper
