// The page-file reader on arbitrary bytes: the fields FileTable reads, and the conversions and
// splits the record readers apply to them.
//
// Beyond "no crash, no sanitizer report", every input checks the reader's contracts:
// - the fields do not depend on where the read-ahead buffer ends: the same bytes behind a
//   padding field, which puts the middle of the input on the buffer's boundary, give the same
//   fields;
// - every field, written with AppendField, reads back as itself;
// - ParseIt takes a value apart into the parts it was joined from;
// - IsNumber is true exactly where StrictNumber takes the text; a strict number is read alike by
//   LenientNumber; whole-number conversions round to within a half or overflow;
// - the number text the recorder writes for a value always reads back as a number near it.
// A broken contract prints what differed and aborts, which the fuzzer reports as a crash.
#include <fcntl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "base/platform_errors.h"
#include "fuzz_support.h"
#include "pagefiles/file_table.h"
#include "pagefiles/record_format.h"
#include "playback/reader_support.h"

namespace pf = folivex::pagefiles;
namespace pe = folivex::platform_errors;
namespace fz = folivex::fuzz;

namespace {

// The size FileTable reads ahead (src/pagefiles/file_table.cpp). Should it change, the padding
// still moves the boundary about, only less pointedly.
constexpr std::size_t kReadAhead = 64 * 1024;

[[noreturn]] void Broken(const std::string& what, std::string_view a, std::string_view b) {
  std::fprintf(stderr, "page-file reader contract broken: %s\n  [%.*s]\n  [%.*s]\n", what.c_str(),
               static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data());
  std::abort();
}

// Every field of a file, as playback reads them: the end is asked for before each field. Any
// failure but the end of the input is thrown on and ends the run as a crash: reading a regular
// file has no other way to fail.
std::vector<std::string> ReadFields(const std::string& path) {
  pf::FileTable files;
  const std::int16_t handle = files.FreeFile();
  files.OpenInput(handle, AT_FDCWD, path);
  std::vector<std::string> fields;
  while (!files.AtEnd(handle)) fields.push_back(files.ReadField(handle));
  files.Close(handle);
  return fields;
}

void CheckSameFields(const char* what, const std::vector<std::string>& expected,
                     const std::vector<std::string>& actual) {
  if (expected.size() != actual.size())
    Broken(std::string(what) + ": " + std::to_string(expected.size()) + " fields against " +
               std::to_string(actual.size()),
           "", "");
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (expected[i] != actual[i])
      Broken(std::string(what) + ": field " + std::to_string(i), expected[i], actual[i]);
}

// ParseIt takes a value apart at every "!@", from the left: the parts hold no separator, joined
// with it again they are the value, and every part asked for after the last is empty.
void CheckSplits(const std::string& value) {
  std::size_t separators = 0;
  for (std::size_t at = value.find(pf::kPartSeparator); at != std::string::npos;
       at = value.find(pf::kPartSeparator, at + pf::kPartSeparator.size()))
    ++separators;
  std::string_view rest = value;
  std::string joined;
  for (std::size_t i = 0; i <= separators; ++i) {
    const std::string_view part = pf::ParseIt(rest);
    if (part.find(pf::kPartSeparator) != std::string_view::npos)
      Broken("a part holds the separator", part, value);
    if (i > 0) joined += pf::kPartSeparator;
    joined += part;
  }
  if (joined != value) Broken("the parts joined are not the value", joined, value);
  if (!rest.empty() || !pf::ParseIt(rest).empty() || !pf::ParseIt(rest).empty())
    Broken("a part after the last is not empty", rest, value);
}

// The text NumberText writes for v reads back as a number within the precision it is written
// with.
template <typename T>
void CheckNumberText(T v, double relative) {
  const std::string text = pf::NumberText(v);
  if (!pf::IsNumber(text)) Broken("NumberText is not a number", text, "");
  const double back = pf::StrictNumber(text);
  const double want = static_cast<double>(v);
  if (std::fabs(back - want) > relative * std::fabs(want))
    Broken("NumberText reads back as another number", text, std::to_string(want));
}

void CheckNumbers(std::string_view text) {
  // A text without a digit is never a number. Most fields are such (keywords, "True"), and
  // their refusal by StrictNumber is an exception each: they are left to IsNumber alone.
  if (text.find_first_of("0123456789") == std::string_view::npos) {
    if (pf::IsNumber(text)) Broken("IsNumber takes a text without a digit", text, "");
    if (pf::LenientNumber(text) != 0)
      Broken("LenientNumber reads a text without a digit", text, "");
    return;
  }
  double strict = 0;
  bool taken = false;
  bool overflow = false;
  try {
    strict = pf::StrictNumber(text);
    taken = true;
  } catch (const folivex::PlatformError& e) {
    if (e.number() != pe::kOverflow && e.number() != pe::kTypeMismatch) throw;
    overflow = e.number() == pe::kOverflow;
  }
  if (pf::IsNumber(text) != (taken || overflow))
    Broken("IsNumber and StrictNumber differ", text, "");
  const double lenient = pf::LenientNumber(text);
  if (std::isnan(lenient)) Broken("LenientNumber gives NaN", text, "");
  if (!taken) return;
  if (!std::isfinite(strict)) Broken("StrictNumber gives a value that is not finite", text, "");
  if (lenient != strict)
    Broken("LenientNumber reads a strict number otherwise", text,
           std::to_string(lenient) + " / " + std::to_string(strict));

  try {
    const std::int32_t whole = pf::WholeInt32(strict);
    if (std::fabs(static_cast<double>(whole) - strict) > 0.5)
      Broken("WholeInt32 is more than a half off", text, std::to_string(whole));
    CheckNumberText(whole, 0);
  } catch (const folivex::PlatformError& e) {
    if (e.number() != pe::kOverflow) throw;
    if (std::fabs(strict) < 2147483647.0) Broken("WholeInt32 overflows in range", text, "");
  }
  try {
    const std::int16_t whole = pf::WholeInt16(strict);
    if (std::fabs(static_cast<double>(whole) - strict) > 0.5)
      Broken("WholeInt16 is more than a half off", text, std::to_string(whole));
  } catch (const folivex::PlatformError& e) {
    if (e.number() != pe::kOverflow) throw;
    if (std::fabs(strict) < 32767.0) Broken("WholeInt16 overflows in range", text, "");
  }
  try {
    const float single = pf::Single(strict);
    // Seven significant digits; a value in the subnormal range keeps fewer.
    if (std::fabs(single) >= std::numeric_limits<float>::min()) CheckNumberText(single, 1e-6);
  } catch (const folivex::PlatformError& e) {
    if (e.number() != pe::kOverflow) throw;
  }
  // Fifteen significant digits.
  if (std::fabs(strict) >= std::numeric_limits<double>::min()) CheckNumberText(strict, 1e-14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& dir = fz::RunDirectory();

  const std::string plain = (dir / "plain").string();
  fz::WriteBytes(plain, input);
  const std::vector<std::string> fields = ReadFields(plain);

  // The padding is a field of its own, and the input begins right after it.
  std::size_t padding = kReadAhead - (size / 2) % kReadAhead;
  if (padding < 4) padding += kReadAhead;  // room for the quotes and the line end
  std::string padded = "\"" + std::string(padding - 4, 'x') + "\"\r\n";
  padded.append(input);
  const std::string paddedPath = (dir / "padded").string();
  fz::WriteBytes(paddedPath, padded);
  std::vector<std::string> behind = ReadFields(paddedPath);
  if (behind.empty() || behind.front().size() != padding - 4)
    Broken("the padding is no field", "", "");
  behind.erase(behind.begin());
  CheckSameFields("behind padding", fields, behind);

  std::string written;
  for (const std::string& field : fields) pf::AppendField(written, field);
  const std::string writtenPath = (dir / "written").string();
  fz::WriteBytes(writtenPath, written);
  CheckSameFields("written and read again", fields, ReadFields(writtenPath));

  for (const std::string& field : fields) {
    CheckSplits(field);
    CheckNumbers(field);
    // A value without a separator is its own only part.
    if (field.find(pf::kPartSeparator) == std::string::npos) continue;
    folivex::playback::PartReader parts(field);
    for (int i = 0; i < 7; ++i) CheckNumbers(parts.Next());
  }
  return 0;
}
