// SeatInput: the seat's pointer and keyboard, taken and given back as the compositor announces
// the seat's capabilities.
//
// Threads: the reader dispatches the seat's events under the connection's lock.
#pragma once

#include <wayland-client.h>

#include "backends/wayland/display/keyboard_input.h"
#include "backends/wayland/display/pointer_input.h"

namespace os::wayland {

class SeatInput {
 public:
  explicit SeatInput(WindowTable& windows) : m_pointer(windows), m_keyboard(windows) {}
  SeatInput(const SeatInput&) = delete;
  SeatInput& operator=(const SeatInput&) = delete;

  // Follows `seat` (bound by the globals) from now on.
  void Attach(wl_seat* seat);
  wl_seat* Seat() const { return m_seat; }
  const PointerInput& Pointer() const { return m_pointer; }

  // Listener entry point.
  void Capabilities(uint32_t capabilities);

 private:
  wl_seat* m_seat = nullptr;
  PointerInput m_pointer;
  KeyboardInput m_keyboard;
  bool m_hasPointer = false;
  bool m_hasKeyboard = false;
};

}  // namespace os::wayland
