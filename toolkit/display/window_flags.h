// Window flags and desktop masks: how an os::Window asks the display to treat it.
#pragma once

#include <cstdint>

namespace os {

// Window flags (os::Window's fourth argument). Bits not listed are accepted and ignored.
inline constexpr uint32_t WND_DOCK = 0x80;  // borderless strip that reserves its screen edge

// Desktop masks: bit n set shows the window on desktop n.
inline constexpr uint32_t ALL_DESKTOPS = 0xffffffff;

}  // namespace os
