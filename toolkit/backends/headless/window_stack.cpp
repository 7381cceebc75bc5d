// The stacking order of headless windows: the last in the list is on top.
#include "backends/headless/window_stack.h"

#include <algorithm>
#include <atomic>

namespace os::headless {
namespace {

// One list holds the windows in stacking order: creating appends, raising moves to the end, and
// searches for the topmost window walk backwards and stop at the first match. The list owns the
// windows through pointers, so a window found stays at its address while others are added or
// reordered, until Remove destroys it. Ids start at 1, which leaves 0 to mean no window.
std::atomic<NativeWindowId> g_nextId{1};

}  // namespace

NativeWindow& WindowStack::Create(const NativeWindowSettings& settings) {
  m_windows.push_back(std::make_unique<NativeWindow>(g_nextId++, settings));
  return *m_windows.back();
}

void WindowStack::Remove(NativeWindowId id) {
  std::erase_if(m_windows, [id](const auto& w) { return w->Id() == id; });
}

void WindowStack::Raise(NativeWindowId id) {
  auto it = std::find_if(m_windows.begin(), m_windows.end(),
                         [id](const auto& w) { return w->Id() == id; });
  // Rotating by one keeps the order of the others: raising 2 in 1, 2, 3, 4 gives 1, 3, 4, 2. An
  // unknown id changes nothing.
  if (it != m_windows.end()) std::rotate(it, it + 1, m_windows.end());
}

NativeWindow* WindowStack::Find(NativeWindowId id) const {
  for (const auto& w : m_windows) {
    if (w->Id() == id) return w.get();
  }
  return nullptr;
}

NativeWindow* WindowStack::FindByName(const String& name) const {
  // Raising reorders the list, but ids grow with every window made.
  NativeWindow* newest = nullptr;
  for (const auto& w : m_windows) {
    if (w->Settings().name == name && (!newest || w->Id() > newest->Id())) newest = w.get();
  }
  return newest;
}

NativeWindow* WindowStack::TopAt(const Point& screen) const {
  for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
    if ((*it)->Contains(screen) && !(*it)->Settings().tooltip) return it->get();
  }
  return nullptr;
}

NativeWindow* WindowStack::TopVisible(bool popupsOnly) const {
  for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
    if ((*it)->IsVisible() && (!popupsOnly || (*it)->Settings().popup)) return it->get();
  }
  return nullptr;
}

}  // namespace os::headless
