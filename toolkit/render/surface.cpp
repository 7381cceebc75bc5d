// os::Surface: allocation, resizing and pixel access of the cairo-backed backing surface.
#include "render/surface.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/status.h"

namespace os {

Surface::Surface(int width, int height) {
  Allocate(width, height);
}

Surface::~Surface() {
  cairo_surface_destroy(m_surface);
}

void Surface::Allocate(int width, int height) {
  width = std::clamp(width, 0, kMaxSide);
  height = std::clamp(height, 0, kMaxSide);
  // Cairo clears a new image surface to zero, which is transparent black in either pixel reading.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw errno_exception(
        "cannot allocate a " + std::to_string(width) + " x " + std::to_string(height) + " surface",
        ENOMEM);
  }
  m_surface = surface;
  m_pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  m_width = width;
  m_height = height;
  m_stride = cairo_image_surface_get_stride(surface) / 4;
}

void Surface::Resize(int width, int height) {
  if (std::clamp(width, 0, kMaxSide) == m_width && std::clamp(height, 0, kMaxSide) == m_height) {
    return;
  }
  cairo_surface_t* old = m_surface;
  const uint32_t* oldPixels = m_pixels;
  const int oldWidth = m_width, oldHeight = m_height, oldStride = m_stride;
  cairo_surface_flush(old);
  Allocate(width, height);  // on failure the old surface stays in place
  const int rows = std::min(oldHeight, m_height);
  const size_t bytes = static_cast<size_t>(std::min(oldWidth, m_width)) * sizeof(uint32_t);
  for (int y = 0; y < rows && bytes > 0; ++y) {
    std::memcpy(Row(y), oldPixels + static_cast<size_t>(y) * oldStride, bytes);
  }
  cairo_surface_mark_dirty(m_surface);
  cairo_surface_destroy(old);
}

Color32_s Surface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color32_s(0, 0, 0, 0);
  return Color32_s::Unpack(Row(y)[x]);
}

void Surface::BeginDirectAccess() {
  cairo_surface_flush(m_surface);
}

void Surface::EndDirectAccess() {
  cairo_surface_mark_dirty(m_surface);
}

}  // namespace os
