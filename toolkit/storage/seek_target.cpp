// Seek position arithmetic without overflow.
#include "storage/seek_target.h"

#include <cerrno>
#include <cstdio>

namespace os::storage {

// Picks the base that `mode` names and adds `pos` with an overflow check, so that SEEK_CUR from
// 100 by -101 gives -EINVAL and by -100 gives 0.
off_t seek_target(off_t current, off_t end, off_t pos, int mode) {
  off_t base = 0;
  switch (mode) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = current;
      break;
    case SEEK_END:
      base = end;
      break;
    default:
      return -EINVAL;
  }
  off_t target = 0;
  if (__builtin_add_overflow(base, pos, &target) || target < 0) return -EINVAL;
  return target;
}

}  // namespace os::storage
