// choose_monitors: which of the server's descriptions of its monitors the toolkit shows on.
// RandR 1.5's monitors when they describe the whole screen, else the Xinerama heads (named
// "head-0", "head-1", ...), else the whole screen as one monitor named "screen". RandR's monitors
// miss part of the screen when the middle of a head lies on none of them: an X server that joins
// several screens with Xinerama has RandR see its first screen only, while a server's own account
// of RandR's monitors as Xinerama heads gives the same rectangles.
#pragma once

#include <vector>

#include "core/geometry.h"
#include "display/monitor.h"

namespace os::x11 {

// `randr`: RandR 1.5's active monitors (none without RandR 1.5); `heads`: the Xinerama heads
// (none without Xinerama), both in the server's order; `screen`: the screen's size.
std::vector<MonitorInfo> choose_monitors(std::vector<MonitorInfo> randr, std::vector<Rect> heads,
                                         IPoint screen);

}  // namespace os::x11
