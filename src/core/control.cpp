/*
 * Binds the control to its host, window, printer and screen, and carries failures outward in two
 * ways. Report stores an error in the state and then raises an event, so its caller goes on;
 * Raise, in which Reject and RaiseMethodFailure end, throws a ControlError instead. The font
 * object is made through the host on first need and then kept in the state.
 */
#include "core/control.h"

#include "base/platform_errors.h"
#include "core/error_table.h"

namespace folivex {

Control::Control(const Platform& platform)
    : host(platform.host),
      window(platform.window),
      printer(platform.printer),
      screen(platform.screen) {}

// The flag is shared, so a holder of a copied pointer can still read false once the control is
// gone.
Control::~Control() {
  *alive_ = false;
}

bool Control::UserMode() const {
  try {
    return host.UserMode();
  } catch (...) {
    return false;
  }
}

void Control::Notify(const std::string& propertyName) {
  host.PropertyChanged(propertyName);
}

std::int32_t Control::ErrorNumber() const {
  return UserMode() ? s.ErrorNumber : 0;
}
std::string Control::ErrorSource() const {
  return UserMode() ? s.ErrorSource : std::string();
}
std::string Control::ErrorDescription() const {
  return UserMode() ? s.ErrorDescription : std::string();
}

void Control::Store(std::int32_t number, std::string_view description, std::string_view source) {
  // A render tells nobody anything (see RenderPage).
  if (render) return;
  ++reportsMade;
  auto notify = [this](const char* name) {
    try {
      Notify(name);
    } catch (...) {
      // A failing notification does not stop the report.
    }
  };
  // Each member is set before its own notification, so a host reading it back gets the new value;
  // during the first one, description and source are still the previous error's.
  s.ErrorNumber = number;
  notify("ErrorNumber");
  s.ErrorDescription.assign(description);
  notify("ErrorDescription");
  s.ErrorSource.assign(source);
  notify("ErrorSource");
}

void Control::Report(std::int32_t number, std::string_view description, std::string_view source) {
  Store(number, description, source);
  RaisePreviewError();
}

void Control::RaisePreviewError() {
  if (render) return;
  // Copy first: a handler may register or remove handlers while it runs.
  auto handlers = errorHandlers_;
  // Handlers run in ascending id order, and one removed by an earlier handler still runs this
  // time, from the copy.
  for (auto& [id, handler] : handlers) {
    try {
      handler();
    } catch (...) {
      // The host's handler failing is the host's business; the control goes on.
    }
  }
  try {
    host.RaisePreviewError();
  } catch (...) {
  }
}

void Control::Raise(std::int32_t number, std::string_view source,
                    std::string_view description) const {
  throw ControlError(number, std::string(source), std::string(description));
}

void Control::MsgBox(const std::string& text) {
  try {
    host.MsgBox(text);
  } catch (...) {
  }
}

int Control::addPreviewErrorHandler(std::function<void()> handler) {
  // Ids count up from 1 without reuse: after 1 and 2, removing 2 makes the next one 3, so an old
  // id cannot remove a newer handler.
  int id = nextHandlerId_++;
  errorHandlers_[id] = std::move(handler);
  return id;
}

void Control::removePreviewErrorHandler(int id) {
  errorHandlers_.erase(id);
}

}  // namespace folivex

namespace folivex {

StdFont& Control::FontObject() {
  if (!s.font) {
    s.font = host.NewFont();
    // s.font stays empty here, so the next call asks the host again.
    if (!s.font) platform_errors::Throw(platform_errors::kObjectNotSet);
  }
  return *s.font;
}

void Control::CopyFontMembersToObject() {
  StdFont& f = FontObject();
  f.setName(s.FontName);
  f.setSize(s.FontSize);
  f.setBold(s.FontBold);
  f.setItalic(s.FontItalic);
  f.setUnderline(s.FontUnderline);
  f.setStrikethrough(s.FontStrikethru);
}

}  // namespace folivex

namespace folivex {

void Control::Reject(const errors::Rejection& rejection, std::string_view value) const {
  std::string_view fixed = rejection.number == errors::kPropertyDoesNotExist
                               ? errors::kTextPropertyDoesNotExist
                               : errors::kTextValueNotAllowed;
  std::string description(fixed);
  // No separator is added, so the middle text must bring its own spaces.
  description += rejection.middle;
  description += value;
  Raise(rejection.number, rejection.source, description);
}

void Control::RaiseMethodFailure(const errors::MethodFailure& failure) const {
  std::string description(errors::kTextUnknownError);
  description += ' ';
  description += failure.method;
  Raise(errors::kUnknownError, failure.source, description);
}

}  // namespace folivex
