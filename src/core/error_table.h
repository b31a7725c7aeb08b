// Every error number of the control and its fixed texts, in one place. Texts are exact, blanks
// included; the procedures append the variable parts (names, numbers, values) themselves.
#pragma once

#include <cstdint>
#include <string_view>

#include "folivex/errors.h"

namespace folivex::errors {

// --- numbers -------------------------------------------------------------------------------
// The numbers themselves are the public ones (folivex/errors.h); the control's procedures name
// some of them after the failure they report.
inline constexpr std::int32_t kValueNotAllowed = kInvalidPropertyValue;  // property rejected
// A name without a prefix is the number; the texts for the same failure carry kText, kSource or
// kBox, as kScalePicture goes with kTextScalePicture and kSourceScalePicture.
inline constexpr std::int32_t kWriteFailed = kPageFileWriteFailed;
// Equal to kEndDocumentRefused, since both stand for kShowOrPrintFailed. A handler that tests the
// number alone cannot tell a failed run from a refused start; the description tells them apart.
inline constexpr std::int32_t kPrintFailed = kShowOrPrintFailed;
inline constexpr std::int32_t kInitialValues = kInitialValuesFailed;
inline constexpr std::int32_t kReadProperties = kReadPropertiesFailed;
inline constexpr std::int32_t kResize = kResizeFailed;
inline constexpr std::int32_t kWriteProperties = kWritePropertiesFailed;
inline constexpr std::int32_t kNoDirectory = kNoFileDirectory;
inline constexpr std::int32_t kScalePicture = kScalePictureFailed;
inline constexpr std::int32_t kClosePreview = kClosePreviewFailed;
inline constexpr std::int32_t kPrinterOrientation = kInvalidPrinterOrientation;
// EndDocument called while it cannot start (raised to the caller).
inline constexpr std::int32_t kEndDocumentRefused = kShowOrPrintFailed;

// --- descriptions ----------------------------------------------------------------------------
inline constexpr std::string_view kTextPropertyDoesNotExist = "Property does not exist";
// Ends without a blank, so the part that follows brings its own: with the middle " DrawWidth " and
// the value 0 the result is "Value not allowed for this property DrawWidth 0".
inline constexpr std::string_view kTextValueNotAllowed = "Value not allowed for this property";
inline constexpr std::string_view kTextCannotOpenStorage = "Cannot open temporary data storage";
inline constexpr std::string_view kTextWriteFailed =
    "Error occurred while writing data to page file";
// The blank on each side lets this stand between two parts of a description with no separator
// added.
inline constexpr std::string_view kTextWriteKeyword = " S1 ";
inline constexpr std::string_view kTextWriteValue = " S2 ";
inline constexpr std::string_view kTextPrintFailed =
    "EndDocument - Error showing or printing document.";
inline constexpr std::string_view kTextInitialValues =
    "Error while setting initial property values.";
inline constexpr std::string_view kTextUnknownCommand = "Encountered an unknown command.";
inline constexpr std::string_view kTextReadProperties = "Error reading default properties.";
inline constexpr std::string_view kTextResize = "Error resizing Folivex Control.";
inline constexpr std::string_view kTextWriteProperties = "Error writing current properties.";
inline constexpr std::string_view kTextNoDirectory = "No File Directory Exists.";
inline constexpr std::string_view kTextScalePicture = "Error scaling pricture box.";
inline constexpr std::string_view kTextClosePreview = "Error closing Folivex.";
inline constexpr std::string_view kTextPrinterOrientation = "Invalid Printer Orientation.";
inline constexpr std::string_view kTextNoTempDirectory = "Cant find temporary directory.";
inline constexpr std::string_view kTextFontNotSupported = "Printer does not support font";
// Ends without a blank. A method failure adds one, giving "Unknown error occurred PreviewLine",
// while kTextSystemError brings its own, so nothing goes between those two.
inline constexpr std::string_view kTextUnknownError = "Unknown error occurred";
inline constexpr std::string_view kTextSheetTooSmall =
    "Page smaller than one point; printed on a sheet of one point";
inline constexpr std::string_view kTextEndDocumentWhileRunning =
    "EndDocument - Refused: the preview or a print run of this control is still in progress.";
// The two literals join into one text; the blank that ends the first keeps "no" and "preview"
// apart.
inline constexpr std::string_view kTextEndDocumentWhileInputHeld =
    "EndDocument - Refused: a print run is in progress and holds back the user's input, so no "
    "preview can start until it has ended.";
// Joins kTextUnknownError and the platform's error number in ShowPage's own failure reports.
inline constexpr std::string_view kTextSystemError = " System Error ";

// --- sources ---------------------------------------------------------------------------------
inline constexpr std::string_view kSourceDoOpenStorage = "DoOpenStorage - System Error ";
inline constexpr std::string_view kSourceDoOpenStream = "DoOpenStream - System Error ";
// The final blank lets a number follow directly: 3 as plain text gives "ShowPage - Page 3". A
// number text that has its own leading blank would leave two.
inline constexpr std::string_view kSourceShowPage = "ShowPage - Page ";
inline constexpr std::string_view kSourceWriteStructured = "WriteStructured - System Error ";
inline constexpr std::string_view kSourcePrintDocument = "PrintDocument - System Error ";
inline constexpr std::string_view kSourceInitialize = "Initialize - System Error ";
inline constexpr std::string_view kSourceInitProperties = "InitProperties";
inline constexpr std::string_view kSourceReadProperties = "ReadProperties";
inline constexpr std::string_view kSourceResize = "Resize - System Error ";
inline constexpr std::string_view kSourceWriteProperties = "WriteProperties - Page ";
inline constexpr std::string_view kSourceScalePicture = "ScalePicture - System Error ";
inline constexpr std::string_view kSourceClosePreview = "ClosePreview - System Error ";
inline constexpr std::string_view kSourcePrinterOrientation =
    "SetPrinterOrientation - System Error ";
inline constexpr std::string_view kSourceGetTempDirectoryName = "GetTempDirectoryName";
inline constexpr std::string_view kSourceSetFont = "SetFont - Page ";
inline constexpr std::string_view kSourceNuke = "Nuke";
inline constexpr std::string_view kSourceNewPage = "NewPage - Page ";
inline constexpr std::string_view kSourceSetEndSection = "SetEndSection - Page ";
inline constexpr std::string_view kSourceEndDocument = "Folivex - EndDocument";
// This and the next two have blanks on both sides, so they separate the parts around them by
// themselves.
inline constexpr std::string_view kSourceCMD = " CMD ";
inline constexpr std::string_view kSourceOldCMD = " Old CMD ";
inline constexpr std::string_view kSourceVar = " var ";

// --- message boxes ---------------------------------------------------------------------------
inline constexpr std::string_view kBoxInitialize = "Error in Initialize ";  // + " " + n + " " + d
inline constexpr std::string_view kBoxTerminate = "Terminate Error ";       // + n + " " + d
inline constexpr std::string_view kBoxReadProperties = "ReadProperties Error ";
inline constexpr std::string_view kBoxWriteProperties = "WriteProperties Error ";
inline constexpr std::string_view kBoxZooming = "Zooming Error ";
inline constexpr std::string_view kBoxPrinting = "Printing Error Index = ";

// --- rejected property values (0x80040265, and 0x80040264 for copies) -------------------------
// Description: kTextValueNotAllowed + middle + the rejected value as plain text.
struct Rejection {
  // Part of each entry because the number is not the same for all: kRejectCopies differs from the
  // others.
  std::int32_t number;
  // The source and the middle have the same type and are filled by position, so swapping them in
  // an entry still compiles. Both views point at literals, which last for the whole run, so a copy
  // of an entry stays valid.
  std::string_view source;
  std::string_view middle;
};

// setCurrentX raises this in two situations: for NaN or an infinity, before anything is stored,
// and for a failed notification, when the new value is already stored. Receiving it therefore does
// not prove that CurrentX is unchanged.
inline constexpr Rejection kRejectCurrentX{kValueNotAllowed, "Folivex - Set CurrentX", "CurrentX "};
// PreviewLine, PreviewText and PreviewCircle set the position inside their own try blocks, so a
// rejection there is caught and goes on as that method's failure entry instead of this one.
inline constexpr Rejection kRejectCurrentY{kValueNotAllowed, "Folivex - Set CurrentY ",
                                           "CurrentY "};
// setDrawMode has no range test, so this comes from a failed notification, not from the value
// itself. The same holds for DrawStyle and FillStyle.
inline constexpr Rejection kRejectDrawMode{kValueNotAllowed, "Folivex - Set DrawMode ",
                                           " DrawMode "};
inline constexpr Rejection kRejectDrawStyle{kValueNotAllowed, "Folivex - Set DrawStyle ",
                                            " DrawStyle "};
// Zero and negative widths are refused before the state changes; 1 is the smallest width accepted.
inline constexpr Rejection kRejectDrawWidth{kValueNotAllowed, "Folivex - Set DrawWidth ",
                                            " DrawWidth "};
inline constexpr Rejection kRejectFillStyle{kValueNotAllowed, "Folivex - Set FillStyle ",
                                            " FillStyle "};
// Plain colours run from 0 to 0xFFFFFF: 16777215 is accepted, while -1 and 16777216 are rejected.
// FillColor and BackColor have the same range.
inline constexpr Rejection kRejectForeColor{kValueNotAllowed, "Folivex - ForeColor", " ForeColor "};
inline constexpr Rejection kRejectFillColor{kValueNotAllowed, "Folivex - Set FillColor ",
                                            " FillColor "};
// The range is tested before the comparison with the current colour. Setting the colour already in
// force returns early, without a record or a notification, and so cannot raise this.
inline constexpr Rejection kRejectBackColor{kValueNotAllowed, "Folivex - Set BackColor ",
                                            " Backcolor "};
inline constexpr Rejection kRejectFontBold{kValueNotAllowed, "Folivex - Set FontBold ",
                                           " FontBold "};
inline constexpr Rejection kRejectFontItalic{kValueNotAllowed, "Folivex - Set FontItalic ",
                                             " FontItalic "};
inline constexpr Rejection kRejectFontSize{kValueNotAllowed, "Folivex - Set FontSize ",
                                           " FontSize "};
inline constexpr Rejection kRejectFontStrikethru{kValueNotAllowed, "Folivex - Set FontStrikethru ",
                                                 " FontStrikethru "};
inline constexpr Rejection kRejectFontTransparent{
    kValueNotAllowed, "Folivex - Set FontTransparent ", " FontTransparent "};
inline constexpr Rejection kRejectFontUnderline{kValueNotAllowed, "Folivex - Set FontUnderline ",
                                                " FontUnderline "};
inline constexpr Rejection kRejectFont{kValueNotAllowed, "Folivex - Set Font ", " Font "};
inline constexpr Rejection kRejectFontName{kValueNotAllowed, "Folivex - Set Fontname ",
                                           " FontName "};
inline constexpr Rejection kRejectOutput{kValueNotAllowed, "Folivex - Set Output ", " Output "};
inline constexpr Rejection kRejectOrientation{kValueNotAllowed, "Folivex - Orientation ",
                                              " Orientation "};
inline constexpr Rejection kRejectPaperBin{kValueNotAllowed, "Folivex - Set PaperBin ",
                                           " PaperBin "};
inline constexpr Rejection kRejectPaperSize{kValueNotAllowed, "Folivex - PaperSize ",
                                            " PaperSize "};
// The source says PageHeight and the description PaperHeight, so code that searches these texts
// must use the right word for each. The width entry follows the same pattern.
inline constexpr Rejection kRejectPageHeight{kValueNotAllowed, "Folivex - Set PageHeight ",
                                             " PaperHeight "};
inline constexpr Rejection kRejectPageWidth{kValueNotAllowed, "Folivex - Set PageWidth ",
                                            " PaperWidth "};
inline constexpr Rejection kRejectPrintQuality{kValueNotAllowed, "Folivex - Set PrintQuality ",
                                               " PrintQuality "};
inline constexpr Rejection kRejectColorMode{kValueNotAllowed, "Folivex - Set ColorMode ",
                                            " ColorMode "};
// The only entry with kPropertyDoesNotExist. A caller that tests for kValueNotAllowed alone misses
// rejected copies, although the description starts with the same text.
inline constexpr Rejection kRejectCopies{kPropertyDoesNotExist, "Folivex - Set Copies ",
                                         " Copies "};

// --- failed drawing and measuring methods (0x800402C8, raised) -------------------------------
// Description: kTextUnknownError + " " + the method's name.
struct MethodFailure {
  // There is no number field because these failures share one number; the source and the method
  // name tell them apart.
  std::string_view source;
  std::string_view method;
};

// Raised from the catch block around the whole of PreviewLine. A coordinate that is not finite
// fails before anything is written, but a failure while the position is moved comes after the
// line's record was handed to the store.
inline constexpr MethodFailure kFailPreviewLine{"Folivex - Line ", "PreviewLine"};
// With nl set, the height is measured after the text is recorded. A failed measurement is first
// raised as kFailPreviewTextHeight, then caught in PreviewText and raised again with this entry,
// so the caller sees PreviewText.
inline constexpr MethodFailure kFailPreviewText{"Folivex - Text ", "PreviewText"};
// Having no output surface is not a failure: the method then returns 0. The width entry works
// alike, and neither method tests UserMode first.
inline constexpr MethodFailure kFailPreviewTextHeight{"Folivex - TextHeight ", "PreviewTextHeight"};
inline constexpr MethodFailure kFailPreviewTextWidth{"Folivex - TextWidth ", "PreviewTextWidth"};
// PreviewPSet leaves CurrentX and CurrentY alone, so unlike the line and circle entries this never
// stems from moving the position.
inline constexpr MethodFailure kFailPreviewPSet{"Folivex - Point Set ", "PreviewPSet"};
// Also covers angles and aspects given as text: one that does not read as a number is a type
// mismatch, one that is not finite an overflow, and both are found before anything is written.
inline constexpr MethodFailure kFailPreviewCircle{"Folivex - Circle ", "PreviewCircle"};

}  // namespace folivex::errors
