// Toolkit frames in X geometry, device pixels within X's 16-bit range.
#include "backends/x11/protocol/x_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace os::x11 {
namespace {

// Logical coordinates are first brought within this: far beyond any screen, and small enough that
// no scale overflows them; X's own 16-bit range is applied to the device pixels after.
constexpr double LOGICAL_LIMIT = 1e6;

// X carries coordinates and sides as 16-bit numbers (sides unsigned, but kept to the signed range).
int clamp16(double v) {
  return static_cast<int>(std::clamp(v, double(INT16_MIN), double(INT16_MAX)));
}

}  // namespace

XGeometry x_geometry(const Rect& frame, const DeviceScale& scale) {
  if (!frame.IsValid()) return {};
  // Sides first, then the far edges, from which the positions follow; every value within what
  // X can carry before it is scaled.
  const auto logical = [](float v) {
    return int64_t(std::clamp<double>(std::floor(v), -LOGICAL_LIMIT, LOGICAL_LIMIT));
  };
  const int64_t left = logical(frame.left), top = logical(frame.top);
  const int64_t right = logical(frame.right), bottom = logical(frame.bottom);
  const double width = scale.Length(right - left + 1), height = scale.Length(bottom - top + 1);
  XGeometry g;
  g.x = clamp16(double(scale.Edge(right + 1)) - width);
  g.y = clamp16(double(scale.Edge(bottom + 1)) - height);
  g.width = std::max(clamp16(width), 1);
  g.height = std::max(clamp16(height), 1);
  return g;
}

}  // namespace os::x11
