// MemoryStream and the cairo PNG encoder the image tests make their data with.
#include "memory_stream.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace test {

ssize_t MemoryStream::Read(void* buffer, size_t size) {
  const size_t n = std::min({size, m_chunk, m_bytes.size() - m_pos});
  if (n == 0 && size > 0 && m_failWith) return -m_failWith;
  if (n > 0) std::memcpy(buffer, m_bytes.data() + m_pos, n);
  m_pos += n;
  return ssize_t(n);
}

ssize_t MemoryStream::Write(const void*, size_t) {
  return -EROFS;
}

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& premultiplied, int width, int height,
                               bool alpha) {
  cairo_surface_t* s =
      cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y)
    std::memcpy(data + y * stride, premultiplied.data() + y * width, size_t(width) * 4);
  cairo_surface_mark_dirty(s);
  std::vector<uint8_t> png;
  cairo_surface_write_to_png_stream(s, &Append, &png);
  cairo_surface_destroy(s);
  return png;
}

}  // namespace test
