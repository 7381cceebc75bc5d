// Bitmaps through cairo: premultiplication on the way in and out, and scaling.
#include "images/cairo_bitmap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/pixel_ops.h"
#include "render/pixel_scaling.h"

namespace os {

namespace {

// Copies pixels between Bitmaps and cairo ARGB32 surfaces row by row, multiplying colour by alpha
// on the way to cairo and dividing it out on the way back. Both directions get new surfaces from
// one helper that turns a failed cairo status into null, so callers test only the pointer. Scaling
// uses no surface here: it passes the bitmap's own pixels to ScalePixels and copies the result
// into a new bitmap.
CairoSurfacePtr NewArgbSurface(int width, int height) {
  const CairoLibrary& cairo = cairo_library();
  CairoSurfacePtr surface(cairo.image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo.surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

}  // namespace

CairoSurfacePtr ToCairoSurface(const Bitmap& bitmap) {
  const CairoLibrary& cairo = cairo_library();
  const IPoint size = bitmap.GetSize();
  CairoSurfacePtr surface = NewArgbSurface(size.x, size.y);
  if (!surface) return nullptr;
  const auto* in = reinterpret_cast<const uint32_t*>(bitmap.LockRaster());
  uint8_t* data = cairo.image_surface_get_data(surface.get());
  const int stride = cairo.image_surface_get_stride(surface.get());
  for (int y = 0; y < size.y; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    // The bitmap's rows are read as packed, size.x words each, while cairo's rows start stride
    // bytes apart.
    for (int x = 0; x < size.x; ++x) out[x] = pixel::Premultiply(in[size_t(y) * size.x + x]);
  }
  // Cairo must be told that its memory was written directly, or it may go on using cached
  // contents.
  cairo.surface_mark_dirty(surface.get());
  return surface;
}

std::unique_ptr<Bitmap> FromCairoSurface(cairo_surface_t* surface, color_space cs) {
  const CairoLibrary& cairo = cairo_library();
  const int width = cairo.image_surface_get_width(surface);
  const int height = cairo.image_surface_get_height(surface);
  // Owns the temporary surface until return, because `surface` is pointed at it below.
  CairoSurfacePtr converted;
  if (cairo.image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    // Cairo converts any format for us when painting it onto an ARGB32 surface.
    converted = NewArgbSurface(width, height);
    if (!converted) return nullptr;
    CairoContextPtr cr(cairo.create(converted.get()));
    cairo.set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo.set_source_surface(cr.get(), surface, 0, 0);
    cairo.paint(cr.get());
    surface = converted.get();
  }
  // Finishes any pending drawing before the pixels are read straight from memory.
  cairo.surface_flush(surface);
  auto bitmap = std::make_unique<Bitmap>(width, height, cs);
  auto* out = reinterpret_cast<uint32_t*>(bitmap->LockRaster());
  const uint8_t* data = cairo.image_surface_get_data(surface);
  const int stride = cairo.image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) out[size_t(y) * width + x] = pixel::Unpremultiply(in[x]);
  }
  return bitmap;
}

std::unique_ptr<Bitmap> ScaleBitmap(const Bitmap& bitmap, int width, int height) {
  const IPoint from = bitmap.GetSize();
  // The rectangle's far corner is inclusive: a width of 32 gives columns 0 to 31, the whole
  // target.
  const std::vector<uint32_t> pixels = ScalePixels(
      reinterpret_cast<const uint32_t*>(bitmap.LockRaster()), from.x, from.y,
      bitmap.GetBytesPerRow() / 4, width, height, PixelRect{0, 0, width - 1, height - 1});
  if (pixels.empty()) return nullptr;
  auto scaled = std::make_unique<Bitmap>(width, height, bitmap.GetColorSpace());
  std::copy(pixels.begin(), pixels.end(), reinterpret_cast<uint32_t*>(scaled->LockRaster()));
  return scaled;
}

}  // namespace os
