// Bounded reads and plain writes of X window properties. Properties are written by other clients
// and so are hostile input: a read checks type, format and length and never takes more than asked.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace os::x11 {

// A property request in flight, so that several can share one round trip.
class PropertyRead {
 public:
  // Asks for at most `maxItems` 32-bit items of `type` (XCB_ATOM_ANY accepts any type), from
  // item `offset` on.
  PropertyRead(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
               xcb_atom_t type, uint32_t maxItems, uint32_t offset = 0);
  // A reply nobody asked for is discarded, so it does not linger in xcb's queue.
  ~PropertyRead();
  PropertyRead(PropertyRead&& other) noexcept;
  PropertyRead(const PropertyRead&) = delete;
  PropertyRead& operator=(const PropertyRead&) = delete;
  PropertyRead& operator=(PropertyRead&&) = delete;

  // The items, or nothing when the window or property is missing or has another type or format.
  // A longer property is cut at `maxItems`. Call once.
  std::optional<std::vector<uint32_t>> Items();
  // The first item, when there is one.
  std::optional<uint32_t> First();
  // 8-bit data (text), at most 4 * `maxItems` bytes, or nothing when the window or property is
  // missing or has another type or format. `type`, when given, receives the property's type
  // (useful with XCB_ATOM_ANY). Call once, instead of Items.
  std::optional<std::string> Bytes(xcb_atom_t* type = nullptr);
  // True once the reply said that the window does not exist (any more).
  bool WindowGone() const { return m_windowGone; }
  // Once Items has given items: how many more the property has after them.
  uint64_t ItemsAfter() const { return m_itemsAfter; }

 private:
  using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
  // The reply of the expected type and `format`; null otherwise. Takes the reply only once.
  Reply Take(uint8_t format);

  xcb_connection_t* m_connection;
  xcb_get_property_cookie_t m_cookie;
  xcb_atom_t m_type;
  uint32_t m_maxItems;
  bool m_pending = true;
  bool m_windowGone = false;
  uint64_t m_itemsAfter = 0;
};

// Writes 32-bit items (CARDINAL, ATOM, WINDOW ...) or 8-bit text as a property, replacing it.
void set_property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                    xcb_atom_t type, const std::vector<uint32_t>& items);
void set_property8(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                   xcb_atom_t type, const std::string& bytes);

}  // namespace os::x11
