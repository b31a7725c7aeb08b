// The enumerations of the control's public interface. The values are what the properties store
// and what the page files record; the names only label them.
#pragma once

#include <cstdint>

namespace folivex {

enum OutputConstants : std::int32_t {
  prvOutputScreen = 1,
  prvoutputprinter = 2,
};

enum OrientationConstants : std::int32_t {
  prvOrientationPortrait = 1,
  prvOrientationLandscape = 2,
};

enum BinConstants : std::int32_t {
  prvBinUpper = 1,
  prvBinLower = 2,
  prvBinMiddle = 3,
  prvBinManual = 4,
  prvBinEnvelope = 5,
  prvBinEnvManual = 6,
  prvBinAuto = 7,
  prvBinTractor = 8,
  prvBinSmallFmt = 9,
  prvBinLargeFmt = 10,
  prvBinLargeCapacity = 11,
  prvBinCassette = 14,
};

enum PrintQualityConstants : std::int32_t {
  prvPrintQualityDraft = -1,
  prvPrintQualityLow = -2,
  prvPrintQualityMedium = -3,
  prvPrintQualityHigh = -4,
};

enum PrintColorConstants : std::int32_t {
  prvPrintMonochrome = 1,
  prvPrintColor = 2,
};

// Paper codes 1 to 41 and the user-defined size 256.
enum PaperSizes : std::int32_t {
  prvPaperLetter = 1,
  prvPaperLetterSmall = 2,
  prvPaperTabloid = 3,
  prvPaperLedger = 4,
  prvPaperLegal = 5,
  prvPaperStatement = 6,
  prvPaperExecutive = 7,
  prvPaperA3 = 8,
  prvPaperA4 = 9,
  prvPaperA4Small = 10,
  prvPaperA5 = 11,
  prvPaperB4 = 12,
  prvPaperB5 = 13,
  prvPaperFolio = 14,
  prvPaperQuarto = 15,
  prvPaper10x14 = 16,
  prvPaper11x17 = 17,
  prvPaperNote = 18,
  prvPaperEnv9 = 19,
  prvPaperEnv10 = 20,
  prvPaperEnv11 = 21,
  prvPaperEnv12 = 22,
  prvPaperEnv14 = 23,
  prvPaperCSheet = 24,
  prvPaperDSheet = 25,
  prvPaperESheet = 26,
  prvPaperEnvDL = 27,
  prvPaperEnvC5 = 28,
  prvPaperEnvC3 = 29,
  prvPaperEnvC4 = 30,
  prvPaperEnvC6 = 31,
  prvPaperEnvC65 = 32,
  prvPaperEnvB4 = 33,
  prvPaperEnvB5 = 34,
  prvPaperEnvB6 = 35,
  prvPaperEnvItaly = 36,
  prvPaperEnvMonarch = 37,
  prvPaperEnvPersonal = 38,
  prvPaperFanfoldUS = 39,
  prvPaperFanfoldStdGerman = 40,
  prvPaperFanfoldLglGerman = 41,
  prvPaperUser = 256,
};

// The sixteen binary raster operations of drawMode: how the pen combines with what lies below,
// numbered from 1 (black) to 16 (white); 13 draws the pen as it is.
enum DrawModeConstants : std::int32_t {
  prvBlackness = 1,
  prvNotMergePen = 2,
  prvMaskNotPen = 3,
  prvNotCopyPen = 4,
  prvMaskPenNot = 5,
  prvInvert = 6,
  prvXorPen = 7,
  prvNotMaskPen = 8,
  prvMaskPen = 9,
  prvNotXorPen = 10,
  prvNop = 11,
  prvMergeNotPen = 12,
  prvCopyPen = 13,
  prvMergePenNot = 14,
  prvMergePen = 15,
  prvWhiteness = 16,
};

enum DrawStyleConstants : std::int32_t {
  prvSolid = 0,
  prvDash = 1,
  prvDot = 2,
  prvDashDot = 3,
  prvDashDotDot = 4,
  prvInvisible = 5,
  prvInsideSolid = 6,
};

enum FillStyleConstants : std::int32_t {
  prvFSSolid = 0,
  prvFSTransparent = 1,
  prvHorizontalLine = 2,
  prvVerticalLine = 3,
  prvUpwardDiagonal = 4,
  prvDownwardDiagonal = 5,
  prvCross = 6,
  prvDiagonalCross = 7,
};

// Mouse pointers of the preview picture.
inline constexpr std::int16_t kPointerDefault = 0;
inline constexpr std::int16_t kPointerHourglass = 11;
inline constexpr std::int16_t kPointerCustom = 99;

}  // namespace folivex
