// The requests that a window's message port takes from other applications: a taskbar, a pager or
// any other program that knows the port from the window registry's notifications
// (platform/window_notification.h, field "target"). Each request is a bare message, its code and
// no fields; a backend turns it into what its desktop understands, and ignores every other code.
#pragma once

#include "core/codes.h"
#include "core/messenger.h"

namespace os {

// Brings the window to the front and gives it the focus.
inline constexpr int WINDOW_REQUEST_RAISE = 20023;
// Minimizes (iconifies) the window.
inline constexpr int WINDOW_REQUEST_MINIMIZE = 20024;
// Asks the window to close, as its own close button would: the toolkit's quit request.
inline constexpr int WINDOW_REQUEST_CLOSE = M_QUIT;

// A port number that designates no window. Port numbers are positive, so a request sent here
// reaches nobody and fails harmlessly. It is the "target" of a window that has no port.
inline constexpr int NO_WINDOW_PORT = -1;

// Sends the bare request `code` (no fields, no reply awaited) to the window behind `port`. The
// result is not looked at: a window that is gone, or a port that designates none, gets nothing.
inline void SendWindowRequest(int port, int code) {
  Messenger(port).SendMessage(code, nullptr);
}

}  // namespace os
