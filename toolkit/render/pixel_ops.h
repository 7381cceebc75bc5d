// Arithmetic on single 0xAARRGGBB pixels: blending, the drawing modes, and the conversions
// between the toolkit's non-premultiplied pixels and cairo's premultiplied ones.
#pragma once

#include <cstdint>

#include "render/painter.h"

namespace os::pixel {

inline constexpr uint32_t Channel(uint32_t p, int shift) {
  return (p >> shift) & 0xff;
}

// n / d for d in 1..255 and n < 2^24, by one multiplication: with m = ceil(2^32 / d), n * m / 2^32
// exceeds n / d by less than n / 2^32 < 1 / d, which never reaches the next whole number. Blending
// divides by the alpha of each pixel, and a division costs many times a multiplication.
inline constexpr uint64_t kReciprocalShift = 32;
struct Reciprocals {
  uint64_t of[256] = {};
  constexpr Reciprocals() {
    for (uint64_t d = 1; d < 256; ++d) of[d] = ((uint64_t{1} << kReciprocalShift) + d - 1) / d;
  }
};
inline constexpr Reciprocals kReciprocals;
inline constexpr uint32_t DivideByAlpha(uint32_t n, uint32_t d) {
  return static_cast<uint32_t>((n * kReciprocals.of[d]) >> kReciprocalShift);
}

// Non-premultiplied `src` composited over non-premultiplied `dst` ("over"). On an opaque `dst`
// this is the familiar src * a + dst * (1 - a), rounded; the result is opaque again.
inline constexpr uint32_t BlendOver(uint32_t dst, uint32_t src) {
  const uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  const uint32_t da = dst >> 24;
  if (da == 255) {
    // The usual case (text on a face, an icon on a strip): the sums below with the total fixed at
    // 255 * 255, a division by a constant, which compiles to multiplications.
    constexpr uint32_t kTotal = 255 * 255;
    const uint32_t srcWeight = sa * 255;
    const uint32_t dstWeight = 255 * (255 - sa);
    uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t c =
          (Channel(src, shift) * srcWeight + Channel(dst, shift) * dstWeight + kTotal / 2) / kTotal;
      out |= c << shift;
    }
    return out;
  }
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
    const uint32_t c = DivideByAlpha(Channel(p, shift) * 255 + a / 2, a);
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

}  // namespace os::pixel
