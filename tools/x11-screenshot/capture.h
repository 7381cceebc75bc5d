// Reading the pixels of an X window or of the whole screen, as a user sees them.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

// Opaque pixels in 0x00RRGGBB words, row after row.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The area (x, y, width, height) of `drawable` through xcb_get_image; nothing when the drawable
// is gone or its pixel format is not 24-bit colour in 32 bits per pixel.
std::optional<Capture> capture(xcb_connection_t* connection, xcb_drawable_t drawable, int x, int y,
                               int width, int height);

// Writes a capture as PNG; false with the reason in `error` when that fails.
bool write_png(const Capture& capture, const std::string& path, std::string* error);

}  // namespace tarvo
