// Range validation for offsets and sizes that come from files.
#include "storage/byte_range.h"

#include <cerrno>
#include <string>

#include "core/status.h"

namespace os::storage {

// Turns failed checks on offsets and sizes into EBADMSG exceptions: the range check and the
// multiplication both end in throw_corrupt, so callers see one kind of error, told apart by its
// message.
void throw_corrupt(std::string_view what, std::string_view problem) {
  throw errno_exception(std::string(what) + ": " + std::string(problem), EBADMSG);
}

void require_within(uint64_t offset, uint64_t size, uint64_t limit, std::string_view what) {
  if (fits_within(offset, size, limit)) return;
  throw_corrupt(what, std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                          " reach beyond the " + std::to_string(limit) + " bytes available");
}

uint64_t checked_multiply(uint64_t a, uint64_t b, std::string_view what) {
  uint64_t product = 0;
  // The builtin returns true when the product does not fit, so a wrapped size cannot reach a later
  // range check.
  if (__builtin_mul_overflow(a, b, &product)) throw_corrupt(what, "size overflows");
  return product;
}

}  // namespace os::storage
