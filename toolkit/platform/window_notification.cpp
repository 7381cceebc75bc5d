// Builders of the window registry's notifications.
#include "platform/window_notification.h"

namespace os {
namespace {

// Builds the fields that registrations and updates share. Each call writes the window's full
// state, and an optional field is left out rather than sent as false, so its absence carries
// meaning too.
Message Describe(const RegistryEntry& window, bool iconChanged) {
  Message m;
  m.AddString(WINDOW_FIELD_ID, window.id);
  m.AddString(WINDOW_FIELD_TITLE, window.title);
  m.AddString(WINDOW_FIELD_APPLICATION, window.application);
  m.AddInt64(WINDOW_FIELD_TARGET, window.target);
  m.AddInt64(WINDOW_FIELD_DESKTOP_MASK, window.desktopMask);
  m.AddBool(WINDOW_FIELD_MINIMIZED, window.minimized);
  if (window.iconHandle >= 0) m.AddInt64(WINDOW_FIELD_ICON_HANDLE, window.iconHandle);
  m.AddBool(WINDOW_FIELD_ICON_CHANGED, iconChanged);
  if (window.active) m.AddBool(WINDOW_FIELD_ACTIVE, true);
  if (window.urgent) m.AddBool(WINDOW_FIELD_URGENT, true);
  // Bits outside WINDOW_ACTIONS_ALL (3) are ignored: 7 adds no field, 1 sends 1 (minimize but not
  // close), and 0 sends 0, a window that refuses both.
  if ((window.allowedActions & WINDOW_ACTIONS_ALL) != WINDOW_ACTIONS_ALL)
    m.AddInt64(WINDOW_FIELD_ALLOWED_ACTIONS, window.allowedActions & WINDOW_ACTIONS_ALL);
  for (const String& monitor : window.monitors) m.AddString(WINDOW_FIELD_MONITOR, monitor);
  return m;
}

}  // namespace

Message MakeRegisteredNotification(const RegistryEntry& window) {
  // A newcomer's icon is new to every receiver.
  Message m = Describe(window, window.iconHandle >= 0);
  m.AddBool(WINDOW_FIELD_REGISTERED, true);
  return m;
}

Message MakeUpdatedNotification(const RegistryEntry& window, bool iconChanged) {
  return Describe(window, iconChanged);
}

Message MakeUnregisteredNotification(const String& id) {
  Message m;
  m.AddBool(WINDOW_FIELD_UNREGISTERED, true);
  m.AddString(WINDOW_FIELD_ID, id);
  return m;
}

void MergeNotifications(Message& waiting, const Message& newer) {
  // Starting from the newer message lets a flag that has since been cleared, such as "active",
  // disappear; adding newer fields onto the waiting one would keep it.
  Message merged(newer);
  bool flag = false;
  if (waiting.FindBool(WINDOW_FIELD_REGISTERED, &flag) == OK &&
      merged.FindBool(WINDOW_FIELD_REGISTERED, &flag) != OK) {
    merged.AddBool(WINDOW_FIELD_REGISTERED, true);
  }
  int64_t handle = 0;
  if (waiting.FindInt64(WINDOW_FIELD_ICON_HANDLE, &handle) == OK &&
      merged.FindInt64(WINDOW_FIELD_ICON_HANDLE, &handle) != OK) {
    merged.AddInt64(WINDOW_FIELD_ICON_HANDLE, handle);
  }
  bool before = false;
  bool now = false;
  waiting.FindBool(WINDOW_FIELD_ICON_CHANGED, &before);
  merged.FindBool(WINDOW_FIELD_ICON_CHANGED, &now);
  // Describe writes this field even when false, so the old value must go first; adding alone would
  // leave two values, false ahead of true.
  if (before && !now) {
    merged.RemoveName(WINDOW_FIELD_ICON_CHANGED);
    merged.AddBool(WINDOW_FIELD_ICON_CHANGED, true);
  }
  // The merged message takes the waiting one's place, so it keeps that one's code and target token
  // instead of those copied from the newer.
  merged.SetCode(waiting.GetCode());
  merged.SetTargetToken(waiting.GetTargetToken());
  waiting = std::move(merged);
}

}  // namespace os
