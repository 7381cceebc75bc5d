// The table of the backend's native windows.
#include "backends/x11/display/window_table.h"

namespace os::x11 {

void WindowTable::Add(std::shared_ptr<NativeWindow> window) {
  std::lock_guard<std::mutex> hold(m_lock);
  const xcb_window_t id = window->id;
  m_windows[id] = std::move(window);
}

std::shared_ptr<NativeWindow> WindowTable::Remove(xcb_window_t id) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_windows.find(id);
  // Of two calls for one id only the first gets the window, so its X resources are released once.
  if (it == m_windows.end()) return nullptr;
  std::shared_ptr<NativeWindow> window = std::move(it->second);
  m_windows.erase(it);
  return window;
}

std::shared_ptr<NativeWindow> WindowTable::Find(xcb_window_t id) const {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_windows.find(id);
  // The caller shares ownership, so the window outlives a Remove on another thread.
  return it == m_windows.end() ? nullptr : it->second;
}

// Returns a snapshot, so callers loop without the table's lock and may call Remove meanwhile, as
// the display's destructor does through Destroy.
std::vector<std::shared_ptr<NativeWindow>> WindowTable::All() const {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<std::shared_ptr<NativeWindow>> all;
  all.reserve(m_windows.size());
  for (const auto& [id, window] : m_windows) all.push_back(window);
  return all;
}

}  // namespace os::x11
