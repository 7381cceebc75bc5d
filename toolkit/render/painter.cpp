// os::Painter: clipping, lines, filled rectangles and images, drawn straight into the surface.
#include "render/painter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/pixel_ops.h"
#include "render/pixel_scaling.h"
#include "render/surface.h"

namespace os {

Painter::Painter(Surface& surface, const Rect& clip)
    : m_surface(surface),
      m_scale(surface.Scale()),
      m_logicalClip(
          ToPixelRect(clip) &
          ToLogical(PixelRect{0, 0, surface.Width() - 1, surface.Height() - 1}, surface.Scale())),
      m_clip(ToDevice(m_logicalClip, m_scale) &
             PixelRect{0, 0, surface.Width() - 1, surface.Height() - 1}) {}

void Painter::HSpan(int x0, int x1, int y, uint32_t color) {
  if (y < m_clip.top || y > m_clip.bottom) return;
  const int from = std::max(std::min(x0, x1), m_clip.left);
  const int to = std::min(std::max(x0, x1), m_clip.right);
  if (from > to) return;
  uint32_t* row = m_surface.Row(y);
  if (Stores(color)) {
    std::fill(row + from, row + to + 1, color);
    return;
  }
  for (int x = from; x <= to; ++x) row[x] = pixel::Apply(m_mode, row[x], color);
}

void Painter::VSpan(int x, int y0, int y1, uint32_t color) {
  if (x < m_clip.left || x > m_clip.right) return;
  const int from = std::max(std::min(y0, y1), m_clip.top);
  const int to = std::min(std::max(y0, y1), m_clip.bottom);
  if (Stores(color)) {
    for (int y = from; y <= to; ++y) m_surface.Row(y)[x] = color;
    return;
  }
  for (int y = from; y <= to; ++y) {
    uint32_t& p = m_surface.Row(y)[x];
    p = pixel::Apply(m_mode, p, color);
  }
}

void Painter::FillPixels(const PixelRect& rect, uint32_t color) {
  const PixelRect r = rect & m_clip;
  if (r.IsEmpty()) return;  // HSpan would take crossed edges for reversed ones
  for (int y = r.top; y <= r.bottom; ++y) HSpan(r.left, r.right, y, color);
}

void Painter::DrawLine(Point from, Point to, Color32_s color) {
  const auto x0 = ToPixel(from.x), y0 = ToPixel(from.y), x1 = ToPixel(to.x), y1 = ToPixel(to.y);
  if (!x0 || !y0 || !x1 || !y1) return;
  const uint32_t c = color.Pack();
  if (m_scale.IsOne()) {
    if (*y0 == *y1) return HSpan(*x0, *x1, *y0, c);
    if (*x0 == *x1) return VSpan(*x0, *y0, *y1, c);
  } else if (*y0 == *y1 || *x0 == *x1) {
    // A span is the block of device pixels its logical pixels cover.
    const PixelRect span{std::min(*x0, *x1), std::min(*y0, *y1), std::max(*x0, *x1),
                         std::max(*y0, *y1)};
    return FillPixels(ToDevice(span, m_scale), c);
  }

  // The major axis gets one pixel per step i = 0..major; the minor coordinate at step i is
  // round(i * minor / major), halves toward `to`. Computing it in closed form lets the loop run
  // over the clipped steps only, so a line far longer than the surface costs no more than one
  // across it. With coordinates below 2^29, 2 * i * minor stays below 2^62.
  const bool xMajor = std::llabs(int64_t{*x1} - *x0) >= std::llabs(int64_t{*y1} - *y0);
  const int64_t a0 = xMajor ? *x0 : *y0, a1 = xMajor ? *x1 : *y1;
  const int64_t b0 = xMajor ? *y0 : *x0, b1 = xMajor ? *y1 : *x1;
  const int64_t major = std::llabs(a1 - a0), minor = std::llabs(b1 - b0);
  const int64_t aStep = a1 > a0 ? 1 : -1, bStep = b1 > b0 ? 1 : -1;
  const int64_t clipLo = xMajor ? m_logicalClip.left : m_logicalClip.top;
  const int64_t clipHi = xMajor ? m_logicalClip.right : m_logicalClip.bottom;
  // Steps whose major coordinate a0 + aStep * i lies inside the clip.
  int64_t first = aStep > 0 ? clipLo - a0 : a0 - clipHi;
  int64_t last = aStep > 0 ? clipHi - a0 : a0 - clipLo;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, major);
  for (int64_t i = first; i <= last; ++i) {
    const int64_t a = a0 + aStep * i;
    const int64_t b = b0 + bStep * ((2 * i * minor + major) / (2 * major));
    const int x = static_cast<int>(xMajor ? a : b), y = static_cast<int>(xMajor ? b : a);
    if (!m_logicalClip.Contains(x, y)) continue;
    if (!m_scale.IsOne()) {
      FillPixels(ToDevice(PixelRect{x, y, x, y}, m_scale), c);
      continue;
    }
    uint32_t& p = m_surface.Row(y)[x];
    p = pixel::Apply(m_mode, p, c);
  }
}

