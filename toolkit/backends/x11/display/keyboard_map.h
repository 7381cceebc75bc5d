// KeyboardMap: the server's keysyms of each keycode, read with the display's first reads and
// again after the server tells of a change.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "backends/x11/protocol/reply_steps.h"

namespace os::x11 {

class KeyboardMap {
 public:
  explicit KeyboardMap(xcb_connection_t* connection) : m_connection(connection) {}

  // Asks for the mapping and takes it in a step run through `afterReplies`; until then the
  // mapping read before stays in use. A mapping the server cannot give leaves every keycode
  // without keysyms. On the display's constructor, before the reader runs, and on the reader.
  void Read(const ReplySteps& afterReplies);
  // After a MappingNotify: true when it changed the keyboard's mapping, which is then to be read
  // again.
  static bool ChangesKeys(const xcb_mapping_notify_event_t& event) {
    return event.request == XCB_MAPPING_KEYBOARD;
  }

  // The keysym in `column` of `keycode`'s list (0 plain, 1 with Shift), 0 (NoSymbol) where the
  // list has none, the keycode is outside the server's range or no mapping has come yet. On the
  // reader's thread.
  uint32_t Keysym(xcb_keycode_t keycode, unsigned column) const {
    return Lookup(m_keysyms, m_perKeycode, m_first, keycode, column);
  }

  // The lookup in a mapping as GetKeyboardMapping gives it: `perKeycode` keysyms for each
  // keycode from `first` on.
  static uint32_t Lookup(const std::vector<uint32_t>& keysyms, unsigned perKeycode,
                         xcb_keycode_t first, xcb_keycode_t keycode, unsigned column);

 private:
  void Take(xcb_get_keyboard_mapping_cookie_t cookie, xcb_keycode_t first);

  xcb_connection_t* m_connection;
  xcb_keycode_t m_first = 0;
  unsigned m_perKeycode = 0;
  std::vector<uint32_t> m_keysyms;
};

}  // namespace os::x11
