// Pixmap storage and the conversion of float areas to whole pixels.
#include "backends/headless/pixmap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace os::headless {
namespace {

// Floors a coordinate into [lo, hi]; NaN becomes `nan` so that a NaN edge empties the box.
int Clamp(float v, int lo, int hi, int nan) {
  if (std::isnan(v)) return nan;
  const double f = std::floor(static_cast<double>(v));
  return static_cast<int>(std::clamp(f, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace

Color32_s Pixmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the " + std::to_string(width) + " x " +
                            std::to_string(height) + " window");
  }
  return Color32_s::Unpack(pixels[static_cast<size_t>(y) * width + x]);
}

void Pixmap::Resize(int newWidth, int newHeight) {
  std::vector<uint32_t> resized(static_cast<size_t>(newWidth) * newHeight, 0);
  const int w = std::min(width, newWidth);
  const int h = std::min(height, newHeight);
  for (int y = 0; y < h; ++y) {
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width, w,
                resized.begin() + static_cast<ptrdiff_t>(y) * newWidth);
  }
  pixels = std::move(resized);
  width = newWidth;
  height = newHeight;
}

PixelBox PixelBox::Cut(const Rect& area, int width, int height) {
  PixelBox b;
  b.x0 = Clamp(area.left, 0, width, width);
  b.y0 = Clamp(area.top, 0, height, height);
  b.x1 = Clamp(area.right, -1, width - 1, -1);
  b.y1 = Clamp(area.bottom, -1, height - 1, -1);
  return b;
}

}  // namespace os::headless
