// The keyboard mapping, read once from the server.
#include "backends/x11/display/keyboard_map.h"

#include <cstdlib>
#include <memory>

namespace os::x11 {

uint32_t KeyboardMap::Lookup(const std::vector<uint32_t>& keysyms, unsigned perKeycode,
                             xcb_keycode_t first, xcb_keycode_t keycode, unsigned column) {
  if (keycode < first || column >= perKeycode) return 0;
  const size_t at = size_t(keycode - first) * perKeycode + column;
  return at < keysyms.size() ? keysyms[at] : 0;
}

uint32_t KeyboardMap::Keysym(xcb_keycode_t keycode, unsigned column) {
  if (!m_read) Read();
  return Lookup(m_keysyms, m_perKeycode, m_first, keycode, column);
}

void KeyboardMap::MappingChanged(const xcb_mapping_notify_event_t& event) {
  if (event.request == XCB_MAPPING_KEYBOARD) m_read = false;
}

void KeyboardMap::Read() {
  m_read = true;
  const xcb_setup_t* setup = xcb_get_setup(m_connection);
  if (setup->max_keycode < setup->min_keycode) return;
  const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
      xcb_get_keyboard_mapping_reply(
          m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr),
      &std::free);
  if (!reply) return;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
  const int length = xcb_get_keyboard_mapping_keysyms_length(reply.get());
  m_first = setup->min_keycode;
  m_perKeycode = reply->keysyms_per_keycode;
  m_keysyms.assign(keysyms, keysyms + (length > 0 ? length : 0));
}

}  // namespace os::x11
