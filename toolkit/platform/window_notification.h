// The window registry's notifications: what a registry knows about a client window and the
// messages it publishes under the remote event "os/Window/" when windows come, change and go.
//
// Fields of a notification (each with one value):
//   "event_registered" bool    only in a registration (value true)
//   "event_unregistered" bool  only in an unregistration (value true)
//   "id" string                the window's key in the registry, in every notification
//   "title", "application" string, "target" int64 (the window's message port),
//   "desktop_mask" int64 (bit n: shown on desktop n), "minimized" bool, "icon_changed" bool
//                              in registrations and updates
//   "icon_handle" int64        in registrations and updates of a window that has an icon: the
//                              handle of a shared os::Bitmap holding it
//   "active" bool              in registrations and updates of the window that has the input
//                              focus, as the window manager says (value true); absent otherwise.
//                              At most one registered window is active at a time.
//   "urgent" bool              in registrations and updates of a window that asks for the user's
//                              attention (value true); absent otherwise
//
// The two state flags are sent only when true, so that a receiver that has never heard of them
// sees exactly the notifications it always saw for a window that is neither active nor urgent.
#pragma once

#include <cstdint>

#include "core/message.h"
#include "core/os_string.h"

namespace os {

inline constexpr char WINDOW_REGISTRY_EVENT[] = "os/Window/";
inline constexpr char WINDOW_FIELD_ACTIVE[] = "active";
inline constexpr char WINDOW_FIELD_URGENT[] = "urgent";

struct RegistryEntry {
  String id;
  String title;
  String application;
  int64_t target = -1;
  int64_t desktopMask = 1;
  bool minimized = false;
  int64_t iconHandle = -1;  // negative: the window has no icon
  bool active = false;      // the window has the input focus
  bool urgent = false;      // the window asks for attention

  bool operator==(const RegistryEntry&) const = default;
};

Message MakeRegisteredNotification(const RegistryEntry& window);
// `iconChanged` tells the receiver whether the icon differs from the one it last heard of.
Message MakeUpdatedNotification(const RegistryEntry& window, bool iconChanged);
Message MakeUnregisteredNotification(const String& id);

}  // namespace os
