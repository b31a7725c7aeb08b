// What every part of the control shares: the state record, the platform the control runs on,
// the reports of failures and the raising of errors to the host, the font object, and the
// listeners of the preview. The parts (paper, page store, recorder, player, print run, preview
// session) each hold the core and the parts below them; see docs/architecture.md.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_table.h"
#include "core/state.h"
#include "folivex/control_error.h"
#include "folivex/platform.h"
#include "folivex/window_events.h"

namespace folivex {

// The zoom list's entry "100%" (entries 0 to 7: 25% to 200% in steps of 25).
inline constexpr std::int32_t kFullSizeZoomEntry = 3;

class Core {
 public:
  explicit Core(const Platform& platform);
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  State s;
  Host& host;
  Window& window;
  Printer& printer;
  Screen& screen;

  // The preview picture of the window.
  PictureBox& Preview() { return window.Preview(); }

  // Set while a page is rendered onto a picture of the caller's (Player::RenderPage): nothing
  // outside that picture changes, nothing is reported and no listener is told.
  bool rendering = false;

  std::int32_t CurrentPage() const { return s.Page; }
  std::int32_t Page() const { return s.Page; }
  std::int32_t LastPage() const { return s.LastPage; }
  std::int32_t ErrorNumber() const;
  std::string ErrorSource() const;
  std::string ErrorDescription() const;

  // --- Reports and errors ---------------------------------------------------------------------
  // The host's ambient UserMode; a failing question counts as design mode.
  bool UserMode() const;
  // The host's UserInputHeld; a failing question counts as not held.
  bool HostHoldsUserInput() const;
  // Tells the host that a persisted property changed. May throw; the setters decide.
  void Notify(const std::string& propertyName);
  // Report: the three error properties, each with its change notification (a failing
  // notification is ignored), then PreviewError.
  void Report(std::int32_t number, std::string_view description, std::string_view source);
  // The first half of a report only: the three properties and notifications, no event.
  void StoreError(std::int32_t number, std::string_view description, std::string_view source);
  // PreviewError: the handlers registered on the control, then the host's own event.
  void RaisePreviewError();
  // Ends the current host call with this error.
  [[noreturn]] void Raise(std::int32_t number, std::string_view source,
                          std::string_view description) const;
  // Raises a property's rejection: its number and source, and the description made of
  // "Value not allowed for this property" (or "Property does not exist" for copies), the
  // property's middle text and the rejected value as plain text.
  [[noreturn]] void Reject(const errors::Rejection& rejection, std::string_view value) const;
  // Raises a failed drawing or measuring method: 0x800402C8, "Unknown error occurred" and the
  // method's name.
  [[noreturn]] void RaiseMethodFailure(const errors::MethodFailure& failure) const;
  // A message box with one OK button; a failing box is ignored.
  void MsgBox(const std::string& text);

  int addPreviewErrorHandler(std::function<void()> handler);
  void removePreviewErrorHandler(int id);
  // Counts the failures stored (StoreError), so that a print run can tell whether it reported one.
  std::uint64_t reportsMade = 0;

  // --- The font object ------------------------------------------------------------------------
  // The control's font object, created through the host when there is none.
  StdFont& FontObject();
  // Copies the six font members into the font object (name, size, bold, italic, underline,
  // strikethrough), creating it when there is none.
  void CopyFontMembersToObject();

  // --- Listeners of the preview and its print runs (src/core/listeners.cpp) -----------------
  // See folivex/window_events.h. Tell* never throws.
  std::vector<PreviewListener*> listeners;
  void TellPreviewStarted();
  void TellPageShown(std::int32_t page);
  void TellPreviewClosed();
  void TellPrintingStarted(std::int32_t pages);
  // False when a listener cancels the run at this page boundary.
  bool TellPrintingPage(std::int32_t page, std::int32_t pages);
  void TellPagePrinted(std::int32_t page, std::int32_t pages);
  void TellPrintingFinished(bool ok);

  // --- Life ----------------------------------------------------------------------------------
  // True while the control exists. Whoever calls out of the control (the host's event
  // processing, a listener, a message box) and goes on afterwards holds one, so that it can
  // tell on its return whether the control is still there; when it is not, the caller returns
  // at once without touching the control.
  std::shared_ptr<const bool> AliveToken() const { return alive_; }
  // The control is going: every token held reads false from now on.
  void Dying() { *alive_ = false; }

  // EndDocument's preview loop runs, from its start until the preview has been closed.
  bool previewGoingOn = false;
  // The print runs going on ("Print Document", "Print Page", EndDocument printing), counted by
  // their PrintRunMark.
  int printRunsGoingOn = 0;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::map<int, std::function<void()>> errorHandlers_;
  int nextHandlerId_ = 1;
};

// Marks a print run for as long as it lives, and tells whether the control outlived what the run
// called out to: a run that finds the control gone returns at once.
class PrintRunMark {
 public:
  explicit PrintRunMark(Core& core) : core_(core), alive_(core.AliveToken()) {
    ++core.printRunsGoingOn;
  }
  ~PrintRunMark() {
    if (*alive_) --core_.printRunsGoingOn;
  }
  PrintRunMark(const PrintRunMark&) = delete;
  PrintRunMark& operator=(const PrintRunMark&) = delete;

  bool controlGone() const { return !*alive_; }

 private:
  Core& core_;
  std::shared_ptr<const bool> alive_;
};

// The base of every part: the core, and names for the state record and the platform.
class Part {
 public:
  Part(const Part&) = delete;
  Part& operator=(const Part&) = delete;

 protected:
  explicit Part(Core& core)
      : core(core),
        state(core.s),
        host(core.host),
        window(core.window),
        printer(core.printer),
        screen(core.screen) {}
  ~Part() = default;

 public:
  Core& core;
  State& state;
  Host& host;
  Window& window;
  Printer& printer;
  Screen& screen;
};

}  // namespace folivex
