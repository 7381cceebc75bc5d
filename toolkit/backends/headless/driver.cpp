// The test driver: installs the headless display and works it on the test's behalf.
#include "backends/headless/driver.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/codes.h"
#include "core/looper.h"
#include "images/bitmap.h"

namespace os::headless {

Driver::Driver() = default;

Driver::~Driver() {
  for (const auto& [handle, bitmap] : m_icons) Bitmap::Unshare(handle);
}

HeadlessDisplay& Driver::Install() {
  set_display(std::make_unique<HeadlessDisplay>());
  return Screen();
}

HeadlessDisplay& Driver::Screen() const {
  auto* screen = has_display() ? dynamic_cast<HeadlessDisplay*>(&display()) : nullptr;
  if (!screen) throw std::logic_error("no headless display installed: call Driver::Install first");
  return *screen;
}

void Driver::Sync(int timeout_ms) const {
  if (!Looper::SyncAll(timeout_ms)) {
    throw std::runtime_error("the loopers did not settle within " + std::to_string(timeout_ms) +
                             " ms: a loop is stuck or keeps itself busy");
  }
}

NativeWindowId Driver::Press(const Point& screen, int button) const {
  return Screen().Pointer(M_MOUSE_DOWN, screen, button);
}

NativeWindowId Driver::Release(const Point& screen, int button) const {
  return Screen().Pointer(M_MOUSE_UP, screen, button);
}

NativeWindowId Driver::Move(const Point& screen, int buttons) const {
  return Screen().Pointer(M_MOUSE_MOVED, screen, buttons);
}

NativeWindowId Driver::Click(const Point& screen, int button) const {
  const NativeWindowId pressed = Press(screen, button);
  Release(screen, button);
  return pressed;
}

status_t Driver::RequestClose(NativeWindowId window) const {
  return Screen().PostTo(window, Message(M_QUIT));
}

Color32_s Driver::Pixel(NativeWindowId window, int x, int y) const {
  return Screen().Pixels(window).At(x, y);
}

int Driver::MakeIcon(int width, int height, Color32_s colour) {
  auto bitmap = std::make_unique<Bitmap>(width, height, CS_RGBA32, BITMAP_SHARED);
  const IPoint size = bitmap->GetSize();
  uint8_t* raster = bitmap->LockRaster();
  for (int y = 0; y < size.y; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(raster + static_cast<ptrdiff_t>(y) * bitmap->GetBytesPerRow());
    std::fill_n(row, size.x, colour.Pack());
  }
  bitmap->UnlockRaster();
  const int handle = bitmap->GetHandle();
  m_icons[handle] = std::move(bitmap);
  return handle;
}

void Driver::ForgetIcon(int handle) {
  // Withdrawn from the table first, so that the handle is dead even while someone else still holds
  // a Bitmap made on it.
  Bitmap::Unshare(handle);
  m_icons.erase(handle);
}

}  // namespace os::headless
