// A client's icon converted into a shared bitmap.
#include "backends/registry/shared_icon.h"

#include <cerrno>
#include <cstring>
#include <vector>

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

// The icon's words have the bitmap's own pixel layout; rows may be padded.
void copy_pixels(const IconPixels& icon, Bitmap& bitmap) {
  uint8_t* raster = bitmap.LockRaster();
  const size_t rowBytes = size_t(icon.width) * sizeof(uint32_t);
  for (int y = 0; y < icon.height; ++y) {
    std::memcpy(raster + size_t(y) * size_t(bitmap.GetBytesPerRow()),
                icon.pixels.data() + size_t(y) * size_t(icon.width), rowBytes);
  }
  bitmap.UnlockRaster();
}

}  // namespace

SharedIcon::SharedIcon(const IconPixels& icon)
    : m_bitmap(
          std::make_unique<Bitmap>(checked(icon).width, icon.height, CS_RGBA32, BITMAP_SHARED)) {
  copy_pixels(icon, *m_bitmap);
  // The finer pictures travel with the handle, for receivers of a larger scale.
  std::vector<std::shared_ptr<const Bitmap>> finer;
  for (const std::shared_ptr<const IconPixels>& picture : icon.finer) {
    auto bitmap = std::make_shared<Bitmap>(checked(*picture).width, picture->height, CS_RGBA32);
    copy_pixels(*picture, *bitmap);
    finer.push_back(std::move(bitmap));
  }
  m_bitmap->SetFiner(std::move(finer));
}

SharedIcon::~SharedIcon() {
  Bitmap::Unshare(m_bitmap->GetHandle());
}

}  // namespace os::registry
