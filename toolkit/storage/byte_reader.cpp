// Bounded little-endian reads; the bounds check is the shared one from byte_range.h.
#include "storage/byte_reader.h"

#include "storage/byte_range.h"

namespace os::storage {

std::span<const uint8_t> ByteReader::Take(size_t count) {
  require_within(m_pos, count, m_bytes.size(), m_what);
  std::span<const uint8_t> taken = m_bytes.subspan(m_pos, count);
  m_pos += count;
  return taken;
}

uint64_t ByteReader::Little(size_t count) {
  std::span<const uint8_t> bytes = Take(count);
  uint64_t value = 0;
  for (size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace os::storage
