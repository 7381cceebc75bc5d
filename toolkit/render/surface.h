// os::Surface: a 32-bit backing surface (cairo image surface, native 0xAARRGGBB pixels) that a
// window's views paint into and that backends present from.
#pragma once

#include <cstdint>

#include "core/color.h"
#include "core/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace os {

class Surface {
 public:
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
};

}  // namespace os
