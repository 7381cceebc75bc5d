// SharedIcon: a client's icon as a shared os::Bitmap, whose handle goes out in the registry's
// notifications. The handle stays valid while the SharedIcon lives, so the receiver can import
// the icon when it handles the notification; it is withdrawn when the SharedIcon goes, and a
// receiver that comes too late then fails to import it, quietly.
#pragma once

#include <memory>

#include "images/bitmap.h"
#include "images/icon_pixels.h"

namespace os::registry {

class SharedIcon {
 public:
  // A CS_RGBA32 bitmap with the icon's pixels, and its finer pictures as the bitmap's
  // (Bitmap::SetFiner). Throws errno_exception when no bitmap of that size can be made.
  explicit SharedIcon(const IconPixels& icon);
  // Withdraws the handle and releases this reference to the pixels.
  ~SharedIcon();
  SharedIcon(const SharedIcon&) = delete;
  SharedIcon& operator=(const SharedIcon&) = delete;

  int Handle() const { return m_bitmap->GetHandle(); }

 private:
  std::unique_ptr<Bitmap> m_bitmap;
};

}  // namespace os::registry
