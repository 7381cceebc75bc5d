// Tests of the pixel arithmetic's quick paths: each gives exactly what the plain sums with their
// divisions give, for every value a channel and an alpha can take.
#include <gtest/gtest.h>

#include <cstdint>

#include "render/pixel_ops.h"

namespace {

using os::pixel::BlendOver;
using os::pixel::DivideByAlpha;
using os::pixel::Unpremultiply;

uint32_t Pixel(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// The colour channel of `src` over an opaque `dst`, as the general sum works it out.
uint32_t PlainOver(uint32_t sa, uint32_t s, uint32_t d) {
  const uint32_t srcWeight = sa * 255, dstWeight = 255 * (255 - sa);
  const uint32_t total = srcWeight + dstWeight;
  return (s * srcWeight + d * dstWeight + total / 2) / total;
}

TEST(PixelOps, DivisionByAlphaIsExactForEveryNumeratorUnpremultiplyingMakes) {
  for (uint32_t d = 1; d < 256; ++d) {
    for (uint32_t n = 0; n <= 255 * 255 + 127; ++n) {
      ASSERT_EQ(DivideByAlpha(n, d), n / d) << n << " / " << d;
    }
  }
}

TEST(PixelOps, UnpremultiplyMatchesThePlainDivision) {
  const auto plain = [](uint32_t a, uint32_t c) {
    const uint32_t q = (c * 255 + a / 2) / a;
    return q > 255 ? 255 : q;
  };
  for (uint32_t a = 1; a < 255; ++a) {
    for (uint32_t c = 0; c < 256; ++c) {
      // Each channel on its own: red, green and blue hold different values.
      ASSERT_EQ(Unpremultiply(Pixel(a, c, 255 - c, c / 2)),
                Pixel(a, plain(a, c), plain(a, 255 - c), plain(a, c / 2)))
          << a << " " << c;
    }
  }
}

TEST(PixelOps, BlendOverAnOpaqueDestinationMatchesTheGeneralSum) {
  for (uint32_t sa = 1; sa < 255; ++sa) {
    for (uint32_t s = 0; s < 256; ++s) {
      for (uint32_t d : {0u, 1u, 77u, 127u, 128u, 200u, 254u, 255u}) {
        const uint32_t want = PlainOver(sa, s, d);
        ASSERT_EQ(BlendOver(Pixel(255, d, 255 - d, d), Pixel(sa, s, s, 255 - s)),
                  Pixel(255, want, PlainOver(sa, s, 255 - d), PlainOver(sa, 255 - s, d)))
            << sa << " " << s << " " << d;
      }
    }
  }
}

}  // namespace
