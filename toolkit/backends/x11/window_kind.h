// Which client windows a taskbar deals with: normal windows, or windows without a type, that do
// not ask to be left off the taskbar.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "backends/x11/atoms.h"

namespace os::x11 {

// True when the list of atoms holds `atom`; an absent list holds nothing.
bool has_atom(const std::optional<std::vector<uint32_t>>& atoms, xcb_atom_t atom);

// EWMH lists a window's types by preference and the first one a window manager knows counts; a
// window without a known type is normal. Types of other desktops' own making are passed over.
bool is_normal_type(const Atoms& atoms, const std::optional<std::vector<uint32_t>>& types);

// A normal window that does not carry _NET_WM_STATE_SKIP_TASKBAR.
bool is_taskbar_window(const Atoms& atoms, const std::optional<std::vector<uint32_t>>& types,
                       const std::optional<std::vector<uint32_t>>& states);

}  // namespace os::x11
