// The icon of a client from the icon pixmap and mask its WM_HINTS name, decoded from the bytes of
// GetImage replies: depth 1 as black on white, deeper pixmaps through a TrueColor visual's
// channel masks, and the mask, when it fits, as transparency.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "backends/x11/registry/client_icon.h"

namespace os::x11 {

// Pixmaps with a longer side are not read at all: a 24 x 24 button needs nothing near that, and
// the cap keeps one image reply at 1 MiB.
inline constexpr uint32_t MAX_PIXMAP_ICON_SIDE = 512;

// How the server lays out the image of a drawable of one depth in a GetImage reply, as its setup
// says: ZPixmap with bits per pixel and scanline pad of that depth's pixmap format for depths
// above 1; XYPixmap in the bitmap format (unit, pad, bit order) for depth 1.
struct ImageLayout {
  uint8_t depth = 0;
  uint8_t bitsPerPixel = 0;    // ZPixmap only
  uint8_t scanlinePad = 0;     // in bits
  uint8_t scanlineUnit = 0;    // in bits, XYPixmap only
  bool msbFirstBytes = false;  // the image byte order
  bool msbFirstBits = false;   // the bitmap bit order
};

// One image as a reply brought it; `data` is the reply's own, not copied.
struct PixmapImage {
  uint32_t width = 0;
  uint32_t height = 0;
  ImageLayout layout;
  std::span<const uint8_t> data;
};

// Where a TrueColor visual keeps red, green and blue in a pixel.
struct ChannelMasks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
};

// The pixmap as an opaque icon, cut out by `mask`: bit 1 of a depth-1 pixmap is black, 0 white;
// a deeper pixmap takes each channel from its mask in `channels`, scaled to 8 bits. Nothing when
// the pixmap has an empty side or one beyond MAX_PIXMAP_ICON_SIDE, a layout not decoded here
// (pads of 8, 16 or 32 bits; 8, 16, 24 or 32 bits per pixel, no fewer than the depth; a bitmap's
// scanline unit of 8, 16 or 32 bits, no wider than its pad), fewer bytes than its layout needs, or
// a depth above 1 without `channels` (no TrueColor visual of that depth: colormaps are not
// followed). A mask pixel 0 is transparent, 1 opaque; a mask that is not of depth 1, not of the
// pixmap's size or incomplete is passed over.
std::optional<IconPixels> pixmap_icon(const PixmapImage& pixmap,
                                      const std::optional<ChannelMasks>& channels,
                                      const std::optional<PixmapImage>& mask);

}  // namespace os::x11
