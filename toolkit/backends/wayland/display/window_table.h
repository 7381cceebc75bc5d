// WindowTable: the backend's native windows by id and by surface.
//
// Threads: used only under the connection's lock, so it has no lock of its own.
#pragma once

#include <wayland-client.h>

#include <map>
#include <memory>

#include "backends/wayland/display/native_window.h"

namespace os::wayland {

class WindowTable {
 public:
  // Gives the new window's id (never 0, never reused while the table lives).
  NativeWindowId NextId() { return m_nextId++; }
  void Add(std::unique_ptr<NativeWindow> window);
  // Destroys the window.
  void Remove(NativeWindowId id);
  NativeWindow* Find(NativeWindowId id) const;
  NativeWindow* FindBySurface(const wl_surface* surface) const;
  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& [id, window] : m_windows) f(*window);
  }
  // Destroys every window.
  void Clear();
  bool AnyCommitPending() const {
    for (const auto& [id, window] : m_windows) {
      if (window->CommitPending()) return true;
    }
    return false;
  }

 private:
  std::map<NativeWindowId, std::unique_ptr<NativeWindow>> m_windows;
  NativeWindowId m_nextId = 1;
};

}  // namespace os::wayland
