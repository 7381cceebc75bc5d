// XGeometry: a toolkit frame in X's terms, for the windows of the display and the rectangles
// that client windows are told.
#pragma once

#include "core/device_scale.h"
#include "core/geometry.h"

namespace os::x11 {

// X geometry (device pixels) of a toolkit frame (logical, inclusive edges) at a scale: the
// window is as many device pixels as its logical pixels take, and its far edges lie where the
// logical far edges do, so that a dock along the bottom or right of the screen keeps to the
// screen's edge also at fractional scales. An invalid or empty frame becomes one pixel at the
// origin, and everything is clamped to X's 16-bit coordinate range.
struct XGeometry {
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
  bool operator==(const XGeometry&) const = default;
};
XGeometry x_geometry(const Rect& frame, const DeviceScale& scale = DeviceScale());

}  // namespace os::x11
