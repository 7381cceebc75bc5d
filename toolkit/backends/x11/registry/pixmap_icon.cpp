// Decoding icon pixmaps and their masks with xcb-util-image.
#include "backends/x11/registry/pixmap_icon.h"

#include <xcb/xcb_image.h>

#include <memory>

namespace os::x11 {
namespace {

constexpr uint32_t BLACK = 0xff000000;
constexpr uint32_t WHITE = 0xffffffff;

using Image = std::unique_ptr<xcb_image_t, decltype(&xcb_image_destroy)>;

bool valid_pad(uint8_t bits) {
  return bits == 8 || bits == 16 || bits == 32;
}

// Whether xcb's pixel accessors know the layout; checked here so that nothing the server (or a
// fuzzer) reports can reach an assertion inside the library.
bool decodable(const ImageLayout& l) {
  if (!valid_pad(l.scanlinePad)) return false;
  if (l.depth == 1) return valid_pad(l.scanlineUnit);
  const uint8_t bpp = l.bitsPerPixel;
  return l.depth > 1 && l.depth <= 32 && bpp >= l.depth &&
         (bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32);
}

// An xcb image over the reply's bytes (borrowed: it owns no storage, so destroying it frees only
// the header), or null when the image is empty, oversized, undecodable or cut short.
Image decode(const PixmapImage& image) {
  Image none(nullptr, &xcb_image_destroy);
  const ImageLayout& l = image.layout;
  if (image.width == 0 || image.height == 0 || image.width > MAX_PIXMAP_ICON_SIDE ||
      image.height > MAX_PIXMAP_ICON_SIDE || !decodable(l) || image.data.empty()) {
    return none;
  }
  const bool bitmap = l.depth == 1;
  const auto order = [](bool msb) {
    return msb ? XCB_IMAGE_ORDER_MSB_FIRST : XCB_IMAGE_ORDER_LSB_FIRST;
  };
  Image decoded(
      xcb_image_create(static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height),
                       bitmap ? XCB_IMAGE_FORMAT_XY_PIXMAP : XCB_IMAGE_FORMAT_Z_PIXMAP,
                       l.scanlinePad, l.depth, bitmap ? 1 : l.bitsPerPixel,
                       bitmap ? l.scanlineUnit : 0, order(l.msbFirstBytes), order(l.msbFirstBits),
                       nullptr, static_cast<uint32_t>(image.data.size()),
                       const_cast<uint8_t*>(image.data.data())),
      &xcb_image_destroy);
  // xcb takes the bytes as they are; whether they cover the image is for the caller to see.
  if (!decoded || decoded->size > image.data.size()) return none;
  return decoded;
}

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
  const Image image = decode(pixmap);
  if (!image) return std::nullopt;
  Image cutout(nullptr, &xcb_image_destroy);
  if (mask && mask->layout.depth == 1 && mask->width == pixmap.width &&
      mask->height == pixmap.height) {
    cutout = decode(*mask);
  }
  IconPixels icon{int(pixmap.width), int(pixmap.height), {}, {}};
  icon.pixels.reserve(size_t(pixmap.width) * pixmap.height);
  for (uint32_t y = 0; y < pixmap.height; ++y) {
    for (uint32_t x = 0; x < pixmap.width; ++x) {
      if (cutout && !xcb_image_get_pixel(cutout.get(), x, y)) {
        icon.pixels.push_back(0);
        continue;
      }
      const uint32_t p = xcb_image_get_pixel(image.get(), x, y);
      icon.pixels.push_back(bitmap ? (p & 1 ? BLACK : WHITE)
                                   : 0xff000000u | channel(p, channels->red) << 16 |
                                         channel(p, channels->green) << 8 |
                                         channel(p, channels->blue));
    }
  }
  return icon;
}

}  // namespace os::x11
