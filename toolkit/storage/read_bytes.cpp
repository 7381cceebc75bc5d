// Exact positional reads with errors reported as errno_exception.
#include "storage/read_bytes.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "core/status.h"
#include "storage/byte_range.h"

namespace os::storage {

// Calls ReadPos until the buffer is full, since one call may return less than was asked: 100 bytes
// may arrive as 60 and then 40, the second read starting at offset + 60. A negative result or an
// early end throws, so the caller never gets a partial buffer.
std::vector<uint8_t> read_bytes(SeekableIO& io, uint64_t offset, uint64_t size,
                                std::string_view what) {
  constexpr uint64_t kMaxOffset = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
  // Keeps offset + done within off_t, so the cast in the loop cannot turn negative.
  require_within(offset, size, kMaxOffset, what);
  std::vector<uint8_t> bytes(size);
  uint64_t done = 0;
  while (done < size) {
    ssize_t got = io.ReadPos(static_cast<off_t>(offset + done), bytes.data() + done, size - done);
    if (got < 0) {
      throw errno_exception(
          std::string(what) + ": cannot read: " + std::strerror(static_cast<int>(-got)),
          static_cast<int>(-got));
    }
    if (got == 0) throw_corrupt(what, "the file ends early");
    done += static_cast<uint64_t>(got);
  }
  return bytes;
}

}  // namespace os::storage
