// The control's persisted properties, listed once: the control's forwarders of the settable
// ones, the persistence table (WriteProperties, ReadProperties, InitProperties) and the Qt
// widget's form properties and their table are all made from this list, so that a property
// cannot be saved without being read, nor shown on a form without being saved.
//
// FOLIVEX_PERSISTED_PROPERTIES(X, R) calls, in the order WriteProperties writes them,
//   X(Key, Getter, Setter, Type, Default, ReadPosition, Kind)
// for a property the host may set, and R(...) with the same arguments for one it only reads
// (the error properties; only a form being loaded sets them). Key is the name in a property bag
// and of the widget's Qt property; Getter is the control's getter (PreviewPrint, the recorder)
// and the member of the control's state; Setter is the control's setter and the widget's; Type
// is the getter's type; Default the value written as the default; ReadPosition the property's
// place in the order ReadProperties reads; Kind how its value reads:
//   Flag      a boolean
//   Number    a single
//   PageSide  a single within the range of a page's side
//   FontSize  a single within the range of a font size
//   Colour    a colour value (on the widget a QColor, a system colour as its value)
//   Whole     a whole number
//   Text      a text
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

// clang-format off
#define FOLIVEX_PERSISTED_PROPERTIES(X, R)                                                                          \
  X(FontBold,         FontBold,         setFontBold,         bool,         false,                       18, Flag)     \
  X(FontItalic,       FontItalic,       setFontItalic,       bool,         false,                       19, Flag)     \
  X(FontStrikethru,   FontStrikethru,   setFontStrikethru,   bool,         false,                       20, Flag)     \
  X(FontTransparent,  FontTransparent,  setFontTransparent,  bool,         true,                        21, Flag)     \
  X(FontUnderline,    FontUnderline,    setFontUnderline,    bool,         false,                       22, Flag)     \
  X(PageHeight,       PageHeight,       setPageHeight,       float,        15840.0,                     23, PageSide) \
  X(PageWidth,        PageWidth,        setPageWidth,        float,        12240.0,                     24, PageSide) \
  X(ForeColor,        ForeColor,        setForeColor,        std::int32_t, std::int32_t{0},             25, Colour)   \
  X(FillColor,        fillColor,        setFillColor,        std::int32_t, std::int32_t{16777215},      8,  Colour)   \
  X(ColorMode,        ColorMode,        setColorMode,        std::int32_t, std::int32_t{1},             26, Whole)    \
  R(ErrorNumber,      ErrorNumber,      setErrorNumber,      std::int32_t, std::int32_t{0},             1,  Whole)    \
  R(ErrorSource,      ErrorSource,      setErrorSource,      std::string,  std::string(" "),            16, Text)     \
  R(ErrorDescription, ErrorDescription, setErrorDescription, std::string,  std::string(" "),            17, Text)     \
  X(BackColor,        BackColor,        setBackColor,        std::int32_t, std::int32_t{16777215},      2,  Colour)   \
  X(FontName,         FontName,         setFontName,         std::string,  std::string("Courier New"),  3,  Text)     \
  X(FontSize,         FontSize,         setFontSize,         float,        10.0,                        4,  FontSize) \
  X(DrawStyle,        DrawStyle,        setDrawStyle,        std::int32_t, std::int32_t{0},             5,  Whole)    \
  X(DrawWidth,        DrawWidth,        setDrawWidth,        std::int16_t, std::int32_t{1},             6,  Whole)    \
  X(FillStyle,        FillStyle,        setFillStyle,        std::int32_t, std::int32_t{1},             7,  Whole)    \
  X(DrawMode,         drawMode,         setDrawMode,         std::int32_t, std::int32_t{1},             9,  Whole)    \
  X(Output,           Output,           setOutput,           std::int32_t, std::int32_t{1},             10, Whole)    \
  X(Orientation,      Orientation,      setOrientation,      std::int32_t, std::int32_t{1},             11, Whole)    \
  X(PaperBin,         PaperBin,         setPaperBin,         std::int32_t, std::int32_t{1},             12, Whole)    \
  X(PaperSize,        PaperSize,        setPaperSize,        std::int32_t, std::int32_t{1},             13, Whole)    \
  X(PrintQuality,     PrintQuality,     setPrintQuality,     std::int32_t, std::int32_t{-4},            14, Whole)    \
  X(copies,           copies,           setCopies,           std::int16_t, std::int32_t{1},             15, Whole)
// clang-format on

// Expands to nothing: for R where only the settable properties are wanted.
#define FOLIVEX_PERSISTED_NONE(...)

namespace folivex {

// How a setter of the list takes a value of type T: a text by reference, the rest as is.
template <class T>
using PropertyArgument = std::conditional_t<std::is_class_v<T>, const T&, T>;

}  // namespace folivex
