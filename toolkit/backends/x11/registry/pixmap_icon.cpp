// Decoding icon pixmaps and their masks from the bytes of GetImage replies, read in place.
#include "backends/x11/registry/pixmap_icon.h"

#include <optional>

namespace os::x11 {
namespace {

constexpr uint32_t BLACK = 0xff000000;
constexpr uint32_t WHITE = 0xffffffff;

bool valid_pad(uint8_t bits) {
  return bits == 8 || bits == 16 || bits == 32;
}

// Whether the layout is one the protocol allows and the reader below knows: checked here, so
// that nothing the server (or a fuzzer) reports can lead a read astray. A bitmap's scanline unit
// fits in its pad, so every unit of a row lies inside the row.
bool decodable(const ImageLayout& l) {
  if (!valid_pad(l.scanlinePad)) return false;
  if (l.depth == 1) return valid_pad(l.scanlineUnit) && l.scanlineUnit <= l.scanlinePad;
  const uint8_t bpp = l.bitsPerPixel;
  return l.depth > 1 && l.depth <= 32 && bpp >= l.depth &&
         (bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32);
}

// The pixels of one image, read where the reply holds them. A bitmap (depth 1, XYPixmap) keeps
// pixel x in bit x of its row's scanline units, counted from the unit's least or most
// significant bit (the bit order); a deeper image (ZPixmap) keeps each pixel in bitsPerPixel / 8
// bytes. Units and pixels are stored in the image byte order.
class PixelReader {
 public:
  // Nothing when the image is empty, oversized, of a layout not decodable or cut short.
  static std::optional<PixelReader> Over(const PixmapImage& image) {
    const ImageLayout& l = image.layout;
    if (image.width == 0 || image.height == 0 || image.width > MAX_PIXMAP_ICON_SIDE ||
        image.height > MAX_PIXMAP_ICON_SIDE || !decodable(l)) {
      return std::nullopt;
    }
    const size_t rowBits = size_t(image.width) * (l.depth == 1 ? 1 : l.bitsPerPixel);
    const size_t stride = (rowBits + l.scanlinePad - 1) / l.scanlinePad * l.scanlinePad / 8;
    if (image.data.size() < stride * image.height) return std::nullopt;
    return PixelReader(image, stride);
  }

  uint32_t At(uint32_t x, uint32_t y) const {
    const uint8_t* row = m_data + size_t(y) * m_stride;
    if (m_layout.depth == 1) {
      const uint32_t unit = m_layout.scanlineUnit, within = x % unit;
      const uint32_t bit = m_layout.msbFirstBits ? unit - 1 - within : within;
      const uint32_t byte = m_layout.msbFirstBytes ? unit / 8 - 1 - bit / 8 : bit / 8;
      return row[x / unit * (unit / 8) + byte] >> (bit % 8) & 1u;
    }
    const uint32_t size = m_layout.bitsPerPixel / 8u;
    const uint8_t* bytes = row + size_t(x) * size;
    uint32_t pixel = 0;
    for (uint32_t k = 0; k < size; ++k) {
      pixel |= uint32_t(bytes[m_layout.msbFirstBytes ? size - 1 - k : k]) << (8 * k);
    }
    return pixel;
  }

 private:
  PixelReader(const PixmapImage& image, size_t stride)
      : m_data(image.data.data()), m_stride(stride), m_layout(image.layout) {}

  const uint8_t* m_data;
  size_t m_stride;
  ImageLayout m_layout;
};

// The value under `mask` scaled to 0..255; masks need not be 8 bits wide (565 visuals).
uint32_t channel(uint32_t pixel, uint32_t mask) {
  const int shift = __builtin_ctz(mask);
  const uint64_t top = mask >> shift;
  const uint64_t value = (pixel & mask) >> shift;
  return static_cast<uint32_t>((value * 255 + top / 2) / top);
}

}  // namespace

std::optional<IconPixels> pixmap_icon(const PixmapImage& pixmap,
                                      const std::optional<ChannelMasks>& channels,
                                      const std::optional<PixmapImage>& mask) {
  const bool bitmap = pixmap.layout.depth == 1;
  if (!bitmap && (!channels || !channels->red || !channels->green || !channels->blue)) {
    return std::nullopt;
  }
  const std::optional<PixelReader> image = PixelReader::Over(pixmap);
  if (!image) return std::nullopt;
  std::optional<PixelReader> cutout;
  if (mask && mask->layout.depth == 1 && mask->width == pixmap.width &&
      mask->height == pixmap.height) {
    cutout = PixelReader::Over(*mask);
  }
  IconPixels icon{int(pixmap.width), int(pixmap.height), {}, {}};
  icon.pixels.reserve(size_t(pixmap.width) * pixmap.height);
  for (uint32_t y = 0; y < pixmap.height; ++y) {
    for (uint32_t x = 0; x < pixmap.width; ++x) {
      if (cutout && !cutout->At(x, y)) {
        icon.pixels.push_back(0);
        continue;
      }
      const uint32_t p = image->At(x, y);
      icon.pixels.push_back(bitmap ? (p & 1 ? BLACK : WHITE)
                                   : 0xff000000u | channel(p, channels->red) << 16 |
                                         channel(p, channels->green) << 8 |
                                         channel(p, channels->blue));
    }
  }
  return icon;
}

}  // namespace os::x11
