// WindowTable: the backend's native windows by X id, shared by the windows' threads (which
// create, change and present them) and the event reader (which routes events to their ports).
#pragma once

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "backends/x11/display/presenter.h"
#include "backends/x11/display/window_hints.h"
#include "display/display.h"

namespace os::x11 {

struct NativeWindow {
  NativeWindow(xcb_window_t window, const NativeWindowSettings& windowSettings, const XGeometry& g)
      : id(window), settings(windowSettings), frame(windowSettings.frame), geometry(g) {}

  const xcb_window_t id;
  const NativeWindowSettings settings;
  std::unique_ptr<Presenter> presenter;

  // Guards the fields below, which the owner's thread writes and the reader reads.
  mutable std::mutex lock;
  Rect frame;          // logical, as the toolkit last set it
  XGeometry geometry;  // device pixels: the frame at the screen's scale
  bool visible = false;
};

class WindowTable {
 public:
  void Add(std::shared_ptr<NativeWindow> window);
  // Takes the window out; the caller releases its X resources.
  std::shared_ptr<NativeWindow> Remove(xcb_window_t id);
  std::shared_ptr<NativeWindow> Find(xcb_window_t id) const;
  std::vector<std::shared_ptr<NativeWindow>> All() const;

 private:
  mutable std::mutex m_lock;
  std::map<xcb_window_t, std::shared_ptr<NativeWindow>> m_windows;
};

}  // namespace os::x11
