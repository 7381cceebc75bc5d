// Toolkit rectangles as whole pixels.
#include "backends/wayland/display/pixel_area.h"

#include <cmath>

namespace os::wayland {
namespace {

// Rounds float rectangles to whole pixels with inclusive edges, holding each coordinate within
// LIMIT of 0 before it becomes an int.
constexpr float LIMIT = 32767.0f;

int whole(float v, bool up) {
  // Clamping would let a NaN through, and converting one to int is undefined.
  if (std::isnan(v)) return 0;
  const float c = std::clamp(v, -LIMIT, LIMIT);
  return static_cast<int>(up ? std::ceil(c) : std::floor(c));
}

}  // namespace

PixelArea pixel_area(const Rect& area, int width, int height) {
  if (!area.IsValid()) return {};
  return PixelArea{whole(area.left, false), whole(area.top, false), whole(area.right, true),
                   whole(area.bottom, true)}
      .Clip(width, height);
}

FrameGeometry frame_geometry(const Rect& frame) {
  if (!frame.IsValid()) return {};
  FrameGeometry g;
  g.x = whole(frame.left, false);
  g.y = whole(frame.top, false);
  // Inclusive edges: 10.0 to 19.5 gives 19 - 10 + 1 = 10.
  g.width = std::clamp(whole(frame.right, false) - g.x + 1, 1, static_cast<int>(LIMIT));
  g.height = std::clamp(whole(frame.bottom, false) - g.y + 1, 1, static_cast<int>(LIMIT));
  return g;
}

}  // namespace os::wayland
