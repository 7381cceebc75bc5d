// Size values shared by views and layouts.
#pragma once

namespace os {

// The coordinate a view reports as its preferred size when it can take any amount of space.
inline constexpr float SIZE_UNLIMITED = 16000000.0f;

}  // namespace os
