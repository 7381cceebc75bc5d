// The image filters: per-pixel rewrites of a bitmap's non-premultiplied pixels.
#include "images/image_filters.h"

#include <cstdint>

namespace os {

void ApplyInactiveFilter(Bitmap& bitmap) {
  const IPoint size = bitmap.GetSize();
  auto* p = reinterpret_cast<uint32_t*>(bitmap.LockRaster());
  const size_t count = size_t(size.x) * size_t(size.y);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t r = (p[i] >> 16) & 0xff, g = (p[i] >> 8) & 0xff, b = p[i] & 0xff;
    const uint32_t grey = (r * 299 + g * 587 + b * 114 + 500) / 1000;
    const uint32_t alpha = (p[i] >> 24) / 2;
    p[i] = (alpha << 24) | (grey << 16) | (grey << 8) | grey;
  }
}

}  // namespace os
