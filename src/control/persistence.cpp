// Saving and loading the control's properties with the host's form.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/platform_errors.h"
#include "control/control.h"
#include "core/error_table.h"
#include "core/property_values.h"
#include "core/steps.h"
#include "folivex/persisted_properties.h"
#include "paper/paper_sizes.h"

namespace folivex {

namespace pe = platform_errors;

namespace {

using Member = std::variant<bool State::*, float State::*, std::int16_t State::*,
                            std::int32_t State::*, std::string State::*>;

// The values a single member takes: any single, or the narrower range of a page side or a font
// size. A stored value outside it is read as one that cannot be converted, since no setter takes
// it and no surface draws it.
enum class Range { Single, PageSide, FontSize };

struct PersistedKey {
  const char* name;
  Member member;
  PropertyValue defaultValue;
  int readPosition;
  Range range = Range::Single;
};

constexpr Range RangeOf(std::string_view kind) {
  return kind == "PageSide"   ? Range::PageSide
         : kind == "FontSize" ? Range::FontSize
                              : Range::Single;
}

// In the order WriteProperties writes them; readPosition is the order of ReadProperties.
#define FOLIVEX_PERSISTED_KEY(Key, Getter, Setter, Type, Default, ReadPosition, Kind) \
  {#Key, &State::Getter, Default, ReadPosition, RangeOf(#Kind)},
constexpr std::size_t kPersistedCount = 0
#define FOLIVEX_COUNT_KEY(...) +1
    FOLIVEX_PERSISTED_PROPERTIES(FOLIVEX_COUNT_KEY, FOLIVEX_COUNT_KEY);
#undef FOLIVEX_COUNT_KEY
static_assert(kPersistedCount == 26);

const std::array<PersistedKey, kPersistedCount>& Keys() {
  static const std::array<PersistedKey, kPersistedCount> keys{
      {FOLIVEX_PERSISTED_PROPERTIES(FOLIVEX_PERSISTED_KEY, FOLIVEX_PERSISTED_KEY)}};
  return keys;
}
#undef FOLIVEX_PERSISTED_KEY

// The starting page sides of the list are those of Letter.
static_assert(paper::kLetterTwips.height == 15840 && paper::kLetterTwips.width == 12240);

float ToSingle(Range range, const PropertyValue& value) {
  switch (range) {
    case Range::PageSide:
      return property_values::ToPageSide(value);
    case Range::FontSize:
      return property_values::ToFontSize(value);
    case Range::Single:
      break;
  }
  return property_values::ToSingle(value);
}

// Stores a bag value into the key's member after converting it to the member's type.
void Assign(State& s, const PersistedKey& key, const PropertyValue& value) {
  std::visit(
      [&](auto ptr) {
        using T = std::remove_reference_t<decltype(s.*ptr)>;
        if constexpr (std::is_same_v<T, bool>)
          s.*ptr = property_values::ToBoolean(value);
        else if constexpr (std::is_same_v<T, float>)
          s.*ptr = ToSingle(key.range, value);
        else if constexpr (std::is_same_v<T, std::int16_t>)
          s.*ptr = property_values::ToInt16(value);
        else if constexpr (std::is_same_v<T, std::int32_t>)
          s.*ptr = property_values::ToInt32(value);
        else
          s.*ptr = property_values::ToText(value);
      },
      key.member);
}

// The reverse of Assign. Floats widen to double and 16-bit integers to 32-bit ones, the same forms
// the defaults in the table use, so value and default can be compared like with like.
PropertyValue Current(const State& s, const Member& member) {
  return std::visit(
      [&](auto ptr) -> PropertyValue {
        using T = std::remove_cvref_t<decltype(s.*ptr)>;
        if constexpr (std::is_same_v<T, bool>)
          return s.*ptr;
        else if constexpr (std::is_same_v<T, float>)
          return static_cast<double>(s.*ptr);
        else if constexpr (std::is_same_v<T, std::int16_t>)
          return std::int32_t{s.*ptr};
        else if constexpr (std::is_same_v<T, std::int32_t>)
          return s.*ptr;
        else
          return s.*ptr;
      },
      member);
}

}  // namespace

void Control::InitProperties() {
  auto step = ReportAndGoOn([this](const PlatformError&) {
    Report(errors::kInitialValues, errors::kTextInitialValues, errors::kSourceInitProperties);
  });
  step([&] {
    s.CurrentX = 0;
    s.CurrentY = 0;
  });
  step([&] {
    s.drawMode = 1;
    s.DrawStyle = 0;
    s.DrawWidth = 1;
    s.FillStyle = 1;
  });
  step([&] {
    s.FontName = "Courier New";
    s.FontSize = 10;
    s.FontBold = s.FontItalic = s.FontStrikethru = false;
    s.FontTransparent = true;
    s.FontUnderline = false;
  });
  step([&] {
    s.LastTwipsPerPixelX = 2.25f;
    s.LastTwipsPerPixelY = 3.6f;
  });
  step([&] {
    s.PaperSize = 1;
    s.PageHeight = paper::kLetterTwips.height;
    s.PageWidth = paper::kLetterTwips.width;
    s.Output = 1;
    s.Orientation = 1;
    s.PaperBin = 1;
    s.Zoom = 1;
  });
  step([&] {
    s.ForeColor = 0;
    s.fillColor = 16777215;
    s.BackColor = 16777215;
  });
  step([&] {
    s.LastPage = 0;
    s.Page = 0;
    s.PrintQuality = -4;
    s.ColorMode = 1;
    s.copies = 1;
  });
  step([&] { CopyFontMembersToObject(); });
  step([&] { window.control(ControlId::Orient).setText("8.5 x 11"); });
  step([&] {
    s.PageFileNumber = -1;
    s.ErrorNumber = 0;
    s.ErrorSource = " ";
    s.ErrorDescription = " ";
  });
  s.PropertiesGiven = true;
}

void Control::ReadProperties(PropertyBag& bag) {
  std::array<const PersistedKey*, kPersistedCount> order;
  std::transform(Keys().begin(), Keys().end(), order.begin(), [](auto& k) { return &k; });
  std::sort(order.begin(), order.end(),
            [](auto* a, auto* b) { return a->readPosition < b->readPosition; });

  // The members that are not persisted, as a loaded control starts with them.
  auto resetUnpersisted = [this] {
    s.Page = 0;
    s.Zoom = 1;
    s.LastPage = 0;
    s.CurrentX = 0;
    s.CurrentY = 0;
  };
  std::size_t read = 0;
  try {
    for (; read < order.size(); ++read) {
      const PersistedKey& key = *order[read];
      Assign(s, key, bag.ReadProperty(key.name, key.defaultValue));
    }
    resetUnpersisted();
    CopyFontMembersToObject();
    window.control(ControlId::Orient).setText("8.5 x 11");
    s.PageFileNumber = -1;
    s.PropertiesGiven = true;
  } catch (...) {
    PlatformError e = pe::Caught();
    MsgBox(std::string(errors::kBoxReadProperties) + std::to_string(e.number()) + " " +
           e.description());
    // Leave a usable control behind. The keys not read keep the values their members hold (a
    // form edited in design mode, read again at each change, loses nothing but the change
    // refused), or take their starting values on a control that has had none yet; no page file
    // is open, so the next document creates its store as usual.
    if (!s.PropertiesGiven)
      for (std::size_t i = read; i < order.size(); ++i)
        Assign(s, *order[i], order[i]->defaultValue);
    resetUnpersisted();
    s.PageFileNumber = -1;
    s.PropertiesGiven = true;
    StoreError(errors::kReadProperties, errors::kTextReadProperties, errors::kSourceReadProperties);
  }
}

void Control::WriteProperties(PropertyBag& bag) {
  for (const PersistedKey& key : Keys()) {
    // The try block sits inside the loop, so one key that cannot be written does not keep the
    // others from being saved. Each failing key brings its own message box and report.
    try {
      bag.WriteProperty(key.name, Current(s, key.member), key.defaultValue);
    } catch (...) {
      PlatformError e = pe::Caught();
      MsgBox(std::string(errors::kBoxWriteProperties) + std::to_string(e.number()) + " " +
             e.description());
      Report(errors::kWriteProperties, errors::kTextWriteProperties,
             std::string(errors::kSourceWriteProperties) + std::to_string(s.Page));
    }
  }
}

}  // namespace folivex
