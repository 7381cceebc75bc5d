// Which client windows a taskbar deals with: normal windows and dialogs that have no parent
// window, as window managers' own pagers list them, unless they ask to be left off the taskbar.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "backends/x11/protocol/atoms.h"

namespace os::x11 {

// _NET_WM_WINDOW_TYPE and _NET_WM_STATE are read up to this many atoms. Real clients name a
// handful; the cap only bounds what a hostile one can cost.
inline constexpr uint32_t MAX_ATOMS = 4096;

// True when the list of atoms holds `atom`; an absent list holds nothing.
bool has_atom(const std::optional<std::vector<uint32_t>>& atoms, xcb_atom_t atom);

// EWMH lists a window's types by preference and the first one a window manager knows counts.
// Types of other desktops' own making are passed over; NONE when no known type is there.
xcb_atom_t known_type(const Atoms& atoms, const std::optional<std::vector<uint32_t>>& types);

// What makes a window a taskbar's: its types, its states and the window it is transient for
// (WM_TRANSIENT_FOR; NONE, the root or the window itself stand for no parent).
struct WindowKind {
  const std::optional<std::vector<uint32_t>>& types;
  const std::optional<std::vector<uint32_t>>& states;
  xcb_window_t transientFor = XCB_WINDOW_NONE;
};

// A window without a parent that is normal, a dialog or of no known type, and does not carry
// _NET_WM_STATE_SKIP_TASKBAR. A transient of another window belongs with that window, typed or
// not (EWMH takes an untyped transient for a dialog).
bool is_taskbar_window(const Atoms& atoms, const WindowKind& kind, xcb_window_t window,
                       xcb_window_t root);

}  // namespace os::x11
