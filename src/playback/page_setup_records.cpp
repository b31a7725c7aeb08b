// The page-setup records. They change nothing on a surface: each stores what the page asks for
// in a request member, which the page's "SectionNumber" record may then apply (section setup).
#include <limits>

#include "folivex/constants.h"
#include "playback/player.h"
#include "playback/reader_support.h"

namespace folivex {

namespace pf = pagefiles;
using playback::kLineFeed;

namespace {

enum class Conversion { Lenient16, Strict16, Lenient32 };

// A request taken as it is read, when it lies in the accepted range.
struct RequestSetting {
  std::string_view source;
  Conversion conversion;
  std::int32_t min;
  std::int32_t max;
  std::int32_t State::*request;
};

constexpr std::int32_t kAnyMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kAnyMax = std::numeric_limits<std::int32_t>::max();

constexpr RequestSetting kPaperBin{"SetPaperBin - Page ", Conversion::Lenient16, 0, 15,
                                   &State::ApplyPaperBin};
constexpr RequestSetting kPaperSize{"SetPaperSize - Page ", Conversion::Strict16, kAnyMin, kAnyMax,
                                    &State::ApplyPaperSize};
constexpr RequestSetting kOrientation{"SetOrientation - Page ", Conversion::Lenient16,
                                      prvOrientationPortrait, prvOrientationLandscape,
                                      &State::ApplyOrientation};
// Lower-case "page": the source this reader has always reported.
constexpr RequestSetting kBackColor{"SetBackColor - page ", Conversion::Lenient32, kAnyMin, kAnyMax,
                                    &State::ApplyBackColor};

std::int32_t Convert(Conversion conversion, std::string_view value) {
  switch (conversion) {
    case Conversion::Lenient16:
      return playback::LenientWhole16(value);
    case Conversion::Strict16:
      return playback::StrictWhole16(value);
    case Conversion::Lenient32:
      return playback::LenientWhole32(value);
  }
  return 0;
}

// Reads a request; afterwards, whether or not the value was taken, runs then.
template <typename Then>
void Play(Player& c, const RequestSetting& setting, Then&& then) {
  if (!c.core.UserMode()) return;
  std::string value;
  try {
    value = c.ReadValue();
    const std::int32_t v = Convert(setting.conversion, value);
    if (v >= setting.min && v <= setting.max) c.state.*setting.request = v;
    then();
  } catch (...) {
    playback::ReportReaderFailure(c, kLineFeed,
                                  playback::VarSource(setting.source, c.state.Page, value));
  }
}

void Play(Player& c, const RequestSetting& setting) {
  Play(c, setting, [] {});
}

// "PageHeight" and "PageWidth": a size above 0 asks for a user-defined page.
struct DimensionSetting {
  std::string_view source;
  std::int32_t State::*request;
};

constexpr DimensionSetting kPageHeight{"SetPageHeight - Page ", &State::ApplyPageHeight};
constexpr DimensionSetting kPageWidth{"SetPageWidth - Page ", &State::ApplyPageWidth};

void Play(Player& c, const DimensionSetting& setting) {
  if (!c.core.UserMode()) return;
  std::string value;
  try {
    value = c.ReadValue();
    if (pf::StrictSingle(value) > 0) {
      c.state.*setting.request = playback::StrictWhole32(value);
      c.state.ApplyPaperSize = prvPaperUser;
    }
  } catch (...) {
    playback::ReportReaderFailure(c, kLineFeed,
                                  playback::VarSource(setting.source, c.state.Page, value));
  }
}

constexpr std::string_view kSourceSetColorMode = "SetColorMode - Page ";

}  // namespace

void Player::SetPaperBin(Target&) {
  Play(*this, kPaperBin);
}
void Player::SetPaperSize(Target&) {
  Play(*this, kPaperSize);
}
void Player::SetPageHeight(Target&) {
  Play(*this, kPageHeight);
}
void Player::SetPageWidth(Target&) {
  Play(*this, kPageWidth);
}
void Player::SetBackColor(Target&) {
  Play(*this, kBackColor);
}

void Player::SetOrientation(Target&) {
  // The label shows the page size in force, not the one requested.
  Play(*this, kOrientation, [this] { paper.SetPaperLabel(); });
}

void Player::SetColorMode(Target& target) {
  if (!core.UserMode()) return;
  std::string value;
  try {
    value = ReadValue();
  } catch (...) {
    playback::ReportReaderFailure(*this, kLineFeed,
                                  playback::VarSource(kSourceSetColorMode, state.Page, value));
    return;
  }
  if (!target.Prints()) return;
  try {
    state.ApplyColorMode = playback::StrictWhole32(value);
  } catch (...) {
    // A colour mode the page cannot name prints in monochrome.
    state.ColorMode = prvPrintMonochrome;
  }
}

void Player::SetPrintQuality(Target&) {
  if (!core.UserMode()) return;
  try {
    state.ApplyPrintQuality = playback::StrictWhole16(ReadValue());
  } catch (...) {
    // A quality the page cannot name leaves the section's own.
  }
}

void Player::SetCopies(Target& target) {
  if (!core.UserMode()) return;
  try {
    const std::string value = ReadValue();
    if (target.Prints()) state.ApplyCopies = playback::StrictWhole32(value);
  } catch (...) {
    // A count the page cannot name prints one copy.
    state.copies = 1;
    try {
      printer.setCopies(1);
    } catch (...) {
    }
  }
}

}  // namespace folivex
