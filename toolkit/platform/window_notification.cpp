// Builders of the window registry's notifications.
#include "platform/window_notification.h"

namespace os {
namespace {

Message Describe(const RegistryEntry& window, bool iconChanged) {
  Message m;
  m.AddString("id", window.id);
  m.AddString("title", window.title);
  m.AddString("application", window.application);
  m.AddInt64("target", window.target);
  m.AddInt64("desktop_mask", window.desktopMask);
  m.AddBool("minimized", window.minimized);
  if (window.iconHandle >= 0) m.AddInt64("icon_handle", window.iconHandle);
  m.AddBool("icon_changed", iconChanged);
  if (window.active) m.AddBool(WINDOW_FIELD_ACTIVE, true);
  if (window.urgent) m.AddBool(WINDOW_FIELD_URGENT, true);
  return m;
}

}  // namespace

Message MakeRegisteredNotification(const RegistryEntry& window) {
  // A newcomer's icon is new to every receiver.
  Message m = Describe(window, window.iconHandle >= 0);
  m.AddBool("event_registered", true);
  return m;
}

Message MakeUpdatedNotification(const RegistryEntry& window, bool iconChanged) {
  return Describe(window, iconChanged);
}

Message MakeUnregisteredNotification(const String& id) {
  Message m;
  m.AddBool("event_unregistered", true);
  m.AddString("id", id);
  return m;
}

}  // namespace os
