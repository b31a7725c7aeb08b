/*
 * Carries failures to the host in two ways and keeps the shared font object in step with the state
 * record. A reported failure is stored in the three error members, then announced to the
 * registered handlers and last to the host's event. A rejected value or failed method is instead
 * thrown as a ControlError and leaves those members untouched. While a page is being rendered,
 * reporting does nothing, but throwing still works.
 */
#include "core/core.h"

#include "base/platform_errors.h"
#include "core/error_table.h"

namespace folivex {

Core::Core(const Platform& platform)
    : host(platform.host),
      window(platform.window),
      printer(platform.printer),
      screen(platform.screen) {}

// The flag is shared, so tokens copied from it stay readable after the core is gone and then read
// false.
Core::~Core() {
  *alive_ = false;
}

bool Core::UserMode() const {
  try {
    return host.UserMode();
  } catch (...) {
    return false;
  }
}

bool Core::HostHoldsUserInput() const {
  try {
    return host.UserInputHeld();
  } catch (...) {
    return false;
  }
}

void Core::Notify(const std::string& propertyName) {
  host.PropertyChanged(propertyName);
}

std::int32_t Core::ErrorNumber() const {
  // In design mode the stored number stays in the state record and is only hidden from the reader.
  return UserMode() ? s.ErrorNumber : 0;
}
std::string Core::ErrorSource() const {
  return UserMode() ? s.ErrorSource : std::string();
}
std::string Core::ErrorDescription() const {
  return UserMode() ? s.ErrorDescription : std::string();
}

void Core::StoreError(std::int32_t number, std::string_view description, std::string_view source) {
  // A render tells nobody anything (see RenderPage).
  if (rendering) return;
  ++reportsMade;
  // Caught per call, so a host that throws on the first name still gets the other two members set
  // and announced.
  auto notify = [this](const char* name) {
    try {
      Notify(name);
    } catch (...) {
      // A failing notification does not stop the report.
    }
  };
  s.ErrorNumber = number;
  notify("ErrorNumber");
  s.ErrorDescription.assign(description);
  notify("ErrorDescription");
  s.ErrorSource.assign(source);
  notify("ErrorSource");
}

void Core::Report(std::int32_t number, std::string_view description, std::string_view source) {
  StoreError(number, description, source);
  RaisePreviewError();
}

void Core::RaisePreviewError() {
  if (rendering) return;
  // Copy first: a handler may register or remove handlers while it runs.
  auto handlers = errorHandlers_;
  // Handlers run in the order of their ids, and one removed during this loop is still called from
  // the copy.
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

void Core::Raise(std::int32_t number, std::string_view source, std::string_view description) const {
  throw ControlError(number, std::string(source), std::string(description));
}

void Core::MsgBox(const std::string& text) {
  try {
    host.MsgBox(text);
  } catch (...) {
  }
}

int Core::addPreviewErrorHandler(std::function<void()> handler) {
  // Ids count up from 1 and are not reused after a removal, so a stale id cannot remove a newer
  // handler.
  int id = nextHandlerId_++;
  errorHandlers_[id] = std::move(handler);
  return id;
}

void Core::removePreviewErrorHandler(int id) {
  errorHandlers_.erase(id);
}

}  // namespace folivex

namespace folivex {

StdFont& Core::FontObject() {
  if (!s.font) {
    s.font = host.NewFont();
    if (!s.font) platform_errors::Throw(platform_errors::kObjectNotSet);
  }
  return *s.font;
}

void Core::CopyFontMembersToObject() {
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

void Core::Reject(const errors::Rejection& rejection, std::string_view value) const {
  std::string_view fixed = rejection.number == errors::kPropertyDoesNotExist
                               ? errors::kTextPropertyDoesNotExist
                               : errors::kTextValueNotAllowed;
  std::string description(fixed);
  // Nothing is inserted between the three pieces, so the middle text must bring its own spacing.
  description += rejection.middle;
  description += value;
  Raise(rejection.number, rejection.source, description);
}

void Core::RaiseMethodFailure(const errors::MethodFailure& failure) const {
  std::string description(errors::kTextUnknownError);
  description += ' ';
  description += failure.method;
  Raise(errors::kUnknownError, failure.source, description);
}

}  // namespace folivex
