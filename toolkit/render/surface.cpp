// os::Surface: allocation, resizing and pixel access of the backing surface.
#include "render/surface.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/status.h"

namespace os {

Surface::Surface(int width, int height)
    : m_width(std::clamp(width, 0, kMaxSide)), m_height(std::clamp(height, 0, kMaxSide)) {
  m_pixels = Allocate(m_width, m_height);
}

Surface::Pixels Surface::Allocate(int width, int height) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (count == 0) return nullptr;
  // Zeroed memory is transparent black; calloc gets large blocks as fresh pages, already clear.
  Pixels pixels(static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t))));
  if (!pixels) {
    throw errno_exception(
        "cannot allocate a " + std::to_string(width) + " x " + std::to_string(height) + " surface",
        ENOMEM);
  }
  return pixels;
}

void Surface::Resize(int width, int height) {
  width = std::clamp(width, 0, kMaxSide);
  height = std::clamp(height, 0, kMaxSide);
  if (width == m_width && height == m_height) return;
  Pixels pixels = Allocate(width, height);  // on failure the old pixels stay in place
  const int rows = std::min(m_height, height);
  const size_t bytes = static_cast<size_t>(std::min(m_width, width)) * sizeof(uint32_t);
  for (int y = 0; y < rows && bytes > 0; ++y) {
    std::memcpy(pixels.get() + static_cast<size_t>(y) * width, Row(y), bytes);
  }
  m_pixels = std::move(pixels);
  m_width = width;
  m_height = height;
}

Color32_s Surface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color32_s(0, 0, 0, 0);
  return Color32_s::Unpack(Row(y)[x]);
}

}  // namespace os
