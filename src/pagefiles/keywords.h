// The keywords of the page-file records: the one place where each is spelled.
#pragma once

#include <string_view>

namespace folivex::keywords {

inline constexpr std::string_view kText = "Text";
inline constexpr std::string_view kLine = "Line";
inline constexpr std::string_view kCircle = "Circle";
inline constexpr std::string_view kPSet = "PSet";
inline constexpr std::string_view kCurrentX = "CurrentX";
inline constexpr std::string_view kCurrentY = "CurrentY";
inline constexpr std::string_view kDrawMode = "DrawMode";
inline constexpr std::string_view kDrawStyle = "DrawStyle";
inline constexpr std::string_view kDrawWidth = "DrawWidth";
inline constexpr std::string_view kFillStyle = "FillStyle";
inline constexpr std::string_view kFillColor = "FillColor";
inline constexpr std::string_view kForeColor = "ForeColor";
inline constexpr std::string_view kOutput = "Output";
inline constexpr std::string_view kFont = "Font";
inline constexpr std::string_view kFontName = "FontName";
inline constexpr std::string_view kFontSize = "FontSize";
inline constexpr std::string_view kFontBold = "FontBold";
inline constexpr std::string_view kFontItalic = "FontItalic";
inline constexpr std::string_view kFontUnderline = "FontUnderline";
inline constexpr std::string_view kFontStrikethru = "FontStrikethru";
inline constexpr std::string_view kFontTransparent = "FontTransparent";
inline constexpr std::string_view kBackColor = "BackColor";
inline constexpr std::string_view kPaperBin = "PaperBin";
inline constexpr std::string_view kPaperSize = "PaperSize";
inline constexpr std::string_view kPageHeight = "PageHeight";
inline constexpr std::string_view kPageWidth = "PageWidth";
inline constexpr std::string_view kOrientation = "Orientation";
inline constexpr std::string_view kPrintQuality = "PrintQuality";
inline constexpr std::string_view kColorMode = "ColorMode";
inline constexpr std::string_view kCopies = "Copies";
inline constexpr std::string_view kSectionNumber = "SectionNumber";
inline constexpr std::string_view kNonPrintableArea = "NonPrintableArea";

// The value of the "NonPrintableArea" record.
inline constexpr std::string_view kNonPrintableAreaValue = "S2";

}  // namespace folivex::keywords
