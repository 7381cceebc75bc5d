// Pixel arithmetic of the layout nodes: cleaning sizes, axes, and sharing space among children.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry.h"

namespace os::layout {

enum class Axis { Horizontal, Vertical };

inline Axis Other(Axis axis) {
  return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
}
inline float Along(const Point& p, Axis axis) {
  return axis == Axis::Horizontal ? p.x : p.y;
}
inline Point MakePoint(Axis axis, float along, float across) {
  return axis == Axis::Horizontal ? Point(along, across) : Point(across, along);
}

// A size as the layout can use it: NaN and negative values become 0, anything beyond
// SIZE_UNLIMITED (infinity included) becomes SIZE_UNLIMITED.
float CleanSize(float size);
Point CleanSize(const Point& size);
// Weights are finite and not negative; a NaN or negative weight counts as 0.
float CleanWeight(float weight);

// A whole-pixel rectangle: `x`, `y` of its top left pixel, `w`, `h` pixel counts (never negative).
struct PixelBox {
  int64_t x = 0;
  int64_t y = 0;
  int64_t w = 0;
  int64_t h = 0;

  // Rounds the edges of an inclusive rectangle to pixels; an inverted or garbage rectangle gives
  // a box of no pixels.
  static PixelBox FromRect(const Rect& rect);
  // The inclusive rectangle of the box: a box of width 0 has right == left - 1.
  Rect ToRect() const;
  // The box minus the gaps of `borders` (left, top, right, bottom), never below zero size.
  PixelBox Inset(const Rect& borders) const;

  int64_t Start(Axis axis) const { return axis == Axis::Horizontal ? x : y; }
  int64_t Length(Axis axis) const { return axis == Axis::Horizontal ? w : h; }
  void SetSpan(Axis axis, int64_t start, int64_t length);
};

// What one child asks for along an axis, in whole pixels (min <= max).
struct Want {
  int64_t min = 0;
  int64_t max = 0;
  float weight = 0.0f;
};

// The smallest and largest sizes of a child, as whole pixels: the minimum rounded up, the
// maximum rounded down but never below the minimum.
Want MakeWant(float smallest, float largest, float weight);

// Pixel lengths along the axis for `available` pixels, following the rule documented in
// layout_linear.h. The lengths sum to `available` unless every child is at its maximum.
std::vector<int64_t> ShareAlong(int64_t available, const std::vector<Want>& wants);

struct Span {
  int64_t start = 0;
  int64_t length = 0;
};

// Across the axis: the available length limited by `max`, centred in it.
Span PlaceAcross(int64_t start, int64_t available, int64_t max);

}  // namespace os::layout
