// Byte ranges read from files, and the one overflow-safe check that every such range goes through.
#pragma once

#include <cstdint>
#include <string_view>

namespace os::storage {

struct ByteRange {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// True when [offset, offset + size) lies inside [0, limit). Never overflows: offset + size is not
// computed unless it is known to fit.
constexpr bool fits_within(uint64_t offset, uint64_t size, uint64_t limit) {
  return offset <= limit && size <= limit - offset;
}

// Throws errno_exception (EBADMSG) naming `what` unless [offset, offset + size) lies in [0, limit).
void require_within(uint64_t offset, uint64_t size, uint64_t limit, std::string_view what);

// Throws errno_exception (EBADMSG) naming `what` unless the product fits in 64 bits.
uint64_t checked_multiply(uint64_t a, uint64_t b, std::string_view what);

// Throws errno_exception (EBADMSG) with the message "<what>: <problem>".
[[noreturn]] void throw_corrupt(std::string_view what, std::string_view problem);

}  // namespace os::storage
