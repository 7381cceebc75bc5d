// Waiting for a program of the toolkit to catch up before the screen is read: its sync request
// (a ClientMessage _OS_TOOLKIT_SYNC to one of its windows, answered with _OS_TOOLKIT_SYNC_DONE
// once it has handled what came before and painted it), asked of the client that the window
// manager lists with a WM_CLASS instance.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <string>

namespace tarvo {

// True once the client answered that it has drained and painted; false when no listed client
// has that instance, or no such answer came within `deadline`.
bool toolkit_sync(xcb_connection_t* c, xcb_window_t root, const std::string& instance,
                  std::chrono::milliseconds deadline);

}  // namespace tarvo
