// The requests that a window's message port takes from other applications: a taskbar, a pager or
// any other program that knows the port from the window registry's notifications
// (platform/window_notification.h, field "target"). Each request is a bare message, its code and
// no fields, but for the icon geometry, which carries the two fields named below; a backend turns
// each into what its desktop understands, and ignores every other code.
#pragma once

#include "core/codes.h"
#include "core/geometry.h"
#include "core/messenger.h"

namespace os {

// Brings the window to the front and gives it the focus.
inline constexpr int WINDOW_REQUEST_RAISE = 20023;
// Minimizes (iconifies) the window.
inline constexpr int WINDOW_REQUEST_MINIMIZE = 20024;
// Asks the window to close, as its own close button would: the toolkit's quit request.
inline constexpr int WINDOW_REQUEST_CLOSE = M_QUIT;

// Tells the window where a taskbar shows it, so that the window manager can minimize it towards
// that place: WINDOW_FIELD_ICON_RECT, a Rect in screen coordinates (logical pixels, inclusive
// edges), and WINDOW_FIELD_SHOWN_BY, an int64, the port of the toolkit window that shows it (a
// backend that places the rectangle relative to one of its own surfaces finds the surface by it).
// A rectangle that is absent or invalid withdraws the sender's. A window shown by several senders
// keeps the rectangle of the one that told it last among those that still show it, and has none
// once all have withdrawn theirs or the window is no longer listed.
inline constexpr int WINDOW_REQUEST_ICON_GEOMETRY = 20025;
inline constexpr char WINDOW_FIELD_ICON_RECT[] = "icon_rect";
inline constexpr char WINDOW_FIELD_SHOWN_BY[] = "shown_by";

// A port number that designates no window. Port numbers are positive, so a request sent here
// reaches nobody and fails harmlessly. It is the "target" of a window that has no port.
inline constexpr int NO_WINDOW_PORT = -1;

// Sends the bare request `code` (no fields, no reply awaited) to the window behind `port`. The
// result is not looked at: a window that is gone, or a port that designates none, gets nothing.
inline void SendWindowRequest(int port, int code) {
  Messenger(port).SendMessage(code, nullptr);
}

// Sends WINDOW_REQUEST_ICON_GEOMETRY to the window behind `port`: the sender, the window of port
// `shownBy`, shows it at `rect` (screen coordinates), or no longer shows it when `rect` is invalid.
// The result is not looked at, as above.
inline void SendWindowIconGeometry(int port, int shownBy, const Rect& rect) {
  Message request(WINDOW_REQUEST_ICON_GEOMETRY);
  if (rect.IsValid()) request.AddRect(WINDOW_FIELD_ICON_RECT, rect);
  request.AddInt64(WINDOW_FIELD_SHOWN_BY, shownBy);
  Messenger(port).SendMessage(&request, nullptr);
}

}  // namespace os
