// Keysyms in the toolkit's terms.
#include "backends/common/keysyms.h"

#include "display/display.h"

namespace os {

int32_t toolkit_key(uint32_t keysym) {
  switch (keysym) {
    case 0xff1b:  // Escape
      return KEY_ESCAPE;
    case 0xff0d:  // Return
    case 0xff8d:  // KP_Enter
      return KEY_RETURN;
    case 0xff52:  // Up
    case 0xff97:  // KP_Up
      return KEY_NAV_UP;
    case 0xff54:  // Down
    case 0xff99:  // KP_Down
      return KEY_NAV_DOWN;
    case 0xff50:  // Home
    case 0xff95:  // KP_Home
      return KEY_NAV_HOME;
    case 0xff57:  // End
    case 0xff9c:  // KP_End
      return KEY_NAV_END;
    default:
      break;
  }
  // Keysyms of Latin-1 characters are their code points.
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
    return static_cast<int32_t>(keysym);
  }
  return 0;
}

}  // namespace os
