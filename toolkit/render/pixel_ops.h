// Arithmetic on single 0xAARRGGBB pixels: blending, the drawing modes, and the conversions
// between the toolkit's non-premultiplied pixels and cairo's premultiplied ones.
#pragma once

#include <cstdint>

#include "render/painter.h"

namespace os::pixel {

inline constexpr uint32_t Channel(uint32_t p, int shift) {
  return (p >> shift) & 0xff;
}

// Non-premultiplied `src` composited over non-premultiplied `dst` ("over"). On an opaque `dst`
// this is the familiar src * a + dst * (1 - a), rounded; the result is opaque again.
inline constexpr uint32_t BlendOver(uint32_t dst, uint32_t src) {
  const uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  const uint32_t da = dst >> 24;
  // Everything is scaled by 255 * 255 to stay in integers; the largest sum is below 2^25.
  const uint32_t srcWeight = sa * 255;
  const uint32_t dstWeight = da * (255 - sa);
  const uint32_t total = srcWeight + dstWeight;
  uint32_t out = ((total + 127) / 255) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c =
        (Channel(src, shift) * srcWeight + Channel(dst, shift) * dstWeight + total / 2) / total;
    out |= c << shift;
  }
  return out;
}

inline constexpr uint32_t Invert(uint32_t dst) {
  return dst ^ 0x00ffffffu;
}

// What drawing `src` onto `dst` leaves in `mode` (drawing_mode of painter.h). Unknown modes draw
// as DM_COPY. Callers drawing an image pass DM_OVER for DM_INVERT, which inverts only solid
// primitives.
inline constexpr uint32_t Apply(int mode, uint32_t dst, uint32_t src) {
  switch (mode) {
    case DM_OVER:
      return (src >> 24) == 0 ? dst : src;
    case DM_INVERT:
      return Invert(dst);
    case DM_BLEND:
      return BlendOver(dst, src);
    default:
      return src;
  }
}

inline constexpr uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  uint32_t out = a << 24;
  for (int shift = 0; shift < 24; shift += 8) out |= ((Channel(p, shift) * a + 127) / 255) << shift;
  return out;
}

inline constexpr uint32_t Unpremultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  uint32_t out = a << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (Channel(p, shift) * 255 + a / 2) / a;
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

}  // namespace os::pixel
