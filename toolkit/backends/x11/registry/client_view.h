// ClientView: what the window registry tells about a client window, computed from its
// properties: whether a taskbar lists it, and the title, application, desktop mask, minimized
// state, icon, activity and urgency it shows.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string>

#include "backends/registry/listed_window.h"
#include "backends/x11/protocol/atoms.h"
#include "backends/x11/registry/client_properties.h"

namespace os::x11 {

struct ClientView : registry::WindowView {
  bool listed = false;
};

// Which of a client's requests for attention the user has answered by activating the window.
// Each holds while its request stands and goes with it, so that only a new request shows again:
// some clients leave the urgency hint set long after the user came.
struct AnsweredAttention {
  bool state = false;  // _NET_WM_STATE_DEMANDS_ATTENTION
  bool hint = false;   // the urgency flag of WM_HINTS
};

// What the rules need beyond the client's own properties.
struct ClientSurroundings {
  xcb_window_t window = XCB_WINDOW_NONE;  // the client itself
  xcb_window_t root = XCB_WINDOW_NONE;
  uint32_t currentDesktop = 0;
  xcb_window_t activeWindow = XCB_WINDOW_NONE;  // _NET_ACTIVE_WINDOW
  AnsweredAttention answered;
};

// The rules:
// - listed: a normal window or a dialog without a parent, not skip-taskbar (window_kind.h);
// - title: the first of _NET_WM_VISIBLE_NAME (what the window manager shows in its own title
//   bar, "xterm <2>" for the second of two), _NET_WM_NAME and WM_NAME that is there and not
//   empty, a visible name only if it is well-formed UTF-8;
// - desktop mask: bit n for _NET_WM_DESKTOP n below 32, all 32 bits for 0xFFFFFFFF (every
//   desktop), no bit for any other number (a desktop a mask cannot name is none of those it
//   can), and the bit of the current desktop when the window names no desktop: a window that
//   no window manager placed is where the user is;
// - minimized: _NET_WM_STATE_HIDDEN, or ICCCM's iconic state: WM_STATE once the window manager
//   keeps one, WM_HINTS' initial state before (the hint only says how the window starts, so it
//   must not outlive the window manager's own word);
// - active: the window is _NET_ACTIVE_WINDOW;
// - urgent: _NET_WM_STATE_DEMANDS_ATTENTION or the urgency flag of WM_HINTS that has not been
//   answered, unless the window is active: the user is at it already;
// - icon: the one from _NET_WM_ICON, else the one from WM_HINTS' icon pixmap (many older X
//   programs give only that, and window managers do not always republish it);
// - allowed actions: minimize and close as _NET_WM_ALLOWED_ACTIONS lists them; both while the
//   window manager sets no list.
ClientView describe_client(const Atoms& atoms, const ClientProperties& properties,
                           const ClientSurroundings& surroundings);

// Brings `answered` up to date with the client's requests for attention: a request that stands
// while the window is active is answered, one that is gone is forgotten.
void answer_attention(const Atoms& atoms, const ClientProperties& properties, bool active,
                      AnsweredAttention& answered);

}  // namespace os::x11
