// Keeping popups (menus, tooltips) on the screen.
#pragma once

#include <algorithm>

namespace os {

// Keeps `size` pixels starting at `start` within 0 .. `screen` - 1 where they fit: moved back
// (left or up) first, so that they never start before the screen's edge.
inline float KeepOnScreen(float start, float size, int screen) {
  return std::max(0.0f, std::min(start, float(screen) - size));
}

}  // namespace os
