// The font records: the font name, matched against the printer's fonts, the size and the flags.
#include "core/error_table.h"
#include "folivex/constants.h"
#include "playback/player.h"
#include "playback/reader_support.h"

namespace folivex {

namespace pf = pagefiles;
using playback::kLineFeed;

namespace {

// FindSimilarFont's answer when no printer font matches; never used as a font name.
constexpr std::string_view kNoSimilarFont = "QZVNoSimilarFont";

constexpr std::string_view kSourceSetFontSize = "SetFontSize - Page";

struct FlagSetting {
  std::string_view source;
  bool State::*member;
};

constexpr FlagSetting kFontBold{"SetFontBold - Page", &State::FontBold};
constexpr FlagSetting kFontItalic{"SetFontItalic - Page", &State::FontItalic};
constexpr FlagSetting kFontUnderline{"SetFontUnderline - Page ", &State::FontUnderline};
constexpr FlagSetting kFontStrikethru{"SetFontStrikethru - Page ", &State::FontStrikethru};
constexpr FlagSetting kFontTransparent{"SetFontTransparent - Page ", &State::FontTransparent};

// The flags only change the member; the next text applies it to its surface.
void Play(Player& c, const FlagSetting& setting) {
  if (!c.core.UserMode()) return;
  std::string value;
  try {
    value = c.ReadValue();
    c.state.*setting.member = pf::Flag(value);
  } catch (...) {
    playback::ReportReaderFailure(c, kLineFeed,
                                  playback::VarSource(setting.source, c.state.Page, value));
  }
}

}  // namespace

std::string Player::FindSimilarFont(const std::string& name) {
  try {
    const std::int16_t count = printer.FontCount();
    for (std::int16_t i = 0; i < count; ++i) {
      std::string font = printer.Fonts(i);
      if (font.find(name) != std::string::npos) return font;
    }
  } catch (...) {
    // No printer to ask: nothing matches.
  }
  return std::string(kNoSimilarFont);
}

void Player::SetFont(Target& target) {
  if (!core.UserMode()) return;
  std::string requested;
  auto refuse = [&] {
    core.Report(errors::kFontNotSupported,
                std::string(errors::kTextFontNotSupported) + " " + requested,
                std::string(errors::kSourceSetFont) + pf::PlainText(state.Page));
  };
  try {
    requested = ReadValue();
    const std::string font = FindSimilarFont(requested);
    if (font == kNoSimilarFont) {
      refuse();
      return;
    }
    // The font object is the host's too: a render leaves it alone.
    if (!core.rendering) core.FontObject().setName(font);
    state.FontName = font;
    target.FontName(font);
  } catch (...) {
    refuse();
  }
}

void Player::SetFontSize(Target&) {
  if (!core.UserMode()) return;
  std::string value;
  try {
    value = ReadValue();
    // Only the member: the next text sets the size on its surface, zoomed on the preview.
    state.FontSize = pf::StrictSingle(value);
  } catch (...) {
    playback::ReportReaderFailure(*this, kLineFeed,
                                  playback::VarSource(kSourceSetFontSize, state.Page, value));
  }
}

void Player::SetFontBold(Target&) {
  Play(*this, kFontBold);
}
void Player::SetFontItalic(Target&) {
  Play(*this, kFontItalic);
}
void Player::SetFontUnderline(Target&) {
  Play(*this, kFontUnderline);
}
void Player::SetFontStrikethru(Target&) {
  Play(*this, kFontStrikethru);
}
void Player::SetFontTransparent(Target&) {
  Play(*this, kFontTransparent);
}

}  // namespace folivex
