// Resampling through cairo: premultiplied on the way in, unpremultiplied on the way out.
#include "render/pixel_scaling.h"

#include "render/cairo_handles.h"
#include "render/pixel_ops.h"

namespace os {

std::vector<uint32_t> ScalePixels(const uint32_t* src, int width, int height, int srcStride,
                                  int toWidth, int toHeight, const PixelRect& part) {
  if (src == nullptr || width <= 0 || height <= 0 || srcStride < width || toWidth <= 0 ||
      toHeight <= 0 || part.IsEmpty()) {
    return {};
  }
  CairoSurfacePtr source(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  CairoSurfacePtr target(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.Width(), part.Height()));
  if (cairo_surface_status(source.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(target.get()) != CAIRO_STATUS_SUCCESS) {
    return {};
  }
  uint8_t* in = cairo_image_surface_get_data(source.get());
  const int inStride = cairo_image_surface_get_stride(source.get());
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(in + static_cast<size_t>(y) * inStride);
    const uint32_t* from = src + static_cast<size_t>(y) * srcStride;
    for (int x = 0; x < width; ++x) row[x] = pixel::Premultiply(from[x]);
  }
  cairo_surface_mark_dirty(source.get());
  {
    CairoContextPtr cr(cairo_create(target.get()));
    cairo_translate(cr.get(), -part.left, -part.top);
    cairo_scale(cr.get(), double(toWidth) / width, double(toHeight) / height);
    cairo_set_source_surface(cr.get(), source.get(), 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr.get());
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Without extending the edges, the border pixels would be mixed with transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(target.get());
  std::vector<uint32_t> out(static_cast<size_t>(part.Width()) * part.Height());
  const uint8_t* data = cairo_image_surface_get_data(target.get());
  const int stride = cairo_image_surface_get_stride(target.get());
  for (int y = 0; y < part.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < part.Width(); ++x) {
      out[static_cast<size_t>(y) * part.Width() + x] = pixel::Unpremultiply(row[x]);
    }
  }
  return out;
}

}  // namespace os
