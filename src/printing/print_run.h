// The print run: every page of the recorded document (or a range of it) played onto the
// printer, each section a print job of its own, with the listeners told page by page.
#pragma once

#include <cstdint>
#include <optional>

#include "core/core.h"
#include "folivex/control_error.h"
#include "playback/player.h"

namespace folivex {

class PrintRun : public Part {
 public:
  PrintRun(Core& core, Player& player) : Part(core), player(player) {}

  void PrintDocument();
  // The page range of the next PrintDocument (printPagesClicked): 0 for the whole document.
  std::int32_t printFirst = 0;
  std::int32_t printLast = 0;
  // Abandons the print job being drawn (a cancelled run): KillDoc, or EndDoc when the printer
  // cannot abandon it.
  void AbandonPrintJob();
  // What the platform said when the last run's printer refused to end its job; none when it
  // ended the job (or the run did not get that far).
  std::optional<PlatformError> endDocFailure;

  // The parts below this one.
  Player& player;
};

}  // namespace folivex
