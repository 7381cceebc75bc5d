// Wayland buttons, wheel motion and keysyms in the toolkit's terms.
#include "backends/wayland/display/input_translation.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>

#include "display/display.h"

namespace os::wayland {

int toolkit_button(uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return MOUSE_BUTTON_LEFT;
    case BTN_RIGHT:
      return MOUSE_BUTTON_RIGHT;
    case BTN_MIDDLE:
      return MOUSE_BUTTON_MIDDLE;
    default:
      return 0;
  }
}

int32_t held_bit(int button) {
  return button > 0 && button <= 31 ? int32_t(1) << (button - 1) : 0;
}

int WheelSteps::Add(int axis, double value) {
  if (!std::isfinite(value)) return 0;
  double& left = m_left[axis & 1];
  // A turn of direction drops what was left over the other way.
  if ((left > 0 && value < 0) || (left < 0 && value > 0)) left = 0;
  left += value;
  const double whole = std::trunc(left / WHEEL_STEP);
  // Bounded: a hostile value cannot make a step count that does not fit.
  const double steps = std::clamp(whole, -1000.0, 1000.0);
  left -= whole * WHEEL_STEP;
  return static_cast<int>(steps);
}

}  // namespace os::wayland
