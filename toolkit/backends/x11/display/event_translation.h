// Translation of X pointer buttons and keys into the toolkit's values (display/display.h).
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

#include "core/geometry.h"

namespace os::x11 {

// X core buttons: 1 left, 2 middle, 3 right, 4 and 5 wheel up and down, 6 and 7 wheel left and
// right. Gives MOUSE_BUTTON_LEFT, _MIDDLE or _RIGHT, or 0 for wheel steps and other buttons.
int toolkit_button(uint8_t xButton);
// One wheel step as a delta: up (-y), down (+y), left (-x), right (+x); nothing for others.
std::optional<Point> wheel_delta(uint8_t xButton);
// The buttons held in an X modifier state as the "buttons" of M_MOUSE_MOVED: bit (b - 1) is set
// while toolkit button b is down (left 0x1, right 0x2, middle 0x4).
int32_t held_buttons(uint16_t state);
// Keys: toolkit_key (backends/common/keysyms.h).

}  // namespace os::x11
