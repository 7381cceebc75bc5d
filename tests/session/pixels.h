// Pixels: an area of the screen as a user sees it, in 0xRRGGBB words row after row, and the
// rectangles the end-to-end tests find on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo::test {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width - 1; }
  int Bottom() const { return y + height - 1; }
  bool operator==(const Rect&) const = default;
};

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // 0 outside.
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * width + x];
  }
  // The part inside `area`; pixels outside the image are 0.
  Pixels Crop(const Rect& area) const;
  // How many squares of `side` pixels hold a one-pixel checker of black and white that starts
  // with black: a picture drawn pixel for pixel, none of it lost to resampling.
  int Checkers(int side) const;
  bool operator==(const Pixels&) const = default;
};

}  // namespace tarvo::test
