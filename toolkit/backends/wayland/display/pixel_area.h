// PixelArea: a rectangle of whole pixels (inclusive edges) and its union, for the damage that
// the presenting code gathers; and the conversion of a toolkit Rect into one.
#pragma once

#include <algorithm>

#include "core/geometry.h"

namespace os::wayland {

struct PixelArea {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // empty by default

  bool Empty() const { return x0 > x1 || y0 > y1; }
  int Width() const { return Empty() ? 0 : x1 - x0 + 1; }
  int Height() const { return Empty() ? 0 : y1 - y0 + 1; }
  PixelArea operator|(const PixelArea& b) const {
    if (Empty()) return b;
    if (b.Empty()) return *this;
    return {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
  }
  PixelArea Clip(int width, int height) const {
    PixelArea c{std::max(x0, 0), std::max(y0, 0), std::min(x1, width - 1),
                std::min(y1, height - 1)};
    return c.Empty() ? PixelArea{} : c;
  }
  static PixelArea All(int width, int height) { return {0, 0, width - 1, height - 1}; }
};

// The pixels a toolkit rectangle touches (edges rounded outwards), clipped to width x height;
// far-out or non-finite coordinates cannot overflow.
PixelArea pixel_area(const Rect& area, int width, int height);

// A window frame in whole pixels: its top-left corner and its size (at least 1 x 1, at most
// 32767 a side), as the compositor is told.
struct FrameGeometry {
  int x = 0, y = 0, width = 1, height = 1;
  bool operator==(const FrameGeometry&) const = default;
};
FrameGeometry frame_geometry(const Rect& frame);

}  // namespace os::wayland
