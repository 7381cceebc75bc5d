// The window registry's notifications: what a registry knows about a client window and the
// messages it publishes under the remote event WINDOW_REGISTRY_EVENT when windows come, change
// and go. Publishers (every backend's registry) and readers (a taskbar) name the fields by the
// constants below. Each field holds one value, except "monitor".
//
// The two state flags, "active" and "urgent", are sent only when true, and the allowed actions only
// when the window refuses one, so that a receiver that has never heard of them sees exactly the
// notifications it always saw for a window that is neither active nor urgent and takes every
// request.
#pragma once

#include <cstdint>
#include <vector>

#include "core/message.h"
#include "core/os_string.h"
#include "platform/window_requests.h"

namespace os {

// The remote event under which the registry publishes.
inline constexpr char WINDOW_REGISTRY_EVENT[] = "os/Window/";
// A registry's reader thread holds back the wake-up of a receiver that took notifications less
// than this ago (core/wake_hold.h): one frame of a 60 Hz screen, in microseconds, about what a
// receiver that shows them waits between two showings anyway.
inline constexpr int64_t WINDOW_NOTICE_HOLD_US = 16000;

// bool, only in a registration (value true).
inline constexpr char WINDOW_FIELD_REGISTERED[] = "event_registered";
// bool, only in an unregistration (value true).
inline constexpr char WINDOW_FIELD_UNREGISTERED[] = "event_unregistered";
// string, the window's key in the registry, in every notification.
inline constexpr char WINDOW_FIELD_ID[] = "id";
// The fields below come in registrations and updates.
// string, the window's title.
inline constexpr char WINDOW_FIELD_TITLE[] = "title";
// string, the name of the application that owns the window.
inline constexpr char WINDOW_FIELD_APPLICATION[] = "application";
// int64, the window's message port, which takes the requests of platform/window_requests.h.
inline constexpr char WINDOW_FIELD_TARGET[] = "target";
// int64, bit n set: the window is shown on desktop n.
inline constexpr char WINDOW_FIELD_DESKTOP_MASK[] = "desktop_mask";
// bool, whether the window is minimized.
inline constexpr char WINDOW_FIELD_MINIMIZED[] = "minimized";
// bool, whether the icon differs from the one the receiver last heard of.
inline constexpr char WINDOW_FIELD_ICON_CHANGED[] = "icon_changed";
// int64, only for a window that has an icon: the handle of a shared os::Bitmap holding it.
inline constexpr char WINDOW_FIELD_ICON_HANDLE[] = "icon_handle";
// bool, only for the window that has the input focus, as the window manager says (value true).
// At most one registered window is active at a time.
inline constexpr char WINDOW_FIELD_ACTIVE[] = "active";
// bool, only for a window that asks for the user's attention (value true).
inline constexpr char WINDOW_FIELD_URGENT[] = "urgent";
// int64, only for a window that refuses some of the requests of platform/window_requests.h: the
// WINDOW_ACTION_* bits of those it takes. Absent, the window takes all of them, as it does
// wherever the registry cannot tell.
inline constexpr char WINDOW_FIELD_ALLOWED_ACTIONS[] = "allowed_actions";

// The bits of WINDOW_FIELD_ALLOWED_ACTIONS: the window may be minimized (WINDOW_REQUEST_MINIMIZE),
// closed (WINDOW_REQUEST_CLOSE). Bringing a window to the front is always allowed.
inline constexpr int64_t WINDOW_ACTION_MINIMIZE = 1 << 0;
inline constexpr int64_t WINDOW_ACTION_CLOSE = 1 << 1;
inline constexpr int64_t WINDOW_ACTIONS_ALL = WINDOW_ACTION_MINIMIZE | WINDOW_ACTION_CLOSE;

// string, one value for each monitor (MonitorInfo::name) the window shows on, in no particular
// order; absent when the registry cannot tell, which a receiver takes as every monitor.
inline constexpr char WINDOW_FIELD_MONITOR[] = "monitor";

// The side, in pixels, at which a taskbar shows the icons of "icon_handle". Of the sizes a client
// offers, a registry sends the smallest at least this large.
inline constexpr int WINDOW_ICON_SIDE = 24;

struct RegistryEntry {
  String id;
  String title;
  String application;
  int64_t target = NO_WINDOW_PORT;
  int64_t desktopMask = 1;
  bool minimized = false;
  int64_t iconHandle = -1;                      // negative: the window has no icon
  bool active = false;                          // the window has the input focus
  bool urgent = false;                          // the window asks for attention
  int64_t allowedActions = WINDOW_ACTIONS_ALL;  // the WINDOW_ACTION_* bits of what it takes
  std::vector<String> monitors = {};            // empty: unknown

  bool operator==(const RegistryEntry&) const = default;
};

Message MakeRegisteredNotification(const RegistryEntry& window);
// `iconChanged` tells the receiver whether the icon differs from the one it last heard of.
Message MakeUpdatedNotification(const RegistryEntry& window, bool iconChanged);
Message MakeUnregisteredNotification(const String& id);

// Brings a registration or update that still waits for its receiver up to date with a newer
// update of the same window, so that one notification says what both would have said: the newer
// one's fields, a registration staying a registration, the icon handle of the waiting one kept
// when the newer carries none (its icon is unchanged since), and "icon_changed" when either had
// it. For remote_events::PublishMerged; an unregistration is never merged.
void MergeNotifications(Message& waiting, const Message& newer);

}  // namespace os
