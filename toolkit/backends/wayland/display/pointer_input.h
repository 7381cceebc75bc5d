// PointerInput: the seat's pointer, its events turned into the toolkit's mouse and wheel
// messages for the window under it (as the X11 backend posts them): enter and motion as
// M_MOUSE_MOVED, leave as M_MOUSE_LEFT, buttons as M_MOUSE_DOWN / M_MOUSE_UP, wheel steps as
// M_WHEEL_MOVED.
//
// It also remembers the last press and the window it went to, which a popup needs for its
// grab and its parent.
//
// Threads: the reader dispatches its events under the connection's lock; LastPress is read
// under the same lock.
#pragma once

#include <wayland-client.h>

#include "backends/wayland/display/input_translation.h"
#include "core/geometry.h"
#include "core/message.h"
#include "display/display.h"

namespace os::wayland {

class WindowTable;

class PointerInput {
 public:
  explicit PointerInput(WindowTable& windows) : m_windows(windows) {}
  ~PointerInput() { Release(); }
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;

  // Takes the seat's pointer (null, or the seat lost its pointer: none).
  void Attach(wl_pointer* pointer);

  struct Press {
    uint32_t serial = 0;
    NativeWindowId window = 0;
  };
  Press LastPress() const { return m_lastPress; }
  // The window under the pointer; 0 for none.
  NativeWindowId Focus() const { return m_focus; }

  // Listener entry points.
  void Enter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  void Leave(wl_surface* surface);
  void Motion(wl_fixed_t x, wl_fixed_t y);
  void Button(uint32_t serial, uint32_t button, uint32_t state);
  void Axis(uint32_t axis, wl_fixed_t value);
  void AxisDiscrete(uint32_t axis, int32_t steps);
  void Frame();

 private:
  void Release();
  void Post(Message message);
  void Wheel(uint32_t axis, int steps);

  WindowTable& m_windows;
  wl_pointer* m_pointer = nullptr;
  NativeWindowId m_focus = 0;
  Point m_where;
  int32_t m_held = 0;
  Press m_lastPress;
  WheelSteps m_wheel;
  // Axes that had a discrete step in the current frame: their continuous value is the same
  // motion again.
  bool m_discrete[2] = {false, false};
};

}  // namespace os::wayland
