// Every record of the page files, listed once: its keyword, the shape of its value and the
// reader that plays it. The keywords (keywords.h), the interpreter's dispatch and the catalogue
// test are all made from this list, so a record cannot be written without a reader, nor read
// without being listed.
//
// FOLIVEX_RECORDS(X) calls X(Name, "Keyword", "shape", Reader) for each record, in the order
// the interpreter compares keywords.
//
// The shape gives the parts of the value, joined with "!@" when there are several, one letter a
// part:
//   n  a number as number text (a leading blank when not negative), read as a single
//   w  a whole number as number text
//   f  a flag, "True" or "False"
//   t  any text, written as it is (a font name, the text of a "Text" record)
//   b  the box of a "Line": "0" a line, "B" a box, "BF" a filled box
//   a  an angle or an aspect of a "Circle": a number text, or the fixed text "0" or "1.0" when
//      the caller gave none
//   k  the fixed text "S2" of the "NonPrintableArea" record
#pragma once

// clang-format off
#define FOLIVEX_RECORDS(X)                                           \
  X(BackColor,        "BackColor",        "w",       SetBackColor)        \
  X(FillColor,        "FillColor",        "w",       SetFillColor)        \
  X(ForeColor,        "ForeColor",        "w",       SetForeColor)        \
  X(CurrentX,         "CurrentX",         "n",       SetCurrentX)         \
  X(CurrentY,         "CurrentY",         "n",       SetCurrentY)         \
  X(Text,             "Text",             "t",       SetText)             \
  X(Line,             "Line",             "nnnnwb",  SetLine)             \
  X(Circle,           "Circle",           "nnnwaaa", SetCircle)           \
  X(PSet,             "PSet",             "nnww",    SetPSet)             \
  X(Font,             "Font",             "t",       SetFont)             \
  X(FontName,         "FontName",         "t",       SetFont)             \
  X(FontSize,         "FontSize",         "n",       SetFontSize)         \
  X(FontBold,         "FontBold",         "f",       SetFontBold)         \
  X(FontItalic,       "FontItalic",       "f",       SetFontItalic)       \
  X(FontUnderline,    "FontUnderline",    "f",       SetFontUnderline)    \
  X(FontStrikethru,   "FontStrikethru",   "f",       SetFontStrikethru)   \
  X(DrawMode,         "DrawMode",         "w",       SetDrawMode)         \
  X(DrawWidth,        "DrawWidth",        "w",       SetDrawWidth)        \
  X(FontTransparent,  "FontTransparent",  "f",       SetFontTransparent)  \
  X(Orientation,      "Orientation",      "w",       SetOrientation)      \
  X(PaperBin,         "PaperBin",         "w",       SetPaperBin)         \
  X(PaperSize,        "PaperSize",        "w",       SetPaperSize)        \
  X(PageHeight,       "PageHeight",       "n",       SetPageHeight)       \
  X(PageWidth,        "PageWidth",        "n",       SetPageWidth)        \
  X(ColorMode,        "ColorMode",        "w",       SetColorMode)        \
  X(PrintQuality,     "PrintQuality",     "w",       SetPrintQuality)     \
  X(Copies,           "Copies",           "w",       SetCopies)           \
  X(DrawStyle,        "DrawStyle",        "w",       SetDrawStyle)        \
  X(FillStyle,        "FillStyle",        "w",       SetFillStyle)        \
  X(Output,           "Output",           "w",       SetOutput)           \
  X(NonPrintableArea, "NonPrintableArea", "k",       PlayNonPrintableArea) \
  X(SectionNumber,    "SectionNumber",    "w",       SetEndSection)
// clang-format on

#include <array>
#include <string_view>

namespace folivex::pagefiles {

struct CatalogueEntry {
  std::string_view keyword;
  std::string_view shape;
};

// The catalogue as data, for the tests and for anything that lists the records.
inline constexpr std::array kRecordCatalogue = {
#define FOLIVEX_CATALOGUE_ENTRY(Name, Keyword, Shape, Reader) CatalogueEntry{Keyword, Shape},
    FOLIVEX_RECORDS(FOLIVEX_CATALOGUE_ENTRY)
#undef FOLIVEX_CATALOGUE_ENTRY
};

}  // namespace folivex::pagefiles
