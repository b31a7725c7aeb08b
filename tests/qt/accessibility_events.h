// Hearing the accessibility events of a headless run.
//
// Qt sends its accessibility events only while assistive technology listens
// (QAccessible::isActive()), and isActive() reads the platform's accessibility, which only the
// platform's bridge to a screen reader turns on. The offscreen platform has no bridge:
// QAccessible::setActive(true) only tells Qt's activation observers and leaves isActive() false,
// and an update handler alone hears nothing. The platform's accessibility has a setActive of its
// own, exported by QtGui for platform plugins; turned on through it (looked up at run time, so
// that no private header is needed), with an update handler installed, a test hears every event
// as a screen reader's bridge would.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <vector>

namespace folivex::qt::testing {

class AccessibilityEvents {
 public:
  struct Event {
    QAccessible::Event type;
    const QObject* object;  // only compared: it may be gone
    int child;
    QString name;   // the accessible name of the object (or its child) when the event was sent
    QString value;  // of a value change
  };

  // Turns accessibility on and listens; the destructor turns it off again.
  AccessibilityEvents();
  ~AccessibilityEvents();
  AccessibilityEvents(const AccessibilityEvents&) = delete;
  AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

  // Whether Qt now sends its events (false: the platform could not be turned on).
  bool active() const { return QAccessible::isActive(); }
  const std::vector<Event>& events() const { return events_; }
  // The events of one object (and of its children) heard so far, of one type.
  std::vector<Event> of(const QObject* object, QAccessible::Event type) const;
  void clear() { events_.clear(); }

 private:
  static void handle(QAccessibleEvent* event);
  static AccessibilityEvents* current_;
  QAccessible::UpdateHandler previous_ = nullptr;
  std::vector<Event> events_;
};

}  // namespace folivex::qt::testing
