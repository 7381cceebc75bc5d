// X buttons and keysyms in the toolkit's terms.
#include "backends/x11/display/event_translation.h"

#include "display/display.h"

namespace os::x11 {

// Sorts X's button numbers with two stateless switches: a 0 from toolkit_button may still be a
// wheel step, which only wheel_delta tells.
int toolkit_button(uint8_t xButton) {
  switch (xButton) {
    case 1:
      return MOUSE_BUTTON_LEFT;
    case 2:
      return MOUSE_BUTTON_MIDDLE;
    case 3:
      return MOUSE_BUTTON_RIGHT;
    default:
      return 0;
  }
}

std::optional<Point> wheel_delta(uint8_t xButton) {
  switch (xButton) {
    case 4:
      return Point(0, -1);
    case 5:
      return Point(0, 1);
    case 6:
      return Point(-1, 0);
    case 7:
      return Point(1, 0);
    default:
      return std::nullopt;
  }
}

int32_t held_buttons(uint16_t state) {
  int32_t held = 0;
  // X counts middle as 2 and right as 3, the toolkit the other way round, so each mask is mapped
  // by itself: buttons 1 and 3 held give 0x3.
  if (state & XCB_BUTTON_MASK_1) held |= 1 << (MOUSE_BUTTON_LEFT - 1);
  if (state & XCB_BUTTON_MASK_2) held |= 1 << (MOUSE_BUTTON_MIDDLE - 1);
  if (state & XCB_BUTTON_MASK_3) held |= 1 << (MOUSE_BUTTON_RIGHT - 1);
  return held;
}

}  // namespace os::x11
