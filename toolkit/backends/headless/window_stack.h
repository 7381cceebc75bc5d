// os::headless::WindowStack: the headless screen's native windows in stacking order.
//
// Not thread-safe: HeadlessDisplay guards it with its lock.
#pragma once

#include <memory>
#include <vector>

#include "backends/headless/native_window.h"

namespace os::headless {

class WindowStack {
 public:
  // A new window on top of the others. Ids are unique in the whole process, so that a window left
  // over from an earlier display never designates a window of this one.
  NativeWindow& Create(const NativeWindowSettings& settings);
  void Remove(NativeWindowId id);
  void Raise(NativeWindowId id);

  // Null when there is no such window.
  NativeWindow* Find(NativeWindowId id) const;
  // The newest window of that name.
  NativeWindow* FindByName(const String& name) const;
  // The topmost visible window containing the screen point that takes pointer input: tooltips
  // let it through.
  NativeWindow* TopAt(const Point& screen) const;
  // The topmost visible popup, or the topmost visible window when `popupsOnly` is false.
  NativeWindow* TopVisible(bool popupsOnly) const;

  // Bottom to top.
  const std::vector<std::unique_ptr<NativeWindow>>& Windows() const { return m_windows; }

 private:
  std::vector<std::unique_ptr<NativeWindow>> m_windows;
};

}  // namespace os::headless
