// KeyboardMap: the server's keysyms of each keycode, read with the first key that needs them.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace os::x11 {

class KeyboardMap {
 public:
  explicit KeyboardMap(xcb_connection_t* connection) : m_connection(connection) {}

  // The keysym in `column` of `keycode`'s list (0 plain, 1 with Shift), 0 (NoSymbol) where the
  // list has none or the keycode is outside the server's range. The first call reads the mapping
  // with a round trip; a mapping the server cannot give leaves every keycode without keysyms.
  // On the reader's thread.
  uint32_t Keysym(xcb_keycode_t keycode, unsigned column);
  // After a MappingNotify: a change of the keyboard's mapping is read with the next key.
  void MappingChanged(const xcb_mapping_notify_event_t& event);

  // The lookup in a mapping as GetKeyboardMapping gives it: `perKeycode` keysyms for each
  // keycode from `first` on.
  static uint32_t Lookup(const std::vector<uint32_t>& keysyms, unsigned perKeycode,
                         xcb_keycode_t first, xcb_keycode_t keycode, unsigned column);

 private:
  void Read();

  xcb_connection_t* m_connection;
  bool m_read = false;
  xcb_keycode_t m_first = 0;
  unsigned m_perKeycode = 0;
  std::vector<uint32_t> m_keysyms;
};

}  // namespace os::x11
