// seek_target: the position a Seek request names, shared by the in-memory and windowed streams.
#pragma once

#include <sys/types.h>

namespace os::storage {

// Resolves `pos` relative to SEEK_SET (0), SEEK_CUR (`current`) or SEEK_END (`end`). Returns the
// new position, or -EINVAL for an unknown mode, a negative result or an overflow.
off_t seek_target(off_t current, off_t end, off_t pos, int mode);

}  // namespace os::storage
