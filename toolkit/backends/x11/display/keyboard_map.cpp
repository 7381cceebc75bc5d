// The keyboard mapping as the server gives it.
#include "backends/x11/display/keyboard_map.h"

#include <cstdlib>
#include <memory>

namespace os::x11 {

// Keeps the server's keycode table as one flat list, a row of equal width for each keycode. Read
// sends the request and leaves the reply to Take, run later as a step, which replaces the list
// that Lookup indexes.
uint32_t KeyboardMap::Lookup(const std::vector<uint32_t>& keysyms, unsigned perKeycode,
                             xcb_keycode_t first, xcb_keycode_t keycode, unsigned column) {
  if (keycode < first || column >= perKeycode) return 0;
  // With first 8 and 4 keysyms per keycode, keycode 10 in column 1 is at 2 * 4 + 1 = 9. A column
  // past the row's width would land in the next keycode's row, hence the check above.
  const size_t at = size_t(keycode - first) * perKeycode + column;
  return at < keysyms.size() ? keysyms[at] : 0;
}

void KeyboardMap::Read(const ReplySteps& afterReplies) {
  const xcb_setup_t* setup = xcb_get_setup(m_connection);
  if (setup->max_keycode < setup->min_keycode) return;
  const xcb_keycode_t first = setup->min_keycode;
  const auto count = uint8_t(setup->max_keycode - first + 1);
  const xcb_get_keyboard_mapping_cookie_t cookie =
      xcb_get_keyboard_mapping(m_connection, first, count);
  afterReplies([this, cookie, first] { Take(cookie, first); });
}

void KeyboardMap::Take(xcb_get_keyboard_mapping_cookie_t cookie, xcb_keycode_t first) {
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
      xcb_get_keyboard_mapping_reply(m_connection, cookie, nullptr), &std::free);
  // Emptied before the reply is checked, so that after a failure the zero width makes Lookup turn
  // down every column.
  m_keysyms.clear();
  m_perKeycode = 0;
  if (!reply) return;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
  const int length = xcb_get_keyboard_mapping_keysyms_length(reply.get());
  m_first = first;
  m_perKeycode = reply->keysyms_per_keycode;
  m_keysyms.assign(keysyms, keysyms + (length > 0 ? length : 0));
}

}  // namespace os::x11
