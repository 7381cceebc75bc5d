// Resampling through cairo: premultiplied on the way in, unpremultiplied on the way out.
#include "render/pixel_scaling.h"

#include "render/cairo_handles.h"
#include "render/pixel_ops.h"

namespace os {

// Copies the picture into one cairo surface, paints it through a shift and a scale onto a second
// surface only as large as `part`, and copies that into a vector without row padding.
std::vector<uint32_t> ScalePixels(const uint32_t* src, int width, int height, int srcStride,
                                  int toWidth, int toHeight, const PixelRect& part) {
  if (src == nullptr || width <= 0 || height <= 0 || srcStride < width || toWidth <= 0 ||
      toHeight <= 0 || part.IsEmpty()) {
    return {};
  }
  const CairoLibrary& cairo = cairo_library();
  CairoSurfacePtr source(cairo.image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  CairoSurfacePtr target(
      cairo.image_surface_create(CAIRO_FORMAT_ARGB32, part.Width(), part.Height()));
  if (cairo.surface_status(source.get()) != CAIRO_STATUS_SUCCESS ||
      cairo.surface_status(target.get()) != CAIRO_STATUS_SUCCESS) {
    return {};
  }
  uint8_t* in = cairo.image_surface_get_data(source.get());
  const int inStride = cairo.image_surface_get_stride(source.get());
  for (int y = 0; y < height; ++y) {
    // Cairo's stride counts bytes, so it is applied before the cast; srcStride counts pixels.
    auto* row = reinterpret_cast<uint32_t*>(in + static_cast<size_t>(y) * inStride);
    const uint32_t* from = src + static_cast<size_t>(y) * srcStride;
    for (int x = 0; x < width; ++x) row[x] = pixel::Premultiply(from[x]);
  }
  // Cairo has to be told of pixels written directly to memory, or it may paint from stale cached
  // contents.
  cairo.surface_mark_dirty(source.get());
  {
    CairoContextPtr cr(cairo.create(target.get()));
    // Points are scaled first, then shifted: with width 10, toWidth 20 and part.left 5, source x 4
    // lands at 4 * 2 - 5 = 3.
    cairo.translate(cr.get(), -part.left, -part.top);
    cairo.scale(cr.get(), double(toWidth) / width, double(toHeight) / height);
    cairo.set_source_surface(cr.get(), source.get(), 0, 0);
    // The pattern is borrowed from the context, so it is not freed here, and it exists only once
    // the source is set.
    cairo_pattern_t* pattern = cairo.get_source(cr.get());
    cairo.pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Without extending the edges, the border pixels would be mixed with transparency.
    cairo.pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo.set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo.paint(cr.get());
  }
  // Finishes pending drawing before the memory is read directly.
  cairo.surface_flush(target.get());
  std::vector<uint32_t> out(static_cast<size_t>(part.Width()) * part.Height());
  const uint8_t* data = cairo.image_surface_get_data(target.get());
  const int stride = cairo.image_surface_get_stride(target.get());
  for (int y = 0; y < part.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < part.Width(); ++x) {
      out[static_cast<size_t>(y) * part.Width() + x] = pixel::Unpremultiply(row[x]);
    }
  }
  return out;
}

}  // namespace os
