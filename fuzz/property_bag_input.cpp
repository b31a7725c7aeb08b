/*
 * Translates between a fuzzer's byte string and a property bag, in both directions. DecodeBag
 * moves a Reader over the input, one entry per turn of its loop, until no bytes are left;
 * EncodeBag writes entries in the same layout, with AppendLittle as the counterpart of Reader's
 * little-endian reads. The two must change together. An edge number is stored as an ordinary
 * double, so encoding a decoded bag writes it out as a plain number entry.
 */
#include "property_bag_input.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace folivex::fuzz {

namespace {

// Numbers at the edges of what the control's members hold and its setters take.
constexpr double kEdgeNumbers[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    1.5,
    2.5,
    200.0 * 1440.0,
    200.0 * 1440.0 + 0.5,
    2048.0,
    2048.5,
    1e-30,
    1e9,
    1e30,
    3e6,
    32767.0,
    32767.5,
    32768.0,
    -32768.5,
    -32769.0,
    2147483647.0,
    2147483648.0,
    -2147483648.0,
    -2147483649.0,
    4294967295.0,
    static_cast<double>(std::numeric_limits<float>::max()),
    static_cast<double>(std::numeric_limits<float>::max()) * 2,
    static_cast<double>(std::numeric_limits<float>::denorm_min()),
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};
// An edge entry picks by index modulo this count, so adding or reordering numbers changes what
// existing inputs mean.
constexpr std::size_t kEdgeCount = sizeof kEdgeNumbers / sizeof kEdgeNumbers[0];

// These values are the type bytes of the input format, so their order is fixed by inputs already
// stored. kTypes is the modulus and must stay last.
enum Type : std::uint8_t { kEmpty, kBoolean, kWhole, kNumber, kText, kEdge, kTypes };

class Reader {
 public:
  explicit Reader(std::string_view input) : input_(input) {}
  bool done() const { return input_.empty(); }
  // Past the end this gives 0 instead of failing, which is how a number cut short gets its zero
  // bytes.
  std::uint8_t byte() {
    if (input_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(input_.front());
    input_.remove_prefix(1);
    return b;
  }
  template <typename T>
  T little() {
    // The bytes 01 02 00 00 give 0x0201, that is 513. Copying the bits rather than converting them
    // lets a double take any pattern.
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= std::uint64_t{byte()} << (8 * i);
    T value;
    if constexpr (sizeof(T) == 8) {
      std::memcpy(&value, &bits, 8);
    } else {
      const auto narrow = static_cast<std::uint32_t>(bits);
      std::memcpy(&value, &narrow, 4);
    }
    return value;
  }
  std::string text() {
    const std::size_t n = std::min<std::size_t>(byte(), input_.size());
    std::string t(input_.substr(0, n));
    input_.remove_prefix(n);
    return t;
  }

 private:
  std::string_view input_;
};

template <typename T>
void AppendLittle(std::string& out, T value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(T));
  for (std::size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

MemoryPropertyBag DecodeBag(std::string_view input) {
  MemoryPropertyBag bag;
  Reader in(input);
  while (!in.done()) {
    // With 27 choices, byte 27 wraps round to key 0, while byte 53 gives 26, the key outside the
    // list.
    const std::size_t key = in.byte() % kKeyChoices;
    const std::string name = key < kPersistedKeys.size() ? kPersistedKeys[key] : "Unread";
    PropertyValue value;
    switch (in.byte() % kTypes) {
      case kEmpty:
        value = std::monostate{};
        break;
      case kBoolean:
        value = (in.byte() & 1) != 0;
        break;
      case kWhole:
        value = in.little<std::int32_t>();
        break;
      case kNumber:
        value = in.little<double>();
        break;
      case kText:
        value = in.text();
        break;
      default:
        value = kEdgeNumbers[in.byte() % kEdgeCount];
        break;
    }
    bag.set(name, std::move(value));
  }
  return bag;
}

std::string EncodeBag(const MemoryPropertyBag& bag) {
  std::string out;
  // Going by the list makes the output independent of the order in which values were set.
  for (std::size_t key = 0; key < kPersistedKeys.size(); ++key) {
    if (!bag.contains(kPersistedKeys[key])) continue;
    out += static_cast<char>(key);
    const PropertyValue& value = bag.value(kPersistedKeys[key]);
    if (std::holds_alternative<bool>(value)) {
      out += static_cast<char>(kBoolean);
      out += static_cast<char>(std::get<bool>(value) ? 1 : 0);
    } else if (std::holds_alternative<std::int32_t>(value)) {
      out += static_cast<char>(kWhole);
      AppendLittle(out, std::get<std::int32_t>(value));
    } else if (std::holds_alternative<double>(value)) {
      out += static_cast<char>(kNumber);
      AppendLittle(out, std::get<double>(value));
    } else if (std::holds_alternative<std::string>(value)) {
      const std::string& t = std::get<std::string>(value);
      out += static_cast<char>(kText);
      // The length must fit one byte, and the cut below must match it, or the decoder would take
      // leftover text for the next entry: 300 bytes become the length 255 and the first 255 bytes.
      out += static_cast<char>(std::min<std::size_t>(t.size(), 255));
      out += t.substr(0, 255);
    } else {
      out += static_cast<char>(kEmpty);
    }
  }
  return out;
}

}  // namespace folivex::fuzz
