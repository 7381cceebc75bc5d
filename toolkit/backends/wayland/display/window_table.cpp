// The native windows of the Wayland backend.
#include "backends/wayland/display/window_table.h"

namespace os::wayland {

void WindowTable::Add(std::unique_ptr<NativeWindow> window) {
  const NativeWindowId id = window->Id();
  m_windows[id] = std::move(window);
}

void WindowTable::Remove(NativeWindowId id) {
  // Out of the table first: a window going tells the display, which looks at the table.
  auto node = m_windows.extract(id);
}

void WindowTable::Clear() {
  auto windows = std::move(m_windows);
  m_windows.clear();
}

NativeWindow* WindowTable::Find(NativeWindowId id) const {
  auto it = m_windows.find(id);
  return it == m_windows.end() ? nullptr : it->second.get();
}

NativeWindow* WindowTable::FindBySurface(const wl_surface* surface) const {
  if (!surface) return nullptr;
  for (const auto& [id, window] : m_windows) {
    if (window->WlSurface() == surface) return window.get();
  }
  return nullptr;
}

}  // namespace os::wayland
