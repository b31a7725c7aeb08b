// The drawing-state records: position, pen, fill, colours and the output itself.
#include <limits>

#include "folivex/constants.h"
#include "playback/player.h"
#include "playback/reader_support.h"

namespace folivex {

namespace pf = pagefiles;
using playback::kLineFeed;

namespace {

constexpr std::int32_t kAny32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kAny32Max = std::numeric_limits<std::int32_t>::max();

// A record that sets one pen or fill property on the current surface. Values outside the
// accepted range are dropped without a report.
struct SurfaceSetting {
  std::string_view source;
  bool wide;  // converted as a lenient whole 32-bit number instead of a 16-bit one
  std::int32_t min;
  std::int32_t max;
  void (*apply)(DrawingSurface&, std::int32_t);
};

constexpr SurfaceSetting kDrawMode{"SetDrawMode - Page ", false, prvBlackness, prvWhiteness,
                                   [](DrawingSurface& d, std::int32_t v) { d.setDrawMode(v); }};
constexpr SurfaceSetting kDrawWidth{
    "SetDrawWidth - Page ", false, 1, std::numeric_limits<std::int16_t>::max(),
    [](DrawingSurface& d, std::int32_t v) { d.setDrawWidth(static_cast<std::int16_t>(v)); }};
constexpr SurfaceSetting kDrawStyle{"SetDrawStyle - Page ", false, prvSolid, prvInsideSolid,
                                    [](DrawingSurface& d, std::int32_t v) { d.setDrawStyle(v); }};
constexpr SurfaceSetting kFillStyle{"SetFillStyle - Page ", false, prvFSSolid, prvDiagonalCross,
                                    [](DrawingSurface& d, std::int32_t v) { d.setFillStyle(v); }};
constexpr SurfaceSetting kFillColor{"SetFillColor - Page ", true, kAny32Min, kAny32Max,
                                    [](DrawingSurface& d, std::int32_t v) { d.setFillColor(v); }};
constexpr SurfaceSetting kForeColor{"SetForeColor - Page ", true, kAny32Min, kAny32Max,
                                    [](DrawingSurface& d, std::int32_t v) { d.setForeColor(v); }};

void Play(Player& c, Target& target, const SurfaceSetting& setting) {
  if (!c.core.UserMode()) return;
  std::string value;
  try {
    value = c.ReadValue();
    const std::int32_t v =
        setting.wide ? playback::LenientWhole32(value) : playback::LenientWhole16(value);
    if (v < setting.min || v > setting.max) return;
    if (DrawingSurface* surface = target.Surface()) setting.apply(*surface, v);
  } catch (...) {
    playback::ReportReaderFailure(c, kLineFeed,
                                  playback::VarSource(setting.source, c.state.Page, value));
  }
}

// "CurrentX" and "CurrentY": the member first, then the surface (zoomed on the preview, without
// the printer's offset on the printer; the next text sets its own position there).
struct PositionSetting {
  std::string_view source;  // followed by the page only, no value part
  float State::*member;
  void (DrawingSurface::*apply)(float);
};

constexpr PositionSetting kCurrentX{"SetCurrentX - Page", &State::CurrentX,
                                    &DrawingSurface::setCurrentX};
constexpr PositionSetting kCurrentY{"SetCurrentY - Page ", &State::CurrentY,
                                    &DrawingSurface::setCurrentY};

void Play(Player& c, Target& target, const PositionSetting& setting) {
  if (!c.core.UserMode()) return;
  try {
    const float v = pf::StrictSingle(c.ReadValue());
    c.state.*setting.member = v;
    target.Position(c.state, setting.apply, v);
  } catch (...) {
    playback::ReportReaderFailure(c, kLineFeed,
                                  std::string(setting.source) + pf::PlainText(c.state.Page));
  }
}

constexpr std::string_view kSourceSetOutput = "SetOutput - Page ";

}  // namespace

void Player::SetCurrentX(Target& target) {
  Play(*this, target, kCurrentX);
}
void Player::SetCurrentY(Target& target) {
  Play(*this, target, kCurrentY);
}
void Player::SetDrawMode(Target& target) {
  Play(*this, target, kDrawMode);
}
void Player::SetDrawWidth(Target& target) {
  Play(*this, target, kDrawWidth);
}
void Player::SetDrawStyle(Target& target) {
  Play(*this, target, kDrawStyle);
}
void Player::SetFillStyle(Target& target) {
  Play(*this, target, kFillStyle);
}
void Player::SetFillColor(Target& target) {
  Play(*this, target, kFillColor);
}
void Player::SetForeColor(Target& target) {
  Play(*this, target, kForeColor);
}

void Player::SetOutput(Target&) {
  if (!core.UserMode()) return;
  std::string value;
  try {
    value = ReadValue();
    // The value is read and checked as every record's is, but where a page goes is chosen by
    // whoever plays it (EndDocument, the print buttons), never by the page: an "Output" record
    // is the host's choice of output for a later document, written while this one was being
    // recorded, and following it would send the rest of the page to a surface nobody asked for.
    (void)playback::LenientWhole16(value);
  } catch (...) {
    playback::ReportReaderFailure(*this, kLineFeed,
                                  playback::VarSource(kSourceSetOutput, state.Page, value));
  }
}

}  // namespace folivex
