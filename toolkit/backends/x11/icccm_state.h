// The ICCCM window state that the backend reads (WM_STATE, WM_HINTS' initial state) and asks for
// (WM_CHANGE_STATE).
#pragma once

#include <cstdint>

namespace os::x11 {

// The window is iconified: minimized, in the dock's words.
inline constexpr uint32_t ICONIC_STATE = 3;

}  // namespace os::x11
