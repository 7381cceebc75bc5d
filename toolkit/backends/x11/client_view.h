// ClientView: what the window registry tells about a client window, computed from its
// properties: whether a taskbar lists it, and the title, application, desktop mask, minimized
// state and icon it shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backends/registry/listed_window.h"
#include "backends/x11/atoms.h"
#include "backends/x11/client_properties.h"

namespace os::x11 {

struct ClientView : registry::WindowView {
  bool listed = false;
};

// The rules:
// - listed: a normal window, or one without a type, that is not skip-taskbar (window_kind.h);
// - title: _NET_WM_NAME, or WM_NAME when that is missing or empty;
// - desktop mask: bit (n & 31) for _NET_WM_DESKTOP n, all 32 bits for 0xFFFFFFFF (every
//   desktop), and the bit of `currentDesktop` when the window names no desktop: a window that
//   no window manager placed is where the user is;
// - minimized: _NET_WM_STATE_HIDDEN, or ICCCM's iconic state: WM_STATE once the window manager
//   keeps one, WM_HINTS' initial state before (the hint only says how the window starts, so it
//   must not outlive the window manager's own word);
// - icon: the one from _NET_WM_ICON, else the one from WM_HINTS' icon pixmap (many older X
//   programs give only that, and window managers do not always republish it).
ClientView describe_client(const Atoms& atoms, const ClientProperties& properties,
                           uint32_t currentDesktop);

}  // namespace os::x11
