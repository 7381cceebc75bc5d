// os::Surface: a 32-bit backing surface (cairo image surface, native 0xAARRGGBB pixels) that a
// window's views paint into and that backends present from.
//
// Pixel model: every word holds exactly what was drawn, in the toolkit's non-premultiplied
// 0xAARRGGBB layout (Color32_s::Pack), so GetPixel returns what DM_COPY wrote, alpha included.
// Cairo reads the same memory as premultiplied ARGB32; for opaque pixels, which is what a window's
// backing surface holds, the two readings agree. The Painter therefore never lets cairo draw onto
// the surface itself: text is rendered by cairo into a scratch surface and composited here in the
// non-premultiplied model.
//
// Scale: a surface holds device pixels, and its scale says how many of them one logical pixel
// takes (core/device_scale.h). The Painter draws logical coordinates through it, and backends
// present logical areas from it; the window keeps its size and scale in step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/color.h"
#include "core/device_scale.h"
#include "core/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace os {

class Surface {
 public:
  // Sizes are clamped to 0..kMaxSide; throws errno_exception (ENOMEM) when the memory cannot be
  // had.
  static constexpr int kMaxSide = 32767;  // the largest cairo image surface

  // A new surface is transparent black.
  Surface(int width, int height);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Changes the size, keeping the pixels that stay inside; new pixels are transparent black.
  void Resize(int width, int height);

  uint32_t* Row(int y) { return m_pixels + static_cast<size_t>(y) * m_stride; }
  const uint32_t* Row(int y) const { return m_pixels + static_cast<size_t>(y) * m_stride; }
  int Stride() const { return m_stride; }  // in pixels
  const DeviceScale& Scale() const { return m_scale; }
  void SetScale(const DeviceScale& scale) { m_scale = scale; }
  // Transparent black (0, 0, 0, 0) outside the surface.
  Color32_s GetPixel(int x, int y) const;

  // For cairo and Pango drawing: flush before touching pixels directly after cairo drew, and
  // mark dirty after writing pixels that cairo will read.
  cairo_surface_t* CairoSurface() { return m_surface; }
  void BeginDirectAccess();
  void EndDirectAccess();

 private:
  void Allocate(int width, int height);

  cairo_surface_t* m_surface = nullptr;
  uint32_t* m_pixels = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;
  DeviceScale m_scale;
};

}  // namespace os
