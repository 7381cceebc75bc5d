// Screen capture through xcb_get_image, and PNG output through cairo.
#include "capture.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarvo {

std::optional<Capture> capture(xcb_connection_t* c, xcb_drawable_t drawable, int x, int y,
                               int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // xcb hands over a malloc'ed reply, so free releases it on every return path.
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
      xcb_get_image_reply(
          c,
          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), static_cast<uint16_t>(width),
                        static_cast<uint16_t>(height), ~0u),
          nullptr),
      &std::free);
  // A failed request gives a null reply.
  if (!reply || (reply->depth != 24 && reply->depth != 32)) return std::nullopt;
  const size_t count = static_cast<size_t>(width) * height;
  // Depth does not tell the storage size, so the length confirms four bytes per pixel and keeps
  // the memcpy in bounds: 10 x 10 pixels need 400 bytes.
  if (static_cast<size_t>(xcb_get_image_data_length(reply.get())) < count * 4) return std::nullopt;
  const xcb_setup_t* setup = xcb_get_setup(c);
  const bool swap = setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST;
  Capture out{width, height, std::vector<uint32_t>(count)};
  std::memcpy(out.pixels.data(), xcb_get_image_data(reply.get()), count * 4);
  // Bytes 00 11 22 33 from an MSB-first server load as 0x33221100 on a little-endian host and swap
  // back to 0x00112233. The mask clears the top byte, which may hold alpha at depth 32.
  for (uint32_t& p : out.pixels) p = (swap ? __builtin_bswap32(p) : p) & 0xffffff;
  return out;
}

bool write_png(const Capture& capture, const std::string& path, std::string* error) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, capture.width, capture.height);
  // cairo reports failure through the surface's status, not a null pointer, and even a failed
  // surface is destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    *error = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return false;
  }
  // cairo requires a flush before its pixels are touched directly and mark_dirty afterwards.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < capture.height; ++y) {
    // Copied by row because cairo's stride may exceed width * 4. The words fit as they are: RGB24
    // keeps red, green and blue in the low 24 bits.
    std::memcpy(data + static_cast<size_t>(y) * stride,
                &capture.pixels[static_cast<size_t>(y) * capture.width],
                static_cast<size_t>(capture.width) * 4);
  }
  cairo_surface_mark_dirty(surface);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) *error = cairo_status_to_string(status);
  return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace tarvo
