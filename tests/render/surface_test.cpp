// Tests of os::Surface: fresh pixels, exact read-back, resizing and out-of-range access.
#include "render/surface.h"

#include <gtest/gtest.h>

namespace {

using os::Color32_s;
using os::Surface;

const Color32_s kTransparent(0, 0, 0, 0);

TEST(Surface, StartsTransparentAndReadsBackExactlyWhatWasWritten) {
  Surface s(7, 5);
  ASSERT_EQ(s.Width(), 7);
  ASSERT_EQ(s.Height(), 5);
  // Rows may be padded, so the stride can exceed the width; pixels are reached through Row(y),
  // never by width times y.
  ASSERT_GE(s.Stride(), 7);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(s.GetPixel(x, y), kTransparent) << x << "," << y;
  // Translucent words stay as written: the surface keeps the non-premultiplied model.
  const Color32_s values[] = {{1, 2, 3, 255}, {200, 100, 50, 128}, {255, 255, 255, 1}};
  // The columns run ahead of the rows, at (2, 0), (3, 1) and (4, 2), so swapped coordinates would
  // not pass.
  for (int i = 0; i < 3; ++i) s.Row(i)[i + 2] = values[i].Pack();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.GetPixel(i + 2, i), values[i]);
}

TEST(Surface, OutsideReadsAsTransparent) {
  Surface s(3, 3);
  // An opaque white corner exposes reads that clamp to the edge: (-1, 0) would then give white
  // instead of transparent.
  s.Row(0)[0] = 0xffffffff;
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {1 << 30, 1 << 30}})
    EXPECT_EQ(s.GetPixel(x, y), kTransparent) << x << "," << y;
}

TEST(Surface, ResizeKeepsThePixelsInsideAndClearsTheNewOnes) {
  struct Case {
    int w, h;
  } cases[] = {{6, 6}, {2, 8}, {8, 2}, {1, 1}};
  for (const Case& c : cases) {
    Surface s(4, 4);
    // Red and green hold the pixel's own x and y, so a pixel that ends up elsewhere after the
    // resize is noticed.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) s.Row(y)[x] = Color32_s(x, y, 9, 255).Pack();
    s.Resize(c.w, c.h);
    ASSERT_EQ(s.Width(), c.w);
    ASSERT_EQ(s.Height(), c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Both coordinates must lie in the old 4x4 area: at 2x8, rows 0 to 3 keep their pixels and
        // rows 4 to 7 are transparent.
        const Color32_s want = (x < 4 && y < 4) ? Color32_s(x, y, 9, 255) : kTransparent;
        ASSERT_EQ(s.GetPixel(x, y), want) << c.w << "x" << c.h << " at " << x << "," << y;
      }
  }
}

TEST(Surface, BogusSizesAreClampedNotFatal) {
  Surface negative(-5, -1);
  EXPECT_EQ(negative.Width(), 0);
  EXPECT_EQ(negative.Height(), 0);
  EXPECT_EQ(negative.GetPixel(0, 0), kTransparent);
  // Each dimension is clamped on its own: the bad height becomes 0 while the width of 3 stands.
  negative.Resize(3, -7);
  EXPECT_EQ(negative.Width(), 3);
  EXPECT_EQ(negative.Height(), 0);
  Surface zero(0, 0);
  zero.Resize(2, 2);
  EXPECT_EQ(zero.GetPixel(1, 1), kTransparent);
}

}  // namespace
