// Icon: a client window's icon as a backend found it (from the client's properties or from its
// application's icon theme), in the pixel layout of the toolkit's 32-bit bitmaps.
#pragma once

#include <cstdint>
#include <vector>

namespace os::registry {

// The size the dock shows icons at: backends choose the icon nearest to it.
inline constexpr uint32_t WANTED_ICON_SIDE = 24;

struct Icon {
  int width = 0;
  int height = 0;
  // Rows top to bottom, one non-premultiplied 0xAARRGGBB word a pixel.
  std::vector<uint32_t> pixels;

  bool operator==(const Icon&) const = default;
};

}  // namespace os::registry
