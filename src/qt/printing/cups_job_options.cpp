/*
 * Turns a job's paper, bin, quality, colour and copy settings into the name and value pairs that
 * CUPS takes as job options. cupsJobOptions gathers them, asking the other functions for each
 * value that needs translating. A paper code gets its registered media name when it has one, else
 * a custom name built from the paper table's sheet or, failing that, from the job's own size in
 * twips. Nothing here contacts a printer or keeps state, so each result follows from the arguments
 * and constant tables.
 */
#include "folivex/qt/cups_job_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "folivex/qt/qt_printer.h"
#include "paper/paper_sizes.h"

namespace folivex::qt {

namespace {

// Rows of the paper table whose sheet is exactly a registered media size. Rows left out differ
// from the registered size of the same name (executive 7.5 in wide, B4 354 mm high, envelope #12
// 4.5 in wide, E sheet 30 x 42 in) or have no registered size (quarto); they get custom names.
struct RegisteredMedia {
  std::int16_t code;
  const char* name;
};

// Several codes may share one name (1, 2 and 18 are all letter), but each code appears once, so
// the order of rows does not affect the look-up.
constexpr RegisteredMedia kRegistered[] = {
    {1, "na_letter_8.5x11in"},        {2, "na_letter_8.5x11in"},
    {3, "na_ledger_11x17in"},         {4, "na_ledger_11x17in"},
    {5, "na_legal_8.5x14in"},         {6, "na_invoice_5.5x8.5in"},
    {8, "iso_a3_297x420mm"},          {9, "iso_a4_210x297mm"},
    {10, "iso_a4_210x297mm"},         {11, "iso_a5_148x210mm"},
    {13, "jis_b5_182x257mm"},         {14, "na_foolscap_8.5x13in"},
    {16, "na_10x14_10x14in"},         {17, "na_ledger_11x17in"},
    {18, "na_letter_8.5x11in"},       {19, "na_number-9_3.875x8.875in"},
    {20, "na_number-10_4.125x9.5in"}, {21, "na_number-11_4.5x10.375in"},
    {23, "na_number-14_5x11.5in"},    {24, "na_c_17x22in"},
    {25, "na_arch-d_24x36in"},        {27, "iso_dl_110x220mm"},
    {28, "iso_c5_162x229mm"},         {29, "iso_c3_324x458mm"},
    {30, "iso_c4_229x324mm"},         {31, "iso_c6_114x162mm"},
    {32, "iso_c6c5_114x229mm"},       {33, "iso_b4_250x353mm"},
    {34, "iso_b5_176x250mm"},         {35, "iso_b6_125x176mm"},
    {36, "om_italian_110x230mm"},     {37, "na_monarch_3.875x7.5in"},
    {38, "na_personal_3.625x6.5in"},  {39, "na_fanfold-us_11x14.875in"},
    {40, "na_fanfold-eur_8.5x12in"},  {41, "na_foolscap_8.5x13in"},
};

// A dimension as media names write it: at most four decimals, no trailing zeros.
std::string dimensionText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", std::round(value * 10000.0) / 10000.0);
  // "%.4f" always leaves a decimal point in a finite number, so stripping zeros stops there and
  // keeps those of the whole part: 100 goes "100.0000", "100.", "100", and 8.5 ends as "8.5".
  std::string s(text);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The size stands twice because a custom name has no size name of its own: 8.5 and 11 with "in"
// give "custom_8.5x11in_8.5x11in". Callers pass the shorter side first.
std::string customName(double shorter, double longer, const char* unit) {
  const std::string size = dimensionText(shorter) + "x" + dimensionText(longer) + unit;
  return "custom_" + size + "_" + size;
}

}  // namespace

std::string cupsMediaName(std::int16_t paperSize, float widthTwips, float heightTwips) {
  if (paper::HasPaperRow(paperSize)) {
    for (const RegisteredMedia& m : kRegistered) {
      if (m.code == paperSize) return m.name;
    }
  }
  return cupsCustomMediaName(paperSize, widthTwips, heightTwips);
}

// A known paper code wins over the twips, and its sheet keeps the table's own unit, so millimetre
// sizes are not rounded through inches. kRegistered is not consulted, so even a registered code
// gets a custom name here.
std::string cupsCustomMediaName(std::int16_t paperSize, float widthTwips, float heightTwips) {
  if (paper::HasPaperRow(paperSize)) {
    const paper::PaperSheet sheet = paper::PaperSheetOf(paperSize);
    return customName(std::min(sheet.width, sheet.height), std::max(sheet.width, sheet.height),
                      sheet.millimetres ? "mm" : "in");
  }
  // 1440 twips make an inch: 15840 x 12240 becomes 8.5 x 11, the same name as upright, since
  // orientation travels as a separate option.
  const double shorter = std::min(widthTwips, heightTwips) / 1440.0;
  const double longer = std::max(widthTwips, heightTwips) / 1440.0;
  return customName(shorter, longer, "in");
}

std::string cupsInputSlot(std::int16_t bin) {
  switch (bin) {
    case 1:
      return "Upper";
    case 2:
      return "Lower";
    case 3:
      return "Middle";
    case 4:
      return "Manual";
    case 5:
      return "Envelope";
    case 6:
      return "EnvManual";
    case 7:
      return "Auto";
    case 8:
      return "Tractor";
    case 9:
      return "SmallFormat";
    case 10:
      return "LargeFormat";
    case 11:
      return "LargeCapacity";
    case 14:
      return "Cassette";
    case 15:
      return "FormSource";
    default:
      return {};
  }
}

// Covers the same bins as cupsInputSlot under another vocabulary; a bin added to one needs its
// counterpart in the other.
std::string cupsMediaSource(std::int16_t bin) {
  switch (bin) {
    case 1:
      return "top";
    case 2:
      return "bottom";
    case 3:
      return "middle";
    case 4:
      return "manual";
    case 5:
      return "envelope";
    case 6:
      return "env-manual";
    case 7:
      return "auto";
    case 8:
      return "tractor";
    case 9:
      return "small-format";
    case 10:
      return "large-format";
    case 11:
      return "large-capacity";
    case 14:
      return "main";
    case 15:
      return "form-source";
    default:
      return {};
  }
}

// The results are IPP's print-quality values: 3 draft, 4 normal, 5 high. The bounds belong to the
// higher step, so 300 and 600 dpi give 4, and 1200 gives 5.
int cupsPrintQuality(std::int16_t quality) {
  const int dpi = resolutionForQuality(quality);
  if (dpi < 300) return 3;
  if (dpi < 1200) return 4;
  return 5;
}

std::vector<JobOption> cupsJobOptions(const JobSettings& job) {
  std::vector<JobOption> options;
  options.emplace_back("media", cupsMediaName(job.paperSize, job.widthTwips, job.heightTwips));
  // 4 is IPP's landscape and 3 its portrait; a square sheet counts as portrait.
  options.emplace_back("orientation-requested", job.widthTwips > job.heightTwips ? "4" : "3");
  options.emplace_back("copies", std::to_string(job.copies));
  const std::string slot = cupsInputSlot(job.paperBin);
  // A bin without a slot name sends no InputSlot at all, rather than an empty value.
  if (!slot.empty()) options.emplace_back("InputSlot", slot);
  // Only 1 means monochrome; any other value, 0 included, asks for colour.
  options.emplace_back("print-color-mode", job.colorMode == 1 ? "monochrome" : "color");
  options.emplace_back("print-quality", std::to_string(cupsPrintQuality(job.printQuality)));
  options.emplace_back("job-name", job.documentName);
  return options;
}

}  // namespace folivex::qt
