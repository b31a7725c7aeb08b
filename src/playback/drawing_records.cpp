// The drawing records: text, lines and boxes, circles and arcs, points.
#include <optional>

#include "folivex/constants.h"
#include "playback/player.h"
#include "playback/reader_support.h"

namespace folivex {

namespace pf = pagefiles;
using playback::kLineFeed;
using playback::PartReader;
using playback::ReportReaderFailure;

namespace {

// The box part of a "Line" record, compared exactly: anything else draws nothing.
std::optional<LineKind> BoxKind(std::string_view box) {
  if (box == "0") return LineKind::Line;
  if (box == "B") return LineKind::Box;
  if (box == "BF") return LineKind::FilledBox;
  return std::nullopt;
}

// The end angle is played reduced by this factor, so a circle recorded without angles ends just
// short of a full turn.
constexpr double kEndAngleFactor = 0.9993633884;

// SetText alone completes its source with the page and the value read; the other three are passed
// on as they stand.
constexpr std::string_view kSourceSetText = "SetText - Page ";
constexpr std::string_view kSourceSetLine = "SetLine";
constexpr std::string_view kSourceSetCircle = "SetCircle";
constexpr std::string_view kSourceSetPSet = "SetPSet";
constexpr std::string_view kCircleSeparator = " - ";

}  // namespace

void Player::SetText(Target& target) {
  // Returning here leaves the value field unread, and a play that went on would take it for a
  // keyword. PlayPage and RenderSlice make the same test before they read a record.
  if (!core.UserMode()) return;
  // Declared outside the try so that the handler can still name the value; it is empty when the
  // read itself threw.
  std::string text;
  try {
    text = ReadValue();
    target.Text(state, text);
  } catch (...) {
    ReportReaderFailure(*this, kLineFeed, playback::VarSource(kSourceSetText, state.Page, text));
  }
}

void Player::SetLine(Target& target) {
  if (!core.UserMode()) return;
  try {
    // Each part is taken in a statement of its own, since C++ does not fix the order in which one
    // call's arguments are evaluated. The target is called last, so a conversion that throws
    // leaves the line undrawn.
    PartReader parts(ReadValue());
    const float x1 = pf::StrictSingle(parts.Next());
    const float y1 = pf::StrictSingle(parts.Next());
    const float x2 = pf::StrictSingle(parts.Next());
    const float y2 = pf::StrictSingle(parts.Next());
    const std::int32_t color = playback::StrictWhole32(parts.Next());
    // An unknown box part is no failure: the empty kind is handed to the target.
    const std::optional<LineKind> kind = BoxKind(parts.Next());
    target.Line(state, x1, y1, x2, y2, color, kind);
  } catch (...) {
    ReportReaderFailure(*this, kLineFeed, kSourceSetLine);
  }
}

void Player::SetCircle(Target& target) {
  if (!core.UserMode()) return;
  try {
    PartReader parts(ReadValue());
    const float x = pf::StrictSingle(parts.Next());
    const float y = pf::StrictSingle(parts.Next());
    const float radius = pf::StrictSingle(parts.Next());
    // The colour is converted leniently here, but strictly in SetLine and SetPSet.
    const std::int32_t color = playback::LenientWhole32(parts.Next());
    const float start = pf::StrictSingle(parts.Next());
    // Multiplied in double, then narrowed to single: 6.2831855 becomes about 6.27919, and 0 stays
    // 0. The start angle is not reduced.
    const float end = pf::Single(pf::StrictSingle(parts.Next()) * kEndAngleFactor);
    const float aspect = pf::StrictSingle(parts.Next());
    target.Circle(state, x, y, radius, color, start, end, aspect);
  } catch (...) {
    ReportReaderFailure(*this, kCircleSeparator, kSourceSetCircle);
  }
}

void Player::SetPSet(Target& target) {
  if (!core.UserMode()) return;
  try {
    PartReader parts(ReadValue());
    const float x = pf::StrictSingle(parts.Next());
    const float y = pf::StrictSingle(parts.Next());
    // The width comes before the colour in this record.
    const float width = pf::StrictSingle(parts.Next());
    const std::int32_t color = playback::StrictWhole32(parts.Next());
    target.PSet(state, x, y, width, color);
  } catch (...) {
    ReportReaderFailure(*this, kLineFeed, kSourceSetPSet);
  }
}

}  // namespace folivex
