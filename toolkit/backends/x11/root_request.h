// Requests about a client window that go to the window manager: client messages sent to the root
// window, as EWMH and ICCCM have clients ask for activation, iconification and closing.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

namespace os::x11 {

// Sends a 32-bit client message of `type` about `window` to `root`, where a window manager
// listens with SubstructureRedirect. Does not flush.
void send_root_request(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                       xcb_atom_t type, const std::array<uint32_t, 5>& data);

}  // namespace os::x11
