// The control behind the public PreviewPrint facade: the core (the state record, the platform,
// reports and listeners) and the parts it owns, each with the parts below it:
//
//   Paper ← PageStore ← Recorder
//                     ← Player ← PrintRun ← PreviewSession
//
// Calls run one way, from a part to the parts it is given. The control wires them, and runs the
// few steps that span several parts: its creation and destruction, and the end of a document.
#pragma once

#include "core/core.h"
#include "drawing/recorder.h"
#include "pagefiles/page_store.h"
#include "paper/paper.h"
#include "playback/player.h"
#include "printing/print_run.h"
#include "window/preview_session.h"

namespace folivex {

class Control : public Core {
 public:
  explicit Control(const Platform& platform) : Core(platform) {}

  Paper paper{*this};
  PageStore store{*this, paper};
  Recorder recorder{*this, paper, store};
  Player player{*this, paper, store};
  PrintRun printRun{*this, player};
  PreviewSession session{*this, store, player, printRun};

  void Initialize();
  // The persisted properties (src/control/persistence.cpp): their starting values, and reading
  // and writing them through the host's property bag.
  void InitProperties();
  void ReadProperties(PropertyBag& bag);
  void WriteProperties(PropertyBag& bag);
  // The control is being destroyed: a preview still running is closed as "Close" closes it
  // (the store is deleted), and a preview loop further up the stack returns at once.
  void Destroying();
  void Terminate();
  // The end of the document: the preview loop (Output 1) or every page printed (Output 2).
  void EndDocument();
};

}  // namespace folivex
