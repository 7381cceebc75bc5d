// IconPixels: a client window's icon as a backend found it (from the client's properties or from
// its application's icon theme), in the pixel layout of the toolkit's 32-bit bitmaps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace os {

// Backends choose the icon nearest to the side a taskbar shows (WINDOW_ICON_SIDE of
// platform/window_notification.h), and beside it, for windows of a larger device scale, the one
// nearest to that side in device pixels.

// Pictures a backend keeps for larger scales have sides of at most this many pixels, so that a
// client offering huge ones costs a bounded amount of memory.
inline constexpr int MAX_FINER_ICON_SIDE = 256;

struct IconPixels {
  int width = 0;
  int height = 0;
  // Rows top to bottom, one non-premultiplied 0xAARRGGBB word a pixel.
  std::vector<uint32_t> pixels;
  // The same picture at more pixels, for windows of a larger device scale (Bitmap::SetFiner);
  // never null.
  std::vector<std::shared_ptr<const IconPixels>> finer;

  // By content, the finer pictures' included.
  bool operator==(const IconPixels& o) const {
    if (width != o.width || height != o.height || pixels != o.pixels) return false;
    if (finer.size() != o.finer.size()) return false;
    for (size_t i = 0; i < finer.size(); ++i) {
      if (finer[i] != o.finer[i] && !(*finer[i] == *o.finer[i])) return false;
    }
    return true;
  }
};

}  // namespace os
