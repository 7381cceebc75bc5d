// Reading on in a client's _NET_WM_ICON past a record too long for one read: a client may put
// a huge record first (512 x 512 runs past the 1 MiB read) and the small ones a taskbar wants
// after it. Each read is a step that never waits for the server.
#pragma once

#include <xcb/xcb.h>

#include <functional>

#include "backends/x11/protocol/atoms.h"
#include "backends/x11/registry/client_icon.h"

namespace os::x11 {

class XConnection;

// At most this many further reads, of MAX_ICON_ITEMS each, go to one icon: a few large records
// are skipped that way, and a client cannot make the registry read without end.
inline constexpr int MAX_ICON_RESUMES = 4;

using IconScanned = std::function<void(IconScan)>;

// Reads on from `scan.resumeAt` (which is set) and calls `done` with the whole scan (its best
// complete records; `resumeAt` no longer counts), from a step of `afterReplies`, never before
// this returns. A window that has gone, or a property that changed its type, ends the reading
// with what was found so far.
void fetch_icon_records(XConnection& x, const Atoms& atoms, xcb_window_t window, IconScan scan,
                        const std::function<void(std::function<void()>)>& afterReplies,
                        IconScanned done);

}  // namespace os::x11
