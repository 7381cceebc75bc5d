// Client messages: the one way this backend builds them, for requests to the window manager
// through the root window (EWMH/ICCCM activation, iconification, closing) and for its own
// markers and sync answers.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

namespace os::x11 {

// Sends a 32-bit client message of `type` about `window` to `destination`, selecting the clients
// that listen with `eventMask` there (0: the destination's creator). Does not flush.
void send_client_message(xcb_connection_t* connection, xcb_window_t destination, uint32_t eventMask,
                         xcb_window_t window, xcb_atom_t type, const std::array<uint32_t, 5>& data);

// Sends a 32-bit client message of `type` about `window` to `root`, where a window manager
// listens with SubstructureRedirect. Does not flush.
void send_root_request(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                       xcb_atom_t type, const std::array<uint32_t, 5>& data);

}  // namespace os::x11
