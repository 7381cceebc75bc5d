// Iconifying every normal window of a desktop, as a taskbar's "show the desktop" button does.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "backends/x11/protocol/atoms.h"
#include "backends/x11/protocol/window_kind.h"

namespace os::x11 {

class XConnection;

// At most this many clients of _NET_CLIENT_LIST are looked at: the list comes from another
// client. Far above any real desktop's; the registry says so once when a list reaches it.
inline constexpr uint32_t MAX_CLIENTS = 1u << 18;

// Whether a client qualifies: on `desktop` or on all desktops (no _NET_WM_DESKTOP counts as on
// every desktop), and a window a taskbar lists (window_kind.h).
bool is_minimizable(const Atoms& atoms, uint32_t desktop, std::optional<uint32_t> windowDesktop,
                    const WindowKind& kind, xcb_window_t window, xcb_window_t root);

// Sends an ICCCM WM_CHANGE_STATE IconicState request for every qualifying client of
// _NET_CLIENT_LIST that is not this process's own. Clients that vanish meanwhile are skipped.
void iconify_desktop_windows(XConnection& x, const Atoms& atoms, uint32_t desktop);

}  // namespace os::x11
