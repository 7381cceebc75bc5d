// The numbers of mouse buttons, as display events carry them and views receive them.
#pragma once

namespace os {

// 1 is the first (left) button.
inline constexpr int MOUSE_BUTTON_LEFT = 1;
inline constexpr int MOUSE_BUTTON_RIGHT = 2;
inline constexpr int MOUSE_BUTTON_MIDDLE = 3;

}  // namespace os