void Painter::FillRect(const Rect& rect, Color32_s color) {
  FillPixels(ToDevice(ToPixelRect(rect), m_scale), color.Pack());
}

void Painter::DrawImage(const uint32_t* src, int width, int height, int srcStride, Point at) {
  DrawImage(src, width, height, srcStride, at, IPoint(width, height));
}

void Painter::DrawImage(const uint32_t* src, int width, int height, int srcStride, Point at,
                        IPoint logicalSize) {
  if (!src || width <= 0 || height <= 0 || srcStride < width) return;
  if (logicalSize.x <= 0 || logicalSize.y <= 0) return;
  const auto ax = ToPixel(at.x), ay = ToPixel(at.y);
  if (!ax || !ay) return;
  // The far edges are computed in 64 bits: a position near the coordinate limit plus a large
  // width must not wrap around.
  const PixelRect logical{
      *ax, *ay,
      static_cast<int>(std::min<int64_t>(int64_t{*ax} + logicalSize.x - 1, kCoordinateLimit)),
      static_cast<int>(std::min<int64_t>(int64_t{*ay} + logicalSize.y - 1, kCoordinateLimit))};
  const PixelRect target = ToDevice(logical, m_scale);
  if (target.Width() == width && target.Height() == height) {
    return Blit(src, width, height, srcStride, target.left, target.top);
  }
  // Only the part that shows is resampled, so the cost is bounded by the clip.
  const PixelRect shown = target & m_clip;
  if (shown.IsEmpty()) return;
  const PixelRect part{shown.left - target.left, shown.top - target.top, shown.right - target.left,
                       shown.bottom - target.top};
  const std::vector<uint32_t> scaled =
      ScalePixels(src, width, height, srcStride, target.Width(), target.Height(), part);
  if (scaled.empty()) return;
  Blit(scaled.data(), part.Width(), part.Height(), part.Width(), shown.left, shown.top);
}

void Painter::Blit(const uint32_t* src, int width, int height, int srcStride, int x0, int y0) {
  const PixelRect target{
      x0, y0, static_cast<int>(std::min<int64_t>(int64_t{x0} + width - 1, kCoordinateLimit)),
      static_cast<int>(std::min<int64_t>(int64_t{y0} + height - 1, kCoordinateLimit))};
  const PixelRect r = target & m_clip;
  const int mode = m_mode == DM_INVERT ? DM_OVER : m_mode;
  for (int y = r.top; y <= r.bottom; ++y) {
    const uint32_t* in = src + static_cast<size_t>(y - y0) * srcStride + (r.left - x0);
    uint32_t* out = m_surface.Row(y) + r.left;
    for (int x = r.left; x <= r.right; ++x, ++in, ++out) *out = pixel::Apply(mode, *out, *in);
  }
}

}  // namespace os
