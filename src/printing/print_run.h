// The print run: every page of the recorded document (or a range of it) played onto the
// printer, each section a print job of its own, with the listeners told page by page.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/core.h"
#include "folivex/control_error.h"
#include "playback/player.h"
#include "playback/target.h"

namespace folivex {

class PrintRun : public Part {
 public:
  PrintRun(Core& core, Player& player) : Part(core), player(player) {}

  // Plays the pages first to last (at most the document's last page) onto onto, in order, and
  // ends the job: PrintDocument's steps. A range that begins after page 1 begins with its
  // section's page setup, as the document's first page does; each section after the first is a
  // print job of its own (its "SectionNumber" record ends the job before it on the printer).
  // frame does the window's part: the controls are disabled page by page, and the last page
  // writes the page boxes and enables them again, as showing it would.
  void Print(std::int32_t first, std::int32_t last, Target& onto, PageFrame& frame);
  // "Print Page": page alone onto the printer, with the window's part of a page shown (frame),
  // the listeners told as for a run of one page, and the job ended. The page goes on from the
  // printer's sheet before it, as a further page of its section does. A step that fails is told
  // to failed, and the next step runs. False when a listener cancelled it (its job abandoned).
  bool PrintPage(std::int32_t page, PageFrame& frame,
                 const std::function<void(const PlatformError&)>& failed);
  // The printer as a play's target, the window's picture following the pages printed.
  PrinterTarget PrinterOutput() { return PrinterTarget(printer, window.Preview(), player.paper); }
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
