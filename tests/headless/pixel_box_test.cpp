// Areas in float coordinates cut to whole pixels of a window, whatever values they hold.
#include "backends/headless/pixmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using os::Rect;
using os::headless::PixelBox;

TEST(PixelBoxTest, CutsAreasToTheGrid) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // Far outside the range of int. Converting such a value without limiting it first would be
  // undefined behaviour, so these cases need the clamp to come before the conversion.
  constexpr float kHuge = 3e38f;
  struct Case {
    Rect area;
    PixelBox box;  // x0, y0, x1, y1 on a 10 x 5 grid
    bool empty;
  };
  // Right and bottom edges are inclusive, so the full 10 x 5 grid is 0, 0, 9, 4. Fractions round
  // down: 2.5 to 3.5 gives columns 2 and 3, 1.5 to 1.9 gives row 1 alone.
  const Case cases[] = {
      {{0, 0, 9, 4}, {0, 0, 9, 4}, false},
      {{2.5f, 1.5f, 3.5f, 1.9f}, {2, 1, 3, 1}, false},
      {{-5, -5, 100, 100}, {0, 0, 9, 4}, false},
      {{-kHuge, -kHuge, kHuge, kHuge}, {0, 0, 9, 4}, false},
      {{10, 0, 20, 4}, {}, true},
      {{0, 0, -1, 4}, {}, true},
      {{5, 3, 4, 3}, {}, true},
      {Rect(), {}, true},
      {{kNaN, 0, 9, 4}, {}, true},
      {{0, 0, 9, kNaN}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area.left << " " << c.area.top << " " << c.area.right
                                    << " " << c.area.bottom);
    const PixelBox b = PixelBox::Cut(c.area, 10, 5);
    EXPECT_EQ(b.IsEmpty(), c.empty);
    if (c.empty) continue;
    EXPECT_EQ(b.x0, c.box.x0);
    EXPECT_EQ(b.y0, c.box.y0);
    EXPECT_EQ(b.x1, c.box.x1);
    EXPECT_EQ(b.y1, c.box.y1);
  }
}

TEST(PixmapTest, ResizeKeepsWhatStaysInside) {
  os::headless::Pixmap p;
  p.Resize(3, 2);
  p.pixels = {1, 2, 3, 4, 5, 6};
  p.Resize(2, 3);
  EXPECT_EQ(p.pixels, (std::vector<uint32_t>{1, 2, 4, 5, 0, 0}));
  // Column 2 is past the width of 2, although a flat index of 2 would still lie inside the vector:
  // the bounds hold per coordinate.
  EXPECT_THROW(p.At(2, 0), std::out_of_range);
  EXPECT_THROW(p.At(0, -1), std::out_of_range);
  EXPECT_EQ(p.At(1, 1), os::Color32_s::Unpack(5));
}

}  // namespace
