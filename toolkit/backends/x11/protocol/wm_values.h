// Values of the ICCCM and EWMH properties and messages that the backend reads and sends.
#pragma once

#include <cstdint>

namespace os::x11 {

// ICCCM window state (WM_STATE, WM_HINTS' initial state, WM_CHANGE_STATE): the window is
// iconified, minimized in the dock's words.
inline constexpr uint32_t ICONIC_STATE = 3;

// _NET_WM_DESKTOP of a window shown on every desktop.
inline constexpr uint32_t EVERY_DESKTOP = 0xffffffff;

}  // namespace os::x11
