// PixelRect: an inclusive rectangle of whole pixels, and the safe conversion of toolkit
// coordinates (floats that may be huge, negative or NaN) to whole pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/device_scale.h"
#include "core/geometry.h"

namespace os {

// Coordinates are clamped to +-2^29 pixels: far beyond any surface, yet small enough that line
// arithmetic on differences of them cannot overflow 64 bits.
inline constexpr int kCoordinateLimit = 1 << 29;

// Truncates toward zero; nullopt for NaN, which names no pixel at all.
inline std::optional<int> ToPixel(float v) {
  if (std::isnan(v)) return std::nullopt;
  const float limit = static_cast<float>(kCoordinateLimit);
  return static_cast<int>(std::clamp(v, -limit, limit));
}

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool IsEmpty() const { return left > right || top > bottom; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  PixelRect operator&(const PixelRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
};

// The pixels a toolkit rectangle covers; empty when any edge is NaN or the edges are crossed.
inline PixelRect ToPixelRect(const Rect& r) {
  auto l = ToPixel(r.left), t = ToPixel(r.top), rr = ToPixel(r.right), b = ToPixel(r.bottom);
  if (!l || !t || !rr || !b) return {};
  return {*l, *t, *rr, *b};
}

// The device pixels that whole logical pixels cover at `scale`; empty stays empty.
inline PixelRect ToDevice(const PixelRect& r, const DeviceScale& scale) {
  if (scale.IsOne() || r.IsEmpty()) return r;
  return {scale.Edge(r.left), scale.Edge(r.top), scale.Edge(int64_t{r.right} + 1) - 1,
          scale.Edge(int64_t{r.bottom} + 1) - 1};
}

// The logical pixels that device pixels lie in at `scale`.
inline PixelRect ToLogical(const PixelRect& r, const DeviceScale& scale) {
  if (scale.IsOne() || r.IsEmpty()) return r;
  return {scale.ToLogical(int64_t{r.left}), scale.ToLogical(int64_t{r.top}),
          scale.ToLogical(int64_t{r.right}), scale.ToLogical(int64_t{r.bottom})};
}

}  // namespace os
