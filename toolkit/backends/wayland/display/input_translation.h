// Translation of Wayland pointer buttons and wheel motion into the toolkit's values
// (display/display.h).
#pragma once

#include <cstdint>

#include "core/geometry.h"

namespace os::wayland {

// Linux input button codes (BTN_LEFT, BTN_RIGHT, BTN_MIDDLE) as MOUSE_BUTTON_LEFT, _RIGHT or
// _MIDDLE; 0 for other buttons.
int toolkit_button(uint32_t code);
// The bit of "buttons" in M_MOUSE_MOVED for a toolkit button: bit (b - 1).
int32_t held_bit(int button);
// Keys: toolkit_key (backends/common/keysyms.h), xkbcommon's keysyms being X11's.

// Continuous wheel motion (touchpads, or compositors that send no discrete steps) in steps of
// WHEEL_STEP units per axis; what is left over waits for more motion in the same direction.
class WheelSteps {
 public:
  static constexpr double WHEEL_STEP = 10.0;  // one wheel click, as libinput scales it
  // Adds motion along one axis (0 vertical, 1 horizontal); gives the whole steps now due.
  int Add(int axis, double value);
  void Reset(int axis) { m_left[axis & 1] = 0; }

 private:
  double m_left[2] = {0, 0};
};

}  // namespace os::wayland
