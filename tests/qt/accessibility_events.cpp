/*
 * Records the accessibility events Qt sends while an instance lives. The constructor installs
 * handle as Qt's update handler and then switches the platform's accessibility on through
 * functions looked up in the loaded QtGui. handle is static, so it reaches its recorder through
 * current_ and appends a copy of what the event said to events_, which of() filters by object and
 * type. The destructor switches accessibility off and puts the earlier handler back.
 */
#include "accessibility_events.h"

#include <dlfcn.h>

namespace folivex::qt::testing {

namespace {

// QPlatformIntegration::accessibility() const, QPlatformAccessibility::setActive(bool) and
// QGuiApplicationPrivate::platform_integration, as QtGui exports them. The integration's own
// accessibility() is called as QtGui's isActive() calls it for a platform that keeps the
// default (the offscreen one does).
using AccessibilityOf = void* (*)(const void* integration);
using SetActive = void (*)(void* accessibility, bool on);

void* PlatformAccessibility() {
  // The symbol is a pointer variable, so dlsym yields the variable's address and one more
  // dereference gives the integration. It is null while no platform is loaded, hence the two
  // checks below.
  auto* integration = static_cast<void**>(
      dlsym(RTLD_DEFAULT, "_ZN22QGuiApplicationPrivate20platform_integrationE"));
  auto accessibilityOf = reinterpret_cast<AccessibilityOf>(
      dlsym(RTLD_DEFAULT, "_ZNK20QPlatformIntegration13accessibilityEv"));
  if (!integration || !*integration || !accessibilityOf) return nullptr;
  return accessibilityOf(*integration);
}

void SetPlatformAccessibilityActive(bool on) {
  auto setActive =
      reinterpret_cast<SetActive>(dlsym(RTLD_DEFAULT, "_ZN22QPlatformAccessibility9setActiveEb"));
  void* accessibility = PlatformAccessibility();
  if (setActive && accessibility) setActive(accessibility, on);
}

}  // namespace

AccessibilityEvents* AccessibilityEvents::current_ = nullptr;

AccessibilityEvents::AccessibilityEvents() {
  current_ = this;
  previous_ = QAccessible::installUpdateHandler(&AccessibilityEvents::handle);
  SetPlatformAccessibilityActive(true);
}

AccessibilityEvents::~AccessibilityEvents() {
  SetPlatformAccessibilityActive(false);
  QAccessible::installUpdateHandler(previous_);
  current_ = nullptr;
}

void AccessibilityEvents::handle(QAccessibleEvent* event) {
  if (!current_) return;
  // The texts are copied while the event is being handled: a test looks at them later, when the
  // object and its interface may be gone.
  Event e{event->type(), event->object(), event->child(), {}, {}};
  // An object being destroyed has no interface to ask any more.
  if (event->type() == QAccessible::ObjectDestroyed) {
    current_->events_.push_back(e);
    return;
  }
  if (QAccessibleInterface* iface = event->accessibleInterface())
    e.name = iface->text(QAccessible::Name);
  if (event->type() == QAccessible::ValueChanged)
    e.value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
  current_->events_.push_back(e);
}

std::vector<AccessibilityEvents::Event> AccessibilityEvents::of(const QObject* object,
                                                                QAccessible::Event type) const {
  std::vector<Event> found;
  for (const Event& e : events_)
    if (e.object == object && e.type == type) found.push_back(e);
  return found;
}

}  // namespace folivex::qt::testing
