// os::Surface: a 32-bit backing surface (native 0xAARRGGBB pixels, rows packed without padding)
// that a window's views paint into and that backends present from.
//
// Pixel model: every word holds exactly what was drawn, in the toolkit's non-premultiplied
// 0xAARRGGBB layout (Color32_s::Pack), so GetPixel returns what DM_COPY wrote, alpha included.
// The memory is the toolkit's own, not a cairo surface: painting it needs no graphics library,
// and cairo, which works in premultiplied pixels, never draws onto it. Text is rendered by cairo
// into a scratch surface and composited here in the non-premultiplied model.
//
// Scale: a surface holds device pixels, and its scale says how many of them one logical pixel
// takes (core/device_scale.h). The Painter draws logical coordinates through it, and backends
// present logical areas from it; the window keeps its size and scale in step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/color.h"
#include "core/device_scale.h"
#include "core/geometry.h"

namespace os {

class Surface {
 public:
  // Sizes are clamped to 0..kMaxSide; throws errno_exception (ENOMEM) when the memory cannot be
  // had.
  static constexpr int kMaxSide = 32767;  // a window's coordinates are 16-bit signed

  // A new surface is transparent black.
  Surface(int width, int height);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Changes the size, keeping the pixels that stay inside; new pixels are transparent black.
  void Resize(int width, int height);

  uint32_t* Row(int y) { return m_pixels.get() + static_cast<size_t>(y) * m_width; }
  const uint32_t* Row(int y) const { return m_pixels.get() + static_cast<size_t>(y) * m_width; }
  int Stride() const { return m_width; }  // in pixels
  const DeviceScale& Scale() const { return m_scale; }
  void SetScale(const DeviceScale& scale) { m_scale = scale; }
  // Transparent black (0, 0, 0, 0) outside the surface.
  Color32_s GetPixel(int x, int y) const;

 private:
  struct FreePixels {
    void operator()(uint32_t* pixels) const { std::free(pixels); }
  };
  using Pixels = std::unique_ptr<uint32_t, FreePixels>;
  // Transparent black pixels, null for an empty surface; throws as the constructor says.
  static Pixels Allocate(int width, int height);

  Pixels m_pixels;
  int m_width = 0;
  int m_height = 0;
  DeviceScale m_scale;
};

}  // namespace os
