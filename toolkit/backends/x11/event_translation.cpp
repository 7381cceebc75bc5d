// X buttons and keysyms in the toolkit's terms.
#include "backends/x11/event_translation.h"

#include "display/display.h"

namespace os::x11 {

// Returns 0 for a button the toolkit has no name for, wheel buttons 4 to 7 among them, so test for
// 0 before shifting by the result minus 1.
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

// Steps are one unit, negative for up and left; nullopt marks a button that is no wheel step.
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

// X numbers its mask bits by X button, so each is moved to its toolkit button's bit. Masks 4 and 5
// are dropped: a wheel step never counts as held.
int32_t held_buttons(uint16_t state) {
  int32_t held = 0;
  if (state & XCB_BUTTON_MASK_1) held |= 1 << (MOUSE_BUTTON_LEFT - 1);
  if (state & XCB_BUTTON_MASK_2) held |= 1 << (MOUSE_BUTTON_MIDDLE - 1);
  if (state & XCB_BUTTON_MASK_3) held |= 1 << (MOUSE_BUTTON_RIGHT - 1);
  return held;
}

int32_t toolkit_key(xcb_keysym_t keysym) {
  switch (keysym) {
    case 0xff1b:  // Escape
      return KEY_ESCAPE;
    case 0xff0d:  // Return
    case 0xff8d:  // KP_Enter
      return KEY_ENTER;
    case 0xff52:  // Up
    case 0xff97:  // KP_Up
      return KEY_UP;
    case 0xff54:  // Down
    case 0xff99:  // KP_Down
      return KEY_DOWN;
    case 0xff50:  // Home
    case 0xff95:  // KP_Home
      return KEY_HOME;
    case 0xff57:  // End
    case 0xff9c:  // KP_End
      return KEY_END;
    default:
      break;
  }
  // Keysyms of Latin-1 characters are their code points.
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
    // For example, 0x61 gives 97, "a"; the control range 0x7f to 0x9f falls through to 0.
    return static_cast<int32_t>(keysym);
  }
  return 0;
}

}  // namespace os::x11
