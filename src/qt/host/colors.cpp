/*
 * Converts between 32-bit colour values and QColor. A value holds either red, green and blue from
 * the lowest byte up or, with its top bit set, an index into a table of palette roles. Such
 * indexes are looked up in the application's palette on every call, so results follow a palette
 * change.
 */
#include "folivex/qt/colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace folivex::qt {

namespace {

struct SystemRole {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// The position is the index itself, so entries must keep their order, repeated roles included.
constexpr std::array<SystemRole, 25> kSystemRoles{{
    {QPalette::Active, QPalette::Button},             // 0
    {QPalette::Active, QPalette::Dark},               // 1
    {QPalette::Active, QPalette::Highlight},          // 2
    {QPalette::Active, QPalette::Mid},                // 3
    {QPalette::Active, QPalette::Window},             // 4
    {QPalette::Active, QPalette::Base},               // 5
    {QPalette::Active, QPalette::Shadow},             // 6
    {QPalette::Active, QPalette::WindowText},         // 7
    {QPalette::Active, QPalette::Text},               // 8
    {QPalette::Active, QPalette::HighlightedText},    // 9
    {QPalette::Active, QPalette::Button},             // 10
    {QPalette::Active, QPalette::Button},             // 11
    {QPalette::Active, QPalette::Dark},               // 12
    {QPalette::Active, QPalette::Highlight},          // 13
    {QPalette::Active, QPalette::HighlightedText},    // 14
    {QPalette::Active, QPalette::Button},             // 15
    {QPalette::Active, QPalette::Dark},               // 16
    {QPalette::Disabled, QPalette::Text},             // 17
    {QPalette::Active, QPalette::ButtonText},         // 18
    {QPalette::Inactive, QPalette::HighlightedText},  // 19
    {QPalette::Active, QPalette::Light},              // 20
    {QPalette::Active, QPalette::Shadow},             // 21
    {QPalette::Active, QPalette::Midlight},           // 22
    {QPalette::Active, QPalette::ToolTipText},        // 23
    {QPalette::Active, QPalette::ToolTipBase},        // 24
}};

}  // namespace

// An index outside 0 to 24 gives the window text colour instead of reading past the table.
QColor systemColor(int index) {
  const QPalette palette = QGuiApplication::palette();
  if (index < 0 || index >= static_cast<int>(kSystemRoles.size())) {
    return palette.color(QPalette::Active, QPalette::WindowText);
  }
  const SystemRole& r = kSystemRoles[static_cast<std::size_t>(index)];
  return palette.color(r.group, r.role);
}

// 0x000080FF gives red 255, green 128, blue 0; 0x80000005 gives entry 5, the Base role. With the
// top bit set, only the lowest byte counts.
QColor colorFromValue(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  if (bits & 0x80000000u) return systemColor(static_cast<int>(bits & 0xFFu));
  return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                static_cast<int>((bits >> 16) & 0xFFu));
}

// Alpha is dropped and an invalid colour becomes 0, the value of black. The top bit stays clear,
// so a colour that came from an index is written back as plain RGB.
std::int32_t valueFromColor(const QColor& color) {
  if (!color.isValid()) return 0;
  const QColor rgb = color.toRgb();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                   (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                   (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

}  // namespace folivex::qt
