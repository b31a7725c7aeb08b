// What a job tells the printing system besides its document: the job options that CUPS
// receives for every job the printer sends to a system queue.
//
// The document itself is a PDF drawn by the printer, one sheet per page, each sheet already in
// its size and orientation; the options describe the job as a whole and are taken from the job's
// first sheet and from the printer's job settings as they were when the job started.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "folivex/export.h"

namespace folivex::qt {

struct JobSettings {
  std::int16_t paperSize = 1;  // paper code, 256 for a size of its own
  float widthTwips = 12240;    // the first sheet as it lies: wider than high is landscape
  float heightTwips = 15840;
  std::int16_t paperBin = 7;
  std::int16_t printQuality = -4;
  std::int16_t colorMode = 2;
  std::int16_t copies = 1;
  std::string documentName;
};

using JobOption = std::pair<std::string, std::string>;

// An option the printer was sent otherwise than the job asked, because the printer does not
// support what was asked (see QtPrinter::setJobWarningHandler).
struct JobWarning {
  std::string option;   // the option as sent: "media", "print-color-mode", "InputSlot" ...
  std::string asked;    // the value the job asked for
  std::string sent;     // the value sent instead; empty when the option is left to the printer
  std::string message;  // a sentence for the user that names both
};

// The media name of a sheet, short edge first. A paper code whose row matches a registered
// size takes the registered name ("na_letter_8.5x11in", "iso_a4_210x297mm"); every other sheet a
// self-describing custom name in the row's unit or, for a size of its own, in inches
// ("custom_5x10in_5x10in"). The dimensions always are those of our paper table.
FOLIVEX_EXPORT std::string cupsMediaName(std::int16_t paperSize, float widthTwips,
                                         float heightTwips);

// The same sheet under its self-describing custom name, registered row or not
// ("custom_210x297mm_210x297mm" for A4): a printer that does not list a registered size may still
// take its sheet as a size of its own.
FOLIVEX_EXPORT std::string cupsCustomMediaName(std::int16_t paperSize, float widthTwips,
                                               float heightTwips);

// The InputSlot choice for a paper bin: 1 Upper, 2 Lower, 3 Middle, 4 Manual, 5 Envelope,
// 6 EnvManual, 7 Auto, 8 Tractor, 9 SmallFormat, 10 LargeFormat, 11 LargeCapacity, 14 Cassette,
// 15 FormSource; empty for any other bin (no InputSlot is sent).
FOLIVEX_EXPORT std::string cupsInputSlot(std::int16_t bin);

// The IPP media-source keyword under which CUPS offers that InputSlot choice (what it lists in
// media-source-supported for a queue whose PPD has the choice): 1 top, 2 bottom, 3 middle,
// 4 manual, 5 envelope, 6 env-manual, 7 auto, 8 tractor, 9 small-format, 10 large-format,
// 11 large-capacity, 14 main, 15 form-source; empty for any other bin.
FOLIVEX_EXPORT std::string cupsMediaSource(std::int16_t bin);

// print-quality: 3 draft below 300 dpi, 4 normal below 1200 dpi, 5 high from 1200 dpi on, the
// resolution being the one the quality draws at (-1 draft, -2 low and -3 medium: 150, 300 and
// 600 dpi; -4 high 1200 dpi; a positive value is a resolution of its own).
FOLIVEX_EXPORT int cupsPrintQuality(std::int16_t quality);

// Every option of a job, in the order sent: media, orientation-requested (3 portrait,
// 4 landscape), copies, InputSlot (when the bin has one), print-color-mode (monochrome, color),
// print-quality, job-name.
FOLIVEX_EXPORT std::vector<JobOption> cupsJobOptions(const JobSettings& job);

}  // namespace folivex::qt
