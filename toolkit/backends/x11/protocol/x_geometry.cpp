// Toolkit frames in X geometry, device pixels within X's 16-bit range.
#include "backends/x11/protocol/x_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace os::x11 {
namespace {

int clamp16(double v) {
  return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
}

}  // namespace

XGeometry x_geometry(const Rect& frame, const DeviceScale& scale) {
  if (!frame.IsValid()) return {};
  // Sides first, then the far edges, from which the positions follow; every value within what
  // X can carry before it is scaled.
  const auto logical = [](float v) {
    return int64_t(std::clamp<double>(std::floor(v), -1e6, 1e6));
  };
  const int64_t left = logical(frame.left), top = logical(frame.top);
  const int64_t right = logical(frame.right), bottom = logical(frame.bottom);
  const double width = scale.Length(right - left + 1), height = scale.Length(bottom - top + 1);
  XGeometry g;
  g.x = clamp16(double(scale.Edge(right + 1)) - width);
  g.y = clamp16(double(scale.Edge(bottom + 1)) - height);
  g.width = std::clamp(clamp16(width), 1, 32767);
  g.height = std::clamp(clamp16(height), 1, 32767);
  return g;
}

}  // namespace os::x11
