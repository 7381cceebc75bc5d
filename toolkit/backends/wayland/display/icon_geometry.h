// IconGeometry: what the port of another client's window does with WINDOW_REQUEST_ICON_GEOMETRY
// (platform/window_requests.h) on Wayland, where a taskbar names the place of a window's button
// relative to one of its own surfaces: the senders' rectangles are kept (registry/icon_targets.h),
// and the one that counts is told relative to the surface of the strip that sent it, the surface
// it was last told on being unset first when that changes. A sender whose window has no surface
// now is skipped: its rectangle counts again once it is sent anew.
//
// Threads: not thread-safe; every call is under the connection's lock.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <optional>

#include "backends/registry/icon_targets.h"
#include "backends/wayland/display/pixel_area.h"
#include "core/geometry.h"

namespace os {
class Message;
}

namespace os::wayland {

// A rectangle in a surface's coordinates (logical pixels).
struct SurfaceRect {
  wl_surface* surface = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const SurfaceRect&) const = default;
};
// `rect` (screen coordinates, inclusive edges) on `surface`, whose window's frame is `window`:
// relative to the window and kept on it, at least one pixel a side, since a rectangle on a surface
// lies on it (KWin's coordinates are unsigned) and one of no size withdraws it on wlroots.
SurfaceRect surface_rect(wl_surface* surface, const FrameGeometry& window, const Rect& rect);
// The surface of the toolkit window whose port is `shownBy` and `rect` (screen coordinates) in
// its coordinates; none while that window shows no surface. Called under the connection's lock.
using SurfaceFinder = std::function<std::optional<SurfaceRect>(int shownBy, const Rect& rect)>;

class IconGeometry {
 public:
  // The protocol's two requests about one window: its rectangle on a surface, and none there.
  struct Requests {
    std::function<void(const SurfaceRect&)> set;
    std::function<void(wl_surface*)> unset;
  };

  // Takes a request; true when the rectangle to tell changed, which Tell then sends.
  bool Take(const Message& request);
  // Sends through `requests` what the requests taken since the last call changed.
  void Tell(const SurfaceFinder& find, const Requests& requests);

 private:
  registry::IconTargets m_targets;
  // The sender on whose surface the window was last told a rectangle; none: not told.
  std::optional<int> m_toldBy;
};

}  // namespace os::wayland
