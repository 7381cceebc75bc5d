// Bounded property reads and plain property writes.
#include "backends/x11/protocol/properties.h"

#include <algorithm>
#include <cstring>

namespace os::x11 {

// Sends a property request at construction and collects the reply later, so a caller can start
// several reads before waiting for the first. Items, First and Bytes all go through Take, which
// consumes the single reply and rejects a wrong type or format; a second call therefore yields
// nothing. Lengths are cut both to what arrived and to what was asked. The two setters at the end
// replace a property whole and leave flushing to the caller.
PropertyRead::PropertyRead(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                           xcb_atom_t type, uint32_t maxItems, uint32_t offset)
    : m_connection(connection),
      m_cookie(xcb_get_property(connection, 0, window, property, type, offset, maxItems)),
      m_type(type),
      m_maxItems(maxItems) {}

PropertyRead::~PropertyRead() {
  if (m_pending) xcb_discard_reply(m_connection, m_cookie.sequence);
}

PropertyRead::PropertyRead(PropertyRead&& other) noexcept
    : m_connection(other.m_connection),
      m_cookie(other.m_cookie),
      m_type(other.m_type),
      m_maxItems(other.m_maxItems),
      m_pending(other.m_pending) {
  // The cookie now belongs to the new object; without this, the destructor of the old one would
  // discard a reply still wanted.
  other.m_pending = false;
}

PropertyRead::Reply PropertyRead::Take(uint8_t format) {
  Reply none(nullptr, &std::free);
  if (!m_pending) return none;
  // Cleared before the reply is fetched, so the destructor won't discard a sequence already
  // consumed.
  m_pending = false;
  xcb_generic_error_t* error = nullptr;
  Reply reply(xcb_get_property_reply(m_connection, m_cookie, &error), &std::free);
  if (error) {
    // Only a bad window error sets this; other errors also end in an empty result, but leave it
    // false.
    m_windowGone = error->error_code == XCB_WINDOW;
    std::free(error);
  }
  // The server answers a missing property with type NONE, and a type mismatch with the actual type
  // and no data.
  if (!reply || reply->type == XCB_ATOM_NONE || reply->format != format) return none;
  if (m_type != XCB_ATOM_ANY && reply->type != m_type) return none;
  return reply;
}

std::optional<std::vector<uint32_t>> PropertyRead::Items() {
  Reply reply = Take(32);
  if (!reply) return std::nullopt;
  // The reply's own length is what the server sent; never trust value_len beyond it.
  const int bytes = xcb_get_property_value_length(reply.get());
  uint32_t count = bytes > 0 ? static_cast<uint32_t>(bytes) / 4 : 0;
  if (count > reply->value_len) count = reply->value_len;
  // bytes_after counts bytes, so 40 left over means 10 more items.
  uint64_t after = reply->bytes_after / 4;
  // Items cut off here are added to the remainder: 12 received with a maximum of 10 adds 2.
  if (count > m_maxItems) after += count - m_maxItems, count = m_maxItems;
  m_itemsAfter = after;
  std::vector<uint32_t> items(count);
  if (count > 0) std::memcpy(items.data(), xcb_get_property_value(reply.get()), count * 4);
  return items;
}

std::optional<std::string> PropertyRead::Bytes(xcb_atom_t* type) {
  Reply reply = Take(8);
  if (!reply) return std::nullopt;
  if (type) *type = reply->type;
  const int length = xcb_get_property_value_length(reply.get());
  size_t count = length > 0 ? static_cast<size_t>(length) : 0;
  // maxItems counts 32-bit units, so a maximum of 16 allows 64 bytes.
  count = std::min<size_t>({count, reply->value_len, size_t(m_maxItems) * 4});
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), count);
}

std::optional<uint32_t> PropertyRead::First() {
  std::optional<std::vector<uint32_t>> items = Items();
  if (!items || items->empty()) return std::nullopt;
  return items->front();
}

void set_property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                    xcb_atom_t type, const std::vector<uint32_t>& items) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                      static_cast<uint32_t>(items.size()), items.data());
}

void set_property8(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                   xcb_atom_t type, const std::string& bytes) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                      static_cast<uint32_t>(bytes.size()), bytes.data());
}

}  // namespace os::x11
