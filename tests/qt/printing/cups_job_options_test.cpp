// The job options a system queue receives, worked out without a printing system.
#include "folivex/qt/cups_job_options.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <algorithm>

#include "paper/paper_sizes.h"

namespace folivex::qt {
namespace {

// Every paper code's media name carries the dimensions of our table, short edge first, in the
// row's unit, whether the name is a registered one or a custom one.
TEST(CupsMedia, NamesCarryTheTablesDimensionsForEveryPaperCode) {
  const QRegularExpression form(
      QStringLiteral("^[a-z0-9-]+_[a-z0-9.-]+_([\\d.]+)x([\\d.]+)(in|mm)$"));
  for (std::int16_t code = 1; code <= 41; ++code) {
    const std::string name = cupsMediaName(code, 0, 0);
    const auto m = form.match(QString::fromStdString(name));
    ASSERT_TRUE(m.hasMatch()) << code << ": " << name;
    const paper::PaperSheet sheet = paper::PaperSheetOf(code);
    EXPECT_EQ(m.captured(3), sheet.millimetres ? "mm" : "in") << code << ": " << name;
    EXPECT_DOUBLE_EQ(m.captured(1).toDouble(), std::min(sheet.width, sheet.height))
        << code << ": " << name;
    EXPECT_DOUBLE_EQ(m.captured(2).toDouble(), std::max(sheet.width, sheet.height))
        << code << ": " << name;
  }
}

struct MediaCase {
  std::int16_t code;
  float width, height;
  const char* name;
};

class CupsMediaName : public ::testing::TestWithParam<MediaCase> {};

TEST_P(CupsMediaName, Is) {
  EXPECT_EQ(cupsMediaName(GetParam().code, GetParam().width, GetParam().height), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, CupsMediaName,
    ::testing::Values(
        MediaCase{1, 12240, 15840, "na_letter_8.5x11in"},
        MediaCase{9, 16837.79f, 11905.51f, "iso_a4_210x297mm"},  // landscape: same media
        MediaCase{4, 24480, 15840, "na_ledger_11x17in"},
        // Rows that differ from the registered size of their name keep our dimensions.
        MediaCase{7, 10800, 15120, "custom_7.5x10.5in_7.5x10.5in"},
        MediaCase{12, 14173.23f, 20069.29f, "custom_250x354mm_250x354mm"},
        MediaCase{22, 6480, 15840, "custom_4.5x11in_4.5x11in"},
        // A size of its own, in inches to a ten-thousandth, short edge first.
        MediaCase{256, 14400, 7200, "custom_5x10in_5x10in"},
        MediaCase{256, 1000, 2000, "custom_0.6944x1.3889in_0.6944x1.3889in"},
        MediaCase{42, 12240, 15840, "custom_8.5x11in_8.5x11in"}),
    [](const auto& info) {
      return "Code" + std::to_string(info.param.code) + "_" + std::to_string(info.index);
    });

TEST(CupsPrintQuality, FollowsTheResolutionTheQualityDrawsAt) {
  const std::pair<std::int16_t, int> cases[] = {{-1, 3},   {-2, 4},  {-3, 4},  {-4, 5},
                                                {72, 3},   {299, 3}, {300, 4}, {1199, 4},
                                                {1200, 5}, {9600, 5}};
  for (const auto& [quality, expected] : cases) {
    EXPECT_EQ(cupsPrintQuality(quality), expected) << quality;
  }
}

// The PPD choice we send and the media source under which CUPS lists that choice.
TEST(CupsInputSlot, NamesEveryBinThePrinterTakesAsChoiceAndAsMediaSource) {
  struct Bin {
    std::int16_t bin;
    const char* slot;
    const char* source;
  };
  const Bin cases[] = {{1, "Upper", "top"},
                       {2, "Lower", "bottom"},
                       {3, "Middle", "middle"},
                       {4, "Manual", "manual"},
                       {5, "Envelope", "envelope"},
                       {6, "EnvManual", "env-manual"},
                       {7, "Auto", "auto"},
                       {8, "Tractor", "tractor"},
                       {9, "SmallFormat", "small-format"},
                       {10, "LargeFormat", "large-format"},
                       {11, "LargeCapacity", "large-capacity"},
                       {14, "Cassette", "main"},
                       {15, "FormSource", "form-source"},
                       {0, "", ""},
                       {12, "", ""},
                       {13, "", ""},
                       {16, "", ""}};
  for (const Bin& c : cases) {
    EXPECT_EQ(cupsInputSlot(c.bin), c.slot) << c.bin;
    EXPECT_EQ(cupsMediaSource(c.bin), c.source) << c.bin;
  }
}

// The custom name of a sheet is the same sheet as its media name, registered row or not.
TEST(CupsCustomMediaName, IsTheSheetUnderASelfDescribingName) {
  const MediaCase cases[] = {
      {1, 12240, 15840, "custom_8.5x11in_8.5x11in"},
      {9, 16837.79f, 11905.51f, "custom_210x297mm_210x297mm"},
      {16, 14400, 20160, "custom_10x14in_10x14in"},
      {7, 10800, 15120, "custom_7.5x10.5in_7.5x10.5in"},
      {256, 14400, 7200, "custom_5x10in_5x10in"},
  };
  for (const MediaCase& c : cases) {
    EXPECT_EQ(cupsCustomMediaName(c.code, c.width, c.height), c.name) << c.code;
    if (c.code == 7 || c.code == 256)
      EXPECT_EQ(cupsMediaName(c.code, c.width, c.height), c.name) << c.code;
  }
}

TEST(CupsJobOptions, DescribeTheWholeJobInOrder) {
  JobSettings job;
  job.paperSize = 9;
  job.widthTwips = 16837.79f;
  job.heightTwips = 11905.51f;
  job.paperBin = 2;
  job.printQuality = -1;
  job.colorMode = 1;
  job.copies = 2;
  job.documentName = "Report";
  EXPECT_EQ(cupsJobOptions(job), (std::vector<JobOption>{{"media", "iso_a4_210x297mm"},
                                                         {"orientation-requested", "4"},
                                                         {"copies", "2"},
                                                         {"InputSlot", "Lower"},
                                                         {"print-color-mode", "monochrome"},
                                                         {"print-quality", "3"},
                                                         {"job-name", "Report"}}));
  // A bin without a paper source sends none; a sheet higher than wide is portrait.
  job.paperBin = 12;
  job.paperSize = 256;
  job.widthTwips = 7200;
  job.heightTwips = 14400;
  job.colorMode = 2;
  const auto options = cupsJobOptions(job);
  EXPECT_EQ(std::count_if(options.begin(), options.end(),
                          [](const JobOption& o) { return o.first == "InputSlot"; }),
            0);
  EXPECT_EQ(options.at(0), (JobOption{"media", "custom_5x10in_5x10in"}));
  EXPECT_EQ(options.at(1), (JobOption{"orientation-requested", "3"}));
  EXPECT_EQ(options.at(3), (JobOption{"print-color-mode", "color"}));
}

}  // namespace
}  // namespace folivex::qt
