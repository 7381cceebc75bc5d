// Pointer events as the toolkit's mouse and wheel messages.
#include "backends/wayland/display/pointer_input.h"

#include <algorithm>
#include <cstdlib>

#include "backends/wayland/display/window_table.h"
#include "core/message.h"
#include "core/ports.h"

namespace os::wayland {
namespace {

// Turns wl_pointer callbacks into messages for the event port of the window in focus. The listener
// functions recover the PointerInput from their data pointer and forward to its methods. Enter
// picks the focus that motion, button and axis events rely on, as these name no surface, and
// Motion keeps the position that button and wheel messages repeat. A wheel step can arrive both as
// a discrete count and as a continuous value, so a flag per axis, cleared by Frame, lets just one
// count.
PointerInput* self(void* data) {
  return static_cast<PointerInput*>(data);
}

void on_enter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
              wl_fixed_t y) {
  self(data)->Enter(serial, surface, x, y);
}
void on_leave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
  self(data)->Leave(surface);
}
void on_motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  self(data)->Motion(x, y);
}
void on_button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button,
               uint32_t state) {
  self(data)->Button(serial, button, state);
}
void on_axis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
  self(data)->Axis(axis, value);
}
void on_frame(void* data, wl_pointer*) {
  self(data)->Frame();
}
void on_axis_source(void*, wl_pointer*, uint32_t) {}
void on_axis_stop(void*, wl_pointer*, uint32_t, uint32_t) {}
void on_axis_discrete(void* data, wl_pointer*, uint32_t axis, int32_t steps) {
  self(data)->AxisDiscrete(axis, steps);
}

// Version 8's axis_value120 is never sent: at most version 7 is bound.
const wl_pointer_listener pointer_listener = {
    on_enter, on_leave,       on_motion,    on_button,        on_axis,
    on_frame, on_axis_source, on_axis_stop, on_axis_discrete, nullptr};

}  // namespace

// Releasing first leaves at most one proxy attached; it also clears focus and held buttons, but
// keeps the last press.
void PointerInput::Attach(wl_pointer* pointer) {
  Release();
  m_pointer = pointer;
  if (m_pointer) wl_pointer_add_listener(m_pointer, &pointer_listener, this);
}

void PointerInput::Release() {
  if (!m_pointer) return;
  // The release request exists from version 3 on; before that only the client's proxy can be
  // destroyed.
  if (wl_pointer_get_version(m_pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(m_pointer);
  } else {
    wl_pointer_destroy(m_pointer);
  }
  m_pointer = nullptr;
  m_focus = 0;
  m_held = 0;
}

// The window is looked up by id for each message, which is dropped when the lookup finds none.
void PointerInput::Post(Message message) {
  if (NativeWindow* window = m_windows.Find(m_focus)) {
    ports::Send(window->Settings().eventPort, std::move(message));
  }
}

void PointerInput::Enter(uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  NativeWindow* window = m_windows.FindBySurface(surface);
  m_focus = window ? window->Id() : 0;
  // Buttons held elsewhere are not this window's.
  m_held = 0;
  Motion(x, y);
}

void PointerInput::Leave(wl_surface*) {
  // Posted before the focus is cleared, because Post finds the window through m_focus.
  Post(Message(M_MOUSE_LEFT));
  m_focus = 0;
  m_held = 0;
}

void PointerInput::Motion(wl_fixed_t x, wl_fixed_t y) {
  m_where =
      Point(static_cast<float>(wl_fixed_to_double(x)), static_cast<float>(wl_fixed_to_double(y)));
  Message m(M_MOUSE_MOVED);
  m.AddPoint("where", m_where);
  m.AddInt32("buttons", m_held);
  Post(std::move(m));
}

void PointerInput::Button(uint32_t serial, uint32_t code, uint32_t state) {
  const int button = toolkit_button(code);
  const bool press = state == WL_POINTER_BUTTON_STATE_PRESSED;
  // Recorded before the code is checked, so a press of a button without a toolkit number counts
  // too.
  if (press) m_lastPress = Press{serial, m_focus};
  if (button == 0) return;
  if (press) {
    m_held |= held_bit(button);
  } else {
    m_held &= ~held_bit(button);
  }
  Message m(press ? M_MOUSE_DOWN : M_MOUSE_UP);
  m.AddPoint("where", m_where);
  // Here "buttons" is the one button that changed; in M_MOUSE_MOVED it is the mask of those held.
  m.AddInt32("buttons", button);
  Post(std::move(m));
}

// The discrete event precedes its axis event within a frame, so the flag set here makes Axis skip
// the duplicate. The clamp bounds the messages from one event: 5000 steps post 1000.
void PointerInput::AxisDiscrete(uint32_t axis, int32_t steps) {
  m_discrete[axis & 1] = true;
  m_wheel.Reset(static_cast<int>(axis));
  Wheel(axis, std::clamp(steps, -1000, 1000));
}

void PointerInput::Axis(uint32_t axis, wl_fixed_t value) {
  if (m_discrete[axis & 1]) return;
  Wheel(axis, m_wheel.Add(static_cast<int>(axis), wl_fixed_to_double(value)));
}

void PointerInput::Frame() {
  m_discrete[0] = m_discrete[1] = false;
}

void PointerInput::Wheel(uint32_t axis, int steps) {
  // One message a step, as a wheel's clicks arrive on X11.
  const bool horizontal = axis == WL_POINTER_AXIS_HORIZONTAL_SCROLL;
  const float unit = steps < 0 ? -1.0f : 1.0f;
  // With steps = -3 on the vertical axis, three messages go out with delta (0, -1); 0 posts none.
  for (int i = 0; i < std::abs(steps); ++i) {
    Message m(M_WHEEL_MOVED);
    m.AddPoint("where", m_where);
    m.AddPoint("delta", horizontal ? Point(unit, 0) : Point(0, unit));
    Post(std::move(m));
  }
}

}  // namespace os::wayland
