// A client's icon converted into a shared bitmap.
#include "backends/registry/shared_icon.h"

#include <cerrno>
#include <cstring>

#include "core/status.h"

namespace os::registry {
namespace {

const IconPixels& checked(const IconPixels& icon) {
  if (icon.width < 0 || icon.height < 0 ||
      icon.pixels.size() != size_t(icon.width) * size_t(icon.height)) {
    throw errno_exception("icon pixels do not match its size", EINVAL);
  }
  return icon;
}

}  // namespace

SharedIcon::SharedIcon(const IconPixels& icon)
    : m_bitmap(
          std::make_unique<Bitmap>(checked(icon).width, icon.height, CS_RGBA32, BITMAP_SHARED)) {
  // The icon's words have the bitmap's own pixel layout; rows may be padded.
  uint8_t* raster = m_bitmap->LockRaster();
  const size_t rowBytes = size_t(icon.width) * sizeof(uint32_t);
  for (int y = 0; y < icon.height; ++y) {
    std::memcpy(raster + size_t(y) * size_t(m_bitmap->GetBytesPerRow()),
                icon.pixels.data() + size_t(y) * size_t(icon.width), rowBytes);
  }
  m_bitmap->UnlockRaster();
}

SharedIcon::~SharedIcon() {
  Bitmap::Unshare(m_bitmap->GetHandle());
}

}  // namespace os::registry
