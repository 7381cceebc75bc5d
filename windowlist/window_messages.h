// The messages that Tarvo's window list view gets from its own buttons and from itself, and the
// pace of its row's updates. The requests sent on to other applications' windows are the toolkit's
// (platform/window_requests.h).
#pragma once

#include <cstdint>

// Code of the click message that every window button carries. The window list view turns it into
// a raise request.
inline constexpr int MSG_ACTIVATE_WINDOW = 0;
// The window list view's own note to itself that a deferred update of its row is due.
inline constexpr int MSG_UPDATE_ROW = 1;
// The longest a row waits behind further notifications, and the shortest time between two
// updates while notifications keep coming: one frame of a 60 Hz screen, in microseconds.
inline constexpr int64_t ROW_FRAME_US = 16000;
// The window list view's frame timer.
inline constexpr int ROW_FRAME_TIMER = 1;
// string, the window's registry id.
inline constexpr char CLICK_FIELD_ID[] = "id";
// int64, the registration's whole "target": the window's port.
inline constexpr char CLICK_FIELD_PORT[] = "msg_port";
