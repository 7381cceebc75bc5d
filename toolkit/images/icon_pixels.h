// IconPixels: a client window's icon as a backend found it (from the client's properties or from
// its application's icon theme), in the pixel layout of the toolkit's 32-bit bitmaps.
#pragma once

#include <cstdint>
#include <vector>

namespace os {

// Backends choose the icon nearest to the side a taskbar shows (WINDOW_ICON_SIDE of
// platform/window_notification.h).

struct IconPixels {
  int width = 0;
  int height = 0;
  // Rows top to bottom, one non-premultiplied 0xAARRGGBB word a pixel.
  std::vector<uint32_t> pixels;

  bool operator==(const IconPixels&) const = default;
};

}  // namespace os
