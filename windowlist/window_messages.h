// The click message that Tarvo's window buttons carry to the window list view. The requests sent
// on to other applications' windows are the toolkit's (platform/window_requests.h).
#pragma once

// Code of the click message that every window button carries. The window list view turns it into
// a raise request.
inline constexpr int MSG_ACTIVATE_WINDOW = 0;
// string, the window's registry id.
inline constexpr char CLICK_FIELD_ID[] = "id";
// int64, the registration's whole "target": the window's port.
inline constexpr char CLICK_FIELD_PORT[] = "msg_port";
