// What a play carries from record to record and from page to page: the position, the pen and
// the fill, the font, the page setup the page asks for and its section's setup as applied, the
// zoom, and the page file being read. A play starts from the control's state record where its
// caller begins it; a render keeps its own between its slices.
#pragma once

#include <cstdint>
#include <string>

#include "core/state.h"

namespace folivex {

// Every member of the state record that playing a page may change, with its type.
#define FOLIVEX_PLAY_STATE(X)        \
  X(float, CurrentX)                 \
  X(float, CurrentY)                 \
  X(std::int32_t, DrawStyle)         \
  X(std::int16_t, DrawWidth)         \
  X(std::int32_t, FillStyle)         \
  X(std::int32_t, fillColor)         \
  X(std::int32_t, drawMode)          \
  X(std::int32_t, ForeColor)         \
  X(std::string, FontName)           \
  X(float, FontSize)                 \
  X(bool, FontBold)                  \
  X(bool, FontItalic)                \
  X(bool, FontStrikethru)            \
  X(bool, FontTransparent)           \
  X(bool, FontUnderline)             \
  X(std::int32_t, ApplyPaperBin)     \
  X(std::int32_t, ApplyPaperSize)    \
  X(std::int32_t, ApplyPageHeight)   \
  X(std::int32_t, ApplyPageWidth)    \
  X(std::int32_t, ApplyOrientation)  \
  X(std::int32_t, ApplyPrintQuality) \
  X(std::int32_t, ApplyColorMode)    \
  X(std::int32_t, ApplyBackColor)    \
  X(std::int32_t, ApplyCopies)       \
  X(std::int32_t, SectionIndex)      \
  X(std::int32_t, PlaybackSection)   \
  X(bool, SectionStartPending)       \
  X(std::int32_t, BackColor)         \
  X(std::int32_t, PaperBin)          \
  X(std::int32_t, PaperSize)         \
  X(float, PageHeight)               \
  X(float, PageWidth)                \
  X(std::int32_t, Orientation)       \
  X(std::int32_t, PrintQuality)      \
  X(std::int16_t, ColorMode)         \
  X(std::int16_t, copies)            \
  X(std::int16_t, PrinterOffsetX)    \
  X(std::int16_t, PrinterOffsetY)    \
  X(float, Zoom)                     \
  X(std::int16_t, PageFileNumber)

struct PlayState {
#define FOLIVEX_PLAY_MEMBER(Type, Name) Type Name{};
  FOLIVEX_PLAY_STATE(FOLIVEX_PLAY_MEMBER)
#undef FOLIVEX_PLAY_MEMBER

  // The play as the control's state record stands.
  static PlayState Of(const State& s) {
    PlayState p;
#define FOLIVEX_PLAY_TAKE(Type, Name) p.Name = s.Name;
    FOLIVEX_PLAY_STATE(FOLIVEX_PLAY_TAKE)
#undef FOLIVEX_PLAY_TAKE
    return p;
  }
  // Puts the play into the state record, whose other members it leaves alone.
  void Into(State& s) const {
#define FOLIVEX_PLAY_GIVE(Type, Name) s.Name = Name;
    FOLIVEX_PLAY_STATE(FOLIVEX_PLAY_GIVE)
#undef FOLIVEX_PLAY_GIVE
  }

  bool operator==(const PlayState&) const = default;
};

}  // namespace folivex
