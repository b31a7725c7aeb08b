// The text forms of the control's numbers and flags and the conversions between texts and
// numbers, used by every part of the control: number text, plain text, the strict and lenient
// readings of a number, whole numbers and singles. Pure functions; no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace folivex::base {

// Number text: a leading blank when not negative, "." as the decimal point, no digit in front of
// the point below 1, no trailing zeros, at most 7 (single) or 15 (double) significant digits, and
// an exponent part (E, sign, at least two digits) for magnitudes from 10^precision up or below
// 10^-4.
std::string NumberText(float value);
std::string NumberText(double value);
std::string NumberText(std::int32_t value);
inline std::string NumberText(std::int16_t value) {
  return NumberText(std::int32_t{value});
}
// The longest number text: a sign or blank, seventeen digits, a point and an exponent.
inline constexpr std::size_t kLongestNumberText = 32;
// Writes the number text of value at out, which has room for kLongestNumberText bytes, and
// returns the end of what was written.
char* WriteNumberText(char* out, float value);
char* WriteNumberText(char* out, double value);
char* WriteNumberText(char* out, std::int32_t value);
void AppendNumberText(std::string& out, float value);
void AppendNumberText(std::string& out, double value);
void AppendNumberText(std::string& out, std::int32_t value);

// A number in plain decimal digits, a minus sign when negative, no leading blank (as used inside
// error texts).
std::string PlainText(std::int32_t value);
std::string PlainText(float value);

// "True" or "False".
std::string_view BooleanText(bool value);

// Conversions. Failures throw PlatformError: 13 (type mismatch) for text that is not a number,
// 6 (overflow) for a number outside the target's range.
double StrictNumber(std::string_view text);
double LenientNumber(std::string_view text) noexcept;
// Rounds to the nearest integer, halves to the even neighbour.
std::int16_t WholeInt16(double value);
std::int32_t WholeInt32(double value);
float Single(double value);
inline float StrictSingle(std::string_view text) {
  return Single(StrictNumber(text));
}
// The text without blanks at both ends, compared exactly with "True".
bool Flag(std::string_view text) noexcept;
// True when the text is a strict number (blanks around it allowed).
bool IsNumber(std::string_view text) noexcept;

// The text without blanks (spaces and tabs) at both ends.
inline std::string_view TrimBlanks(std::string_view text) noexcept {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace folivex::base
