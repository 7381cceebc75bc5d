// The gui tests' recording display.
#include "fake_display.h"

#include <chrono>

#include "render/surface.h"

namespace gui_test {

// Ids are handed out in rising order, which LastId relies on. Every method takes the lock, because
// window threads may call in while a test reads.
os::NativeWindowId FakeDisplay::CreateWindow(const os::NativeWindowSettings& settings) {
  std::lock_guard<std::mutex> guard(m_lock);
  const os::NativeWindowId id = m_next++;
  NativeWindow& w = m_windows[id];
  w.settings = settings;
  w.frame = settings.frame;
  return id;
}

void FakeDisplay::SetFrame(os::NativeWindowId id, const os::Rect& frame) {
  std::lock_guard<std::mutex> guard(m_lock);
  NativeWindow& w = m_windows[id];
  w.frame = frame;
  // Counts only later frame changes; the frame given at creation is not included.
  ++w.setFrameCalls;
}

void FakeDisplay::SetVisible(os::NativeWindowId id, bool visible) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_windows[id].visible = visible;
}

// The record is marked, not erased, so a test can still read the window's pixels and history
// afterwards. The notification wakes WaitDestroyed.
void FakeDisplay::DestroyWindow(os::NativeWindowId id) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_windows[id].destroyed = true;
  m_changed.notify_all();
}

void FakeDisplay::Present(os::NativeWindowId id, const os::Surface& surface, const os::Rect& area) {
  std::lock_guard<std::mutex> guard(m_lock);
  NativeWindow& w = m_windows[id];
  // A change of surface size resets all stored pixels to 0, and only the presented area is filled
  // in again.
  if (w.width != surface.Width() || w.height != surface.Height()) {
    w.width = surface.Width();
    w.height = surface.Height();
    w.pixels.assign(size_t(w.width) * size_t(w.height), 0);
  }
  // Stored as received, before the loop below skips pixels outside the surface, so tests see
  // exactly the area that was asked for.
  w.presented.push_back(area);
  for (int y = int(area.top); y <= int(area.bottom); ++y) {
    for (int x = int(area.left); x <= int(area.right); ++x) {
      if (x < 0 || y < 0 || x >= w.width || y >= w.height) continue;
      w.pixels[size_t(y) * size_t(w.width) + size_t(x)] = surface.Row(y)[x];
    }
  }
}

// Returns a copy made under the lock, which later calls cannot change. An unknown id yields a
// default record and adds none.
FakeDisplay::NativeWindow FakeDisplay::Get(os::NativeWindowId id) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_windows.find(id);
  return it == m_windows.end() ? NativeWindow() : it->second;
}

os::NativeWindowId FakeDisplay::LastId() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_next - 1;
}

os::Color32_s FakeDisplay::Pixel(os::NativeWindowId id, int x, int y) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_windows.find(id);
  if (it == m_windows.end()) return os::Color32_s(0, 0, 0, 0);
  const NativeWindow& w = it->second;
  if (x < 0 || y < 0 || x >= w.width || y >= w.height) return os::Color32_s(0, 0, 0, 0);
  return os::Color32_s::Unpack(w.pixels[size_t(y) * size_t(w.width) + size_t(x)]);
}

void FakeDisplay::ClearPresented(os::NativeWindowId id) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_windows[id].presented.clear();
}

bool FakeDisplay::WaitDestroyed(os::NativeWindowId id, int timeout_ms) {
  std::unique_lock<std::mutex> guard(m_lock);
  // The wait releases the lock, so DestroyWindow can get in. A window already destroyed returns
  // true at once; a timeout returns false.
  return m_changed.wait_for(guard, std::chrono::milliseconds(timeout_ms),
                            [&] { return m_windows[id].destroyed; });
}

}  // namespace gui_test
