// MemoryStream and the PNG encoders the image tests make their data with: cairo's for pictures,
// libpng's for every layout a file may have.
#include "memory_stream.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace test {

// Hands a byte vector out through the stream interface and encodes PNG data into vectors. Read
// moves m_pos on by the smallest of the request, m_chunk and what is left: 20 bytes in chunks of 7
// come as 7, 7, 6, then as 0 or -m_failWith on each further call. EncodePng goes through a cairo
// surface and Append, EncodePngRows through WriteRows and AppendWritten. WriteRows can be left by
// longjmp, so EncodePngRows builds the vectors and frees the libpng structs outside it.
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

// The io pointer is the vector that png_set_write_fn was given, so that vector must outlive the
// writing.
void AppendWritten(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// With a null flush function libpng would use its own, which takes the io pointer for a FILE*.
void FlushNothing(png_structp) {}

// libpng's writing, apart from anything with a destructor: an error returns through longjmp.
bool WriteRows(png_structp png, png_infop info, const PngLayout& layout, int width,
               std::vector<png_bytep>& rows, std::vector<png_color>& palette,
               std::vector<png_byte>& alphas, png_color_16* colourKey) {
  // setjmp gives 0 at first; a libpng error jumps back here with another value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(rows.size()), layout.depth,
               layout.colorType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
  if (colourKey) png_set_tRNS(png, info, nullptr, 0, colourKey);
  png_write_info(png, info);
  // png_write_image runs all Adam7 passes itself, so the rows are full ones for either layout.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint32_t>& premultiplied, int width, int height,
                               bool alpha) {
  // RGB24 also takes 32 bits a pixel and ignores the top byte, so the same row copy serves both
  // formats.
  cairo_surface_t* s =
      cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // The stride may exceed width * 4, so rows are copied one at a time.
  for (int y = 0; y < height; ++y)
    std::memcpy(data + y * stride, premultiplied.data() + y * width, size_t(width) * 4);
  cairo_surface_mark_dirty(s);
  std::vector<uint8_t> png;
  cairo_surface_write_to_png_stream(s, &Append, &png);
  cairo_surface_destroy(s);
  return png;
}

std::vector<uint8_t> EncodePngRows(const PngLayout& layout, int width,
                                   const std::vector<std::vector<uint8_t>>& rows) {
  std::vector<uint8_t> png;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(writer);
  png_set_write_fn(writer, &png, &AppendWritten, &FlushNothing);
  std::vector<png_bytep> pointers;
  // No length goes along with a row: each must hold all packed samples of `width` pixels, or
  // libpng reads past its end.
  for (const std::vector<uint8_t>& row : rows)
    pointers.push_back(const_cast<png_bytep>(row.data()));
  std::vector<png_color> palette;
  for (uint32_t entry : layout.palette) {
    palette.push_back({png_byte(entry >> 16), png_byte(entry >> 8), png_byte(entry)});
  }
  std::vector<png_byte> alphas;
  png_color_16 colour{};
  png_color_16* colourKey = nullptr;
  if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
    // The list may be shorter than the palette; entries without an alpha are opaque.
    for (uint16_t alpha : layout.transparent) alphas.push_back(png_byte(alpha));
  } else if (layout.transparent.size() == 1) {
    colour.gray = layout.transparent[0];
    colourKey = &colour;
  } else if (layout.transparent.size() == 3) {
    colour.red = layout.transparent[0];
    colour.green = layout.transparent[1];
    colour.blue = layout.transparent[2];
    colourKey = &colour;
  }
  const bool written = WriteRows(writer, info, layout, width, pointers, palette, alphas, colourKey);
  png_destroy_write_struct(&writer, &info);
  // Drops what was written before the error, so that an empty result means failure.
  if (!written) png.clear();
  return png;
}

}  // namespace test
