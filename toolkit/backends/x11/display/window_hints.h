// What the window manager is told about a native window: geometry in X terms, the dock's strut,
// and the EWMH and ICCCM properties that follow from the window's flags and desktop mask.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

#include "backends/x11/protocol/atoms.h"
#include "backends/x11/protocol/x_geometry.h"
#include "core/device_scale.h"
#include "core/geometry.h"
#include "display/display.h"

namespace os::x11 {

// _NET_WM_STRUT_PARTIAL of a dock: a strip at least as wide as high reserves the top or bottom
// edge, whichever its middle is nearer, a taller one the left or right edge; it reserves the
// rows (columns) from its inner edge to the screen's edge and only along its own extent.
// A dock wholly off the screen reserves nothing.
using Strut = std::array<uint32_t, 12>;
Strut dock_strut(const XGeometry& window, IPoint screen);

// The size hints and strut as write_geometry_properties writes them, then the window moved and
// sized to `geometry`.
void configure_window(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                      const NativeWindowSettings& settings, const XGeometry& geometry,
                      IPoint screen);

// Properties set once before the window is first mapped: names, class, pid, protocols, input
// hint, window type, desktop and state.
void write_window_properties(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                             const NativeWindowSettings& settings);
// The size hints (the window keeps exactly its size and the position it asked for) and, for a
// dock, its strut.
void write_geometry_properties(xcb_connection_t* connection, const Atoms& atoms,
                               xcb_window_t window, const NativeWindowSettings& settings,
                               const XGeometry& geometry, IPoint screen);

// Takes a dock's strut away before the window goes: some window managers recompute the work
// area when the strut property changes, but not when the window is unmapped or destroyed.
void release_strut(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                   const NativeWindowSettings& settings);

}  // namespace os::x11
