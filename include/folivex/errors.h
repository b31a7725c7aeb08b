// folivex::errors: the numbers of the control's errors, for hosts that test ErrorNumber() or a
// ControlError's number(). Read as signed 32-bit integers they are negative (0x80040265 is
// -2147220891). Where each one is raised or reported, and with which texts, is told at the
// members that raise or report it; the control's own procedures take their numbers from here.
#pragma once

#include <cstdint>

namespace folivex::errors {

// --- raised to the calling statement (ControlError) ------------------------------------------
// A write of copies out of its range.
inline constexpr std::int32_t kPropertyDoesNotExist = static_cast<std::int32_t>(0x80040264u);
// Any other property write the control refuses (an out-of-range pen mode, a font size above
// 2048 points, a position that is not a finite number ...).
inline constexpr std::int32_t kInvalidPropertyValue = static_cast<std::int32_t>(0x80040265u);

// --- reported through PreviewError (ErrorNumber, ErrorSource, ErrorDescription) ----------------
// The temporary store, or a page file in it, cannot be made or opened.
inline constexpr std::int32_t kCannotOpenStorage = static_cast<std::int32_t>(0x80040266u);
// A record could not be written to its page file (a full disk, a page that cannot be written out).
inline constexpr std::int32_t kPageFileWriteFailed = static_cast<std::int32_t>(0x8004026Au);
// Printing the document failed (the printer refused to end a job). Also raised (ControlError) by
// EndDocument when it cannot start: while the preview or a print run of the same control is in
// progress, and, for a preview, while a print run holds the user's input back.
inline constexpr std::int32_t kShowOrPrintFailed = static_cast<std::int32_t>(0x8004026Du);
// Setting the starting values failed (Initialize, InitProperties).
inline constexpr std::int32_t kInitialValuesFailed = static_cast<std::int32_t>(0x8004026Eu);
// A page file holds a record the player does not know.
inline constexpr std::int32_t kUnknownCommand = static_cast<std::int32_t>(0x8004026Fu);
// Loading the properties from a property bag failed (stored only: no PreviewError).
inline constexpr std::int32_t kReadPropertiesFailed = static_cast<std::int32_t>(0x80040270u);
// Laying the window out failed.
inline constexpr std::int32_t kResizeFailed = static_cast<std::int32_t>(0x80040271u);
// Saving the properties into a property bag failed.
inline constexpr std::int32_t kWritePropertiesFailed = static_cast<std::int32_t>(0x80040272u);
// A record's value could not be split into its parts.
inline constexpr std::int32_t kParseFailed = static_cast<std::int32_t>(0x80040273u);
// The store's directory is missing.
inline constexpr std::int32_t kNoFileDirectory = static_cast<std::int32_t>(0x80040274u);
// Sizing the preview picture failed.
inline constexpr std::int32_t kScalePictureFailed = static_cast<std::int32_t>(0x80040276u);
// Closing the preview failed.
inline constexpr std::int32_t kClosePreviewFailed = static_cast<std::int32_t>(0x80040277u);
// The printer refused the orientation of a section.
inline constexpr std::int32_t kInvalidPrinterOrientation = static_cast<std::int32_t>(0x80040278u);
// The system's temporary folder cannot be found.
inline constexpr std::int32_t kNoTempDirectory = static_cast<std::int32_t>(0x8004027Au);
// The printer offers no font like the one a page asks for.
inline constexpr std::int32_t kFontNotSupported = static_cast<std::int32_t>(0x8004027Bu);
// A drawing or measuring method failed (raised), or a record could not be played (reported).
inline constexpr std::int32_t kUnknownError = static_cast<std::int32_t>(0x800402C8u);

}  // namespace folivex::errors
