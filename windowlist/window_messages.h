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
// When the row changes again within this time of its windows being told where their buttons are,
// they are told again once it has stayed as it is for this time, in microseconds, and at the
// latest ROW_TARGETS_LONGEST_US after the first change they were not told of. Each telling writes
// a property of every moved window, which the window manager reads back, so a row that grows
// window by window would otherwise cost the square of its length in writes. Both times are short
// against a person's reach for a minimize button.
inline constexpr int64_t ROW_TARGETS_PACE_US = 250000;
inline constexpr int64_t ROW_TARGETS_LONGEST_US = 2000000;
// While the row keeps changing, the next telling also waits this long for every window the last
// one wrote, in microseconds: a row that changes without a pause costs the window manager about
// 100 writes a second at most, however long it is. (1000 windows arriving under openbox: telling
// all of them every two seconds kept openbox busy reading the rectangles back for seconds after
// the last window came.)
inline constexpr int64_t ROW_TARGETS_US_PER_WRITE = 10000;
// The window list view's timer for telling its windows where their buttons are.
inline constexpr int ROW_TARGETS_TIMER = 2;
// string, the window's registry id.
inline constexpr char CLICK_FIELD_ID[] = "id";
// int64, the registration's whole "target": the window's port.
inline constexpr char CLICK_FIELD_PORT[] = "msg_port";
