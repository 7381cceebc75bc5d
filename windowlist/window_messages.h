// Message codes that Tarvo exchanges with its own views and with other applications' windows.
#pragma once

// Code of the click message that every window button carries; its fields are "id" (string, the
// window's registry id) and "msg_port" (int64, the registration's "target"). The window list view
// turns it into a raise request.
inline constexpr int MSG_ACTIVATE_WINDOW = 0;

// Requests sent to a window's own message port. Each carries its code and no fields.
inline constexpr int WINDOW_REQ_RAISE = 20023;
inline constexpr int WINDOW_REQ_MINIMIZE = 20024;
// Asks a window to close; the dock window also posts it to its own application when it quits.
inline constexpr int QUIT_REQUEST = 10000030;

// The port of a window whose registration carried no "target". Port numbers are positive and -1
// never designates a port, so a request sent there reaches no window and fails harmlessly. It is
// also the port a window button starts with.
inline constexpr int NO_WINDOW_PORT = -1;
