// Tests of os::Painter::DrawImage: the drawing modes on pixels of every alpha, clipping, strides
// and bogus arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "render/painter.h"
#include "render/surface.h"
#include "surface_fill.h"

namespace {

using os::Color32_s;
using os::Painter;
using os::Point;
using os::Rect;
using os::Surface;

// Draws small arrays of packed pixels onto a surface and compares the outcome pixel by pixel with
// values worked out in the test itself. Blend supplies the expected mixture for opaque
// destinations, and the placement test maps each surface pixel back into the image. Every surface
// is filled with a known colour first, so untouched pixels can be checked as well.
const Color32_s kWhite(255, 255, 255);

// Source over an opaque destination, worked out in floating point.
Color32_s Blend(Color32_s dst, Color32_s src) {
  // The destination is opaque, so the result is too. Blue at alpha 128 over (10, 20, 30) gives (5,
  // 10, 143): blue is 128 + 30 * 127 / 255, about 142.9, rounded to nearest.
  const double a = src.alpha / 255.0;
  const auto mix = [a](int s, int d) { return int(std::lround(s * a + d * (1 - a))); };
  return {mix(src.red, dst.red), mix(src.green, dst.green), mix(src.blue, dst.blue), 255};
}

TEST(PainterImage, ModesTreatEachAlphaAsDocumented) {
  // Opaque, invisible, half and barely visible. DM_OVER must skip just the second and copy the
  // others with their alpha. At alpha 1 blending moves each channel by less than half a step, so
  // it rounds back to (10, 20, 30).
  const Color32_s src[4] = {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 128}, {40, 80, 120, 1}};
  uint32_t pixels[4];
  for (int i = 0; i < 4; ++i) pixels[i] = src[i].Pack();
  const Color32_s back(10, 20, 30);
  struct Case {
    const char* name;
    int mode;
    Color32_s want[4];
  } cases[] = {
      {"copy", os::DM_COPY, {src[0], src[1], src[2], src[3]}},
      {"over", os::DM_OVER, {src[0], back, src[2], src[3]}},
      {"invert draws images as over", os::DM_INVERT, {src[0], back, src[2], src[3]}},
      {"blend", os::DM_BLEND, {src[0], back, Blend(back, src[2]), Blend(back, src[3])}},
  };
  for (const auto& c : cases) {
    Surface s(4, 3);
    Clear(s, back);
    {
      Painter p(s, Rect(0, 0, 3, 2));
      p.SetMode(c.mode);
      // The image is one row high and lands on the middle row, so the rows above and below must
      // keep the background.
      p.DrawImage(pixels, 4, 1, 4, Point(0, 1));
    }
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(s.GetPixel(x, 1), c.want[x]) << c.name << " pixel " << x;
      EXPECT_EQ(s.GetPixel(x, 0), back) << c.name;
      EXPECT_EQ(s.GetPixel(x, 2), back) << c.name;
    }
  }
}

TEST(PainterImage, BlendOverTranslucentDestinationKeepsNonPremultipliedColour) {
  Surface s(1, 1);
  s.Row(0)[0] = Color32_s(0, 0, 255, 128).Pack();
  const uint32_t red = Color32_s(255, 0, 0, 128).Pack();
  {
    Painter p(s, Rect(0, 0, 0, 0));
    p.SetMode(os::DM_BLEND);
    p.DrawImage(&red, 1, 1, 1, Point(0, 0));
  }
  // Alpha: 0.5 + 0.5 * 0.5 = 0.75; colour: red weighs 0.5, blue 0.25 of that.
  const Color32_s got = s.GetPixel(0, 0);
  // 128 is slightly more than half of 255, hence the tolerance of 1. Red is 255 * 0.5 / 0.75 =
  // 170; without the division by the resulting alpha it would be about 128.
  EXPECT_NEAR(got.alpha, 191, 1);
  EXPECT_NEAR(got.red, 170, 1);
  EXPECT_EQ(got.green, 0);
  EXPECT_NEAR(got.blue, 85, 1);
}

TEST(PainterImage, PositionClipAndStride) {
  // A 3 x 2 image stored with a stride of 5; the padding must never be drawn.
  const uint32_t pad = Color32_s(9, 9, 9).Pack();
  std::vector<uint32_t> image(10, pad);
  // Red and green hold the pixel's own column and row, so a shifted or swapped pixel cannot pass
  // for the right one.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image[y * 5 + x] = Color32_s(x, y, 7).Pack();
  struct Case {
    const char* name;
    Point at;
    Rect clip;
  } cases[] = {
      {"inside", {1, 1}, {0, 0, 5, 4}},
      {"fractional position truncates", {1.9f, 1.2f}, {0, 0, 5, 4}},
      {"off the top left", {-2, -1}, {0, 0, 5, 4}},
      {"off the bottom right", {4, 3}, {0, 0, 5, 4}},
      {"clipped", {1, 1}, {2, 0, 2, 4}},
  };
  for (const auto& c : cases) {
    Surface s(6, 5);
    Clear(s, kWhite);
    {
      Painter p(s, c.clip);
      p.DrawImage(image.data(), 3, 2, 5, c.at);
    }
    const int ax = int(c.at.x), ay = int(c.at.y);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        // Position in the image of the pixel that belongs here. With the image at (-2, -1),
        // surface pixel (0, 0) must show image pixel (2, 1), the only one still on the surface.
        const int ix = x - ax, iy = y - ay;
        const bool inImage = ix >= 0 && ix < 3 && iy >= 0 && iy < 2;
        const bool inClip =
            x >= c.clip.left && x <= c.clip.right && y >= c.clip.top && y <= c.clip.bottom;
        const Color32_s want = inImage && inClip ? Color32_s(ix, iy, 7) : kWhite;
        ASSERT_EQ(s.GetPixel(x, y), want) << c.name << " at " << x << "," << y;
      }
  }
}

TEST(PainterImage, BogusArgumentsDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const uint32_t red = Color32_s(255, 0, 0).Pack();
  // Four pixels are enough for a 2 x 2 image, so in the last three calls the position alone is at
  // fault.
  std::vector<uint32_t> big(4, red);
  Surface s(4, 4);
  Clear(s, kWhite);
  {
    Painter p(s, Rect(0, 0, 3, 3));
    p.DrawImage(nullptr, 2, 2, 2, Point(0, 0));
    p.DrawImage(big.data(), 0, 2, 2, Point(0, 0));
    p.DrawImage(big.data(), 2, -1, 2, Point(0, 0));
    p.DrawImage(big.data(), 2, 2, 1, Point(0, 0));  // stride below the width
    p.DrawImage(big.data(), 2, 2, 2, Point(nan, 0));
    // Converting a float to an int that cannot hold it is undefined in C++, so a position like
    // this has to be caught before any cast.
    p.DrawImage(big.data(), 2, 2, 2, Point(1e30f, 1e30f));
    p.DrawImage(big.data(), 2, 2, 2, Point(-1e30f, 0));
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) ASSERT_EQ(s.GetPixel(x, y), kWhite);
}

}  // namespace
