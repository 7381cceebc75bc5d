// The seat's capabilities: pointer and keyboard come and go with them.
#include "backends/wayland/display/seat_input.h"

namespace os::wayland {
namespace {

// Fetches or drops the seat's pointer and keyboard as its capability bits change, handing each
// proxy to the input object that listens to it.
void on_capabilities(void* data, wl_seat*, uint32_t capabilities) {
  static_cast<SeatInput*>(data)->Capabilities(capabilities);
}
void on_name(void*, wl_seat*, const char*) {}

const wl_seat_listener seat_listener = {on_capabilities, on_name};

}  // namespace

void SeatInput::Attach(wl_seat* seat) {
  m_seat = seat;
  wl_seat_add_listener(seat, &seat_listener, this);
}

void SeatInput::Capabilities(uint32_t capabilities) {
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  // Acts on a change alone: a repeated announcement must not fetch a second proxy, and a lost bit
  // attaches null, which releases the old one.
  if (pointer != m_hasPointer) m_pointer.Attach(pointer ? wl_seat_get_pointer(m_seat) : nullptr);
  if (keyboard != m_hasKeyboard) {
    m_keyboard.Attach(keyboard ? wl_seat_get_keyboard(m_seat) : nullptr);
  }
  m_hasPointer = pointer;
  m_hasKeyboard = keyboard;
}

}  // namespace os::wayland
