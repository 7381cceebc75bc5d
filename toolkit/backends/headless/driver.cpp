// The test driver: installs the headless display and works it on the test's behalf.
#include "backends/headless/driver.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/codes.h"
#include "core/looper.h"
#include "images/bitmap.h"

namespace os::headless {

// Lets a test act on the headless display as user, window manager and icon source. Install has to
// come first; Screen then looks up the installed display on each call, so the driver keeps no
// reference that a replacement would leave dangling. Input reaches windows as messages to their
// ports, so a test calls Sync before it checks how they reacted. Icons stay owned here, keyed by
// handle, until forgotten.
Driver::Driver() = default;

// The body runs before m_icons is destroyed, so each handle is withdrawn while its bitmap still
// exists.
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

// The result is the window that took the press; the release is routed separately and may reach
// another one.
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

namespace {

void Fill(Bitmap& bitmap, Color32_s colour) {
  const IPoint size = bitmap.GetSize();
  // One packed row is built once and copied to each line; a width of 10 copies 40 bytes. The max
  // keeps a negative width from turning into a huge vector size.
  const std::vector<uint32_t> row(std::max(size.x, 0), colour.Pack());
  uint8_t* raster = bitmap.LockRaster();
  for (int y = 0; y < size.y; ++y) {
    std::memcpy(raster + static_cast<ptrdiff_t>(y) * bitmap.GetBytesPerRow(), row.data(),
                row.size() * sizeof(uint32_t));
  }
}

}  // namespace

int Driver::MakeIcon(int width, int height, Color32_s colour) {
  return MakeIcon(width, height, colour, {});
}

int Driver::MakeIcon(int width, int height, Color32_s colour, const std::vector<Finer>& finer) {
  auto bitmap = std::make_unique<Bitmap>(width, height, CS_RGBA32, BITMAP_SHARED);
  Fill(*bitmap, colour);
  std::vector<std::shared_ptr<const Bitmap>> pictures;
  for (const Finer& f : finer) {
    auto picture = std::make_shared<Bitmap>(f.side, f.side, CS_RGBA32);
    Fill(*picture, f.colour);
    pictures.push_back(std::move(picture));
  }
  bitmap->SetFiner(std::move(pictures));
  // Read before the move below, which leaves `bitmap` empty.
  const int handle = bitmap->GetHandle();
  m_icons[handle] = std::move(bitmap);
  return handle;
}

void Driver::ForgetIcon(int handle) {
  // A handle that is not in the map ends here, so a bitmap shared by someone else is not
  // withdrawn.
  if (m_icons.erase(handle) == 0) return;
  // Withdrawn from the table as well, so that the handle is dead even while someone else still
  // holds a Bitmap made on it.
  Bitmap::Unshare(handle);
}

}  // namespace os::headless
