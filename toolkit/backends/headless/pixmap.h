// os::headless::Pixmap: a block of 0xAARRGGBB pixels, what a headless window shows.
#pragma once

#include <cstdint>
#include <vector>

#include "core/color.h"
#include "core/geometry.h"

namespace os::headless {

struct Pixmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // rows top to bottom, `width` pixels each

  // Throws std::out_of_range outside the pixmap.
  Color32_s At(int x, int y) const;
  // Changes the size; the pixels that stay inside are kept, new ones are transparent black.
  void Resize(int newWidth, int newHeight);
};

// The whole pixels an area covers, cut to a width x height grid: an area edge at 2.5 covers
// pixel 2. Empty (x0 > x1 or y0 > y1) when nothing is left; NaN and huge coordinates are safe.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  static PixelBox Cut(const Rect& area, int width, int height);
  bool IsEmpty() const { return x0 > x1 || y0 > y1; }
};

}  // namespace os::headless
